#pragma once
// Weekly rests judged in sliding fortnights (rule variant 2 with INF_ReposHebdoPresence45Dans14j):
// the module's call of the engine's fortnight analysis.
#include <vector>

#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Runs the fortnight analysis over the daily-rest list with the period as given to the run;
// deficits and surpluses go to ListeRecup; returns the rests found short (with their norm).
std::vector<TPGRepos> ReposHebdoParQuatorzaine(TEtatSuisse2011& E);

}  // namespace karvelon::suisse2011
