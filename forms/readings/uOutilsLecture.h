#pragma once
// What the forms showing a reading share: the bounds of a time window over the reading's days.
#include "tacho/model/zemDates.h"

namespace karvelon {

class TzemPlage;
class TzemReadingGrid;

// Midnight of the day of a local instant.
TDateTime JourDe(TDateTime date);
// Bounds the window to the days from premier to dernier, so that its amplitude may still start on
// the last one (the scroll bar takes thumb drops only on a bounded window).
void BornePlage(TzemPlage& plage, TDateTime premier, TDateTime dernier);
// The grid's last row becomes current (nothing on an empty grid).
void VaALaDerniereLigne(TzemReadingGrid& grille);

}  // namespace karvelon
