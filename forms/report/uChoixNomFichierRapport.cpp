/*
 * Cleans the name typed for a report file, builds its path from directory, prefix, name and
 * suffix, and refuses a name that is empty or already taken.
 */
#include "forms/report/uChoixNomFichierRapport.h"

#include <filesystem>
#include <system_error>

#include "shell/core/uFichiersUtils.h"
#include "tacho/download/zemFileName1B.h"

namespace karvelon {

std::string TChoixNomFichierLogique::NettoieSaisie(const std::string& saisie) {
    return SanitizeFileNameKeepSlash(saisie, "");
}

TChoixNomFichierLogique::TVerdict TChoixNomFichierLogique::Valide(const std::string& nom) {
    cheminComplet_.clear();
    cheminSansSuffixe_.clear();
    if (nom.empty())
        return NomVide;
    std::string base = Repertoire;
    if (base.empty() || base.back() != '/')
        base += '/';
    base += SanitizeFileNameSlashToCaret(Prefixe, "") + SanitizeFileNameSlashToCaret(nom, "");
    std::error_code erreur;
    if (std::filesystem::exists(CheminSysteme(base + Suffixe), erreur))
        return FichierExiste;
    // Set only here, past both refusals, so a refused name leaves the two paths empty.
    cheminSansSuffixe_ = base;
    cheminComplet_ = base + Suffixe;
    return Accepte;
}

}  // namespace karvelon
