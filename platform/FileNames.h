#pragma once
// File names looked up without regard to case, as on the workstations the files come from.
#include <filesystem>
#include <optional>
#include <string>

namespace karvelon::platform {

// True when the two names are equal once ASCII letters are folded to one case.
bool SameNameNoCase(const std::string& a, const std::string& b);

// The entry of folder whose name equals name without regard to case: the exact name first, else
// the first match in the folder's listing order. Nothing when the folder has none or can't be read.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder, const std::string& name);

// path with each existing component replaced by its on-disk spelling. Components that do not
// exist (and everything after them) are kept as written, so the result can name a file to create.
std::filesystem::path ResolveNoCase(const std::filesystem::path& path);

}  // namespace karvelon::platform
