/*
 * Widens an event row's period to whole days, keeping its exact end alongside.
 */
#include "forms/common/core/uFenetreEvenement.h"

#include <cmath>

namespace karvelon {

TFenetreEvenement FenetreEvenement(TDateTime debut, TDateTime fin) {
    const TDateTime finPeriode = fin == 0 ? debut + 1 : fin;
    // An end right at midnight still adds a day: jour + 1 gives jour + 2.
    return {std::floor(debut), std::floor(finPeriode) + 1, finPeriode};
}

}  // namespace karvelon
