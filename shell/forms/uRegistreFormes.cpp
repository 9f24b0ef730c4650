/*
 * Maps class names to factories in one process-wide table. EnregistreForme fills it, and CreeForme
 * looks a name up and calls its factory with the owner.
 */
#include "shell/forms/uRegistreFormes.h"

#include <map>

namespace karvelon {

namespace {

// A local static is built at first use, so registrations run during static initialisation find a
// ready table.
std::map<std::string, TFabriqueForme>& Fabriques() {
    static std::map<std::string, TFabriqueForme> fabriques;
    return fabriques;
}

}  // namespace

void EnregistreForme(const std::string& nomClasse, TFabriqueForme fabrique) {
    if (fabrique)
        Fabriques()[nomClasse] = std::move(fabrique);
    else
        Fabriques().erase(nomClasse);
}

bool FormeEnregistree(const std::string& nomClasse) { return Fabriques().count(nomClasse) != 0; }

std::vector<std::string> FormesEnregistrees() {
    std::vector<std::string> noms;
    for (const auto& [nom, fabrique] : Fabriques())
        noms.push_back(nom);
    return noms;
}

TFormAncetre* CreeForme(const std::string& nomClasse, QWidget* owner) {
    const auto trouvee = Fabriques().find(nomClasse);
    return trouvee == Fabriques().end() ? nullptr : trouvee->second(owner);
}

}  // namespace karvelon
