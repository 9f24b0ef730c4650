#pragma once
// The tool's settings file "DiagnosticVQ.ini" in the user's settings folder: the next serial of
// the bridge programming and the maker's vendor id.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace karvelon::diagnostic {

constexpr const char* kDiagnosticSettingsFile = "DiagnosticVQ.ini";
constexpr const char* kDefaultNextSerial = "00000001";

class DiagnosticSettings {
public:
    // The file in the user's settings folder (that of the settings store's user scope).
    DiagnosticSettings();
    explicit DiagnosticSettings(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    // [PL2303] NextSerialNb, "00000001" when absent.
    std::string ReadNextSerial() const;
    // Writes it to the file at once (atomically); std::filesystem::filesystem_error on failure.
    void StoreNextSerial(const std::string& serial) const;

    // [ZEM] VendorId: four hexadecimal digits; nothing until set (or when not four digits).
    std::optional<std::uint16_t> MakerVendorId() const;
    void StoreMakerVendorId(std::uint16_t vendorId) const;

private:
    void Store(const std::string& section, const std::string& key, const std::string& value) const;

    std::filesystem::path file_;
};

}  // namespace karvelon::diagnostic
