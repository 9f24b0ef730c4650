/*
 * Turns dates and numbers into texts with the format settings in force at each call.
 * FormatDateCharts works in two passes: it replaces the month and day names of the pattern by
 * quoted French ones, then gives the rewritten pattern to FormatDateTimeZem for the rest. The
 * other functions pass on a pattern of the settings or of the caller unchanged.
 */
#include "display/core/zemChartsFormat.h"

#include <cctype>

#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// The names of the default settings: French, whatever the locale.
const TZemFormatSettings& Francais() {
    static const TZemFormatSettings francais;
    return francais;
}

// The quotes make the name literal text for FormatDateTimeZem; without them its letters m, d or y
// would be read as placeholders.
std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string FormatDateCharts(const std::string& format, TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Turns the ISO day number, 1 for Monday to 7 for Sunday, into an index from 0 to 6 for the
    // day names.
    const int jour = DayOfWeekIso(date) - 1;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            // Quoted text is copied whole with its quotes, so letters inside it are not taken for
            // names; without a closing quote it runs to the end of the pattern.
            const std::size_t end = format.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? format.size() : end + 1;
            out += format.substr(i, stop - i);
            i = stop;
            continue;
        }
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == lower) ++run;
        // Three letters give the short name, four or more the long one. In "d mmm yy" only "mmm"
        // is replaced; for March, month 3, it takes index 2. Shorter runs are copied for the
        // second pass.
        if ((lower == 'm' || lower == 'd') && run >= 3) {
            const bool longue = run >= 4;
            const TZemFormatSettings& noms = Francais();
            if (lower == 'm') out += Quote(longue ? noms.LongMonthNames[m - 1] : noms.ShortMonthNames[m - 1]);
            else out += Quote(longue ? noms.LongDayNames[jour] : noms.ShortDayNames[jour]);
        } else {
            out += format.substr(i, run);
        }
        i += run;
    }
    return FormatDateTimeZem(out, date, CurrentZemFormatSettings());
}

std::string DateToStrCharts(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

std::string TimeToStrCharts(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.LongTimeFormat, date, settings);
}

std::string DateTimeToStrCharts(TDateTime date) { return DateToStrCharts(date) + " " + TimeToStrCharts(date); }

std::string FormatFloatCharts(const std::string& format, double value) {
    return FormatFloatZem(format, value, CurrentZemFormatSettings());
}

}  // namespace karvelon
