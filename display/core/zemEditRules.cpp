/*
 * Decides which characters the bound edits take, what the date-time edit and the date button show,
 * and what text goes back to the element. Everything is computed from the arguments, with no state
 * between calls. For display, DateTimeOfElementText reads the element's text into a value that
 * DateTimeEditDisplay formats; on the way back DateTimeEditEntry cuts the typed text by position,
 * the date in characters 1 to 10 and the time in 12 to 16. A value of 0 means no date throughout.
 */
#include "display/core/zemEditRules.h"

#include <cctype>
#include <cmath>

#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Compares single bytes, so the list must consist of ASCII characters. The cast keeps a byte above
// 127 from becoming negative and then a huge char32_t.
bool IsOneOf(char32_t c, std::string_view characters) {
    for (char allowed : characters)
        if (c == static_cast<unsigned char>(allowed)) return true;
    return false;
}

// Characters from first (1-based) on, count of them, as far as the text goes.
std::string Chars(std::string_view text, std::size_t first, std::size_t count) {
    // Past the end substr would throw; a short or empty text must give an empty part instead. A
    // count that reaches too far is cut by substr.
    if (first == 0 || first > text.size()) return std::string();
    return std::string(text.substr(first - 1, count));
}

}  // namespace

bool ModelTypeAcceptsChar(TModelType type, char32_t c, const TZemFormatSettings& settings) {
    switch (type) {
        case TModelType::Integer: return IsDigit(c) || c == U'-' || c == U'+';
        case TModelType::Float:
        case TModelType::Currency:
            // The separator of the settings is asked for as well, since it need not be among the
            // fixed characters.
            return IsDigit(c) || IsOneOf(c, "+-,.eE") || IsOneOf(c, settings.DecimalSeparator);
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time:
            // The letters allow for typing am and pm.
            return IsDigit(c) || c == U' ' || IsOneOf(c, "/:.,-") || IsOneOf(c, settings.DateSeparator) ||
                   IsOneOf(c, settings.TimeSeparator) || IsOneOf(c, "aApPmM");
        case TModelType::String:
        case TModelType::Boolean: return true;
        case TModelType::BlobImageBMP:
        case TModelType::Role: return false;
    }
    return false;
}

int EditLengthLimit(int memberLimit, int maxLength) {
    // A limit of 0 or less means none, on either side; otherwise the smaller one counts. The
    // result 0 therefore says that neither sets a limit.
    if (memberLimit <= 0) return maxLength > 0 ? maxLength : 0;
    return maxLength > 0 && maxLength < memberLimit ? maxLength : memberLimit;
}

// ---- the date-time edit ----

std::string DateTimeEditMask(const TDateTimeEditMode& mode, const TZemFormatSettings& settings) {
    if (mode.NoMask) return std::string();
    std::string mask;
    if (mode.SaisieDate) {
        for (char c : settings.ShortDateFormat) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Works letter by letter, so the mask has the length of the format: "dd/mm/yyyy" gives
            // "99/99/9999". Any other character becomes "/", whatever separator the format uses.
            mask += lower == 'd' || lower == 'm' || lower == 'y' ? '9' : '/';
        }
    }
    if (mode.SaisieDate && mode.SaisieHeure) mask += ' ';
    if (mode.SaisieHeure) mask += "99:99";
    return mask + ";1;_";
}

std::string EmptyMaskText(std::string_view mask) {
    // Without a ";" find returns npos, and substr then takes the whole mask.
    std::string text(mask.substr(0, mask.find(';')));
    for (char& c : text)
        if (c == '9' || c == '0' || c == '#') c = '_';
    return text;
}

std::string DateTimeEditDisplay(const TDateTimeEditMode& mode, TDateTime value, const TZemFormatSettings& settings) {
    if (value == 0) {
        // The widths are those of "dd/mm/yyyy" and "hh:nn": 10, 5, and 10 + 1 + 5 = 16 for both.
        const std::size_t blanks = mode.SaisieDate && mode.SaisieHeure ? 16 : mode.SaisieDate ? 10 : mode.SaisieHeure ? 5 : 0;
        return std::string(blanks, ' ');
    }
    const std::string date = FormatDateTimeZem(settings.ShortDateFormat, value, settings);
    const std::string time = FormatDateTimeZem(settings.LongTimeFormat, value, settings);
    if (mode.SaisieDate && mode.SaisieHeure) return date + " " + time;
    if (mode.SaisieDate) return date;
    if (mode.SaisieHeure) return time;
    return std::string();
}

