/*
 * Checks the date arithmetic on TDateTime, a count of days with the time of day as its fraction:
 * rounding, calendar bounds, tolerant comparison, summer time, ISO weeks and texts. Expected dates
 * are mostly built by At and compared through CompareDateTime, because fractions of a day are
 * rarely exact in floating point. Conversions between UTC and local time depend on the shared
 * settings returned by GetDateSettings. Each test that changes them therefore opens a
 * DateSettingsGuard first and only then sets the offset and the summer flag.
 */
#include "tacho/model/zemDates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemDates {
namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDateTime(y, mo, d, h, mi, s, ms);
}

// Overwrites the shared settings, with local time switched on, so the caller needs a
// DateSettingsGuard already in scope.
void UseLocalTime(int offset, bool summer) {
    GetDateSettings() = DateSettings{true, summer, offset};
}

// A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Rounding halves
// upwards would shift the minute texts and numbers tested further down.
TEST(DelphiRound, HalvesGoToEven) {
    EXPECT_EQ(DelphiRound(0.5), 0);
    EXPECT_EQ(DelphiRound(1.5), 2);
    EXPECT_EQ(DelphiRound(2.5), 2);
    EXPECT_EQ(DelphiRound(-0.5), 0);
    EXPECT_EQ(DelphiRound(-1.5), -2);
    EXPECT_EQ(DelphiRound(2.4999), 2);
}

TEST(DelphiRound, OutOfRangeSaturates) {
    // Doubles just below 2^63 are 1024 apart, so the largest one that fits a signed 64-bit integer
    // is 2^63 - 1024, which is INT64_MAX - 1023. NaN has no nearest integer and gives 0.
    EXPECT_EQ(DelphiRound(1e300), INT64_MAX - 1023);
    EXPECT_EQ(DelphiRound(std::numeric_limits<double>::infinity()), INT64_MAX - 1023);
    EXPECT_EQ(DelphiRound(-1e300), INT64_MIN);
    EXPECT_EQ(DelphiRound(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Calendar, EncodeDecodeRoundTrip) {
    // Day 0 is 30 December 1899, which puts the Unix epoch at day 25569. Earlier dates are
    // negative.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1970, 1, 1), 25569.0);
    int y = 0, m = 0, d = 0;
    DecodeDate(At(2024, 2, 29, 23, 59, 59, 999), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(At(2024, 2, 29, 23, 59, 59, 999), h, mi, s, ms);
    // The parts are packed into one number, 23 59 59 999, so that one expectation covers the four
    // of them.
    EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 235959999);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 4, 31), EConvertError);
    EXPECT_EQ(DayOfWeekIso(At(2026, 12, 16)), 3);  // a Wednesday
}

TEST(Calendar, BoundsOfTheYearsOneTo9999) {
    EXPECT_DOUBLE_EQ(kFirstCalendarDay, EncodeDate(1, 1, 1));
    EXPECT_DOUBLE_EQ(kEndOfCalendar, At(9999, 12, 31) + 1);
    // The lower bound is included and the upper one is not. An instant 0.4 ms before the end is
    // refused too, since rounding to the millisecond carries it into the year 10000.
    const std::pair<TDateTime, bool> cases[] = {
        {kFirstCalendarDay, true}, {At(9999, 12, 31, 23, 59, 59, 999), true}, {0, true},
        {kFirstCalendarDay - kOneMilliSecond, false}, {kEndOfCalendar, false},
        {kEndOfCalendar - 0.4 * kOneMilliSecond, false},  // decodes to 10000-01-01
        {1e300, false}, {-1e300, false}, {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& [date, within] : cases) EXPECT_EQ(IsWithinCalendar(date), within) << date;
}

// Dates far beyond the calendar decode to some day without overflowing an integer.
TEST(Calendar, DecodingFarOutOfRangeStaysDefined) {
    const TDateTime dates[] = {1e300, -1e300, 1e19, -1e19, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const TDateTime date : dates) {
        int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
        DecodeDate(date, y, m, d);
        DecodeTime(date, h, mi, s, ms);
        // No particular day is expected here, only parts that lie in their normal ranges.
        EXPECT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31) << date;
        EXPECT_TRUE(h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000) << date;
        EXPECT_GE(DayOfWeekIso(date), 1);
        EXPECT_LE(DayOfWeekIso(date), 7);
    }
}

