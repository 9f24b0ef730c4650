#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace karvelon::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing separator.
    const std::string& Path() const { return path_; }
    // Full name of name inside the folder.
    std::string File(const std::string& name) const { return path_ + name; }
    // Writes the bytes as they are into the folder (sub-folders made as needed); returns the
    // file's full name.
    std::string WriteFile(const std::string& name, std::string_view bytes) const;
    std::string WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) const;
    // The bytes of a file of the folder (empty when it can't be read).
    std::string ReadFile(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace karvelon::testing
