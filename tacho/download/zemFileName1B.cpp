/*
 * Writes and reads the names of downloaded tachograph files. In one direction a style number
 * selects how nation, card number or registration, holder and date are joined into a name; in the
 * other the extension selects where the date digits lie, and these are checked and turned into a
 * TDateTime. Positions are counted on a text first split into UTF-8 characters, so an accented
 * letter before the date does not shift it. The widths written by the naming functions and the
 * positions in the reading table have to agree: a change on one side needs the same change on the
 * other.
 */
#include "tacho/download/zemFileName1B.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemNations.h"

namespace karvelon {

namespace {

// The characters of a UTF-8 text, one code point (its bytes) per item.
std::vector<std::string> Utf8Chars(const std::string& text) {
    // A byte of the form 10xxxxxx joins the item before it, so "é" (C3 A9) is one item. One that
    // opens the text has no item to join and starts its own, so no byte is lost.
    std::vector<std::string> chars;
    for (const char c : text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !chars.empty()) {
            chars.back() += c;
        } else {
            chars.emplace_back(1, c);
        }
    }
    return chars;
}

std::string ReplaceAll(std::string text, char from, const std::string& to) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == from) {
            result += to;
        } else {
            result += c;
        }
    }
    return result;
}

// Works through chars in order, each pass over the whole text so far. A replacement that contains
// a later character of chars is therefore replaced in turn.
std::string ReplaceEach(std::string text, std::string_view chars, const std::string& to) {
    for (const char c : chars) text = ReplaceAll(std::move(text), c, to);
    return text;
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The dot stays in the result and the last one counts: "a.b.ddd" gives ".DDD". Upper case lets
// callers compare without regard to the case of the name.
std::string ExtensionOf(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : UpperAscii(name.substr(dot));
}

// Decimal value of count characters from position (1 = first); false unless all are digits.
bool DigitsAt(const std::vector<std::string>& chars, std::size_t position, std::size_t count,
              int& value) {
    // Position 0 is refused first because position - 1 is unsigned and would wrap to a huge value.
    if (position == 0 || position - 1 + count > chars.size()) return false;
    value = 0;
    for (std::size_t i = position - 1; i < position - 1 + count; ++i) {
        const std::string& c = chars[i];
        // A character of several bytes is refused by its size before its first byte is compared.
        if (c.size() != 1 || c[0] < '0' || c[0] > '9') return false;
        value = value * 10 + (c[0] - '0');
    }
    return true;
}

// Ties an extension, in the upper case ExtensionOf returns, to the place of its date; minLength is
// in characters and counts the extension too.
struct FixedNameKind {
    std::string_view extension;
    std::size_t minLength;
    FileNameDateFields layout;
};

// Layout order is year, yearDigits, month, day, hour, minute. For ".C1B" the nation (3) and card
// number (14) fill positions 1 to 17, so the two-digit year starts at 18; for ".DDD" the prefix
// "C_" puts the four-digit year at 3 and "_" at 11 puts the hour at 12.
constexpr std::array<FixedNameKind, 5> kFixedNameKinds = {{
    {".DDD", 15, {3, 4, 7, 9, 12, 14}},
    {".C1B", 27, {18, 2, 20, 22, 24, 26}},
    // Style 1 writes nation (3), registration (13), then the date.
    {".V1B", 30, {17, 2, 19, 21, 23, 25}},
    {".C1S", 58, {48, 2, 50, 52, 54, 56}},
    {".V1S", 44, {34, 2, 36, 38, 40, 42}},
}};

// Hour and minute have no lower bound check, as callers pass values built from digits or left at
// 0.
std::optional<TDateTime> ValidDate(int year, int month, int day, int hour, int minute) {
    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59) return std::nullopt;
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0);
}

TDateTime DateOrZero(int year, int month, int day, int hour, int minute) {
    return ValidDate(year, month, day, hour, minute).value_or(0);
}

std::optional<TDateTime> DateAtChars(const std::vector<std::string>& chars,
                                     const FileNameDateFields& layout) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!DigitsAt(chars, layout.year, layout.yearDigits, year) ||
        !DigitsAt(chars, layout.month, 2, month) || !DigitsAt(chars, layout.day, 2, day) ||
        !DigitsAt(chars, layout.hour, 2, hour) || !DigitsAt(chars, layout.minute, 2, minute)) {
        return std::nullopt;
    }
    // Two digits count from 2000, so "24" is 2024; this has to precede the validity check, which
    // depends on the year for 29 February.
    if (layout.yearDigits == 2) year += 2000;
    return ValidDate(year, month, day, hour, minute);
}

TDateTime DateAt(const std::vector<std::string>& chars, const FileNameDateFields& layout) {
    return DateAtChars(chars, layout).value_or(0);
}

