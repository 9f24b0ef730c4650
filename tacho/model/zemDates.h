#pragma once
// Instants, local time and summer time, date helpers and duration texts.
#include <cmath>
#include <cstdint>
#include <string>

namespace karvelon {

// Days since 1899-12-30 00:00; UTC unless the name says Local.
using TDateTime = double;

constexpr double kOneHour = 1.0 / 24.0;
constexpr double kOneMinute = 1.0 / 1440.0;
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kOneMilliSecond = 1.0 / 86400000.0;

// Round to the nearest integer, halves to the even neighbour (the system's only rounding rule).
// Values beyond the 64-bit range give its nearest end, NaN gives 0: damaged numbers stay defined.
std::int64_t DelphiRound(double value);

// Calendar helpers (proleptic Gregorian, like the platform's date routines).
// The calendar: 0001-01-01 up to, not including, 10000-01-01.
constexpr TDateTime kFirstCalendarDay = -693593;
constexpr TDateTime kEndOfCalendar = 2958466;
// True when the date decodes to a day of the years 1 to 9999 (NaN and infinities do not).
inline bool IsWithinCalendar(TDateTime date) {
    return date >= kFirstCalendarDay && date < kEndOfCalendar - kOneMilliSecond / 2;
}
bool IsValidDate(int year, int month, int day);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError when the date does not exist
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0,
                         int milliSecond = 0);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime date, int& hour, int& minute, int& second, int& milliSecond);
int DayOfWeekIso(TDateTime date);  // 1 Monday .. 7 Sunday
int DaysInMonth(int year, int month);
TDateTime DateOf(TDateTime date);  // midnight of the day
TDateTime TimeOf(TDateTime date);  // time-of-day part

// Process-wide date settings; written at start-up and when the general parameters are accepted.
struct DateSettings {
    bool EnableLocalTime = false;
    bool EnableSummerTime = false;
    std::int32_t OffsetHours = 0;
};
DateSettings& GetDateSettings();

// Restores the date settings when it goes out of scope (tests).
class DateSettingsGuard {
public:
    DateSettingsGuard() : saved_(GetDateSettings()) {}
    ~DateSettingsGuard() { GetDateSettings() = saved_; }
    DateSettingsGuard(const DateSettingsGuard&) = delete;
    DateSettingsGuard& operator=(const DateSettingsGuard&) = delete;

private:
    DateSettings saved_;
};

// -1, 0, 1 with a 1 ms tolerance (inline: the event lists compare dates in every walk).
inline int CompareDateTime(TDateTime a, TDateTime b) {
    if (std::fabs(a - b) < kOneMilliSecond) return 0;
    return a < b ? -1 : 1;
}
// Less than one second apart.
inline bool SameDateTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < kOneSecond; }
TDateTime OverlapDuration(TDateTime start1, TDateTime end1, TDateTime start2, TDateTime end2);

TDateTime LastSundayOfMonth(int year, int month);
int DayOfTimeChange(TDateTime date);

// Summer-time window of a year as UTC instants, [last Sunday of March, last Sunday of October) at
// 01:00 UTC whatever the offset, with the dates it answers for: those of its year at least 1 ms
// away from the year's ends, which surely decode to that year (none when from > to).
struct TSummerWindow {
    TDateTime from = 1;
    TDateTime to = 0;
    TDateTime start = 0;
    TDateTime end = 0;
    bool Answers(TDateTime date) const { return date >= from && date < to; }
};
TSummerWindow SummerWindowOf(TDateTime date);

// The local time of a UTC date under the settings (offset: their OffsetHours / 24), with the
// window of the last year met, replaced when it does not answer for the date.
inline TDateTime LocalOf(TDateTime date, const DateSettings& settings, double offset, TSummerWindow& window) {
    if (!settings.EnableLocalTime) return date;
    TDateTime result = date + offset;
    if (settings.EnableSummerTime) {
        if (!window.Answers(date)) window = SummerWindowOf(date);
        if (window.start <= date && date < window.end) result += kOneHour;
    }
    return result;
}

TDateTime DateGMTToLocal(TDateTime date);
// DateGMTToLocal for many dates while the settings stay as they are: read once, with a window
// of its own.
class TLocalTimeConverter {
public:
    TLocalTimeConverter() : settings_(GetDateSettings()), offset_(settings_.OffsetHours / 24.0) {}
    TDateTime operator()(TDateTime date) { return LocalOf(date, settings_, offset_, window_); }

private:
    DateSettings settings_;
    double offset_;
    TSummerWindow window_;
};
TDateTime DateLocalToGMTRaw(TDateTime date);
TDateTime DateLocalToGMT(TDateTime date);
int GetUTCOffsetHours(TDateTime localDate);

TDateTime UnixTimeToDate(std::int32_t seconds);
int GetWeekNumber(TDateTime date);
// Hours (at least width digits), separator, two-digit minutes; a negative duration starts with "-".
std::string DureeToStr(int width, const std::string& separator, double duree);
// The time of day of a date as HH:MM, seconds dropped.
std::string HeureMinuteToStr(TDateTime date);
TDateTime TruncateSeconds(TDateTime date);
TDateTime RoundToMinute(TDateTime date);
// Whole minutes since 1899-12-30 (DelphiRound), kept to 32 bits: the number an event is known by.
std::int32_t MinuteNumber(TDateTime date);

}  // namespace karvelon
