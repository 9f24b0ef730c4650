/*
 * Converts dates to text and back, and assembles XML text line by line. Reading rests on one
 * Scanner that ScanDate and ScanTime advance in turn; TryStrToDateTimeZem combines them, and the
 * raising reader and the vehicle-use reader build on it. Field order and separators come from the
 * settings passed in, so a text has to be read with settings that agree with those that wrote it.
 * The line writer appends to a single buffer and does not check nesting: the caller pairs each
 * Open with its Close.
 */
#include "tacho/sources/zemSourceDocument.h"

#include <cctype>

#include "tacho/download/zemFileName1B.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr const char* kVehicleUseFormat = "dd/mm/yyyy hh:nn:ss";

// Both separators are set here so that writing and reading back use the same ones whatever the
// workstation's locale.
TZemFormatSettings VehicleUseSettings() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    settings.DateSeparator = "/";
    settings.TimeSeparator = ":";
    return settings;
}

// Left-to-right scanner of a date or time text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }
    // Up to 9 decimal digits; digits gives their count.
    bool Number(int& value, int& digits) {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // A tenth digit fails the read: nine digits reach 999,999,999 at most, which still
            // fits a 32-bit int. The position then stays after the ninth digit, so a caller that
            // wants another attempt has to rewind.
            if (++digits > 9) return false;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return digits > 0;
    }
    bool Number(int& value) {
        int digits = 0;
        return Number(value, digits);
    }
    bool Literal(std::string_view literal) {
        SkipBlanks();
        // An empty separator would match everywhere without advancing, so it counts as absent.
        // When the literal is not found, only the blanks before it have been consumed.
        if (literal.empty() || text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }
    // "AM" or "PM" in any case: 1 or 2; 0 when absent.
    int AmPm() {
        SkipBlanks();
        // pos_ never passes the end of the text, so the unsigned subtraction cannot wrap; it also
        // guards the access to the second letter.
        if (text_.size() - pos_ < 2 || std::toupper(static_cast<unsigned char>(text_[pos_ + 1])) != 'M')
            return 0;
        const int upper = std::toupper(static_cast<unsigned char>(text_[pos_]));
        if (upper != 'A' && upper != 'P') return 0;
        pos_ += 2;
        return upper == 'A' ? 1 : 2;
    }
    std::size_t Position() const { return pos_; }
    void Rewind(std::size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "dmy", "mdy" or "ymd": the order of the fields in the short date format.
std::string DateOrder(const std::string& format) {
    // Each letter counts at its first appearance: "yyyy/MM/dd" gives "ymd". A format that lacks
    // one of the three fields, such as "MM/yyyy", falls back to "dmy", so the result has three
    // letters in every case.
    std::string order;
    for (const char c : format) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos)
            order += lower;
    }
    return order.size() == 3 ? order : "dmy";
}

// The count of digits decides, not the value: "0026" stays the year 26. With 2026 as the present
// year the base is 1976 and 1900 is added first, so 76 becomes 1976, while 75 becomes 1975, falls
// below the base and moves on to 2075.
int ExpandYear(int year, int digits) {
    if (digits > 2) return year;
    int currentYear = 0, month = 0, day = 0;
    DecodeDate(NowLocalDateTime(), currentYear, month, day);
    const int centuryBase = currentYear - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

bool ScanDate(Scanner& scanner, const TZemFormatSettings& settings, TDateTime& date) {
    const std::string order = DateOrder(settings.ShortDateFormat);
    int values[3] = {0, 0, 0};
    int yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        // The separator is required between fields, with blanks allowed around it. This is also
        // what makes a lone time such as "14:30" fail here, after its hour has been consumed.
        if (i > 0 && !scanner.Literal(settings.DateSeparator)) return false;
        int digits = 0;
        if (!scanner.Number(values[i], digits)) return false;
        if (order[static_cast<std::size_t>(i)] == 'y') yearDigits = digits;
    }
    int year = 0, month = 0, day = 0;
    for (int i = 0; i < 3; ++i) {
        const char field = order[static_cast<std::size_t>(i)];
        (field == 'y' ? year : field == 'm' ? month : day) = values[i];
    }
    // The year is expanded before the check because 29 February is valid or not depending on the
    // full year. date is assigned on success alone.
    year = ExpandYear(year, yearDigits);
    if (!IsValidDate(year, month, day)) return false;
    date = EncodeDate(year, month, day);
    return true;
}