// ".TGD": "_" field 3 holds YYYYMMDD, field 4 HHNN followed by the extension.
TDateTime DateOfTgdName(const std::string& name) {
    const auto dateChars = Utf8Chars(ExtractField(name, '_', 3));
    int year = 0, month = 0, day = 0;
    if (dateChars.size() != 8 || !DigitsAt(dateChars, 1, 4, year) ||
        !DigitsAt(dateChars, 5, 2, month) || !DigitsAt(dateChars, 7, 2, day)) {
        return 0;
    }
    const auto timeChars = Utf8Chars(ExtractField(name, '_', 4));
    int hour = 0, minute = 0;
    // Eight characters are HHNN plus ".TGD", as in "0930.TGD". A field of another length is not an
    // error: hour and minute stay 0 and the date counts from midnight.
    if (timeChars.size() == 8 &&
        (!DigitsAt(timeChars, 1, 2, hour) || !DigitsAt(timeChars, 3, 2, minute))) {
        return 0;
    }
    return DateOrZero(year, month, day, hour, minute);
}

// ".E1B": "_" field 3 starts with YYMMDDHHNN.
TDateTime DateOfE1BName(const std::string& name) {
    const auto chars = Utf8Chars(ExtractField(name, '_', 3));
    // The field still carries the extension, as in "2401310930.E1B", so ten characters is a
    // minimum and not an exact length.
    if (chars.size() < 10) return 0;
    return DateAt(chars, {1, 2, 3, 5, 7, 9});
}

std::string Format2(int value) {
    // The remainder keeps the last two digits, which turns the year 2024 into "24" and leaves
    // months, days, hours and minutes as they are.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

DateParts SplitDate(TDateTime date) {
    DateParts parts;
    int second = 0, milliSecond = 0;
    DecodeDate(date, parts.year, parts.month, parts.day);
    DecodeTime(date, parts.hour, parts.minute, second, milliSecond);
    return parts;
}

}  // namespace

TDateTime NowLocalDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t holds whole seconds, so the milliseconds are taken from the same clock reading; a
    // second reading could fall in another second.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0. Second 60, which tm allows for a leap second,
    // is held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(ms));
}

std::string FormatDateNomFichier(TDateTime date) {
    const DateParts d = SplitDate(date);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d", d.year, d.month, d.day, d.hour,
                  d.minute);
    return text;
}

std::string FormatDateNomFichierCourt(TDateTime date) {
    const DateParts d = SplitDate(date);
    return Format2(d.year) + Format2(d.month) + Format2(d.day) + Format2(d.hour) +
           Format2(d.minute);
}

std::string PadField(const std::string& text, std::size_t n) { return Utf8Fit(text, n, '_'); }

std::string CleanFileNamePart(const std::string& text) { return ReplaceEach(text, " ?*", "_"); }

void NomFichierCarte(int style, std::uint8_t nation, std::string& name, TDateTime date,
                     const std::string& cardNumber, const std::string& firstNames,
                     const std::string& surname) {
    switch (style) {
        case 1:
            // The card number is cut to 14 characters, so the date starts at the position the
            // ".C1B" entry of kFixedNameKinds expects.
            name = NationCode3(nation) + PadField(Utf8Left(cardNumber, 14), 14) +
                   FormatDateNomFichierCourt(date) + ".C1B";
            break;
        case 2:
            name = "C_" + PadField(cardNumber, 16) + "_" + NationToAlpha(nation, 0, '_') + "_" +
                   FormatDateNomFichier(date) + ".TGD";
            break;
        case 3: {
            // A surname field holding "Dupont_Jean" becomes "J_Dupont": first character after the
            // first "_", then what precedes it. Without "_", or with it in first place, the text
            // is used unchanged.
            const auto p = surname.find('_');
            std::string holder = surname;
            if (p != std::string::npos && p > 0) {
                const auto after = Utf8Chars(surname.substr(p + 1));
                holder = (after.empty() ? std::string() : after.front()) + "_" +
                         surname.substr(0, p);
            }
            name = "C_" + FormatDateNomFichier(date) + "_" + holder + "_" + cardNumber + ".DDD";
            break;
        }
        case 4:
            // Widths 3, 14 and 30 add up to 47, which puts the date at position 48 as in the
            // ".C1S" entry. Holder names are cleaned before the cut.
            name = PadField(NationCode3(nation), 3) + PadField(cardNumber, 14) +
                   PadField(CleanFileNamePart(surname + "_" + firstNames), 30) +
                   FormatDateNomFichierCourt(date) + ".C1S";
            break;
        default:
            break;
    }
}

