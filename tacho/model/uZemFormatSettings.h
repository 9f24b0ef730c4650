#pragma once
// Date, time and number format settings, and the formatting routines that follow them.
#include <array>
#include <memory>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

// One set of format settings. Formats use the platform tokens: d dd m mm yy yyyy for dates,
// h hh n nn s ss z zzz am/pm for times, '/' for the date separator and ':' for the time separator;
// text between quotes is copied as is.
class TZemFormatSettings {
public:
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string ShortTimeFormat = "hh:nn";  // the long time format without its seconds
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator;  // empty: no grouping
    // Month names from January, day names from Monday.
    std::array<std::string, 12> ShortMonthNames = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                                   "juil.", "août", "sept.", "oct.", "nov.", "déc."};
    std::array<std::string, 12> LongMonthNames = {"janvier", "février", "mars",     "avril",   "mai",      "juin",
                                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    std::array<std::string, 7> ShortDayNames = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
    std::array<std::string, 7> LongDayNames = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};

    // The settings of the C library's current locale (the library never changes the locale): its
    // dates and times as TLocaleDates gives them, its numbers.
    static TZemFormatSettings CreateFromSystemLocale();
};

// What a locale gives for dates and times.
struct TLocaleDates {
    std::string Name;        // of its LC_TIME category ("C", "fr_FR.UTF-8"...)
    std::string DateFormat;  // C library formats ("%d/%m/%Y"), empty when unknown
    std::string TimeFormat;
    std::array<std::string, 12> ShortMonthNames, LongMonthNames;  // empty when unknown
    std::array<std::string, 7> ShortDayNames, LongDayNames;       // from Monday
};
// The C library's current locale.
TLocaleDates SystemLocaleDates();
// The date and time settings of the locale in settings; a locale without regional settings (C,
// POSIX) leaves the French ones given (day first, French names), as does a name it does not give.
void ApplyLocaleDates(const TLocaleDates& locale, TZemFormatSettings& settings);

// Converts a C library date or time format ("%d.%m.%Y") into the platform tokens ("dd/mm/yyyy").
// separatorToken is '/' (date) or ':' (time): the first literal character between two fields
// becomes that token and is returned in separator (unchanged when there is none).
std::string ConvertCFormat(const std::string& cFormat, char separatorToken,
                           std::string& separator);

// A time format in platform tokens without its seconds field and the separator before it
// ("hh:nn:ss AM/PM" gives "hh:nn AM/PM"); unchanged when it has no seconds.
std::string TimeFormatWithoutSeconds(const std::string& format);

// The process-wide instance made by the main window at start-up; nullptr before.
const TZemFormatSettings* GetZemFormatSettings();
void SetZemFormatSettings(std::unique_ptr<TZemFormatSettings> settings);

// Keeps the process-wide instance for one scope and puts it back at the end (tests); the second
// form installs a copy of the given settings for the scope.
class FormatSettingsGuard {
public:
    FormatSettingsGuard();
    explicit FormatSettingsGuard(const TZemFormatSettings& settings);
    ~FormatSettingsGuard();
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

private:
    std::unique_ptr<TZemFormatSettings> saved_;
};

// The installed instance, else the settings of the current C library locale.
TZemFormatSettings CurrentZemFormatSettings();

std::string FormatDateTimeZem(const std::string& format, TDateTime date,
                              const TZemFormatSettings& settings);

// Number patterns made of '#' and '0' placeholders, ',' for grouping and one '.' for the decimal
// separator ("#.00", "#", "0.00", "#,##0.00"); text before the first and after the last
// placeholder is copied. '#' digits are dropped when they are leading zeros: 0.5 with "#.00" gives
// ".50", 0 with "#" gives "". Halves are rounded away from zero on the 15 significant digits.
std::string FormatFloatZem(const std::string& format, double value,
                           const TZemFormatSettings& settings);

}  // namespace karvelon
