/*
 * Formats dates and durations for display and handles UTF-8 text by character instead of by byte.
 * Utf8Length, Utf8Copy, SameTextNoCase and LowerTextNoCase walk their text with NextChar, which
 * reports at least one byte used, so each walk ends even on malformed input. Comparison and
 * lowering share FoldCase and so follow the same case rules. The two numeric helpers give a 32-bit
 * value for any input, with 0 or a limit for what does not fit.
 */
#include "model/control/uControleFormats.h"

#include <charconv>
#include <limits>

#include "platform/CodePage.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// A malformed byte stands for itself, outside the Unicode range.
constexpr char32_t kMalformed = 0x110000;

// The character that starts at pos and its length in bytes.
char32_t NextChar(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t value = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the value: for "é",
    // bytes C3 A9, extra is 1 and value starts at 3.
    if ((lead & 0xE0) == 0xC0) extra = 1, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, value = lead & 0x07;
    else return kMalformed + lead;
    if (pos + extra >= text.size()) return kMalformed + lead;
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // length is still 1 here, so the bytes after a broken lead are read again on their own: C3
        // 41 gives a malformed C3 and then "A".
        if ((next & 0xC0) != 0x80) return kMalformed + lead;
        // Each continuation byte adds six bits: for C3 A9, 3 << 6 | 0x29 gives 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return value;
}

bool Between(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

// The lower-case letter of an upper-case Latin, Greek or Cyrillic letter.
char32_t FoldCase(char32_t c) {
    // 0xD7 is the multiplication sign, which lies among the Latin-1 capitals but has no case.
    if (Between(c, U'A', U'Z') || (Between(c, 0xC0, 0xDE) && c != 0xD7)) return c + 32;
    // An even code goes to the next odd one and an odd code stays: 0x100 gives 0x101.
    if (Between(c, 0x100, 0x137) || Between(c, 0x14A, 0x177)) return c | 1;
    // Here the capitals are the odd codes: 0x139 gives 0x13A, and 0x13A stays.
    if (Between(c, 0x139, 0x148) || Between(c, 0x179, 0x17E)) return (c & 1) != 0 ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (Between(c, 0x391, 0x3A9) && c != 0x3A2) return c + 32;
    if (Between(c, 0x400, 0x40F)) return c + 80;
    if (Between(c, 0x410, 0x42F)) return c + 32;
    return c;
}

}  // namespace

std::string DateText(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

std::string DateTimeText(TDateTime date) { return DateText(date) + " " + ZemTimeToStr(date); }

std::string DureeText(TDateTime duree) {
    if (CompareDateTime(duree, 0) == 0) return "-";
    return DureeToStr(1, ":", duree);
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length, ++count) NextChar(text, pos, length);
    return count;
}

std::string Utf8Copy(std::string_view text, std::int64_t position, std::int64_t count) {
    if (position < 1) {
        // Places before the first character use up part of the count: position -1 with count 4
        // becomes position 1 with count 2.
        count += position - 1;
        position = 1;
    }
    // Both marks start at the end, so a position past the last character gives an empty text and a
    // count that runs over takes the rest.
    std::size_t begin = text.size();
    std::size_t end = text.size();
    std::int64_t index = 1;
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length, ++index) {
        if (index == position) begin = pos;
        // Tested before the character is decoded, so end lies just past the last wanted one: in
        // "aéb", position 2 and count 1 give begin 1 and end 3.
        if (index == position + count) {
            end = pos;
            break;
        }
        NextChar(text, pos, length);
    }
    // With a negative count the end mark may never be met: position 1 and count -2 would otherwise
    // give the whole text.
    if (count <= 0 || begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        std::size_t la = 0;
        std::size_t lb = 0;
        if (FoldCase(NextChar(a, i, la)) != FoldCase(NextChar(b, j, lb))) return false;
        i += la;
        j += lb;
    }
    // Both texts must be used up, or one is only the beginning of the other, as "ab" is of "abc".
    return i == a.size() && j == b.size();
}

std::string LowerTextNoCase(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        const char32_t c = NextChar(text, pos, length);
        const char32_t folded = FoldCase(c);
        // Unchanged characters keep their original bytes. This also carries malformed bytes
        // through, whose code from NextChar is no Unicode character to encode.
        if (folded == c) lower.append(text, pos, length);
        else platform::AppendUtf8(lower, folded);
    }
    return lower;
}

std::int32_t TruncToInt32(double value) {
    // Only NaN differs from itself. It would pass both range tests below unnoticed, and casting it
    // to an integer is undefined.
    if (!(value == value)) return 0;
    // The limits are tested on the double because casting a value out of range is undefined.
    // Within them the cast drops the fraction: -2.9 gives -2.
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToIntOrZero(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
    // gives 0 instead of -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole rest must have been read: "12a" stops at the "a" and gives 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

}  // namespace karvelon
