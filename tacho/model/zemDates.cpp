/*
 * Turns day-number instants into civil dates, clock times and local time and back, and builds week
 * numbers and texts on top. Decoding first rounds to whole milliseconds and then splits with floor
 * division, so the date and time parts of one instant agree, even before day 0. Encoding refuses
 * impossible values with EConvertError. The local conversions read the process-wide settings at
 * each call and share one summer window per thread, recomputed when it does not answer for the
 * date.
 */
#include "tacho/model/zemDates.h"

#include <algorithm>
#include <cmath>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kUnixEpochDay = 25569;  // 1970-01-01 as a day number

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the shifted year. 1970-01-01 becomes year 1969 with day-of-year 306, and the sum comes to
    // 719468 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Shifting negative values before the division makes it round down, so doe stays within 0 to
    // 146096 and the unsigned arithmetic below holds.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Whole milliseconds since 1899-12-30, rounded like the platform's time stamps. Dates far beyond
// the calendar stop at a bound whose milliseconds, and every day count made from them, fit in
// 64 bits; NaN is day 0.
std::int64_t ToMilliSeconds(TDateTime date) {
    constexpr double kBoundDays = 1e11;
    if (std::isnan(date)) return 0;
    return static_cast<std::int64_t>(
        std::llround(std::clamp(date, -kBoundDays, kBoundDays) * static_cast<double>(kMsPerDay)));
}

// Division rounding towards minus infinity; b must not be zero. One millisecond before day 0 gives
// -1, where plain division would give 0 and put the instant on the wrong day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The window of the last year met, per thread: dates come by the thousand for one year.
TSummerWindow& KnownWindow() {
    thread_local TSummerWindow window;
    return window;
}

void SummerWindowUtc(TDateTime date, TDateTime& start, TDateTime& end) {
    TSummerWindow& window = KnownWindow();
    // A new thread's window has from 1 and to 0, so it answers for no date and the first call
    // fills it.
    if (!window.Answers(date)) window = SummerWindowOf(date);
    start = window.start;
    end = window.end;
}

}  // namespace

