/*
 * Turns the fines window's list items and duration texts into the arguments of
 * GetMontantInfraction, which returns the fine itself. A list item is cut down to its code, and a
 * duration becomes a fraction of a day. Parsing is lenient: a part that is not a whole number
 * counts as 0 and raises no error. The hours steps keep the same six-character layout, so their
 * result can go back into a field and be parsed again.
 */
#include "infringement-tools/amendes/CalculAmendes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/results/fines/uMontantInfraction.h"

namespace karvelon {

// CodeElement takes the code from the label itself, so each item needs its code and a "-" in front
// of the wording.
const std::array<const char*, 33> kTypesInfraction = {
    "B1-Conduite journalière 9h", "B2-Conduite journalière 9h", "B3-Conduite journalière 9h",
    "B4-Conduite journalière 10h", "B5-Conduite journalière 10h", "B6-Conduite journalière 10h",
    "B7-Conduite hebdomadaire 56h", "B8-Conduite hebdomadaire 56h", "B9-Conduite hebdomadaire 56h",
    "B10-Conduite 2 semaines 90h", "B11-Conduite 2 semaines 90h", "B12-Conduite 2 semaines 90h",
    "C1-Conduite sans interruptions 4h30", "C2-Conduite sans interruptions 4h30",
    "C3-Conduite sans interruptions 4h30", "D1-Repos journalier 11h", "D2-Repos journalier 11h",
    "D3-Repos journalier 11h", "D4-Repos journalier 9h", "D5-Repos journalier 9h",
    "D6-Repos journalier 9h", "D7-Repos journalier scindé 3+9h", "D8-Repos journalier scindé 3+9h",
    "D9-Repos journalier scindé 3+9h", "D10-Repos journalier équipage 9h",
    "D11-Repos journalier équipage 9h", "D12-Repos journalier équipage 9h",
    "D13-Repos hebdomadaire 24h", "D14-Repos hebdomadaire 24h", "D15-Repos hebdomadaire 24h",
    "D16-Repos hebdomadaire 45h", "D17-Repos hebdomadaire 45h", "D18-Repos hebdomadaire 45h"};

// Belgium has to stay first, because the window selects index 0 at the start.
const std::array<const char*, 18> kPaysAmendes = {
    "BE-Belgique", "BG-Bulgarie", "CH-Suisse", "DE-Allemagne", "DK-Danemark", "ES-Espagne",
    "FI-Finlande", "FR-France", "GB-Grande Bretagne", "IR-Irlande", "IT-Italie", "LU-Luxembourg",
    "NL-Pays bas", "NOT-Norvège Transport", "NOP-Norvège Police", "SE-Suède Police",
    "SET-Suède Transport", "SL-Slovénie"};

namespace {

std::string_view SansBlancs(std::string_view texte) {
    const auto debut = texte.find_first_not_of(' ');
    if (debut == std::string_view::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(' ') - debut + 1);
}

// A whole number between blanks; 0 for blanks or anything else.
int Entier(std::string_view texte) {
    texte = SansBlancs(texte);
    int valeur = 0;
    // from_chars stops at the first character that is not a digit, so the end is checked below:
    // "1x0" gives 0, not 1. A number too large for an int also gives 0.
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc() || fin != texte.data() + texte.size()) return 0;
    return valeur;
}

std::string_view Partie(std::string_view texte, std::size_t debut, std::size_t longueur) {
    // substr throws when the start lies beyond the end, so a text that is too short yields an
    // empty part here.
    return debut < texte.size() ? texte.substr(debut, longueur) : std::string_view();
}

}  // namespace

std::string CodeElement(std::string_view element) {
    return std::string(element.substr(0, element.find('-')));
}

TDateTime DureeEnJours(std::string_view texte) {
    const auto separateur = texte.find(':');
    const int heures = Entier(texte.substr(0, separateur));
    const int minutes = separateur == std::string_view::npos ? 0 : Entier(Partie(texte, separateur + 1, 2));
    // "10:30" gives (10 * 60 + 30) / 1440 = 0.4375 day.
    return (heures * 60.0 + minutes) / 1440.0;
}

std::string DecaleHeures(std::string_view texte, int delta) {
    // The sum is clamped, not the parsed value: 999 + 1 comes back to 999 and 0 - 1 to 0, which
    // keeps the hours three digits wide.
    const int heures = std::clamp(Entier(Partie(texte, 0, 3)) + delta, 0, 999);
    char tete[8];
    std::snprintf(tete, sizeof tete, "%03d:", heures);
    // The minutes are copied without being parsed, so blanks survive: "   :  " moved by 1 becomes
    // "001:  ".
    return tete + std::string(Partie(texte, 4, 2));
}

int MontantAmende(std::string_view pays, std::string_view type, std::string_view duree,
                  std::string_view repos) {
    return GetMontantInfraction(CodeElement(pays), CodeElement(type), DureeEnJours(duree),
                                DureeEnJours(repos));
}

}  // namespace karvelon
