#pragma once
// The outside programs of one folder (the executable's), found by name in any case and started
// with no argument through the process layer, never a shell.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic/DiagnosticCore.h"

namespace karvelon::diagnostic {

class FolderPrograms : public ProgramStarter {
public:
    // procRoot: the process tree the running programs are read from.
    explicit FolderPrograms(std::filesystem::path folder, std::filesystem::path procRoot = "/proc");
    bool Exists(const std::string& program) const override;
    // The error number: 2 when the program is missing, 13 when it can't be run.
    std::optional<int> Start(const std::string& program) override;
    std::vector<std::string> ProcessNames() const override;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path procRoot_;
};

// The folder of the running executable; the current folder when it can't be read.
std::filesystem::path ExecutableFolder();

}  // namespace karvelon::diagnostic
