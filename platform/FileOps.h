#pragma once
// File operations with the guarantees the stored files need: renames that never replace another
// file, writes that land whole or not at all, reads with a size bound.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace karvelon::platform {

// Renames from to to. Fails (false, nothing changed) when to exists, whatever its case-exact
// spelling, like a rename on the workstations the files come from; never overwrites.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes bytes to a temporary file in path's folder, flushes it to disk and renames it onto
// path (replacing the previous version of that file). On failure path is left as it was and a
// std::filesystem::filesystem_error is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The whole file. std::runtime_error when it can't be read or is larger than maxBytes.
std::string ReadFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

// Makes folder and its missing parents; false when it can't (an existing folder is success).
bool MakeFolders(const std::filesystem::path& folder);

}  // namespace karvelon::platform
