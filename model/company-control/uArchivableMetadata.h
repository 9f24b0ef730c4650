#pragma once
// Archived tachograph data and scanned discs come with small INI files that say whose they are:
// "driver_metadata.ini" or "vehicle_metadata.ini" beside the files of a holder, and one
// "Disk_<n>_metadata.ini" per scanned disc. Here: the holder metadata record and its loader, the
// file-name tests of those INIs, the folder walk and the date and time texts they hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

inline constexpr const char* kDriverMetadata = "driver_metadata.ini";
inline constexpr const char* kVehicleMetadata = "vehicle_metadata.ini";
// The country that marks a Swedish vehicle, and the nation code it gives.
inline constexpr const char* kPaysSuede = "Sverige";
inline constexpr std::uint8_t kNationSuede = 44;

// What a holder metadata file says.
struct TArchivableMetadata {
    bool EstConducteur = false;  // read from a driver file
    std::int32_t Id = 0;         // holder number, 0 when missing
    std::string Forename;        // driver: first names, blank-separated
    std::string Lastname;
    std::string DateofBirth;     // "dd/mm/yyyy"
    std::string RegNb;           // vehicle: registration
    std::string Country;
    std::string VehicleType;
    std::string TransportType;
};

// The metadata of the folder of fileName: its "driver_metadata.ini" ([DRIVER]) first, else its
// "vehicle_metadata.ini" ([VEHICLE]), names found in any case. False when neither exists.
bool LoadArchivableMetadata(const std::string& fileName, TArchivableMetadata& metadata);

// Equal once every "_" and blank is removed, ignoring case.
bool IsSameNom(std::string_view a, std::string_view b);
// The text equals "Sverige" ignoring case.
bool IsPaysSuede(std::string_view country);

// Appends the full name of every regular file of folder (listed by name), and with recursive
// those of each sub-folder whose name does not begin with ".", each where it is met. Links are
// not followed; a missing or unreadable folder adds nothing.
void ListFichiers(const std::string& folder, bool recursive, std::vector<std::string>& list);

// Extension ".jpg" or ".jpeg", ignoring case.
bool IsFichierJpeg(std::string_view fileName);
// File part equals "driver_metadata.ini" / "vehicle_metadata.ini", ignoring case.
bool IsDriverMetadata(std::string_view fileName);
bool IsVehicleMetadata(std::string_view fileName);
// File part matches "Disk_*_metadata.ini", ignoring case.
bool IsDiskMetadata(std::string_view fileName);
// The disc number of a "Disk_<n>_metadata.ini" name: the text between "Disk_" and the next "_";
// 0 when it is not a number.
std::int32_t NumeroDisque(std::string_view fileName);

// "dd/mm/yyyy" to a date; 0 when it is not a valid date.
TDateTime StrToDateMetadata(const std::string& text);
// "hh:mm" to a time of day; false (time unchanged) for an empty or invalid text.
bool StrToHeureMinute(const std::string& text, TDateTime& time);
// "hh:mm" to a time of day; 0 when it is not valid.
TDateTime StrToTimeMetadata(const std::string& text);

// Codes of the Swedish vehicle metadata texts: the kind of transport ("Gods" 1,
// "Persontransport" 2, other 0) and hire or reward ("Ja - Mot betalning", "Ja", "Mot betalning"
// 1; "Nej - Egen räkning", "Nej", "Egen räkning" 2; other 0); case is ignored.
std::int32_t TypeTransportSuedois(std::string_view text);
std::int32_t ModeTransportSuedois(std::string_view text);

}  // namespace karvelon
