/*
 * Turns parsed command-line items into a TOptions, and a parameter set into the command lines of
 * the two reading tests. LitOptions goes through the items once, in order: flags are set, F values
 * pile up, and a repeated link or language letter replaces the one before. The command builders
 * share Item and Complementaires, so the values they pass to Item lose their leading blanks and
 * the additional parameters come last, when there are any.
 */
#include "scanner-console/diag/Commandes.h"

#include <algorithm>

#include "acquisition/disc/LigneParametres.h"
#include "scanner-console/common/Format.h"

namespace karvelon::diag {

namespace {

constexpr std::string_view kOrdreEtapes = "IGKAS";

void AjouteEtape(std::string& etapes, char lettre) {
    if (etapes.find(lettre) != std::string::npos)
        return;
    etapes += lettre;
    std::sort(etapes.begin(), etapes.end(),
              [](char a, char b) { return kOrdreEtapes.find(a) < kOrdreEtapes.find(b); });
}

// " X=" and the value without its leading blanks.
std::string Item(char lettre, const std::string& valeur) {
    return std::string(" ") + lettre + "=" + TrimLeadingBlanks(valeur);
}

std::string Complementaires(const TJeuDiag& jeu) {
    const std::string texte = console::SansBlancs(jeu.Complementaires);
    return texte.empty() ? std::string() : " " + texte;
}

}  // namespace

TOptions LitOptions(const std::vector<console::TItem>& items) {
    TOptions options;
    for (const console::TItem& item : items) {
        switch (item.Lettre) {
        case '?': options.Aide = true; break;
        case 'A': AjouteEtape(options.Etapes, 'A'); break;
        case 'B': AjouteEtape(options.Etapes, 'I'); break;
        case 'G': AjouteEtape(options.Etapes, 'G'); break;
        case 'K': AjouteEtape(options.Etapes, 'K'); break;
        case 'S': AjouteEtape(options.Etapes, 'S'); break;
        case 'F': options.Jeux.push_back(item.Brut); break;
        case 'H': options.Horloge = true; break;
        case 'T': options.Ccd = true; break;
        case 'I': options.Liaison = console::TLiaison::Bibliotheque; break;
        case 'P': options.Liaison = console::TLiaison::Carte; break;
        case 'U': options.Liaison = console::TLiaison::Usb; break;
        case 'W': options.Langue = item.Brut; break;
        default: break;
        }
    }
    return options;
}

std::string MPlusCent(const std::string& m) {
    const std::optional<std::int64_t> valeur = LitEntierChamp(m);
    // 250 becomes 350; text that can't be read as a number gives 100.
    return std::to_string(valeur.value_or(0) + 100);
}

std::string CommandeAutomatique(const TJeuDiag& jeu) {
    const TJeuParametresLecture& l = jeu.Lecture;
    std::string ligne = Item('M', console::Largeur(LitEntierChamp(l.M).value_or(0), 3));
    // H is taken from the set itself, the others from its Lecture part; the array's order is the
    // order on the command line.
    const std::pair<char, const std::string*> champs[] = {
        {'K', &l.K}, {'A', &l.A}, {'P', &l.P}, {'S', &l.S}, {'T', &l.T}, {'D', &l.D}, {'U', &l.U},
        {'H', &jeu.H}, {'O', &l.O}, {'L', &l.L}, {'C', &l.C}, {'X', &l.X}, {'Y', &l.Y}, {'Z', &l.Z}};
    for (const auto& [lettre, valeur] : champs)
        ligne += Item(lettre, *valeur);
    if (!jeu.Visualisation.empty())
        ligne += " G=" + jeu.Visualisation;
    return ligne + Complementaires(jeu);
}

std::string CommandeSemi(const TJeuDiag& jeu) {
    return "H=   0" + Item('O', jeu.Lecture.O) + Item('L', jeu.Lecture.L) + Complementaires(jeu);
}

}  // namespace karvelon::diag
