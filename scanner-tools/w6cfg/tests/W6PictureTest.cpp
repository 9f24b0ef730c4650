/*
 * Checks how band limits, given as heights, become rows of the picture, how heights and duty bytes
 * become grey values, and how a day's activity bytes unpack. A height h is read at row 299 - h, so
 * greater limits lie nearer the top. The marker tests need no picture; the paint tests build a day
 * of data, paint it and read single points back by row and minute.
 */
#include "scanner-tools/w6cfg/W6Picture.h"

#include <gtest/gtest.h>

#include <string>

namespace karvelon::w6cfg {
namespace {

TEST(W6Markers, EachMarkerMovesWithinItsRoomKeepingOneRowBetween) {
    const BandLimits defaults;  // rows 129, 169, 199, 269
    struct Case {
        Marker marker;
        int first;
        int last;
    };
    const Case cases[] = {
        {Marker::ActHaut, 0, 167},
        {Marker::ActBas, 131, 197},
        {Marker::KmHaut, 171, 267},
        {Marker::KmBas, 201, 270},
    };
    for (const Case& c : cases) {
        // ActBas at row 169 stops ActHaut at 167, since row 168 must stay free; likewise ActBas
        // runs from 129 + 2 = 131 to 199 - 2 = 197.
        const RowRange room = MarkerRoom(defaults, c.marker);
        EXPECT_EQ(room.first, c.first) << static_cast<int>(c.marker);
        EXPECT_EQ(room.last, c.last) << static_cast<int>(c.marker);
        // One row past either end is refused and must leave the limits as they were.
        for (int row : {c.first - 1, c.last + 1}) {
            BandLimits limits;
            EXPECT_FALSE(MoveMarker(limits, c.marker, row)) << row;
            EXPECT_EQ(limits, defaults);
        }
        BandLimits limits;
        ASSERT_TRUE(MoveMarker(limits, c.marker, c.last));
        EXPECT_EQ(LimitOf(limits, c.marker), 299 - c.last);
        EXPECT_TRUE(LimitsValid(limits));
    }
}

TEST(W6Markers, LimitsThatCrossOrLeaveThePictureAreInvalid) {
    EXPECT_TRUE(LimitsValid(BandLimits{}));
    // Rows 0, 2, 4 and 270: the outermost rows allowed, with the smallest gaps between the upper
    // three.
    EXPECT_TRUE(LimitsValid(BandLimits{299, 297, 295, 29}));
    EXPECT_FALSE(LimitsValid(BandLimits{300, 130, 100, 30}));
    EXPECT_FALSE(LimitsValid(BandLimits{170, 169, 100, 30}));  // no row between
    EXPECT_FALSE(LimitsValid(BandLimits{170, 130, 140, 30}));  // crossed
    EXPECT_FALSE(LimitsValid(BandLimits{170, 130, 100, 28}));  // KmBas below row 270
    EXPECT_FALSE(LimitsValid(BandLimits{170, 130, 100, -5}));
}

// Heights where every minute holds the value v at height h.
Heights Flat(int height, std::uint8_t value) {
    // One block of kHeightBytes per minute, so height must stay below kHeightBytes or the value
    // lands in the next minute.
    Heights heights(static_cast<std::size_t>(kMinutes) * kHeightBytes, 0);
    for (int minute = 0; minute < kMinutes; ++minute)
        heights[static_cast<std::size_t>(minute) * kHeightBytes + height] = value;
    return heights;
}

TEST(W6Picture, BandsShowAtFullContrastAndTheRestAtHalf) {
    const BandLimits limits;
    struct Case {
        int height;
        int expected;  // for a value of 100
    };
    // Full contrast gives 255 - 100 = 155, half gives 255 - 50 = 205.
    const Case cases[] = {
        {150, 155}, {130, 155}, {169, 155}, {170, 205}, {129, 205},  // activity band [130, 170)
        {99, 155},  {100, 205}, {31, 155},               // distance band [30, 100)
        {250, 205},
    };
    for (const Case& c : cases) {
        W6Picture picture;
        picture.Repaint(Flat(c.height, 100), limits);
        EXPECT_EQ(picture.Value(299 - c.height, 0), c.expected) << c.height;
        EXPECT_EQ(picture.Value(299 - c.height, 1439), c.expected) << c.height;
    }
    // Height 30 belongs to the distance band and would give 155, but its row 269 keeps the blank
    // 255.
    W6Picture picture;
    picture.Repaint(Flat(30, 100), limits);
    EXPECT_EQ(picture.Value(269, 5), 255) << "rows below 268 are never painted";
    // Points outside the picture read 0, not the blank 255.
    EXPECT_EQ(picture.Value(300, 5), 0);
    EXPECT_EQ(picture.Value(5, 1440), 0);
}

TEST(W6Picture, TheDutyPatternFillsTheActivityBandInverted) {
    const BandLimits limits;
    W6Picture picture;
    std::string pattern(kMinutes, '\0');
    // Bytes count as unsigned: 200 must give 255 - 200 = 55 even where char is signed.
    pattern[0] = static_cast<char>(200);
    pattern[1439] = 10;
    picture.PaintDuty(pattern, limits);
    for (int height : {130, 150, 169}) {
        EXPECT_EQ(picture.Value(299 - height, 0), 55);
        EXPECT_EQ(picture.Value(299 - height, 1), 255);
        EXPECT_EQ(picture.Value(299 - height, 1439), 245);
    }
    EXPECT_EQ(picture.Value(299 - 170, 0), 255);
    picture.PaintDuty(std::string(3, static_cast<char>(1)), limits);  // short pattern: zeros after it
    EXPECT_EQ(picture.Value(299 - 140, 2), 254);
    EXPECT_EQ(picture.Value(299 - 140, 3), 255);
}

TEST(W6Picture, ActivityClassesTakeTwoBitsAMinuteLowBitsFirst) {
    std::uint8_t day[360] = {};
    day[0] = 0b11100100;  // minutes 0-3: classes 0, 1, 2, 3
    // Byte 359 starts at minute 359 * 4 = 1436, so its top two bits are minute 1439.
    day[359] = 0b10000000;  // minute 1439: class 2
    const auto classes = ActivityClasses(day);
    EXPECT_EQ(classes[0], 0);
    EXPECT_EQ(classes[1], 1);
    EXPECT_EQ(classes[2], 2);
    EXPECT_EQ(classes[3], 3);
    EXPECT_EQ(classes[4], 0);
    EXPECT_EQ(classes[1439], 2);
    EXPECT_EQ(StripTop(0), 45);
    EXPECT_EQ(StripTop(3), 0);
}

}  // namespace
}  // namespace karvelon::w6cfg
