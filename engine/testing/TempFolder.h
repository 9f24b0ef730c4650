#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end.
#include <string>

namespace karvelon::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing separator.
    const std::string& Path() const { return path_; }
    // Writes the bytes as they are into the folder; returns the file's full name.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace karvelon::testing
