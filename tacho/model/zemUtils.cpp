#include "tacho/model/zemUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// Seeded from the clock once, when first used.
std::mt19937& RandomGenerator() {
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
        result = result * 10 + (text[i] - '0');
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

// Characters first to first+count-1 (1-based), cut at the end of the text.
std::string Copy(const std::string& text, std::size_t first, std::size_t count) {
    return first <= text.size() ? text.substr(first - 1, count) : std::string();
}

constexpr int kTempNameAttempts = 1000;

}  // namespace

bool StrToDateJJMMAAAA(const std::string& text, TDateTime& date) {
    int day = 0, month = 0, year = 0;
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
    if (!(date > 0)) return " ";
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

std::string RandomDigits(std::int32_t count) {
    std::string digits;
    std::uniform_int_distribution<int> digit(0, 9);
    for (std::int32_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + digit(RandomGenerator()));
    return digits;
}

std::string GetTempXMLFileName(const std::string& folder) {
    std::string prefix = folder.empty() ? std::string(".") : folder;
    if (prefix.back() != '/') prefix += '/';
    std::uniform_int_distribution<std::uint32_t> unique;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "Pyx%08X.tmp", unique(RandomGenerator()));
        const std::string path = prefix + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw EZEMException("Impossible de créer un fichier temporaire dans \"" + folder +
                                "\" : " + std::strerror(errno));
        }
        ::close(fd);
        ::unlink(path.c_str());
        std::string result = name;
        return result.replace(result.size() - 4, 4, ".XML");
    }
    throw EZEMException("Impossible de créer un fichier temporaire dans \"" + folder + "\"");
}

}  // namespace karvelon
