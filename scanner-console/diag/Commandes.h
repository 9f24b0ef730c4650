#pragma once
// The test program's switches, and the command lines of its reading tests.
#include <optional>
#include <string>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/common/Parametres.h"
#include "scanner-console/diag/JeuParametres.h"

namespace karvelon::diag {

// What the switches ask, in the order they came.
struct TOptions {
    bool Aide = false;                        // ?
    std::string Etapes;                       // display-stage letters, in the order I, G, K, A, S
    bool Horloge = false;                     // H
    bool Ccd = false;                         // T
    std::optional<console::TLiaison> Liaison;  // P, I, U: the last one given
    std::vector<std::string> Jeux;            // F values, in order
    std::string Langue;                       // W
};

// The switches of the items: each item's letter selects, its value follows the "=".
TOptions LitOptions(const std::vector<console::TItem>& items);

// M raised by 100 (a field that is not a number is taken as 0).
std::string MPlusCent(const std::string& m);

// The automatic reading test's command line: " M=" M (written with width 3), then K A P S T D U H O L C X Y Z,
// every value without its leading blanks; " G=" and the stage letters when there are any; a blank and
// the additional parameters when there are any.
std::string CommandeAutomatique(const TJeuDiag& jeu);
// The semi-automatic one: "H=   0", " O=" O, " L=" L, then the additional parameters.
std::string CommandeSemi(const TJeuDiag& jeu);

}  // namespace karvelon::diag
