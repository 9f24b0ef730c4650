#pragma once
// Where the test program finds its files: in a folder, or in that folder's "QXDAT" folder; names
// in any case.
#include <filesystem>
#include <optional>
#include <string>

namespace karvelon::diag {

inline constexpr const char* kDossierQxDat = "QXDAT";

// The file of the folder (empty: the current folder) whatever its case; nothing when there is no
// such file.
std::optional<std::filesystem::path> FichierDuDossier(const std::filesystem::path& dossier, const std::string& nom);
// The same in the folder's "QXDAT" folder.
std::optional<std::filesystem::path> FichierDeQxDat(const std::filesystem::path& dossier, const std::string& nom);

}  // namespace karvelon::diag
