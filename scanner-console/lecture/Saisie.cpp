/*
 * Reads typed input key by key with its echo. LitLigne does the editing; DemandeNom and LitEntier
 * call it and then check the finished line, the first asking again and the second returning none.
 */
#include "scanner-console/lecture/Saisie.h"

#include <charconv>

namespace karvelon::lecture {

namespace {

constexpr int kLigneQuestion = console::kLignes - 1;  // line 24
constexpr int kLongueurLue = 15;
constexpr std::size_t kLongueurNomMax = 8;
// Room for the longest int, -2147483648.
constexpr int kLongueurNombre = 11;

// An extended key is refused even when its code lies between 32 and 126.
bool Imprimable(const console::TTouche& touche) { return !touche.Etendue && touche.Code >= 32 && touche.Code < 127; }

}  // namespace

std::string LitLigne(console::IConsole& console, int longueurMax) {
    std::string ligne;
    for (;;) {
        console.Flush();
        const console::TTouche touche = console.ReadKey();
        if (touche.EstCaractere(console::kEntree))
            return ligne;
        // Gives the same result as Enter on an empty line, so callers cannot tell the two apart.
        if (touche.EstCaractere(console::kEchap))
            return {};
        if (touche.EstCaractere(console::kRetourArriere) && !ligne.empty()) {
            ligne.pop_back();
            // Writing the blank moves the cursor on, hence the second step back.
            console.GotoXY(console.WhereX() - 1, console.WhereY());
            console.Write(" ");
            console.GotoXY(console.WhereX() - 1, console.WhereY());
        } else if (Imprimable(touche) && static_cast<int>(ligne.size()) < longueurMax) {
            ligne += static_cast<char>(touche.Code);
            console.Write(ligne.substr(ligne.size() - 1));
        }
    }
}

std::string DemandeNom(console::IConsole& console, std::string_view question) {
    for (;;) {
        console.GotoXY(1, kLigneQuestion);
        console.ClrEol();
        console.Write(question);
        std::string nom = LitLigne(console, kLongueurLue);
        // An empty name passes too, so Escape ends the question.
        if (nom.size() <= kLongueurNomMax)
            return nom;
    }
}

std::optional<int> LitEntier(console::IConsole& console) {
    const std::string ligne = LitLigne(console, kLongueurNombre);
    int valeur = 0;
    const char* fin = ligne.data() + ligne.size();
    const auto [ptr, erreur] = std::from_chars(ligne.data(), fin, valeur);
    // The whole line must be the number: "12a" stops before its end, and 2147483648 is out of
    // range.
    if (ligne.empty() || erreur != std::errc() || ptr != fin)
        return std::nullopt;
    return valeur;
}

}  // namespace karvelon::lecture
