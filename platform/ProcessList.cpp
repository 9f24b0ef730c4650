/*
 * Lists the names of running programs by walking the numbered folders of a proc tree.
 * RunningProcessNames takes the text of comm first and then the file name the exe link points to,
 * which is added only when it differs. A name that can't be read comes back empty and is left out,
 * so one failing process doesn't stop the walk. Processes of the same name each add their own
 * entry.
 */
#include "platform/ProcessList.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/CodePage.h"
#include "platform/FileOps.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxCommBytes = 256;

bool IsProcessFolder(const fs::path& folder) {
    const std::string name = folder.filename().string();
    // all_of is true for an empty range, hence the separate test for an empty name.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

std::string CommandName(const fs::path& folder) {
    try {
        return TrimControls(ReadFileBounded(folder / "comm", kMaxCommBytes));
    } catch (const std::exception&) {
        return {};
    }
}

// The executable's file name; a deleted executable keeps its name without the kernel's mark.
std::string ExecutableName(const fs::path& folder) {
    std::error_code error;
    const fs::path target = fs::read_symlink(folder / "exe", error);
    if (error)
        return {};
    std::string name = target.filename().string();
    constexpr std::string_view kDeleted = " (deleted)";
    // For "foo (deleted)", 13 characters less the 10 of the mark leave "foo".
    if (name.ends_with(kDeleted))
        name.resize(name.size() - kDeleted.size());
    return name;
}

}  // namespace

std::vector<std::string> RunningProcessNames(const fs::path& procRoot) {
    std::vector<std::string> names;
    std::error_code error;
    // increment(error) reports a failure through error instead of throwing; the loop then ends and
    // the names gathered so far are kept.
    for (fs::directory_iterator it(procRoot, error), end; !error && it != end; it.increment(error)) {
        if (!IsProcessFolder(it->path()))
            continue;
        const std::string command = CommandName(it->path());
        if (!command.empty())
            names.push_back(command);
        const std::string executable = ExecutableName(it->path());
        if (!executable.empty() && executable != command)
            names.push_back(executable);
    }
    return names;
}

}  // namespace karvelon::platform
