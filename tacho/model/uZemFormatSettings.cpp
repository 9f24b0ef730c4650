/*
 * Holds the process-wide format settings and formats dates and numbers with them. Settings come
 * from the C library: its strftime formats are split into fields and literals, then rewritten as
 * platform formats whose separators are kept apart. FormatDateTimeZem walks such a format token by
 * token, and FormatFloatZem parses a placeholder pattern and rounds on decimal digits. When no
 * settings are installed, CurrentZemFormatSettings reads the locale again at the time of the call.
 */
#include "tacho/model/uZemFormatSettings.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/SystemLocale.h"

namespace karvelon {

namespace {

// Null means that nothing is installed. The pointer given out by GetZemFormatSettings refers to
// this object, so it is valid until the next SetZemFormatSettings or the end of a
// FormatSettingsGuard.
std::unique_ptr<TZemFormatSettings> gInstance;

// ---- C library formats -------------------------------------------------------------------

struct FormatItem {
    bool field;
    std::string text;  // platform tokens of a field, or literal text
};

// Platform tokens of one C conversion; composite conversions are expanded into items.
void AppendConversion(char conversion, std::vector<FormatItem>& items);

// Neighbouring characters are gathered into one item, so that a separator of two characters such
// as ". " is later compared as a whole.
void AppendLiteral(char c, std::vector<FormatItem>& items) {
    if (items.empty() || items.back().field) items.push_back({false, ""});
    items.back().text += c;
}

// Flags and modifiers between '%' and the conversion letter are skipped, so "%-d" is treated as
// "%d". A '%' with nothing after it is dropped.
void ParseCFormat(const std::string& cFormat, std::vector<FormatItem>& items) {
    for (std::size_t i = 0; i < cFormat.size(); ++i) {
        if (cFormat[i] != '%') {
            AppendLiteral(cFormat[i], items);
            continue;
        }
        ++i;
        while (i < cFormat.size() &&
               std::string_view("-_0^#EO").find(cFormat[i]) != std::string_view::npos)
            ++i;
        if (i < cFormat.size()) AppendConversion(cFormat[i], items);
    }
}

// Calls back into ParseCFormat for composite conversions. This ends because the formats passed
// there contain simple conversions and no further composite. For example %D adds mm, "/", dd, "/"
// and yy, which lets ConvertCFormat find the separator inside it.
void AppendConversion(char conversion, std::vector<FormatItem>& items) {
    auto field = [&items](const char* tokens) { items.push_back({true, tokens}); };
    switch (conversion) {
        case 'd': field("dd"); break;
        case 'e': field("d"); break;
        case 'm': field("mm"); break;
        case 'y': field("yy"); break;
        case 'Y': field("yyyy"); break;
        // The 12-hour form gives the same token as the 24-hour one. In the platform format it is
        // the AM/PM token that switches the hours to twelve.
        case 'H': case 'I': field("hh"); break;
        case 'k': case 'l': field("h"); break;
        case 'M': field("nn"); break;
        case 'S': field("ss"); break;
        case 'p': case 'P': field("AM/PM"); break;
        case 'D': ParseCFormat("%m/%d/%y", items); break;
        case 'F': ParseCFormat("%Y-%m-%d", items); break;
        case 'T': ParseCFormat("%H:%M:%S", items); break;
        case 'R': ParseCFormat("%H:%M", items); break;
        case 'r': ParseCFormat("%I:%M:%S %p", items); break;
        case 'n': case 't': AppendLiteral(' ', items); break;
        case '%': AppendLiteral('%', items); break;
        default: break;  // names, week and day numbers: not part of the platform formats
    }
}

// Letters, '/', ':' and quotes have a meaning in platform formats, so a literal containing one is
// quoted; otherwise the "d" of " de " would come out as the day. Other literals, such as "." or a
// space, stay bare.
std::string QuoteLiteral(const std::string& text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalpha(c) || c == '/' || c == ':' || c == '"' || c == '\'';
    });
    if (plain) return text;
    // Text holding a double quote is wrapped in single ones, since a quoted part ends at the next
    // character equal to its opening quote.
    const char quote = text.find('"') == std::string::npos ? '"' : '\'';
    return quote + text + quote;
}

