/*
 * Formats records as strings, keeps them in the order received and joins them into the file's
 * bytes on request.
 */
#include "infringement-tools/FichierReference.h"

namespace karvelon {

void TEcrivainReference::Enregistrement(char genre, std::string_view corps) {
    std::string ligne(1, genre);
    ligne += ';';
    ligne += corps;
    lignes_.push_back(std::move(ligne));
}

// "27812", "Gravite" and "4" become the line "I;27812;Gravite=4"; the value is not escaped.
void TEcrivainReference::Attribut(std::string_view reference, std::string_view cle, std::string_view valeur) {
    std::string corps(reference);
    corps += ';';
    corps += cle;
    corps += '=';
    corps += valeur;
    Enregistrement('I', corps);
}

std::string TEcrivainReference::Texte() const {
    std::string texte;
    for (const std::string& ligne : lignes_) {
        texte += ligne;
        texte += "\r\n";
    }
    return texte;
}

}  // namespace karvelon
