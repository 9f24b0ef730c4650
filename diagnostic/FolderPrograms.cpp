/*
 * Looks programs up in one folder without regard to case, starts them there, and reads running
 * process names from a process tree. Each call searches the folder again, so nothing is cached
 * between Exists and Start.
 */
#include "diagnostic/FolderPrograms.h"

#include <cerrno>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/ProcessList.h"

namespace karvelon::diagnostic {

FolderPrograms::FolderPrograms(std::filesystem::path folder, std::filesystem::path procRoot)
    : folder_(std::move(folder)), procRoot_(std::move(procRoot)) {}

bool FolderPrograms::Exists(const std::string& program) const {
    const auto found = platform::FindNoCase(folder_, program);
    std::error_code error;
    // A folder of that name doesn't count, and a failing status query gives false instead of an
    // exception.
    return found && std::filesystem::is_regular_file(*found, error);
}

std::optional<int> FolderPrograms::Start(const std::string& program) {
    const auto found = platform::FindNoCase(folder_, program);
    if (!found)
        return ENOENT;
    platform::ProcessStart start;
    start.program = *found;
    start.workingFolder = folder_;
    // Whatever stops the launch, the caller gets this one error number.
    if (!platform::Process::Start(start))
        return EACCES;
    return std::nullopt;
}

std::vector<std::string> FolderPrograms::ProcessNames() const { return platform::RunningProcessNames(procRoot_); }

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Should the fallback fail too, the result is an empty path, not an exception.
    if (error)
        return std::filesystem::current_path(error);
    return self.parent_path();
}

}  // namespace karvelon::diagnostic
