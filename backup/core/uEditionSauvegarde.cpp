/*
 * Turns the program's own name into an edition number and a title, and the way it was started into
 * a lock name; renaming the program can change the first two.
 */
#include "backup/core/uEditionSauvegarde.h"

#include <algorithm>
#include <cctype>

#include "shell/core/uEdition.h"
#include "shell/core/uVerrouTorva.h"

namespace karvelon {

std::string NomVerrouSauvegarde(bool avecArgument) { return avecArgument ? kNomVerrouSauvegarde : kNomVerrou; }

std::uint8_t GetModeApplicationSauvegarde() {
    std::string nom = GetExeBaseName();
    std::transform(nom.begin(), nom.end(), nom.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (nom == "TORVA-BBACKUP")
        return 1;
    if (nom == "VUVUREDEBACKUP")
        return 2;
    if (nom == "VIDEDUZAVIZUZE" || nom == "KARVELONBACKUP")
        return GetModeApplicationEnregistre();
    return 0;
}

std::string GetTitreApplicationSauvegarde() {
    const std::string produit = NomProduitEdition(GetModeApplicationSauvegarde());
    // An edition without a product name keeps an empty title instead of a lone version.
    return produit.empty() ? produit : produit + " (V" + GetVersionTexte() + ")";
}

}  // namespace karvelon
