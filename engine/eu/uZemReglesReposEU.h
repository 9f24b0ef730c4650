#pragma once
// Daily rest rules of the EU rule module: the weekly rest due after six 24-hour periods (8, 34),
// insufficient daily rest (6, 17), insufficient split rest (5), reduced rests (7, 19), and the
// compensations of daily rests.
#include "engine/eu/uZemEtatEU.h"

namespace karvelon {

void ControleJoursConsecutifs(TEtatEU& E);
void ControleReposJournalier(TEtatEU& E);
// After the walk, when the data end before the next weekly rest: the reduced rests counted since
// the last one are judged as at a weekly rest (TYPEREGLEMENTATION 2).
void ClotureReposReduits(TEtatEU& E);

}  // namespace karvelon
