/*
 * Finds a file by name in any case, either in a folder or one level down in its QXDAT folder, and
 * returns nothing when a step finds no match.
 */
#include "scanner-console/diag/DossierQxDat.h"

#include <system_error>

#include "platform/FileNames.h"

namespace karvelon::diag {

namespace fs = std::filesystem;

std::optional<fs::path> FichierDuDossier(const fs::path& dossier, const std::string& nom) {
    std::optional<fs::path> fichier = platform::FindNoCase(dossier, nom);
    std::error_code erreur;
    // The error_code overload returns false on a failed check instead of throwing; a folder of
    // that name is refused too.
    if (!fichier || !fs::is_regular_file(*fichier, erreur))
        return std::nullopt;
    return fichier;
}

std::optional<fs::path> FichierDeQxDat(const fs::path& dossier, const std::string& nom) {
    const std::optional<fs::path> qxdat = platform::FindNoCase(dossier, kDossierQxDat);
    if (!qxdat)
        return std::nullopt;
    return FichierDuDossier(*qxdat, nom);
}

}  // namespace karvelon::diag
