/*
 * Formats numbers and pads them with blanks on the left; both Largeur overloads end in
 * AligneADroite.
 */
#include "scanner-console/common/Format.h"

#include <cstdio>

namespace karvelon::console {

std::string AligneADroite(const std::string& texte, int largeur) {
    // Also covers zero and negative widths, and keeps the subtraction below from wrapping.
    if (static_cast<int>(texte.size()) >= largeur)
        return texte;
    return std::string(static_cast<std::size_t>(largeur) - texte.size(), ' ') + texte;
}

std::string Largeur(std::int64_t valeur, int largeur) { return AligneADroite(std::to_string(valeur), largeur); }

std::string Largeur(double valeur, int largeur, int decimales) {
    char texte[64];
    // A negative precision would make printf fall back to six decimals.
    std::snprintf(texte, sizeof texte, "%.*f", decimales < 0 ? 0 : decimales, valeur);
    return AligneADroite(texte, largeur);
}

}  // namespace karvelon::console