// Comparing with a tolerance keeps floating point noise from ordering two equal instants.
// CompareDateTime treats less than one millisecond as equal, SameDateTime less than one second.
TEST(CompareDateTime, OneMillisecondTolerance) {
    const TDateTime t = At(2026, 5, 1, 8);
    EXPECT_EQ(CompareDateTime(t, t + 0.9 * kOneMilliSecond), 0);
    EXPECT_EQ(CompareDateTime(t, t + 1.1 * kOneMilliSecond), -1);
    EXPECT_EQ(CompareDateTime(t + 1.1 * kOneMilliSecond, t), 1);
    EXPECT_TRUE(SameDateTime(t, t + 0.9 * kOneSecond));
    EXPECT_FALSE(SameDateTime(t, t + 1.1 * kOneSecond));
}

// The result is the smaller end minus the larger start: 10 - 5 = 5, then 10 - 12 = -2. A negative
// value is the gap between the periods, so callers adding up overlaps have to discard it.
TEST(OverlapDuration, NegativeWhenApart) {
    EXPECT_DOUBLE_EQ(OverlapDuration(0, 10, 5, 20), 5);
    EXPECT_DOUBLE_EQ(OverlapDuration(0, 10, 12, 20), -2);
}

TEST(LastSundayOfMonth, MarchAndOctober) {
    EXPECT_DOUBLE_EQ(LastSundayOfMonth(2027, 3), At(2027, 3, 28));
    EXPECT_DOUBLE_EQ(LastSundayOfMonth(2027, 10), At(2027, 10, 31));
    EXPECT_DOUBLE_EQ(LastSundayOfMonth(2026, 12), At(2026, 12, 27));
    // The answer is 2 on the March change day, 1 on the October one and 0 on other days. The time
    // of day plays no part, as 14:00 shows.
    EXPECT_EQ(DayOfTimeChange(At(2026, 3, 29, 14)), 2);
    EXPECT_EQ(DayOfTimeChange(At(2026, 10, 25)), 1);
    EXPECT_EQ(DayOfTimeChange(At(2026, 10, 26)), 0);
}

struct LocalCase {
    int offset;
    TDateTime utc;
    TDateTime local;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter instead
// of the raw bytes of the struct.
void PrintTo(const LocalCase& c, std::ostream* os) {
    *os << "offset " << c.offset << " utc " << c.utc;
}

class SummerTimeChange : public ::testing::TestWithParam<LocalCase> {};

// Summer time starts and ends at 01:00 UTC, whatever the offset.
TEST_P(SummerTimeChange, UtcToLocal) {
    DateSettingsGuard guard;
    UseLocalTime(GetParam().offset, true);
    EXPECT_EQ(CompareDateTime(DateGMTToLocal(GetParam().utc), GetParam().local), 0);
}

// With offset 1, 00:59 UTC on 29 March is 01:59 local, and one minute later 01:00 + 2 h is 03:00,
// so local 02:xx does not occur. In October 00:59 + 2 h is 02:59 and 01:00 + 1 h is 02:00, so that
// local hour occurs twice.
INSTANTIATE_TEST_SUITE_P(
    EuRule, SummerTimeChange,
    ::testing::Values(LocalCase{1, At(2026, 3, 29, 0, 59), At(2026, 3, 29, 1, 59)},
                      LocalCase{1, At(2026, 3, 29, 1, 0), At(2026, 3, 29, 3, 0)},
                      LocalCase{1, At(2026, 10, 25, 0, 59), At(2026, 10, 25, 2, 59)},
                      LocalCase{1, At(2026, 10, 25, 1, 0), At(2026, 10, 25, 2, 0)},
                      LocalCase{2, At(2026, 3, 29, 0, 59), At(2026, 3, 29, 2, 59)},
                      LocalCase{2, At(2026, 3, 29, 1, 0), At(2026, 3, 29, 4, 0)},
                      LocalCase{0, At(2026, 10, 25, 0, 59), At(2026, 10, 25, 1, 59)},
                      LocalCase{0, At(2026, 10, 25, 1, 0), At(2026, 10, 25, 1, 0)},
                      LocalCase{1, At(2026, 7, 1, 12), At(2026, 7, 1, 14)},
                      LocalCase{1, At(2026, 1, 1, 12), At(2026, 1, 1, 13)}));

// The repeated October hour is read as summer time: 02:59 local gives 00:59 UTC, and 03:00 is the
// first standard one, giving 02:00 UTC. No local time therefore maps to 01:00 to 01:59 UTC, and
// instants in that hour do not survive a round trip.
TEST(SummerTime, LocalToUtcUsesTheSameInstants) {
    DateSettingsGuard guard;
    UseLocalTime(1, true);
    // Start: 01:00 UTC is 02:00 local standard time.
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 3, 29, 1, 59)), At(2026, 3, 29, 0, 59)), 0);
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 3, 29, 3, 0)), At(2026, 3, 29, 1, 0)), 0);
    // End: 01:00 UTC is 03:00 local summer time.
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 10, 25, 2, 59)), At(2026, 10, 25, 0, 59)), 0);
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 10, 25, 3, 0)), At(2026, 10, 25, 2, 0)), 0);
    // With offset 2 the same UTC instants fall one hour later on the local clock, so the October
    // limit moves from 03:00 to 04:00.
    UseLocalTime(2, true);
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 3, 29, 4, 0)), At(2026, 3, 29, 1, 0)), 0);
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 10, 25, 3, 59)), At(2026, 10, 25, 0, 59)), 0);
    EXPECT_EQ(CompareDateTime(DateLocalToGMT(At(2026, 10, 25, 4, 0)), At(2026, 10, 25, 2, 0)), 0);
}

