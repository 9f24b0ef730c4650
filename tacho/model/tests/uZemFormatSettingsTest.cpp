/*
 * Checks how number and date patterns are turned into text, how C locale formats are converted
 * into such patterns, and which formats and names the settings take from a locale. Patterns hold
 * neutral marks such as '/' and ':', and the settings supply the text printed for them, so a
 * pattern and its separator belong together. The C locale and the current settings instance are
 * shared by the whole process, so tests that change them must not leave the change behind.
 */
#include "tacho/model/uZemFormatSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <utility>

namespace karvelon::test_uZemFormatSettings {
namespace {

// Each separator differs from the pattern mark it replaces: '/' prints as ".", ':' as "h", '.' as
// ",". A missed substitution therefore shows in the text.
TZemFormatSettings FrenchSettings() {
    TZemFormatSettings s;
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    s.DateSeparator = ".";
    s.TimeSeparator = "h";
    s.DecimalSeparator = ",";
    s.ThousandSeparator = " ";
    return s;
}

TEST(FormatFloatZem, PatternsWithACommaSeparator) {
    const TZemFormatSettings fr = FrenchSettings();
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // '#' drops a digit that is not needed and '0' forces one, so 0 gives "" with "#" but "0" with
    // "0". A comma only switches on grouping by thousands. A value that rounds to zero loses its
    // sign, as -0.001 does.
    const Case cases[] = {
        {"#.00", 0.5, ",50"},
        {"#.00", 0, ",00"},
        {"#.00", 12.345, "12,35"},  // 15 significant digits, then halves away from zero
        {"#.00", 1.005, "1,01"},
        {"#.00", 9.999, "10,00"},
        {"#.00", 0.004, ",00"},
        {"#.00", 0.005, ",01"},
        {"#.00", -0.5, "-,50"},
        {"#.00", -0.001, ",00"},
        {"#.00", 1234567.891, "1234567,89"},
        {"#", 0, ""},
        {"#", 0.4, ""},
        {"#", 0.5, "1"},
        {"#", 2.5, "3"},
        {"#", 42, "42"},
        {"#", -42.4, "-42"},
        {"0.00", 0, "0,00"},
        {"0.00", 0.5, "0,50"},
        {"0.00", 3, "3,00"},
        {"0.00", 1e20, "100000000000000000000,00"},
        {"0", 0, "0"},
        {"#,##0.00", 1234567.891, "1 234 567,89"},
        {"#,##0", 999.5, "1 000"},
        {"#.##", 1, "1"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.25, "1,25"},
        {"0.00 km", 12.5, "12,50 km"},
    };
    for (const Case& c : cases) {
        // Rounding starts from the decimal digits: the double nearest 1.005 lies slightly below
        // it, yet at 15 digits it reads 1.00500000000000 and gives "1,01". 2.5 gives "3", not the
        // even "2".
        EXPECT_EQ(FormatFloatZem(c.format, c.value, fr), c.expected)
            << c.format << " " << c.value;
    }
}

TEST(FormatFloatZem, DefaultSeparatorAndNonFiniteValues) {
    const TZemFormatSettings plain;
    EXPECT_EQ(FormatFloatZem("#.00", 0.5, plain), ".50");
    EXPECT_EQ(FormatFloatZem("#.00", NAN, plain), "NAN");
    EXPECT_EQ(FormatFloatZem("#.00", -INFINITY, plain), "-INF");
}

TEST(FormatDateTimeZem, DateAndTimeTokens) {
    const TZemFormatSettings fr = FrenchSettings();
    const TDateTime date = EncodeDateTime(2006, 3, 7, 14, 5, 9, 42);
    struct Case {
        const char* format;
        const char* expected;
    };
    // Only '/' and ':' take the settings' separators; '-' is copied. Tokens ignore case, but the
    // am/pm mark keeps the case of the pattern. Quoted text loses its quotes, an unclosed quote
    // runs to the end, and a letter that is no token prints as itself.
    const Case cases[] = {
        {"dd/mm/yyyy", "07.03.2006"},
        {"d/m/yy", "7.3.06"},
        {"hh:nn:ss", "14h05h09"},
        {"h:n:s", "14h5h9"},
        {"hh:mm", "14h05"},  // m right after h is minutes
        {"yyyy-mm-dd", "2006-03-07"},
        {"DD/MM/YYYY HH:NN", "07.03.2006 14h05"},
        {"hh:nn am/pm", "02h05 pm"},
        {"h AM/PM", "2 PM"},
        {"zzz", "042"},
        {"\"le\" dd 'à' hh", "le 07 à 14"},
        {"\"open", "open"},
        {"x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTimeZem(c.format, date, fr), c.expected) << c.format;
    EXPECT_EQ(FormatDateTimeZem("hh am/pm", EncodeDateTime(2006, 3, 7, 0, 30), fr), "12 am");
    // A value outside the calendar gives an empty text instead of an exception. kEndOfCalendar is
    // refused too, so it is an exclusive limit.
    for (const TDateTime outside : {TDateTime{NAN}, TDateTime{INFINITY}, 1e300, -1e300, kEndOfCalendar})
        EXPECT_EQ(FormatDateTimeZem("dd/mm/yyyy hh:nn:ss", outside, fr), "") << outside;
}

TEST(FormatDateTimeZem, ShortAndLongFormatsOfTheSettings) {
    TZemFormatSettings s = FrenchSettings();
    s.ShortTimeFormat = "h:nn";
    const TDateTime date = EncodeDateTime(2006, 3, 7, 9, 5, 4);
    // With no time of day, "c" prints the short date alone; at 09:05:04 it adds a space and the
    // long time.
    const TDateTime midnight = EncodeDate(2006, 3, 7);
    struct Case {
        const char* format;
        TDateTime date;
        const char* expected;
    };
    const Case cases[] = {
        {"ddddd", date, "07.03.2006"},
        {"ddddd t", date, "07.03.2006 9h05"},
        {"tt", date, "09h05h04"},
        {"T", date, "9h05"},
        {"c", date, "07.03.2006 09h05h04"},
        {"c", midnight, "07.03.2006"},  // no time at midnight
        {"'t' c", date, "t 07.03.2006 09h05h04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTimeZem(c.format, c.date, s), c.expected) << c.format;
}

TEST(ConvertCFormat, LocaleFormatsBecomePlatformTokens) {
    struct Case {
        const char* cFormat;
        char token;
        const char* expected;
        const char* separator;
    };
    // The first text between two fields becomes the separator and is written as the token; other
    // text stays literal. In "%d/%m %H:%M" the separator is "/", and ':' goes into quotes because
    // a bare one would print as the time separator. The '%' after the last field of "%H%%" is no
    // separator, so the argument keeps its "?".
    const Case cases[] = {
        {"%d/%m/%Y", '/', "dd/mm/yyyy", "/"},
        {"%d.%m.%Y", '/', "dd/mm/yyyy", "."},
        {"%Y-%m-%d", '/', "yyyy/mm/dd", "-"},
        {"%m/%d/%y", '/', "mm/dd/yy", "/"},
        {"%D", '/', "mm/dd/yy", "/"},
        {"%F", '/', "yyyy/mm/dd", "-"},
        {"%e.%m.%Y", '/', "d/mm/yyyy", "."},
        {"%H:%M:%S", ':', "hh:nn:ss", ":"},
        {"%T", ':', "hh:nn:ss", ":"},
        {"%H.%M.%S", ':', "hh:nn:ss", "."},
        {"%r", ':', "hh:nn:ss AM/PM", ":"},
        {"%Hh%M", ':', "hh:nn", "h"},
        {"%H h %M", ':', "hh:nn", " h "},
        {"%d/%m %H:%M", '/', "dd/mm hh\":\"nn", "/"},
        {"%H%%", ':', "hh%", "?"},
        {"%H%n%M", ':', "hh:nn", " "},
    };
    for (const Case& c : cases) {
        std::string separator = "?";
        EXPECT_EQ(ConvertCFormat(c.cFormat, c.token, separator), c.expected) << c.cFormat;
        EXPECT_EQ(separator, c.separator) << c.cFormat;
    }
    std::string unchanged = "?";
    EXPECT_EQ(ConvertCFormat("%Y", '/', unchanged), "yyyy");
    EXPECT_EQ(unchanged, "?");
}

TEST(ConvertCFormat, ConvertedFormatReproducesTheLocaleText) {
    TZemFormatSettings s;
    // The three fields are followed by three different texts, but the settings hold a single date
    // separator. The others must survive as literals in the pattern.
    s.ShortDateFormat = ConvertCFormat("%Y年%m月%d日", '/', s.DateSeparator);
    EXPECT_EQ(FormatDateTimeZem(s.ShortDateFormat, EncodeDate(2006, 12, 31), s), "2006年12月31日");
}

// A machine without regional settings keeps the French dates; its numbers are the C locale's.
TEST(TZemFormatSettings, FromTheCLocale) {
    // setlocale returns storage that a later call may overwrite, so the name is copied before the
    // locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"C", "POSIX"}) {
        std::setlocale(LC_ALL, name);
        const TZemFormatSettings s = TZemFormatSettings::CreateFromSystemLocale();
        // Restored before the checks, because the settings are already read and the locale belongs
        // to the whole process.
        std::setlocale(LC_ALL, previous.c_str());
        EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy") << name;
        EXPECT_EQ(s.DateSeparator, "/");
        EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
        EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
        EXPECT_EQ(s.TimeSeparator, ":");
        EXPECT_EQ(s.DecimalSeparator, ".");
        EXPECT_EQ(s.ThousandSeparator, "");
        EXPECT_EQ(s.ShortMonthNames[11], "déc.");
        EXPECT_EQ(s.LongDayNames[0], "lundi");
        EXPECT_EQ(FormatDateTimeZem("ddddd", EncodeDate(2026, 12, 18), s), "18/12/2026");
    }
}

// The C library's names of a locale, as SystemLocaleDates reads them (English here).
TLocaleDates English(const char* name, const char* dateFormat) {
    // "%r" is the 12-hour time, so a case that takes this format prints "02:05:09 PM", while one
    // that keeps the defaults prints "14:05:09".
    TLocaleDates l{name, dateFormat, "%r", {}, {}, {}, {}};
    l.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    l.ShortDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    l.LongDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return l;
}

// Without regional settings the French defaults stay, whatever the C library says; a real locale
// gives its own formats and names.
TEST(ApplyLocaleDates, FrenchWithoutRegionalSettingsElseTheLocalesOwn) {
    struct Case {
        TLocaleDates locale;
        const char* date;      // 18 December 2026 at 14:05:09 in the short date and long time formats
        const char* heure;
        const char* mois;      // short name of December
        const char* jour;      // long name of Friday
    };
    TLocaleDates allemand = English("de_DE.UTF-8", "%d.%m.%Y");
    allemand.TimeFormat = "%T";
    allemand.ShortMonthNames[11] = "Dez";
    allemand.LongDayNames[4] = "Freitag";
    // The name arrays are left empty, but the formats are still used: names and formats fall back
    // to the French ones independently.
    TLocaleDates sansNoms{"en_GB.ISO-8859-1", "%d/%m/%y", "%T", {}, {}, {}, {}};
    const Case cases[] = {
        {English("C", "%m/%d/%y"), "18/12/2026", "14:05:09", "déc.", "vendredi"},
        {English("POSIX", "%m/%d/%y"), "18/12/2026", "14:05:09", "déc.", "vendredi"},
        {English("C.UTF-8", "%m/%d/%y"), "18/12/2026", "14:05:09", "déc.", "vendredi"},
        {English("", "%m/%d/%y"), "18/12/2026", "14:05:09", "déc.", "vendredi"},
        {English("en_US.UTF-8", "%m/%d/%Y"), "12/18/2026", "02:05:09 PM", "Dec", "Friday"},
        {allemand, "18.12.2026", "14:05:09", "Dez", "Freitag"},
        {sansNoms, "18/12/26", "14:05:09", "déc.", "vendredi"},  // names not given: the French ones
    };
    const TDateTime date = EncodeDateTime(2026, 12, 18, 14, 5, 9);
    for (const Case& c : cases) {
        // Each case needs fresh settings, since ApplyLocaleDates leaves untouched whatever the
        // locale does not supply.
        TZemFormatSettings s;
        ApplyLocaleDates(c.locale, s);
        EXPECT_EQ(FormatDateTimeZem(s.ShortDateFormat, date, s), c.date) << c.locale.Name;
        EXPECT_EQ(FormatDateTimeZem(s.LongTimeFormat, date, s), c.heure) << c.locale.Name;
        EXPECT_EQ(s.ShortMonthNames[11], c.mois) << c.locale.Name;
        EXPECT_EQ(s.LongDayNames[4], c.jour) << c.locale.Name;
    }
}

TEST(TZemFormatSettings, ShortTimeFormatDropsTheSeconds) {
    // The separator before the seconds goes with them, while an AM/PM mark after them stays.
    // Seconds alone leave an empty format.
    const std::pair<const char*, const char*> cases[] = {
        {"hh:nn:ss", "hh:nn"}, {"h:nn:ss AM/PM", "h:nn AM/PM"}, {"hh:nn", "hh:nn"}, {"ss", ""}, {"", ""},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(TimeFormatWithoutSeconds(format), expected) << format;
}

TEST(TZemFormatSettings, ProcessWideInstance) {
    FormatSettingsGuard guard;
    SetZemFormatSettings(nullptr);
    EXPECT_EQ(GetZemFormatSettings(), nullptr);
    // With no instance set, the current settings fall back to the system locale's.
    EXPECT_EQ(CurrentZemFormatSettings().LongTimeFormat,
              TZemFormatSettings::CreateFromSystemLocale().LongTimeFormat);
    SetZemFormatSettings(std::make_unique<TZemFormatSettings>(FrenchSettings()));
    ASSERT_NE(GetZemFormatSettings(), nullptr);
    EXPECT_EQ(GetZemFormatSettings()->DecimalSeparator, ",");
    EXPECT_EQ(CurrentZemFormatSettings().TimeSeparator, "h");
}

}  // namespace
}  // namespace karvelon::test_uZemFormatSettings
