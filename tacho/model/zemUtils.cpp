/*
 * Gathers small helpers for dates, ASCII case, hexadecimal text, replacement, random digits and
 * temporary names. The date formatters read the current format settings at each call. Random
 * digits and file names draw from one shared generator, and the hexadecimal writers share one
 * digit table.
 */
#include "tacho/model/zemUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// Seeded from the clock once, when first used.
std::mt19937& RandomGenerator() {
    // Mixing in the process id gives different seeds to processes that start on the same clock
    // tick.
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count() ^ ::getpid()));
    return generator;
}

// Integer text like the platform's conversion: leading blanks, an optional sign, then digits only.
bool TryParseInt(const std::string& text, int& value) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i >= text.size()) return false;
    long result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // The callers pass at most four characters, so the sum cannot overflow.
        result = result * 10 + (text[i] - '0');
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

// Characters first to first+count-1 (1-based), cut at the end of the text.
std::string Copy(const std::string& text, std::size_t first, std::size_t count) {
    // The test comes first because substr throws when its start lies beyond the end.
    return first <= text.size() ? text.substr(first - 1, count) : std::string();
}

constexpr int kTempNameAttempts = 1000;

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool StrToDateJJMMAAAA(const std::string& text, TDateTime& date) {
    int day = 0, month = 0, year = 0;
    // Day, month and year are read at fixed positions 1, 4 and 7, so "05/11/2023" gives 5, 11 and
    // 2023. The characters between them are not examined, and date keeps its old value on failure.
    if (!TryParseInt(Copy(text, 1, 2), day) || !TryParseInt(Copy(text, 4, 2), month) ||
        !TryParseInt(Copy(text, 7, 4), year) || !IsValidDate(year, month, day))
        return false;
    date = EncodeDate(year, month, day);
    return true;
}

std::string ZemTimeToStr(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.LongTimeFormat, date, settings);
}

std::string DateToStrOuEspace(TDateTime date) {
    // Written as a negation so that a NaN also gives the blank, like zero and negative dates.
    if (!(date > 0)) return " ";
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

// Only A to Z change; the bytes of accented UTF-8 letters pass through untouched.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Digits are produced from the lowest nibble up, each inserted in front: 0xA5 with 4 digits gives
// "A5", then "00A5". A longer value is not cut.
std::string HexText(std::uint64_t value, int digits) {
    std::string text;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), kHexDigits[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

std::string BytesToHexText(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

// Accepts either case, two digits per byte: "1f" gives 1 * 16 + 15 = 31. Empty text succeeds with
// no bytes; an odd length or a bad digit returns false and leaves bytes empty.
bool HexTextToBytes(const std::string& text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 2 != 0) return false;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

std::string ReplaceFirst(std::string text, std::string_view what, std::string_view by) {
    // An empty search text would be found at position 0 and insert the replacement there, so it
    // counts as absent.
    const std::size_t pos = what.empty() ? std::string::npos : text.find(what);
    if (pos != std::string::npos) text.replace(pos, what.size(), by);
    return text;
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view by) {
    if (what.empty()) return text;
    // The search resumes after the inserted text; otherwise replacing "a" by "aa" would never end.
    for (std::size_t pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + by.size()))
        text.replace(pos, what.size(), by);
    return text;
}

std::string RandomDigits(std::int32_t count) {
    std::string digits;
    std::uniform_int_distribution<int> digit(0, 9);
    for (std::int32_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + digit(RandomGenerator()));
    return digits;
}

// Returns a bare name without the folder, such as "Pyx0012ABCD.XML". An empty folder means the
// current directory.
std::string GetTempXMLFileName(const std::string& folder) {
    std::string prefix = folder.empty() ? std::string(".") : folder;
    if (prefix.back() != '/') prefix += '/';
    std::uniform_int_distribution<std::uint32_t> unique;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const std::string name = "Pyx" + HexText(unique(RandomGenerator()), 8) + ".tmp";
        const std::string path = prefix + name;
        // O_EXCL makes the call fail when the name exists, so success shows that the .tmp name was
        // free and the folder accepts new files.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a name collision is worth another draw; other errors, such as a missing folder,
            // would recur each time.
            if (errno == EEXIST) continue;
            throw EZEMException("Impossible de créer un fichier temporaire dans \"" + folder +
                                "\" : " + std::strerror(errno));
        }
        ::close(fd);
        ::unlink(path.c_str());
        // Drops the four characters of ".tmp" before adding the new extension.
        return name.substr(0, name.size() - 4) + ".XML";
    }
    throw EZEMException("Impossible de créer un fichier temporaire dans \"" + folder + "\"");
}

}  // namespace karvelon