// ---- Date and time tokens ----------------------------------------------------------------

struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
};

// Pads on the left and does not cut: 7 with width 2 gives "07", 123 stays "123".
std::string Number(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// The prefix must be given in lower case, as only the text is lowered. pos must not exceed the
// size of the text, because the subtraction is unsigned.
bool StartsWithNoCase(const std::string& text, std::size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != prefix[i]) return false;
    }
    return true;
}

// The whole format is searched beforehand because the hour usually stands before the marker that
// changes how it is written.
bool HasAmPm(const std::string& format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (StartsWithNoCase(format, i, "am/pm")) return true;
    }
    return false;
}

// Text of a run of `count` copies of a token letter (lower case); empty when not a token.
bool FormatToken(char token, int count, const DateParts& parts, bool twelveHours,
                 std::string& out) {
    const int width = count >= 2 ? 2 : 1;
    switch (token) {
        case 'y':
            // One or two letters give the last two digits, more give four: 2006 is "06" or "2006".
            out += count <= 2 ? Number(parts.year % 100, 2) : Number(parts.year, 4);
            return true;
        case 'm': out += Number(parts.month, width); return true;
        case 'd': out += Number(parts.day, width); return true;
        case 'h': {
            int hour = parts.hour;
            // On a 12-hour clock the remainder 0 is written as 12, so hours 0 and 12 both give 12
            // and 13 gives 1.
            if (twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += Number(hour, width);
            return true;
        }
        case 'n': out += Number(parts.minute, width); return true;
        case 's': out += Number(parts.second, width); return true;
        case 'z': out += Number(parts.milli, count >= 3 ? 3 : 1); return true;
        default: return false;
    }
}

// ---- Numbers -----------------------------------------------------------------------------

struct NumberPattern {
    // For "#,##0.00" there is one required integer digit, grouping is on, and both decimal counts
    // are 2. Prefix and suffix are the text before the first placeholder and after the last.
    std::string prefix, suffix;
    int minInteger = 0;   // '0' placeholders before the decimal point
    bool grouping = false;
    int minDecimals = 0;  // up to the last '0' after the decimal point
    int maxDecimals = 0;  // every placeholder after the decimal point
};

bool IsPlaceholder(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

NumberPattern ParseNumberPattern(const std::string& format) {
    NumberPattern pattern;
    const auto first = std::find_if(format.begin(), format.end(), IsPlaceholder);
    // base() of the reverse iterator points just past the last placeholder. Without any
    // placeholder it is the beginning while first is the end, so the test below treats the whole
    // format as prefix.
    const auto last = std::find_if(format.rbegin(), format.rend(), IsPlaceholder).base();
    if (first >= last) {
        pattern.prefix = format;
        return pattern;
    }
    pattern.prefix.assign(format.begin(), first);
    pattern.suffix.assign(last, format.end());
    bool fraction = false;
    for (auto it = first; it != last; ++it) {
        const char c = *it;
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (!fraction) {
            // Adds 1 for a '0' and nothing for '#': a '#' does not force a digit to appear.
            pattern.minInteger += c == '0';
            pattern.grouping = pattern.grouping || c == ',';
        } else if (c == '0' || c == '#') {
            ++pattern.maxDecimals;
            // A '0' makes the '#' places before it required too: ".0#" has one required decimal
            // out of two, while ".#0" has two.
            if (c == '0') pattern.minDecimals = pattern.maxDecimals;
        }
    }
    return pattern;
}

// Decimal digits of |value| with at most `decimals` digits after the point, rounded half away
// from zero on the 15 significant digits of the value. Returns the integer and fraction digits.
void DecimalDigits(double value, int decimals, std::string& integer, std::string& fraction) {
    // The layout is fixed: one digit, the point, fourteen digits, 'e', then the signed exponent.
    // That is why digits are copied from offset 2 and the exponent is read from offset 17.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    digits += buffer[0];
    digits.append(buffer + 2, 14);
    int exponent = std::atoi(buffer + 17);  // position of the point after the first digit
    // Number of significant digits to keep. For 1234.567 with 2 decimals the exponent is 3, so 6
    // digits stay and the seventh, a 7, rounds them up to 123457. It can be zero or negative when
    // the value is smaller than the last decimal shown.
    const int kept = exponent + 1 + decimals;
    if (kept < static_cast<int>(digits.size())) {
        // Looks at the decimal digits and not the binary value, so 1.005 with 2 decimals gives
        // 1.01 even though the stored double is slightly lower. With kept below zero the value is
        // too small to round up.
        const bool up = kept >= 0 && digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(kept, 0)));
        int i = static_cast<int>(digits.size()) - 1;
        // Carries through trailing nines: 9.99 with 1 decimal keeps "99", which turns into "00".
        for (; up && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (up && i >= 0) ++digits[static_cast<std::size_t>(i)];
        // The carry went past the first digit, or no digit was kept at all. A leading 1 is added
        // and the point moves right: "00" becomes "100" and gives 10.0, and 0.6 without decimals
        // gives 1.
        if (up && i < 0) {
            digits.insert(0, 1, '1');
            ++exponent;
        }
    }
    // Place the point: exponent + 1 integer digits.
    const int integerCount = exponent + 1;
    // The value is below 1, so the zeros right after the point are put back: 0.05 has exponent -2
    // and gets one zero before its 5.
    if (integerCount <= 0) {
        integer.clear();
        fraction = std::string(static_cast<std::size_t>(-integerCount), '0') + digits;
    } else {
        // A large value can have more integer digits than the 15 available; the rest are zeros.
        if (static_cast<int>(digits.size()) < integerCount)
            digits.append(static_cast<std::size_t>(integerCount) - digits.size(), '0');
        integer = digits.substr(0, static_cast<std::size_t>(integerCount));
        fraction = digits.substr(static_cast<std::size_t>(integerCount));
    }
    // Pads or cuts to the exact number of decimals. The caller removes optional zeros later.
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    // Leading zeros go, so zero gives an empty integer part. FormatFloatZem relies on this to
    // recognise zero and to decide itself how many zeros to show.
    const auto nonZero = integer.find_first_not_of('0');
    integer.erase(0, nonZero == std::string::npos ? integer.size() : nonZero);
}

// Places separators by the number of digits still to come, so the short group is on the left:
// 1234567 becomes 1, 234 and 567. An empty separator leaves the digits together.
std::string Group(const std::string& digits, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

}  // namespace

// Rewrites a C format with separatorToken in place of the separator and returns the real separator
// through the reference. "%d.%m.%Y" with '/' gives "dd/mm/yyyy" and sets separator to ".".
std::string ConvertCFormat(const std::string& cFormat, char separatorToken,
                           std::string& separator) {
    std::vector<FormatItem> items;
    ParseCFormat(cFormat, items);
    // The separator is the first literal standing between two fields; text at either end does not
    // count. When there is none, the caller's separator keeps its value. Writing the bound as i +
    // 1 avoids an unsigned underflow on an empty list.
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        if (!items[i].field && items[i - 1].field && items[i + 1].field) {
            separator = items[i].text;
            break;
        }
    }
    std::string out;
    for (const FormatItem& item : items) {
        if (item.field)
            out += item.text;
        else if (item.text == separator)
            out += separatorToken;
        else
            out += QuoteLiteral(item.text);
    }
    return out;
}

