/*
 * Day arithmetic for the time window of a reading, and a jump to the end of a grid.
 */
#include "forms/readings/uOutilsLecture.h"

#include <cmath>

#include "display/core/zemPlages.h"
#include "display/panels/zemReadingGrid.h"

namespace karvelon {

TDateTime JourDe(TDateTime date) { return std::floor(date); }

void BornePlage(TzemPlage& plage, TDateTime premier, TDateTime dernier) {
    const int jourMin = static_cast<int>(JourDe(premier));
    // A partial day counts whole and the minimum is one: with an amplitude of 6.5 over days 100 to
    // 110, jours is 7 and the bounds are 100 and 116.
    const int jours = std::max(1, static_cast<int>(std::ceil(plage.GetAmplitude())));
    // The included end adds its day.
    plage.SetPositionMinMax(jourMin, std::max(jourMin, static_cast<int>(JourDe(dernier))) + jours - 1);
}

void VaALaDerniereLigne(TzemReadingGrid& grille) {
    if (grille.RowCount() > 0 && grille.model() != nullptr)
        grille.setCurrentIndex(grille.model()->index(grille.RowCount() - 1, 0));
}

}  // namespace karvelon
