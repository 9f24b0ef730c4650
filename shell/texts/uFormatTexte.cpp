/*
 * Fills "%s" placeholders in one left-to-right pass; a value goes straight to the result and is
 * not scanned again, so a "%s" inside a value stays as text.
 */
#include "shell/texts/uFormatTexte.h"

namespace karvelon {

std::string RemplitTexte(std::string_view texte, std::initializer_list<std::string_view> valeurs) {
    std::string resultat;
    resultat.reserve(texte.size());
    auto valeur = valeurs.begin();
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '%' && i + 1 < texte.size() && texte[i + 1] == 's') {
            if (valeur != valeurs.end()) resultat.append(*valeur++);
            ++i;
        } else {
            resultat.push_back(texte[i]);
        }
    }
    return resultat;
}

}  // namespace karvelon