bool ScanTime(Scanner& scanner, const TZemFormatSettings& settings, TDateTime& time) {
    int hour = 0, minute = 0, second = 0, milli = 0;
    if (!scanner.Number(hour)) return false;
    // Each smaller unit is looked for only after the larger one, so "14" alone reads as 14:00:00.
    // Once a separator has been found, a number must follow it.
    if (scanner.Literal(settings.TimeSeparator)) {
        if (!scanner.Number(minute)) return false;
        if (scanner.Literal(settings.TimeSeparator)) {
            if (!scanner.Number(second)) return false;
            // The digits are a count of milliseconds, not a decimal fraction: with "." as
            // separator, "10:20:30.5" gives 5 ms.
            if (scanner.Literal(settings.DecimalSeparator) && !scanner.Number(milli)) return false;
        }
    }
    const int amPm = scanner.AmPm();
    if (amPm != 0) {
        if (hour < 1 || hour > 12) return false;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 2 PM gives 14.
        hour = hour % 12 + (amPm == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59 || milli > 999) return false;
    time = EncodeTime(hour, minute, second, milli);
    return true;
}

}  // namespace

TZemFormatSettings DocumentFormatSettings() {
    TZemFormatSettings settings = CurrentZemFormatSettings();
    settings.ShortDateFormat = "yyyy/MM/dd";
    settings.DateSeparator = "/";
    settings.TimeSeparator = ":";
    return settings;
}

std::string DateTimeToStrZem(TDateTime date, const TZemFormatSettings& settings) {
    // A date outside the calendar gives an empty text rather than an error.
    if (!IsWithinCalendar(date)) return std::string();
    std::string text = FormatDateTimeZem(settings.ShortDateFormat, date, settings);
    int hour = 0, minute = 0, second = 0, milli = 0;
    DecodeTime(date, hour, minute, second, milli);
    // A date text without a time reads back as midnight, so leaving the time out loses nothing.
    if (hour != 0 || minute != 0 || second != 0 || milli != 0)
        text += ' ' + FormatDateTimeZem(settings.LongTimeFormat, date, settings);
    return text;
}

bool TryStrToDateTimeZem(std::string_view text, const TZemFormatSettings& settings,
                         TDateTime& value) {
    Scanner scanner(text);
    TDateTime date = 0, time = 0;
    // The second AtEnd rejects trailing characters after the time. When the text ends at the date,
    // ScanTime is not called and time keeps its 0. value is written on success only.
    if (ScanDate(scanner, settings, date) && (scanner.AtEnd() || ScanTime(scanner, settings, time)) &&
        scanner.AtEnd()) {
        value = date + time;
        return true;
    }
    // The date attempt has already moved the scanner, so the time attempt must start again from
    // the beginning.
    scanner.Rewind(0);
    if (ScanTime(scanner, settings, time) && scanner.AtEnd()) {
        value = time;
        return true;
    }
    return false;
}

TDateTime StrToDateTimeZem(std::string_view text, const TZemFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryStrToDateTimeZem(text, settings, value))
        throw EConvertError("'" + std::string(text) + "' n'est pas une date et heure correcte");
    return value;
}

std::string VehicleUseDateToStr(TDateTime date) {
    return FormatDateTimeZem(kVehicleUseFormat, date, VehicleUseSettings());
}

namespace {

// Exactly the layout of kVehicleUseFormat, blanks around it aside: a text of another layout (an
// older document's "3/5/2026 2:30:00 PM") is left to the workstation's format.
bool HasVehicleUseLayout(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A 0 stands for any digit; the other characters must match exactly.
    constexpr std::string_view kLayout = "00/00/0000 00:00:00";
    if (text.size() != kLayout.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kLayout[i] == '0' ? !digit : text[i] != kLayout[i]) return false;
    }
    return true;
}

}  // namespace

TDateTime StrToVehicleUseDate(std::string_view text) {
    TDateTime value = 0;
    // The layout alone does not settle it: "03/25/2026 14:30:00" fits, but 25 is no month, so the
    // first read fails and the text goes to the application's current formats.
    if (HasVehicleUseLayout(text) && TryStrToDateTimeZem(text, VehicleUseSettings(), value)) return value;
    return StrToDateTimeZem(text, CurrentZemFormatSettings());
}

// ---- writer ----

std::string XmlEscape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                // Quotes delimit the attribute values written here, so they need replacing there;
                // in element text they pass unchanged.
                if (attribute) {
                    out += "&quot;";
                    break;
                }
                [[fallthrough]];
            default: out += c;
        }
    }
    return out;
}

void TzemXmlLineWriter::Line(std::string_view raw) {
    text_ += raw;
    text_ += "\r\n";
}

void TzemXmlLineWriter::Open(std::string_view name) { Line("<" + std::string(name) + ">"); }

void TzemXmlLineWriter::Close(std::string_view name) { Line("</" + std::string(name) + ">"); }

// The text is escaped but the name is not, so the name must already be valid XML.
void TzemXmlLineWriter::Element(std::string_view name, std::string_view text) {
    const std::string tag(name);
    Line("<" + tag + ">" + XmlEscape(text, false) + "</" + tag + ">");
}

void TzemXmlLineWriter::EmptyElement(std::string_view name, const TAttributes& attributes) {
    std::string line = "<" + std::string(name);
    for (const auto& [attribute, value] : attributes)
        line += " " + attribute + "=\"" + XmlEscape(value, true) + "\"";
    Line(line + "/>");
}

}  // namespace karvelon
