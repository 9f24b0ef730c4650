/*
 * Reads and writes two values in one ini file: the next bridge serial and the maker's vendor id.
 * Each call opens the file anew and the object holds only its path, so nothing read earlier is
 * reused. Both setters go through Store, which changes one key and saves at once.
 */
#include "diagnostic/devices/DiagnosticSettings.h"

#include <cstdio>
#include <system_error>

#include "diagnostic/devices/ReaderDevices.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

namespace karvelon::diagnostic {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSerialSection = "PL2303";
constexpr const char* kSerialKey = "NextSerialNb";
constexpr const char* kMakerSection = "ZEM";
constexpr const char* kVendorKey = "VendorId";

}  // namespace

DiagnosticSettings::DiagnosticSettings()
    : file_(platform::SettingsStorePath(platform::SettingsScope::User).parent_path() / kDiagnosticSettingsFile) {}

DiagnosticSettings::DiagnosticSettings(fs::path file) : file_(std::move(file)) {}

std::string DiagnosticSettings::ReadNextSerial() const {
    return platform::IniFile(file_).ReadString(kSerialSection, kSerialKey, kDefaultNextSerial);
}

void DiagnosticSettings::StoreNextSerial(const std::string& serial) const {
    Store(kSerialSection, kSerialKey, serial);
}

std::optional<std::uint16_t> DiagnosticSettings::MakerVendorId() const {
    // A missing key reads as empty text, which ParseVendorId turns into no id.
    return ParseVendorId(platform::IniFile(file_).ReadString(kMakerSection, kVendorKey, ""));
}

void DiagnosticSettings::StoreMakerVendorId(std::uint16_t vendorId) const {
    // Four digits and the closing null. The zero padding matters because ParseVendorId accepts
    // exactly four digits: 0x4E6 is written as "04E6".
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(vendorId));
    Store(kMakerSection, kVendorKey, text);
}

void DiagnosticSettings::Store(const std::string& section, const std::string& key, const std::string& value) const {
    // A bare file name has no parent path, so there is no folder to make.
    if (file_.has_parent_path() && !platform::MakeFolders(file_.parent_path()))
        throw fs::filesystem_error("cannot make the settings folder", file_.parent_path(),
                                   std::make_error_code(std::errc::io_error));
    platform::IniFile settings(file_);
    settings.WriteString(section, key, value);
    settings.Save();
}

}  // namespace karvelon::diagnostic