// Expects a format whose separator is already the ':' token, as ConvertCFormat produces. That
// colon goes with the seconds: "hh:nn:ss AM/PM" becomes "hh:nn AM/PM". A format without "ss" is
// returned unchanged.
std::string TimeFormatWithoutSeconds(const std::string& format) {
    std::string result = format;
    const std::size_t seconds = result.find("ss");
    if (seconds == std::string::npos) return result;
    std::size_t start = seconds;
    if (start > 0 && result[start - 1] == ':') --start;
    result.erase(start, seconds + 2 - start);
    return result;
}

TLocaleDates SystemLocaleDates() {
    TLocaleDates locale;
    locale.Name = platform::TimeLocaleName();
    // nl_langinfo may reuse its storage on a later call, so the texts are copied into strings at
    // once.
    locale.DateFormat = nl_langinfo(D_FMT);
    locale.TimeFormat = nl_langinfo(T_FMT);
    // Names in another character set than UTF-8 are left out.
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") return locale;
    for (int i = 0; i < 12; ++i) {
        // Counts on the month constants having consecutive values, as do the day constants below.
        locale.ShortMonthNames[i] = nl_langinfo(static_cast<nl_item>(ABMON_1 + i));
        locale.LongMonthNames[i] = nl_langinfo(static_cast<nl_item>(MON_1 + i));
    }
    for (int i = 0; i < 7; ++i) {  // the C library's weeks begin on Sunday
        // The settings start their week on Monday: index 0 reads the second C name, and index 6
        // wraps round to the first, Sunday.
        locale.ShortDayNames[i] = nl_langinfo(static_cast<nl_item>(ABDAY_1 + (i + 1) % 7));
        locale.LongDayNames[i] = nl_langinfo(static_cast<nl_item>(DAY_1 + (i + 1) % 7));
    }
    return locale;
}

