/*
 * Tells which driver or vehicle a folder of archived files belongs to, and lists the files of such
 * folders. LoadArchivableMetadata picks the INI file beside a given file and copies its texts
 * unparsed into the record, apart from the number. The StrTo functions and the two Suedois
 * functions turn such texts into values, with 0 or false for a text they don't accept. The
 * file-name tests look at the name alone and don't open the file. The functions share no state.
 */
#include "model/company-control/uArchivableMetadata.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/control/uControleFormats.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

std::string FilePart(std::string_view fileName) { return fs::path(std::string(fileName)).filename().string(); }

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == LowerAscii(end);
}

std::string WithoutBlanksNorUnderscores(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (c != '_' && c != ' ') kept.push_back(LowerChar(c));
    return kept;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a", "", " 8" and "+8" give nothing, as does a value
    // too large for 32 bits, while "-3" is read.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The entries of a folder in name order; empty when it can't be read.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // increment reports through error instead of throwing; a failure midway ends the loop and
    // keeps the entries already read.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) entries.push_back(*it);
    // A directory iterator promises no order, so the sort is what makes the listing repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

}  // namespace

bool LoadArchivableMetadata(const std::string& fileName, TArchivableMetadata& metadata) {
    const fs::path folder = fs::path(fileName).parent_path();
    // A driver file wins when both exist. The record is reset only once a file is found, so a
    // false result leaves the caller's values untouched.
    if (const auto driver = platform::FindNoCase(folder, kDriverMetadata)) {
        const platform::IniFile ini(*driver);
        metadata = TArchivableMetadata{};
        metadata.EstConducteur = true;
        metadata.Forename = ini.ReadString("DRIVER", "Forename", "");
        metadata.Lastname = ini.ReadString("DRIVER", "Lastname", "");
        metadata.DateofBirth = ini.ReadString("DRIVER", "DateofBirth", "");
        metadata.Id = static_cast<std::int32_t>(ini.ReadInteger("DRIVER", "id", 0));
        return true;
    }
    if (const auto vehicle = platform::FindNoCase(folder, kVehicleMetadata)) {
        const platform::IniFile ini(*vehicle);
        metadata = TArchivableMetadata{};
        metadata.RegNb = ini.ReadString("VEHICLE", "RegNb", "");
        metadata.VehicleType = ini.ReadString("VEHICLE", "VehicleType", "");
        metadata.TransportType = ini.ReadString("VEHICLE", "TransportType", "");
        metadata.Country = ini.ReadString("VEHICLE", "Country", "");
        metadata.Id = static_cast<std::int32_t>(ini.ReadInteger("VEHICLE", "id", 0));
        return true;
    }
    return false;
}

bool IsSameNom(std::string_view a, std::string_view b) {
    // "AB_12 C" and "ab12c" both reduce to "ab12c" and so are equal.
    return WithoutBlanksNorUnderscores(a) == WithoutBlanksNorUnderscores(b);
}

bool IsPaysSuede(std::string_view country) { return LowerAscii(country) == LowerAscii(kPaysSuede); }

void ListFichiers(const std::string& folder, bool recursive, std::vector<std::string>& list) {
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
        std::error_code error;
        const fs::file_status status = entry.symlink_status(error);
        // symlink_status describes the link itself, so links are dropped here; a link to a parent
        // folder could otherwise send the recursion round in circles.
        if (error || fs::is_symlink(status)) continue;
        if (fs::is_regular_file(status)) {
            list.push_back(entry.path().string());
        } else if (recursive && fs::is_directory(status) && !entry.path().filename().string().starts_with(".")) {
            // A leading dot bars only folders; a regular file named that way has already been
            // added above.
            ListFichiers(entry.path().string(), true, list);
        }
    }
}

bool IsFichierJpeg(std::string_view fileName) {
    const std::string extension = LowerAscii(fs::path(std::string(fileName)).extension().string());
    return extension == ".jpg" || extension == ".jpeg";
}

bool IsDriverMetadata(std::string_view fileName) { return LowerAscii(FilePart(fileName)) == kDriverMetadata; }

bool IsVehicleMetadata(std::string_view fileName) { return LowerAscii(FilePart(fileName)) == kVehicleMetadata; }

bool IsDiskMetadata(std::string_view fileName) {
    const std::string name = LowerAscii(FilePart(fileName));
    constexpr std::string_view start = "disk_", end = "_metadata.ini";
    // The length test stops the two parts from sharing their underscore: "disk_metadata.ini" has
    // 17 characters and passes both the start and the end test, but 5 + 13 = 18 are needed.
    return name.size() >= start.size() + end.size() && name.starts_with(start) && name.ends_with(end);
}

std::int32_t NumeroDisque(std::string_view fileName) {
    const std::string name = FilePart(fileName);
    if (!IsDiskMetadata(name)) return 0;
    // Skips the 5 characters of "Disk_": "Disk_12_metadata.ini" leaves "12_metadata.ini", which is
    // cut at "_" and gives 12.
    const std::string_view rest = std::string_view(name).substr(5);
    return ParseInt(rest.substr(0, rest.find('_'))).value_or(0);
}

TDateTime StrToDateMetadata(const std::string& text) {
    TDateTime date = 0;
    return StrToDateJJMMAAAA(text, date) ? date : 0;
}

bool StrToHeureMinute(const std::string& text, TDateTime& time) {
    // Only characters 0-1 and 3-4 are read below: "08:30:15" gives 08:30, while "8:30" is too
    // short and fails.
    if (text.size() < 5) return false;
    const auto hours = ParseInt(std::string_view(text).substr(0, 2));
    const auto minutes = ParseInt(std::string_view(text).substr(3, 2));
    // ParseInt accepts a minus sign, hence the lower bounds; time is written only after every test
    // has passed.
    if (!hours || !minutes || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59) return false;
    time = EncodeTime(*hours, *minutes, 0);
    return true;
}

// Midnight is 0 too, so "00:00" and an invalid text give the same result here; StrToHeureMinute
// tells them apart.
TDateTime StrToTimeMetadata(const std::string& text) {
    TDateTime time = 0;
    return StrToHeureMinute(text, time) ? time : 0;
}

std::int32_t TypeTransportSuedois(std::string_view text) {
    if (SameTextNoCase(text, "Gods")) return 1;
    if (SameTextNoCase(text, "Persontransport")) return 2;
    return 0;
}

std::int32_t ModeTransportSuedois(std::string_view text) {
    for (std::string_view ja : {"Ja - Mot betalning", "Ja", "Mot betalning"})
        if (SameTextNoCase(text, ja)) return 1;
    for (std::string_view nej : {"Nej - Egen räkning", "Nej", "Egen räkning"})
        if (SameTextNoCase(text, nej)) return 2;
    return 0;
}

}  // namespace karvelon
