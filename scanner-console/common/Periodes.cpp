/*
 * Finds a disc's start minute in one pass that feeds two running maxima, one of gaps and one of
 * runs, before the two figures that cross midnight are put in.
 */
#include "scanner-console/common/Periodes.h"

#include <algorithm>
#include <optional>

namespace karvelon::console {

namespace {

constexpr std::int32_t kEcartSuffisant = 60;

struct TPlusGrand {
    std::int32_t Valeur = 0;
    std::int32_t Minute = 0;  // the start after the gap, or the end of the run

    void Propose(std::int32_t valeur, std::int32_t minute) {
        // On a tie the first proposal stays, and a zero or negative value, as from overlapping
        // periods, changes nothing.
        if (valeur > Valeur) {
            Valeur = valeur;
            Minute = minute;
        }
    }
};

}  // namespace

std::int32_t ChercheMinuteDebut(const std::vector<TPeriodeActivite>& periodes) {
    if (periodes.empty())
        return 0;
    TPlusGrand ecart;
    TPlusGrand serie;
    std::int32_t finPrecedente = 0;
    std::optional<std::int32_t> premierDebut;
    std::int32_t seriePremiere = 0;
    std::int32_t serieDerniere = 0;
    for (std::size_t i = 0; i < periodes.size(); ++i) {
        const TPeriodeActivite& p = periodes[i];
        const bool active = p.Lettre != ' ';
        // A blank period does not move the last end: after an end at 60, a blank 100 to 200 and a
        // start at 230, the gap is 170.
        const std::int32_t avant = p.Debut - finPrecedente;
        ecart.Propose(avant, p.Debut);
        if (active && !premierDebut)
            premierDebut = p.Debut;
        serieDerniere = p.Lettre == 'C' ? 0 : p.Duree() + avant;
        serie.Propose(serieDerniere, p.Fin);
        if (i == 0)
            seriePremiere = serieDerniere;
        if (active)
            finPrecedente = p.Fin;
    }
    const std::int32_t debut = premierDebut.value_or(0);
    // An end past midnight leaves 0 of the day, not a negative share; a first start at 300 and a
    // last end at 1380 give 360.
    ecart.Propose(debut + std::max(kMinutesJour - finPrecedente, 0), debut);
    serie.Propose(seriePremiere + serieDerniere, periodes.front().Fin);
    return ecart.Valeur >= kEcartSuffisant ? ecart.Minute : serie.Minute;
}

}  // namespace karvelon::console
