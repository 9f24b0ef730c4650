#pragma once
// Weekly rests under the Swiss 2011 rules: spacing, length, and the recovery lists of reduced
// rests (deficits) and rest surpluses.
#include <vector>

#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// The weekly-rest stage that follows the main pass; empties the daily-rest list and the recovery
// lists.
void AnalyseReposHebdo(TEtatSuisse2011& E);

// Steps of the recovery lists, in their order (exposed for tests).
// Removes entries lying inside an earlier weekly ("H") entry.
void FiltreListeRecup(TListeRecup& Liste);
// Merges entries of one kind and mark that touch end to start into the earlier entry.
void FusionneListeRecup(TListeRecup& Liste);
// Whether the deficit A is made up in one of the surpluses (which then lose A's amount).
bool ControleRecup(const TEtatSuisse2011& E, const TRecup& A, std::vector<TRecup>& Surplus);

}  // namespace karvelon::suisse2011
