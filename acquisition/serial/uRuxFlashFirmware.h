#pragma once
// The download key's firmware files: Intel HEX texts named by the version they hold
// ("1005.HEX"), kept in the update folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon::acquisition {

// One record of a HEX text.
struct TEnregistrementHex {
    std::size_t Debut = 0;     // position of its ':'
    std::size_t Longueur = 0;  // 11 + 2 x its byte count characters, ':' to the checksum
    int Type = 0;
    int Adresse = 0;
    std::vector<std::uint8_t> Donnees;
};

// The records of a HEX text, each found at the next ':' (what lies between records is
// skipped); nothing when a record is cut short or holds a character that is no hex digit.
std::optional<std::vector<TEnregistrementHex>> LitEnregistrementsHex(std::string_view text);

// Data records from 0x0200 to 0x67BF are the ones sent to the key.
bool EnregistrementAProgrammer(const TEnregistrementHex& record);

// The version a firmware text holds: data bytes 17 to 20 (from 0) of its first data record at
// 0x67C0, four ASCII digits; nothing when there are none.
std::optional<int> VersionDansHex(std::string_view text);

// Intel HEX end-of-file record.
constexpr std::string_view kFinFichierHex = ":00000001FF";
// Firmware files are read whole up to this size.
constexpr std::size_t kTailleMaxFirmware = std::size_t{4} << 20;

// The versions, four digits each, of the folder's "*.HEX" files (any case) whose name starts
// with the number of the version they hold; sorted, each once. Files that do not parse, or
// whose name and content disagree, are left out.
std::vector<std::string> ListeVersionsFirmware(const std::filesystem::path& folder);

// The text of the firmware file "<version>.Hex" of the folder, found in any case; nothing when
// it is missing, unreadable or too large.
std::optional<std::string> LitFirmware(const std::filesystem::path& folder,
                                       const std::string& version);

// A text of four digits as a number; nothing otherwise (blanks included).
std::optional<int> NombreVersion(const std::string& text);

}  // namespace karvelon::acquisition
