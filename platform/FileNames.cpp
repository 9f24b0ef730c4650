/*
 * Finds files whose names differ from the wanted ones only in ASCII case. ResolveNoCase walks a
 * path from its root down, asking FindNoCase for components until one is missing; FindNoCase tries
 * the exact name before it compares the folder's entries through SameNameNoCase.
 */
#include "platform/FileNames.h"

#include <algorithm>
#include <system_error>

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameNameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::optional<fs::path> FindNoCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    const fs::path exact = folder / name;
    // symlink_status doesn't follow links, so a dangling link counts as an existing entry.
    if (fs::exists(fs::symlink_status(exact, error)))
        return exact;
    // An empty folder means the current one; the match is still returned without "./" in front.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return std::nullopt;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return std::nullopt;
        if (SameNameNoCase(it->path().filename().string(), name))
            return folder / it->path().filename();
    }
    return std::nullopt;
}

fs::path ResolveNoCase(const fs::path& path) {
    fs::path result = path.root_path();
    bool resolving = true;
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        if (resolving && name != "." && name != "..") {
            if (auto found = FindNoCase(result, name)) {
                result = *found;
                continue;
            }
            // With "data" on disk, "DATA/new/X" gives "data/new/X": the missing "new" ends the
            // lookups.
            resolving = false;
        }
        result /= part;
    }
    return result;
}

}  // namespace karvelon::platform