TDateTime DateTimeOfElementText(std::string_view text, const TZemFormatSettings& settings) {
    TDateTime value = 0;
    // Text that cannot be read counts as no date, which DateTimeEditDisplay then shows as blanks.
    if (!TryStrToDateTimeZem(text, settings, value)) return 0;
    return value;
}

// Hands over the part the destination wants and fills a missing half from the element's last text.
// When the destination wants only the half that this edit does not show, there is nothing to hand
// over: the text is empty and Erreur is true.
TDateTimeEntry DateTimeEditEntry(const TDateTimeEditMode& mode, std::string_view editText,
                                 std::string_view lastElementText, const TZemFormatSettings& settings) {
    using enum TTypeDestination;
    if (mode.SaisieDate && mode.SaisieHeure) {
        if (mode.Destination == tdDate) return {Chars(editText, 1, 10)};
        // The time starts at 12, after the ten characters of the date and the space.
        if (mode.Destination == tdTime) return {Chars(editText, 12, 5)};
        return {std::string(editText)};
    }
    if (mode.SaisieDate) {
        if (mode.Destination == tdDate) return {Chars(editText, 1, 10)};
        if (mode.Destination == tdTime) return {std::string(), true};
        // Only the day changes: "15/04/2007" typed over "14/03/2006 09:30" gives "15/04/2007
        // 09:30".
        return {Chars(editText, 1, 10) + " " + Chars(lastElementText, 12, 5)};
    }
    if (mode.SaisieHeure) {
        if (mode.Destination == tdDate) return {std::string(), true};
        if (mode.Destination == tdTime) return {Chars(editText, 1, 5)};
        std::string time = Chars(editText, 1, 5);
        TDateTime ignored = 0;
        // A half-typed time such as "1_:__" does not parse and becomes midnight in the long time
        // format, "00:00" with "hh:nn", while the element's date is kept.
        if (!TryStrToTimeZem(time, settings, ignored)) time = FormatDateTimeZem(settings.LongTimeFormat, 0, settings);
        return {Chars(lastElementText, 1, 10) + " " + time};
    }
    return {std::string(editText)};
}

bool TryStrToDateZem(std::string_view text, const TZemFormatSettings& settings, TDateTime& value) {
    TDateTime read = 0;
    // A fraction of a day means that a time was typed. value is written only on success, so the
    // caller's variable survives a failure.
    if (!TryStrToDateTimeZem(text, settings, read) || std::floor(read) != read) return false;
    // Needed for midnight: "14/03/2006 00:00" is a whole day and passes the test above, but its
    // separator shows a time.
    if (text.find(settings.TimeSeparator) != std::string_view::npos) return false;
    value = read;
    return true;
}

bool TryStrToTimeZem(std::string_view text, const TZemFormatSettings& settings, TDateTime& value) {
    TDateTime read = 0;
    // A time alone is a fraction of a day, from 0 up to but not including 1; anything else carries
    // a date.
    if (!TryStrToDateTimeZem(text, settings, read) || read >= 1 || read < 0) return false;
    // A date that reads as day 0 would pass the range test, so the separator is checked too.
    if (text.find(settings.DateSeparator) != std::string_view::npos) return false;
    value = read;
    return true;
}

// ---- the date button ----

TDateTime SpeedDateOfText(std::string_view text, const TZemFormatSettings& settings, TDateTime today) {
    // Must come before the parsing: an untouched mask cannot be read as a date and would otherwise
    // give today instead of no date.
    if (text.empty() || text == "__/__/____" || text == "__:__" || text == "__/__/____ __:__") return 0;
    TDateTime date = 0;
    return TryStrToDateZem(text, settings, date) ? date : today;
}

std::string SpeedDateText(TDateTime date, const TZemFormatSettings& settings) {
    return date == 0 ? std::string() : FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

}  // namespace karvelon
