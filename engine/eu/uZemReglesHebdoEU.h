#pragma once
// Weekly rest and compensation rules of the EU rule module: weekend rest (40), weekly rests
// (10, 13, 41), compensations listed (30) and controlled (11, 15).
#include "engine/eu/uZemEtatEU.h"

namespace karvelon {

// Weekend rest check for the current segment.
void ControleReposWeekend(TEtatEU& E);
// Weekly rests, gaps between weekly cuts and compensations, after the walk.
void ControlesReposHebdo(TEtatEU& E);

}  // namespace karvelon
