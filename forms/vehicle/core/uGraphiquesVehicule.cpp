/*
 * Works out what the chart and speed pages show from plain values: the sub-page, the display date,
 * the typed speed range and the zoom buttons. The functions are independent and keep no state.
 */
#include "forms/vehicle/core/uGraphiquesVehicule.h"

#include <charconv>
#include <string>

namespace karvelon {

namespace {

// A margin well below a second for amplitudes halved or doubled by floating point.
constexpr double kEpsilon = 1e-9;

// Trims spaces only, then requires the whole text to be a number: "12a", an empty text or a value
// too large for int gives nothing.
std::optional<int> Entier(std::string_view texte) {
    while (!texte.empty() && texte.front() == ' ')
        texte.remove_prefix(1);
    while (!texte.empty() && texte.back() == ' ')
        texte.remove_suffix(1);
    int valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

}  // namespace

int SousPageGraphique(int visuOnglet) { return visuOnglet == 1 ? spSemaine : visuOnglet == 2 ? spJour : spMois; }

// An end in 2600 falls back to the start. The second member tells whether the date chosen is late
// enough to be stored.
TDateAffichage DateAffichageVehicule(TDateTime debutLocal, TDateTime finLocal) {
    const TDateTime date = finLocal > EncodeDate(2500, 1, 1) ? debutLocal : finLocal;
    return {date, date > EncodeDate(2000, 1, 1)};
}

// Equal bounds are refused too: "50" and "50" give nothing.
std::optional<TPlageVitesse> PlageVitesseSaisie(std::string_view min, std::string_view max) {
    const std::optional<int> bas = Entier(min);
    const std::optional<int> haut = Entier(max);
    if (!bas || !haut || *bas >= *haut)
        return std::nullopt;
    return TPlageVitesse{*bas, *haut};
}

// The margin makes a computed amplitude a hair off a limit count as being on it: at about 1 day
// "-" is off, at about 1/256 "+" is off.
TBoutonsZoom BoutonsZoomVitesse(double amplitude) {
    return {amplitude > 1.0 / 256 + kEpsilon, amplitude < 1 - kEpsilon};
}

}  // namespace karvelon
