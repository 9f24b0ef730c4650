#pragma once
// Helpers of the source tests: a temporary folder, fixed format settings, small file access.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::sourcetest {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("karvelon-sources-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string file = File(name);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// French workstation settings: "dd/mm/yyyy" and "hh:nn:ss".
inline TZemFormatSettings FrenchSettings() { return TZemFormatSettings{}; }

// US workstation settings: "m/d/yyyy" and "h:nn:ss AM/PM".
inline TZemFormatSettings UsSettings() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "m/d/yyyy";
    settings.LongTimeFormat = "h:nn:ss AM/PM";
    return settings;
}

}  // namespace karvelon::sourcetest
