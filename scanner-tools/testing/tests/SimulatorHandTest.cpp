/*
 * Plays scripted hand-reading states through the simulated scanner and checks both the polled
 * states and the packed day they leave. A start call sets the offset and clears the day, polls
 * step through the script and record activities, and the finish call hands over the 360 bytes. The
 * expected days are built from runs of minutes by a separate packer.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "scanner-tools/testing/tests/SimulatorFixture.h"

namespace karvelon::testing {
namespace {

using Day = std::array<uint8_t, 360>;

// Both ends are inclusive.
struct Run {
    int first;
    int last;
    int activity;  // 0 rest, 1 availability, 2 work, 3 driving
};

// The 360 bytes of a day made of runs (2 bits a minute, 4 a byte, low bits first).
Day Packed(const std::vector<Run>& runs) {
    // Starts from zeros because the runs are merged with OR, so they must not overlap. Minute 150
    // with work goes to byte 37 as 2 << 4 = 0x20.
    Day day{};
    for (const Run& run : runs)
        for (int minute = run.first; minute <= run.last; ++minute)
            day[minute / 4] |= static_cast<uint8_t>(run.activity << (2 * (minute % 4)));
    return day;
}

// Polls the state n times; the (keys, position) pairs seen.
std::vector<std::pair<int, int>> Poll(int times) {
    std::vector<std::pair<int, int>> states;
    for (int i = 0; i < times; ++i) {
        uint8_t keys = 0;
        uint16_t minutes = 0;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(lumo7EtatLectureManuelle(&keys, &minutes), 0);
        states.emplace_back(keys, minutes);
    }
    return states;
}

class SimulatorHand : public SimulatorTest {};

TEST_F(SimulatorHand, EachMinuteKeepsTheLastActivityKeySeen) {
    ASSERT_EQ(Open("hand = 4 0\nhand = 4 59\nhand = 8 60\nhand = 8 119\nhand = 0 150\n"
                   "hand = 32 200\nhand = 16 300\nhand = 40 301\n"),
              0);
    ASSERT_EQ(lumo7DebutLectureManuelle(0), 0);
    const auto states = Poll(10);
    // Once the script is used up, its last state repeats.
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{4, 0}, {4, 59}, {8, 60}, {8, 119}, {0, 150}, {32, 200},
                                                        {16, 300}, {40, 301}, {40, 301}, {40, 301}}));
    Day day;
    day.fill(0x77);
    ASSERT_EQ(lumo7FinirLectureManuelle(day.data()), 0);
    // A poll fills the minutes since the previous position. No key at 150 continues work from 120;
    // key 32 at 200 makes 151 to 200 rest; 40, two keys at once, leaves availability in force at
    // 301.
    EXPECT_EQ(day, Packed({{0, 59, 3}, {60, 150, 2}, {201, 301, 1}}));
    EXPECT_EQ(day[0], 0xFF);
    EXPECT_EQ(day[15], 0xAA);
    // Minutes 148 to 150 are work and 151 is rest: 0x2A.
    EXPECT_EQ(day[37], 0x2A);
    EXPECT_EQ(day[50], 0x54);
    EXPECT_EQ(day[75], 0x05);
}

TEST_F(SimulatorHand, TheStartOffsetShiftsThePositions) {
    struct Case {
        int16_t offset;
        int reported;
    };
    // The offset is subtracted modulo 1440: 15 - 20 = -5 becomes 1435, and 15 + 5 = 20.
    for (const Case c : {Case{0, 15}, Case{3, 12}, Case{15, 0}, Case{-5, 20}, Case{20, 1435}}) {
        ASSERT_EQ(Open("hand = 4 15"), 0);
        ASSERT_EQ(lumo7DebutLectureManuelle(c.offset), 0);
        EXPECT_EQ(Poll(1), (std::vector<std::pair<int, int>>{{4, c.reported}})) << c.offset;
        Day day;
        ASSERT_EQ(lumo7FinirLectureManuelle(day.data()), 0);
        EXPECT_EQ(day, Packed({{c.reported, c.reported, 3}})) << c.offset;
    }
}

TEST_F(SimulatorHand, ARestartClearsTheDayAndTheScriptGoesOn) {
    ASSERT_EQ(Open("hand = 8 10\nhand = 8 20\nhand = 4 30"), 0);
    ASSERT_EQ(lumo7DebutLectureManuelle(0), 0);
    Poll(2);
    ASSERT_EQ(lumo7DebutLectureManuelle(20), 0);  // the disc's zero is here
    // The third state comes next, at 30 - 20 = 10; the work recorded before the restart is gone.
    EXPECT_EQ(Poll(1), (std::vector<std::pair<int, int>>{{4, 10}}));
    Day day;
    ASSERT_EQ(lumo7FinirLectureManuelle(day.data()), 0);
    EXPECT_EQ(day, Packed({{10, 10, 3}}));
}

TEST_F(SimulatorHand, WithoutAStartNothingIsRecorded) {
    ASSERT_EQ(Open("hand = 4 10"), 0);
    EXPECT_EQ(Poll(1), (std::vector<std::pair<int, int>>{{4, 10}}));
    Day day;
    day.fill(0x77);
    ASSERT_EQ(lumo7FinirLectureManuelle(day.data()), 0);
    // The finish still succeeds and overwrites the 0x77 filling with zeros.
    EXPECT_EQ(day, Day{});
}

TEST_F(SimulatorHand, AfterTheScriptThePositionFollowsTheMotor) {
    ASSERT_EQ(Open("hand = 16 100"), 0);
    ASSERT_EQ(lumo7DebutLectureManuelle(0), 0);
    Poll(1);
    ASSERT_EQ(lumo7MoteurPositifN(5, 20), 0);
    // 100 + 5 steps = 105 with the last key still held, so the poll also fills the minutes passed
    // on the way.
    EXPECT_EQ(Poll(1), (std::vector<std::pair<int, int>>{{16, 105}}));
    Day day;
    ASSERT_EQ(lumo7FinirLectureManuelle(day.data()), 0);
    EXPECT_EQ(day, Packed({{100, 105, 1}}));
}

}  // namespace
}  // namespace karvelon::testing
