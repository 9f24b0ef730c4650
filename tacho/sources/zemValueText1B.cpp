/*
 * Renders the raw bytes of a field as text according to a type name. ValueText1B looks the name up
 * in a table of renderers built once and applies the one it finds; an unknown name gives
 * kValueTextInconnu instead of an error. The time renderers share one path: bytes to a big-endian
 * count of seconds, rounding where the type asks for it, then formatting. Short input is padded
 * with zeros on that path.
 */
#include "tacho/sources/zemValueText1B.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/model/zemCodePage.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/model/zemNations.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemUtils.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

using TBytes = std::span<const std::uint8_t>;

std::string Chars(TBytes bytes) { return std::string(bytes.begin(), bytes.end()); }

// The first n bytes, the missing ones read as zero.
template <std::size_t n>
std::array<std::uint8_t, n> Fixed(TBytes bytes) {
    // The padding goes at the end, so for Seconds the two bytes 12 34 count as 12 34 00 00, not as
    // 00 00 12 34. Surplus bytes are ignored.
    std::array<std::uint8_t, n> fixed{};
    std::copy_n(bytes.begin(), std::min(n, bytes.size()), fixed.begin());
    return fixed;
}

// The first byte weighs most: 01 02 gives 258. Empty input gives 0.
std::uint32_t BigEndian(TBytes bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) value = (value << 8) | byte;  // the last four count
    return value;
}

std::uint32_t Seconds(TBytes bytes) { return BigEndian(Fixed<4>(bytes)); }

std::string IntText(TBytes bytes) { return std::to_string(BigEndian(bytes)); }

// The code-page byte first, then the text; blanks and control characters around it dropped.
std::string StrText(TBytes bytes) {
    // The code page needs a first byte, so empty input must leave before bytes[0] is read.
    if (bytes.empty()) return {};
    return CodePageToUtf8(TrimControls(Chars(bytes.subspan(1))), bytes[0]);
}

std::string OstrText(TBytes bytes) { return Latin1ToUtf8(TrimControls(Chars(bytes))); }
// Unlike OstrText, keeps the blanks and control characters around the text.
std::string NumText(TBytes bytes) { return Latin1ToUtf8(Chars(bytes)); }
std::string HexText(TBytes bytes) { return BytesToHexText(bytes); }

// "yyyy/mm/dd hh:nn:ss" of a TimeReal.
std::string SecondsText(std::uint64_t seconds) {
    // Separators are fixed here so that the text does not follow the workstation's locale.
    static const TZemFormatSettings kSettings = [] {
        TZemFormatSettings settings;
        settings.DateSeparator = "/";
        settings.TimeSeparator = ":";
        return settings;
    }();
    return FormatDateTimeZem("yyyy/mm/dd hh:nn:ss",
                             TimeRealToDate(static_cast<std::uint32_t>(seconds)), kSettings);
}

std::uint32_t MinuteOf(TBytes bytes) {
    const std::uint32_t seconds = Seconds(bytes);
    // Drops the seconds rather than rounding: 119 gives 60.
    return seconds - seconds % 60;
}

std::string DateText(TBytes bytes) { return SecondsText(MinuteOf(bytes)); }
std::string DateWithSecondText(TBytes bytes) { return SecondsText(Seconds(bytes)); }

std::string DateRoundMinuteText(TBytes bytes) {
    // In 64 bits the added 30 cannot wrap. 89 gives 60 and 90 gives 120; the largest input,
    // 4294967295, gives 4294967280, so the later narrowing to 32 bits loses nothing.
    const std::uint64_t seconds = Seconds(bytes);
    return SecondsText((seconds + 30) / 60 * 60);
}

std::string DateVuText(TBytes bytes) {
    // Leaves the time out at exactly midnight, whereas DateTimeVuText writes it in all cases.
    return DateTimeToStrZem(TimeRealToDate(MinuteOf(bytes)), CurrentZemFormatSettings());
}

std::string DateTimeVuText(TBytes bytes) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    const TDateTime date = TimeRealToDate(MinuteOf(bytes));
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings) + ' ' +
           FormatDateTimeZem(settings.LongTimeFormat, date, settings);
}

int BcdDigits(std::uint8_t byte) {
    // Each half of the byte must be a decimal digit before the byte is converted: 0x1A raises.
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        throw EConvertError("Octet BCD incorrect : " + BytesToHexText(TBytes(&byte, 1)));
    return TBufferMemoire::BcdValue(byte);
}

// Century and year, month, day; a 0 month or day is taken as 1.
std::string DateBcdText(TBytes bytes) {
    const auto date = Fixed<4>(bytes);
    const int year = BcdDigits(date[0]) * 100 + BcdDigits(date[1]);
    // Only a 0 is replaced: 20 26 03 00 gives 2026/03/01, while month 13 still raises below.
    // Missing bytes count as 0, so empty input has year 0 and raises too.
    const int month = std::max(BcdDigits(date[2]), 1);
    const int day = std::max(BcdDigits(date[3]), 1);
    if (year < 1 || !IsValidDate(year, month, day))
        throw EConvertError("Date BCD incorrecte : " + BytesToHexText(date));
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

std::string NationNumberText(TBytes bytes) { return std::to_string(Fixed<1>(bytes)[0]); }
std::string NationShortText(TBytes bytes) { return NationToAlpha(Fixed<1>(bytes)[0], 4, '_'); }

std::string SpeedText(TBytes bytes) {
    std::string text;
    char digits[8];
    for (const std::uint8_t speed : bytes) {
        // Each byte takes three digits, so the values can be told apart without a separator: 5 and
        // 90 give "005090".
        std::snprintf(digits, sizeof digits, "%.3d", speed);
        text += digits;
    }
    return text;
}

using TRenderer = std::function<std::string(TBytes)>;

const std::map<std::string, TRenderer, std::less<>>& Renderers() {
    // The transparent comparison lets find take a string_view without building a string. Names are
    // case-sensitive, as in "dateVu".
    static const std::map<std::string, TRenderer, std::less<>> renderers = {
        {"int", IntText},
        {"str", StrText},
        {"ostr", OstrText},
        {"num", NumText},
        {"bin", HexText},
        {"bcd", HexText},
        {"datebcd", DateBcdText},
        {"date", DateText},
        {"datewithsecond", DateWithSecondText},
        {"dateroundminute", DateRoundMinuteText},
        {"dateVu", DateVuText},
        {"dateTimeVu", DateTimeVuText},
        {"nat_id", NationNumberText},
        {"reg", NationNumberText},
        {"nat_short", NationShortText},
        {"speed", SpeedText},
    };
    return renderers;
}

}  // namespace

std::string ValueText1B(std::string_view type, std::span<const std::uint8_t> bytes) {
    const auto& renderers = Renderers();
    const auto found = renderers.find(type);
    return found == renderers.end() ? std::string(kValueTextInconnu) : found->second(bytes);
}

}  // namespace karvelon