std::int64_t DelphiRound(double value) {
    // -2^63 and the last double below 2^63: both convert to a 64-bit integer.
    constexpr double kLowest = -0x1p63;
    constexpr double kHighest = 0x1p63 - 1024.0;
    // clamp lets NaN through, and converting NaN to an integer is undefined, so it is answered
    // first.
    if (std::isnan(value)) return 0;
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value, kLowest, kHighest)));
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) throw EConvertError("Date incorrecte");
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                             static_cast<unsigned>(day)) +
                               kUnixEpochDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        milliSecond < 0 || milliSecond > 999)
        throw EConvertError("Heure incorrecte");
    // The long literal keeps the sum in 64 bits. 06:00 gives 21600000 ms, a quarter of a day.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + milliSecond;
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int milliSecond) {
    // The time is added for days before 1899-12-30 too: 06:00 on day -1 is -0.75, and DecodeTime
    // reads it back as 06:00.
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, milliSecond);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    // Rounding comes before the split, so an instant a fraction of a millisecond before midnight
    // belongs to the next day, as it does in DecodeTime and DateOf.
    const std::int64_t days = FloorDiv(ToMilliSeconds(date), kMsPerDay);
    CivilFromDays(days - kUnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime date, int& hour, int& minute, int& second, int& milliSecond) {
    const std::int64_t total = ToMilliSeconds(date);
    std::int64_t ms = total - FloorDiv(total, kMsPerDay) * kMsPerDay;
    milliSecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

TDateTime DateOf(TDateTime date) {
    return static_cast<double>(FloorDiv(ToMilliSeconds(date), kMsPerDay));
}

// Can be up to half a millisecond below zero, when DateOf has rounded the instant up to the next
// day.
TDateTime TimeOf(TDateTime date) { return date - DateOf(date); }

int DayOfWeekIso(TDateTime date) {
    // 1899-12-30 was a Saturday (ISO 6).
    const auto days = static_cast<std::int64_t>(DateOf(date));
    // The second modulo keeps the result in 0 to 6 for negative days. Day 0 gives 5, Saturday; day
    // -6 gives -1, then 6, Sunday.
    const std::int64_t r = ((days + 5) % 7 + 7) % 7;  // 0 Monday
    return static_cast<int>(r) + 1;
}

// Callers get the live object, so a change shows in the next conversion, while a
// TLocalTimeConverter keeps the copy it took.
DateSettings& GetDateSettings() {
    static DateSettings settings;
    return settings;
}

// Negative when the periods are apart, its size being the gap: 1 to 2 against 4 to 5 gives -2.
// Periods that touch give 0.
TDateTime OverlapDuration(TDateTime start1, TDateTime end1, TDateTime start2, TDateTime end2) {
    return std::min(end1, end2) - std::max(start1, start2);
}

TDateTime LastSundayOfMonth(int year, int month) {
    if (year == 0) year = 1;
    // Starts from the first of the next month, so month lengths are not needed. October 2024
    // starts from Thursday the 31st and steps back to the 27th.
    TDateTime d = month >= 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
    d -= 1;
    while (DayOfWeekIso(d) != 7) d -= 1;
    return d;
}

// 2 on the last Sunday of March, 1 on the last Sunday of October, 0 on other days. Both sides are
// whole day numbers, so the exact comparison holds.
int DayOfTimeChange(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    const TDateTime day = DateOf(date);
    if (day == LastSundayOfMonth(y, 3)) return 2;
    if (day == LastSundayOfMonth(y, 10)) return 1;
    return 0;
}

TSummerWindow SummerWindowOf(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    TSummerWindow window;
    window.start = LastSundayOfMonth(y, 3) + kOneHour;
    window.end = LastSundayOfMonth(y, 10) + kOneHour;
    // The upper limit needs the first day of the next year, which EncodeDate refuses after 9999.
    // For year 9999 the window keeps its empty from and to, and is computed again at each call.
    if (y >= 1 && y < 9999) {
        window.from = EncodeDate(y, 1, 1) + kOneMilliSecond;
        window.to = EncodeDate(y + 1, 1, 1) - kOneMilliSecond;
    }
    return window;
}

TDateTime DateGMTToLocal(TDateTime date) {
    const DateSettings& s = GetDateSettings();
    // The thread's window is in UTC and does not depend on the settings, so it stays valid when
    // they change.
    return LocalOf(date, s, s.OffsetHours / 24.0, KnownWindow());
}

// Ignores EnableLocalTime. With an offset of 1, local summer time runs from 02:00 in March to
// 03:00 in October. The October hour from 02:00 to 03:00 occurs twice and is read as summer time:
// 02:30 gives 00:30 UTC.
TDateTime DateLocalToGMTRaw(TDateTime date) {
    const DateSettings& s = GetDateSettings();
    const double offset = s.OffsetHours / 24.0;
    TDateTime result = date - offset;
    if (s.EnableSummerTime) {
        // The UTC window expressed in local standard time (start) and local summer time (end).
        TDateTime start = 0, end = 0;
        SummerWindowUtc(date, start, end);
        start += offset;
        end += offset + kOneHour;
        if (start <= date && date < end) result -= kOneHour;
    }
    return result;
}

TDateTime DateLocalToGMT(TDateTime date) {
    return GetDateSettings().EnableLocalTime ? DateLocalToGMTRaw(date) : date;
}

int GetUTCOffsetHours(TDateTime localDate) {
    const double diff = localDate - DateLocalToGMTRaw(localDate);
    const double h = diff * 24.0;
    // Subtracting day numbers can leave 1.9999999 for two hours, which truncation would turn into
    // 1. The margin of 0.0007 hour, about 2.5 seconds, lifts it past 2.
    return static_cast<int>(diff > 0 ? std::trunc(h + 0.0007) : std::trunc(h - 0.0007));
}

TDateTime UnixTimeToDate(std::int32_t seconds) {
    // Zero and negative counts give day 0 instead of a date around 1970.
    if (seconds <= 0) return 0;
    return static_cast<double>(kUnixEpochDay) + seconds / 86400.0;
}

int GetWeekNumber(TDateTime date) {
    // The ISO week belongs to the year of its Thursday.
    const TDateTime day = DateOf(date);
    // For Friday 2021-01-01 this is 2020-12-31, 365 days after 2020-01-01, so the week is 52 + 1 =
    // 53.
    const TDateTime thursday = day + (4 - DayOfWeekIso(day));
    int y = 0, m = 0, d = 0;
    DecodeDate(thursday, y, m, d);
    const TDateTime firstOfYear = EncodeDate(y, 1, 1);
    return static_cast<int>((thursday - firstOfYear) / 7) + 1;
}

namespace {

std::string DeuxChiffres(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string DureeToStr(int width, const std::string& separator, double duree) {
    // A negative duration keeps its sign in front of the padded hours: -0:30.
    const std::int64_t total = DelphiRound(duree * 24 * 60);
    const std::int64_t m = total < 0 ? -total : total;
    std::string text = std::to_string(m / 60) + separator + DeuxChiffres(m % 60);
    // The width counts hour digits only, so the separator and the two minute digits are added.
    // With width 2 and ":", 30 minutes give 0:30, padded to 00:30. Longer hours are not cut.
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, width)) + separator.size() + 2;
    if (text.size() < wanted) text.insert(0, wanted - text.size(), '0');
    return total < 0 ? "-" + text : text;
}

std::string HeureMinuteToStr(TDateTime date) {
    // The minute the instant falls in, as a clock shows it: 23:59:45 is 23:59, never 24:00.
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(date, h, mi, s, ms);
    return DeuxChiffres(h) + ":" + DeuxChiffres(mi);
}

TDateTime TruncateSeconds(TDateTime date) {
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(date, h, mi, s, ms);
    // Both parts come from the same rounded milliseconds, so they cannot fall on different days
    // around midnight.
    return DateOf(date) + EncodeTime(h, mi, 0, 0);
}

TDateTime RoundToMinute(TDateTime date) {
    // Goes to the nearest minute, unlike TruncateSeconds: 720.5 minutes become 720 and 721.5
    // become 722.
    return static_cast<double>(DelphiRound(date * 1440)) / 1440.0;
}

std::int32_t MinuteNumber(TDateTime date) { return static_cast<std::int32_t>(DelphiRound(date * 1440)); }

}  // namespace karvelon
