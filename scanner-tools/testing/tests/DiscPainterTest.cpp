/*
 * Checks the picture that DiscPainter builds by painting known marks and reading single pixels
 * back. The tests of marks reduce a grey level to bright or dark, so they depend on where a mark
 * falls and not on its exact level. Exact values count only for single written pixels, the seeded
 * noise and the exported PGM.
 */
#include "scanner-tools/testing/DiscPainter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace karvelon::testing {
namespace {

bool Bright(const DiscPainter& painter, int minute, int pixel) { return painter.Pixel(minute, pixel) > 120; }

TEST(DiscPainter, BandsAreAsWideAsTheirClass) {
    DiscPainter painter;
    painter.Period(60, 120, DiscClass::Driving);
    painter.Period(120, 180, DiscClass::Work);
    painter.Period(180, 240, DiscClass::Availability);
    painter.Period(240, 300, DiscClass::Rest);
    struct Case {
        int minute;
        int width;
    };
    // A period's end is exclusive: minute 119 still shows driving's 11 sensors, while 120 already
    // shows the 7 of work.
    for (const Case c : {Case{59, 0}, Case{60, 11}, Case{119, 11}, Case{120, 7}, Case{180, 3}, Case{240, 0}}) {
        int width = 0;
        for (int pixel : painter.Layout().sensorPixels)
            width += Bright(painter, c.minute, pixel);
        EXPECT_EQ(width, c.width) << c.minute;
        if (c.width > 0) {
            // Checked for each class with a band, so a band that starts on the wrong sensor fails
            // even when its width is right.
            EXPECT_FALSE(Bright(painter, c.minute, 140 - 3)) << c.minute;  // sensor 3
            EXPECT_TRUE(Bright(painter, c.minute, 140)) << c.minute;       // sensor 4, the band's first
        }
    }
}

TEST(DiscPainter, APeriodOverMidnightWraps) {
    DiscPainter painter;
    // 1450 lies ten minutes past the day's end, so minutes 1430 to 1439 and 0 to 9 are painted and
    // 10 is the first dark one.
    painter.Period(1430, 1450, DiscClass::Work);
    EXPECT_TRUE(Bright(painter, 1439, 140));
    EXPECT_TRUE(Bright(painter, 9, 140));
    EXPECT_FALSE(Bright(painter, 10, 140));
}

TEST(DiscPainter, KilometreStrokesAreSeparateColumnsOnTheThreePixels) {
    DiscPainter painter;
    painter.Kilometres(600, 660, 45);
    for (int pixel : {67, 72, 77}) {
        int strokes = 0;
        // Counts rising edges, so touching strokes would count as one. The window opens ten
        // minutes early to catch the first edge. 45 kilometres in 9 strokes make 5 a stroke.
        for (int minute = 590; minute < 670; ++minute)
            strokes += Bright(painter, minute, pixel) && !Bright(painter, minute - 1, pixel);
        EXPECT_EQ(strokes, 9) << pixel;
    }
    EXPECT_FALSE(Bright(painter, 630, 70));
    EXPECT_THROW(painter.Kilometres(0, 10, 30), std::invalid_argument);
}

TEST(DiscPainter, FourSMarksAndSinglePixels) {
    DiscPainter painter;
    painter.FourS(2, {100, 300});
    painter.Set(5, 299, 17);
    EXPECT_TRUE(Bright(painter, 100, 266));
    EXPECT_TRUE(Bright(painter, 300, 266));
    EXPECT_FALSE(Bright(painter, 100, 261));
    EXPECT_EQ(painter.Pixel(5, 299), 17);
    // The default line has 300 pixels: 299 is the last valid index and 300 the first refused.
    EXPECT_THROW(painter.Set(5, 300, 0), std::out_of_range);
    EXPECT_THROW(painter.FourS(5, {1}), std::invalid_argument);
}

TEST(DiscPainter, LevelsCarrySeededNoise) {
    DiscLevels levels;
    levels.dark = 30;
    levels.noise = 2;
    const DiscPainter painter(DiscLayout::UsbDefaults(), levels);
    int lowest = 255, highest = 0;
    for (int minute = 0; minute < 1440; ++minute) {
        lowest = std::min<int>(lowest, painter.Pixel(minute, 10));
        highest = std::max<int>(highest, painter.Pixel(minute, 10));
    }
    // 30 - 2 and 30 + 2: the noise range includes both ends, and the seed makes the result
    // repeatable.
    EXPECT_EQ(lowest, 28);
    EXPECT_EQ(highest, 32);
    EXPECT_EQ(painter.Pgm(), DiscPainter(DiscLayout::UsbDefaults(), levels).Pgm());
    levels.seed = 2;
    EXPECT_NE(painter.Pgm(), DiscPainter(DiscLayout::UsbDefaults(), levels).Pgm());
}

TEST(DiscPainter, ThePictureIsABinaryPgmOf1440Columns) {
    DiscLayout layout = DiscLayout::UsbDefaults();
    layout.linePixels = 280;
    const std::string pgm = DiscPainter(layout).Pgm();
    const std::string header = "P5\n1440 280\n255\n";
    EXPECT_EQ(pgm.substr(0, header.size()), header);
    // One byte a pixel after the 16-byte header: 16 + 403200 = 403216.
    EXPECT_EQ(pgm.size(), header.size() + 1440u * 280u);
}

}  // namespace
}  // namespace karvelon::testing
