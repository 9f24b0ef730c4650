#pragma once
// The window of an event list row's chart.
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TFenetreEvenement {
    TDateTime Debut = 0;  // the day of the row's start
    TDateTime Fin = 0;    // the day after the day of its end
    TDateTime FinPeriode = 0;  // the end of the highlighted period
};

// A row from debut to fin; an end of 0 counts as debut + 1 day.
TFenetreEvenement FenetreEvenement(TDateTime debut, TDateTime fin);

}  // namespace karvelon