void NomFichierVU(int style, std::uint8_t nation, std::string& name, TDateTime date,
                  const std::string& vin, const std::string& registration,
                  const std::string& vinFromFile) {
    switch (style) {
        case 1:
            name = NationCode3(nation) + PadField(registration, 13) +
                   FormatDateNomFichierCourt(date) + ".V1B";
            break;
        case 2:
            name = "V_" + registration + "_" + NationToAlpha(nation, 0, '_') + "_" +
                   FormatDateNomFichier(date) + ".TGD";
            break;
        case 3:
            name = "M_" + FormatDateNomFichier(date) + "_" + registration + "_" + vin + ".DDD";
            break;
        case 4:
            // The 13 and 17 characters after the nation code put the date at position 34, as in
            // the ".V1S" entry.
            name = NationCode3(nation) + PadField(CleanFileNamePart(registration), 13) +
                   PadField(vinFromFile, 17) + FormatDateNomFichierCourt(date) + ".V1S";
            break;
        default:
            break;
    }
}

TDateTime GetDateFromFileName(const std::string& name) {
    const std::string extension = ExtensionOf(name);
    // These two kinds are handled first because their date is found by "_" fields and not by fixed
    // positions.
    if (extension == ".TGD") return DateOfTgdName(name);
    if (extension == ".E1B") return DateOfE1BName(name);
    for (const auto& kind : kFixedNameKinds) {
        if (extension != kind.extension) continue;
        const auto chars = Utf8Chars(name);
        if (chars.size() < kind.minLength) return 0;
        // name[0] exists here, since the length check has already refused an empty name.
        if (extension == ".DDD" && std::string_view("CcMmSs").find(name[0]) == std::string::npos) {
            return 0;
        }
        return DateAt(chars, kind.layout);
    }
    // No known extension matched. This differs from the 0 returned for a known kind with a bad
    // date, so callers can tell the two cases apart.
    return NowLocalDateTime();
}

std::string ExtractField(const std::string& text, char separator, std::size_t index) {
    std::size_t start = 0;
    // Each round moves start just past one separator; index 0 skips the loop. Too few separators
    // give an empty text, the same result as an empty field.
    for (std::size_t i = 0; i < index; ++i) {
        const auto next = text.find(separator, start);
        if (next == std::string::npos) return {};
        start = next + 1;
    }
    const auto end = text.find(separator, start);
    // When no separator follows, npos is passed as the length and substr takes the rest of the
    // text.
    return TrimControls(text.substr(start, end == std::string::npos ? end : end - start));
}

std::string CharAtStr(const std::string& text, std::size_t i) {
    const auto chars = Utf8Chars(text);
    return i >= 1 && i <= chars.size() ? chars[i - 1] : std::string();
}

std::size_t CountChar(const std::string& text, char c) {
    std::size_t count = 0;
    for (const char t : text) count += t == c ? 1 : 0;
    return count;
}

std::string BuildE1BFileName(const std::string& companyName, const std::string& cardSerialNumber,
                             const std::string& cardNumber, TDateTime date) {
    return companyName + "_" + cardSerialNumber + "_" + cardNumber + "_" +
           FormatDateNomFichierCourt(date) + ".E1B";
}

std::string GetE1BPrefix(const std::string& name) { return ExtractField(name, '_', 0); }

std::string GetE1BCardNumber(const std::string& name) {
    // Three "_" are what BuildE1BFileName writes when its parts contain none; with another count
    // the field numbers could not be relied on.
    return CountChar(name, '_') == 3 ? ExtractField(name, '_', 2) : std::string("CardNumber");
}

// The extension decides the layout here too, so a name not ending in ".E1B" is read by the rules
// of its own kind.
TDateTime GetE1BDate(const std::string& name) { return GetDateFromFileName(name); }

std::optional<TDateTime> DateAtFields(const std::string& name, const FileNameDateFields& fields) {
    return DateAtChars(Utf8Chars(name), fields);
}

std::size_t Utf8Length(const std::string& text) { return Utf8Chars(text).size(); }

std::string SanitizeFileName(const std::string& text, const std::string& replacement) {
    return ReplaceEach(text, "\\/:*?<>|\"", replacement);
}

std::string SanitizeFileNameSlashToCaret(const std::string& text, const std::string& replacement) {
    // Carets already in the text go first, so that with "_" as replacement a caret in the result
    // stands for a slash: "A^B/C" gives "A_B^C".
    std::string result = ReplaceEach(text, "\\:*?<>|^", replacement);
    result = ReplaceAll(std::move(result), '/', "^");
    return ReplaceAll(std::move(result), '"', replacement);
}

std::string SanitizeFileNameKeepSlash(const std::string& text, const std::string& replacement) {
    return ReplaceEach(text, "\\:*?<>|^\"", replacement);
}

}  // namespace karvelon