void ApplyLocaleDates(const TLocaleDates& locale, TZemFormatSettings& settings) {
    // A neutral locale expresses no preference, so the settings keep the formats and names they
    // came with.
    if (platform::IsNeutralLocaleName(locale.Name)) return;
    if (!locale.DateFormat.empty())
        settings.ShortDateFormat = ConvertCFormat(locale.DateFormat, '/', settings.DateSeparator);
    if (!locale.TimeFormat.empty()) {
        settings.LongTimeFormat = ConvertCFormat(locale.TimeFormat, ':', settings.TimeSeparator);
        // Must follow the conversion above, since the short form is cut from the new long format.
        settings.ShortTimeFormat = TimeFormatWithoutSeconds(settings.LongTimeFormat);
    }
    // Copies name by name and skips empty ones, so names left out for another character set do not
    // erase those already present. The target must hold at least as many names as the source.
    const auto names = [](const auto& given, auto& kept) {
        for (std::size_t i = 0; i < given.size(); ++i)
            if (!given[i].empty()) kept[i] = given[i];
    };
    names(locale.ShortMonthNames, settings.ShortMonthNames);
    names(locale.LongMonthNames, settings.LongMonthNames);
    names(locale.ShortDayNames, settings.ShortDayNames);
    names(locale.LongDayNames, settings.LongDayNames);
}

TZemFormatSettings TZemFormatSettings::CreateFromSystemLocale() {
    TZemFormatSettings settings;
    ApplyLocaleDates(SystemLocaleDates(), settings);
    const std::lconv* conventions = std::localeconv();
    // A decimal separator is indispensable, so an empty one keeps the default. The thousand
    // separator may be empty, which means that digits are not separated. Both are read even when
    // the date locale is neutral.
    if (conventions->decimal_point != nullptr && conventions->decimal_point[0] != '\0')
        settings.DecimalSeparator = conventions->decimal_point;
    settings.ThousandSeparator =
        conventions->thousands_sep != nullptr ? conventions->thousands_sep : "";
    return settings;
}

const TZemFormatSettings* GetZemFormatSettings() { return gInstance.get(); }

// Takes ownership and destroys the previous settings. Passing null removes them, after which the
// system locale applies again.
void SetZemFormatSettings(std::unique_ptr<TZemFormatSettings> settings) {
    gInstance = std::move(settings);
}

FormatSettingsGuard::FormatSettingsGuard() {
    // Copies instead of moving, so that the installed settings stay in force while the guard
    // lives. With none installed saved_ stays null, and the destructor restores that state as
    // well.
    if (gInstance) saved_ = std::make_unique<TZemFormatSettings>(*gInstance);
}

// Delegates first so that the old settings are saved before they are replaced. Once the delegated
// constructor has finished, the destructor also runs if the installation throws.
FormatSettingsGuard::FormatSettingsGuard(const TZemFormatSettings& settings)
    : FormatSettingsGuard() {
    SetZemFormatSettings(std::make_unique<TZemFormatSettings>(settings));
}

FormatSettingsGuard::~FormatSettingsGuard() { gInstance = std::move(saved_); }

