/*
 * Parses Intel HEX firmware texts and finds the ones in a folder that are named after the version
 * they contain. Parsing is all or nothing: one malformed record rejects the whole text, and with
 * it the version search. The folder listing parses every candidate file and compares its name with
 * its content, while LitFirmware goes by the name alone and returns the raw text.
 */
#include "acquisition/serial/uRuxFlashFirmware.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon::acquisition {

namespace fs = std::filesystem;

namespace {

constexpr int kAdresseVersion = 0x67C0;
constexpr std::size_t kOctetVersion = 17;
constexpr int kPremiereAdresse = 0x0200;
constexpr int kDerniereAdresse = 0x67BF;

// Builds the value digit by digit, so "1A" gives 1 x 16 + 10 = 26. Too few characters left, or one
// that is no hex digit, gives nothing.
std::optional<int> Hex(std::string_view text, std::size_t position, std::size_t digits) {
    if (position + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[position + i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return value;
}

std::optional<TEnregistrementHex> LitEnregistrement(std::string_view text, std::size_t start) {
    const auto count = Hex(text, start + 1, 2);
    const auto address = Hex(text, start + 3, 4);
    const auto type = Hex(text, start + 7, 2);
    if (!count || !address || !type) return std::nullopt;
    TEnregistrementHex record;
    record.Debut = start;
    // The 11 fixed characters are the colon, 2 for the count, 4 for the address, 2 for the type
    // and 2 for the checksum. A count of 0x10 therefore makes 11 + 32 = 43.
    record.Longueur = 11 + 2 * static_cast<std::size_t>(*count);
    record.Type = *type;
    record.Adresse = *address;
    for (int i = 0; i < *count + 1; ++i) {  // the data bytes, then the checksum
        const auto byte = Hex(text, start + 9 + 2 * static_cast<std::size_t>(i), 2);
        if (!byte) return std::nullopt;
        if (i < *count) record.Donnees.push_back(static_cast<std::uint8_t>(*byte));
    }
    return record;
}

bool EstFichierHex(const fs::path& file) {
    const std::string extension = file.extension().string();
    return platform::SameNameNoCase(extension, ".HEX");
}

std::optional<std::string> LitTexte(const fs::path& file) {
    try {
        return platform::ReadFileBounded(file, kTailleMaxFirmware);
    } catch (const std::exception&) {
        // An unreadable or oversized file becomes an empty result, so it cannot interrupt the
        // listing of the others.
        return std::nullopt;
    }
}

std::string QuatreChiffres(int version) {
    char text[16];
    // The padding restores leading zeros lost in the number: 95 becomes "0095".
    std::snprintf(text, sizeof text, "%04d", version);
    return text;
}

}  // namespace

std::optional<std::vector<TEnregistrementHex>> LitEnregistrementsHex(std::string_view text) {
    std::vector<TEnregistrementHex> records;
    for (std::size_t at = text.find(':'); at != std::string_view::npos;) {
        auto record = LitEnregistrement(text, at);
        if (!record) return std::nullopt;
        // The search resumes after the checksum. A text without any colon gives an empty list, not
        // a failure.
        at = text.find(':', at + record->Longueur);
        records.push_back(std::move(*record));
    }
    return records;
}

// Only the start address is compared. The version record at 0x67C0 begins just past the range and
// is therefore excluded.
bool EnregistrementAProgrammer(const TEnregistrementHex& record) {
    return record.Type == 0 && record.Adresse >= kPremiereAdresse &&
           record.Adresse <= kDerniereAdresse;
}

std::optional<int> VersionDansHex(std::string_view text) {
    const auto records = LitEnregistrementsHex(text);
    if (!records) return std::nullopt;
    const auto found = std::find_if(records->begin(), records->end(), [](const auto& record) {
        return record.Type == 0 && record.Adresse == kAdresseVersion;
    });
    if (found == records->end() || found->Donnees.size() < kOctetVersion + 4) return std::nullopt;
    const auto from = found->Donnees.begin() + static_cast<std::ptrdiff_t>(kOctetVersion);
    return NombreVersion(std::string(from, from + 4));
}

std::optional<int> NombreVersion(const std::string& text) {
    if (text.size() != 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Four digits are guaranteed here, so the conversion cannot throw and stays within 0 to 9999.
    return std::stoi(text);
}

std::vector<std::string> ListeVersionsFirmware(const fs::path& folder) {
    std::set<std::string> versions;
    std::error_code error;
    // The error-code overloads turn a missing folder into an empty list instead of an exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& file = it->path();
        std::error_code kind;
        if (!it->is_regular_file(kind) || !EstFichierHex(file)) continue;
        const auto nameVersion = NombreVersion(file.filename().string().substr(0, 4));
        if (!nameVersion) continue;
        const auto text = LitTexte(file);
        if (text && VersionDansHex(*text) == nameVersion) versions.insert(QuatreChiffres(*nameVersion));
    }
    return {versions.begin(), versions.end()};
}

std::optional<std::string> LitFirmware(const fs::path& folder, const std::string& version) {
    const auto file = platform::FindNoCase(folder, version + ".Hex");
    return file ? LitTexte(*file) : std::nullopt;
}

}  // namespace karvelon::acquisition
