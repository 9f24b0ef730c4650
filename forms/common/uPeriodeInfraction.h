#pragma once
// The period an infringement's chart shows.
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TPeriodeInfraction {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};

// From the day of debutLocal to the end, rounded up to the next midnight when it is not one: the
// end is finLocal when fin (UTC) is set, else debutLocal plus one day.
TPeriodeInfraction PeriodeAffichageInfraction(TDateTime debutLocal, TDateTime finLocal, TDateTime fin);

}  // namespace karvelon