TZemFormatSettings CurrentZemFormatSettings() {
    return gInstance ? *gInstance : TZemFormatSettings::CreateFromSystemLocale();
}

// Calls itself for the short date, short time and long time formats of the settings. Those formats
// must therefore not contain the tokens that refer back to them, such as "ddddd" or "c", or the
// calls would not end. A date outside the calendar gives empty text.
std::string FormatDateTimeZem(const std::string& format, TDateTime date,
                              const TZemFormatSettings& settings) {
    if (!IsWithinCalendar(date)) return "";
    DateParts parts;
    DecodeDate(date, parts.year, parts.month, parts.day);
    DecodeTime(date, parts.hour, parts.minute, parts.second, parts.milli);
    const bool twelveHours = HasAmPm(format);
    std::string out;
    char lastToken = '\0';
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = format.find(c, i + 1);
            // A quote that is not closed runs to the end of the format.
            const std::size_t stop = end == std::string::npos ? format.size() : end;
            out.append(format, i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (StartsWithNoCase(format, i, "am/pm")) {
            // The case of the first letter decides between "AM" and "am".
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            out += parts.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        char token = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t count = 1;
        while (i + count < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + count])) == token)
            ++count;
        if (std::isalpha(static_cast<unsigned char>(c))) {
            // The letter m stands for month or minutes depending on the last letter token. In
            // "dd/mm/yyyy hh:mm" the first mm follows d and is the month, the second follows h and
            // is minutes. The colon between them does not matter, because lastToken is updated for
            // letters alone.
            if (token == 'm' && lastToken == 'h') token = 'n';  // minutes right after hours
            lastToken = token;
        }
        if (token == 'd' && count >= 5) {
            out += FormatDateTimeZem(settings.ShortDateFormat, date, settings);
        } else if (token == 't' && count <= 2) {
            out += FormatDateTimeZem(count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, date, settings);
        } else if (token == 'c' && count == 1) {
            out += FormatDateTimeZem(settings.ShortDateFormat, date, settings);
            // A date at exactly midnight is written without its time.
            if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.milli != 0)
                out += " " + FormatDateTimeZem(settings.LongTimeFormat, date, settings);
        } else if (c == '/') {
            out += settings.DateSeparator;
            // The run may hold several slashes; going back to 1 writes one separator for each. The
            // colon below is handled the same way.
            count = 1;
        } else if (c == ':') {
            out += settings.TimeSeparator;
            count = 1;
        } else if (!FormatToken(token, static_cast<int>(count), parts, twelveHours, out)) {
            // Anything that is not a token is copied as it stands, the whole run at once.
            out.append(format, i, count);
        }
        i += count;
    }
    return out;
}

// With "#,##0.00" and the usual English separators, 1234.567 becomes "1,234.57". The digits come
// rounded from DecimalDigits, and the pattern then decides on padding, grouping and optional
// decimals.
std::string FormatFloatZem(const std::string& format, double value,
                           const TZemFormatSettings& settings) {
    // These values have no decimal digits, so they must leave before DecimalDigits picks its text
    // apart.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    const NumberPattern pattern = ParseNumberPattern(format);
    std::string integer, fraction;
    DecimalDigits(value, pattern.maxDecimals, integer, fraction);
    // Drops the zeros in optional places: 1.50 under "0.0#" is written 1.5, with at least one
    // decimal kept.
    while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    // Has to be worked out before the padding below fills the integer part. It keeps the sign off
    // values that round to zero: -0.004 under "0.00" gives "0.00".
    const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(integer.size()) < pattern.minInteger)
        integer.insert(0, static_cast<std::size_t>(pattern.minInteger) - integer.size(), '0');
    std::string out = pattern.prefix;
    if (value < 0 && !zero) out += '-';
    out += pattern.grouping ? Group(integer, settings.ThousandSeparator) : integer;
    // Without decimals left, the separator is omitted as well, so "0.##" writes 3 and not "3.".
    if (!fraction.empty()) out += settings.DecimalSeparator + fraction;
    return out + pattern.suffix;
}

}  // namespace karvelon