// Each date gets the window of its own year, whichever year was asked just before: the dates
// are asked going forward, then backward, then two by two from both ends.
TEST(SummerTime, EachYearItsOwnWindowWhateverTheOrder) {
    DateSettingsGuard guard;
    UseLocalTime(1, true);
    const TDateTime ms = kOneMilliSecond;
    // Each UTC instant is paired with the total offset expected in hours. The instants half a
    // millisecond either side of 1 January 2026 test the choice of year where rounding could tip
    // it.
    const std::vector<std::pair<TDateTime, int>> cases{
        {At(1999, 10, 31, 0, 59), 2},      {At(1999, 10, 31, 1, 0), 1},
        {At(2025, 10, 26, 0, 59), 2},      {At(2025, 10, 26, 1, 0), 1},
        {At(2026, 1, 1) - ms / 2, 1},      {At(2026, 1, 1), 1},
        {At(2026, 1, 1) + ms / 2, 1},      {At(2026, 3, 29, 0, 59), 1},
        {At(2026, 3, 29, 1, 0), 2},        {At(2026, 7, 1, 12), 2},
        {At(2026, 12, 31, 23, 59), 1},     {At(2027, 1, 1) - ms, 1},
        {At(2027, 3, 28, 0, 59), 1},       {At(2027, 3, 28, 1, 0), 2},
    };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < cases.size(); ++i) order.push_back(i);
    for (std::size_t i = cases.size(); i-- > 0;) order.push_back(i);
    // The third pass alternates between the ends: with 14 cases the indexes run 0, 13, 1, 12 and
    // so on, so neighbouring requests mostly concern different years.
    for (std::size_t i = 0; i < cases.size(); ++i) order.push_back(i % 2 == 0 ? i / 2 : cases.size() - 1 - i / 2);
    for (const std::size_t i : order) {
        const auto& [utc, hours] = cases[i];
        EXPECT_EQ(CompareDateTime(DateGMTToLocal(utc), utc + hours / 24.0), 0) << "case " << i;
    }
}

// The first setting turns conversion off for DateGMTToLocal and DateLocalToGMT. DateLocalToGMTRaw
// ignores that setting and still subtracts the offset, 12:00 becoming 11:00.
TEST(SummerTime, DisabledLocalTimeLeavesValuesButRawStillShifts) {
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{false, true, 1};
    const TDateTime t = At(2026, 1, 10, 12);
    EXPECT_DOUBLE_EQ(DateGMTToLocal(t), t);
    EXPECT_DOUBLE_EQ(DateLocalToGMT(t), t);
    EXPECT_EQ(CompareDateTime(DateLocalToGMTRaw(t), At(2026, 1, 10, 11)), 0);
}

TEST(SummerTime, NoSummerHourWhenDisabled) {
    DateSettingsGuard guard;
    UseLocalTime(1, false);
    EXPECT_EQ(CompareDateTime(DateGMTToLocal(At(2026, 7, 1, 12)), At(2026, 7, 1, 13)), 0);
}

// The summer hour is included in the result, so offset 1 gives 2 in July, and a negative offset
// keeps its sign.
TEST(GetUTCOffsetHours, FollowsSeasonAndSign) {
    DateSettingsGuard guard;
    UseLocalTime(1, true);
    EXPECT_EQ(GetUTCOffsetHours(At(2026, 7, 14, 12)), 2);
    EXPECT_EQ(GetUTCOffsetHours(At(2026, 1, 14, 12)), 1);
    UseLocalTime(-5, true);
    EXPECT_EQ(GetUTCOffsetHours(At(2026, 1, 14, 12)), -5);
}

TEST(UnixTimeToDate, NonPositiveIsNoDate) {
    // Zero seconds means no date, so the epoch itself cannot be told from a missing value and does
    // not become day 25569.
    EXPECT_DOUBLE_EQ(UnixTimeToDate(0), 0);
    EXPECT_DOUBLE_EQ(UnixTimeToDate(-5), 0);
    EXPECT_DOUBLE_EQ(UnixTimeToDate(86400), At(1970, 1, 2));
}

TEST(GetWeekNumber, IsoWeeksAtYearEnds) {
    struct Case {
        TDateTime date;
        int week;
    };
    // An ISO week belongs to the year that contains its Thursday. Monday 30 December 2024 has its
    // Thursday on 2 January 2025 and is in week 1, while Sunday 3 January 2021 still belongs to
    // week 53 of 2020.
    const Case cases[] = {
        {At(2020, 12, 31), 53}, {At(2021, 1, 3), 53},  {At(2021, 1, 4), 1},
        {At(2024, 12, 30), 1},  {At(2025, 12, 28), 52}, {At(2026, 1, 1), 1},
        {At(2026, 12, 31), 53}, {At(2027, 1, 3), 53},  {At(2027, 1, 4, 23, 59), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetWeekNumber(c.date), c.week) << c.date;
}

TEST(DureeToStr, WidthsAndSeparators) {
    struct Case {
        int width;
        const char* sep;
        double duree;
        const char* text;
    };
    // The width is a minimum number of hour digits, not counting the sign: 95 minutes at width 3
    // gives "001:35", and 100 hours at width 2 is not cut. Minutes are rounded, so a day less 15
    // s, 1439.75 minutes, becomes 1440 and reads "24:00".
    const Case cases[] = {
        {2, ":", 0.5, "12:00"},          {1, ":", 95 * kOneMinute, "1:35"},
        {3, ":", 95 * kOneMinute, "001:35"}, {1, "h", 5 * kOneMinute, "0h05"},
        {1, ":", 0, "0:00"},             {2, ":", 100 * kOneHour, "100:00"},
        {1, ":", 0.5 * kOneMinute, "0:00"},  // 0.5 minute rounds to even
        {1, ":", 1.5 * kOneMinute, "0:02"},
        // a negative duration keeps its sign, the hours still padded
        {1, ":", -30 * kOneMinute, "-0:30"},   {1, ":", -95 * kOneMinute, "-1:35"},
        {2, ":", -5 * kOneMinute, "-00:05"},   {1, "h", -25 * kOneHour, "-25h00"},
        {1, ":", -0.4 * kOneMinute, "0:00"},  // rounds to no minute at all
        // a duration is not a time of day: a day less 15 s is 24 h
        {2, ":", 1 - 15.0 / 86400, "24:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DureeToStr(c.width, c.sep, c.duree), c.text) << c.text;
}

TEST(HeureMinuteToStr, TimeOfDayStaysInsideItsDay) {
    struct Case {
        TDateTime date;
        const char* text;
    };
    // Unlike DureeToStr, seconds are dropped rather than rounded, so 23:59:45 cannot turn into
    // 24:00. The noise of 1e-10 day, about 9 microseconds, must be absorbed first, or 10:15 would
    // read 10:14.
    const Case cases[] = {
        {At(2026, 5, 1, 23, 59, 45), "23:59"}, {At(2026, 5, 1, 23, 59, 59, 999), "23:59"},
        {At(2026, 5, 1, 0, 0), "00:00"},        {At(2026, 5, 1, 8, 5, 30), "08:05"},
        {At(2026, 5, 1, 10, 15) - 1e-10, "10:15"},  // a float just below the minute
        {0, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(HeureMinuteToStr(c.date), c.text) << c.text;
}

TEST(MinuteRounding, TruncateAndRound) {
    EXPECT_DOUBLE_EQ(TruncateSeconds(At(2026, 5, 1, 10, 15, 59, 999)), At(2026, 5, 1, 10, 15));
    EXPECT_EQ(CompareDateTime(RoundToMinute(At(2026, 5, 1, 10, 15, 30, 1)), At(2026, 5, 1, 10, 16)), 0);
    EXPECT_EQ(CompareDateTime(RoundToMinute(At(2026, 5, 1, 10, 15, 29, 999)), At(2026, 5, 1, 10, 15)), 0);
    EXPECT_EQ(MinuteNumber(At(1899, 12, 30, 1, 2, 30)), 62);  // a half minute goes to the even one
    // Minutes are counted from day 0 and go negative before it. This instant is 31 s earlier,
    // about -0.52 minute, which rounds to -1.
    EXPECT_EQ(MinuteNumber(At(1899, 12, 29, 23, 59, 29)), -1);
}

}  // namespace
}  // namespace karvelon::test_zemDates
