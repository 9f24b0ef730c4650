#pragma once
// The single pass of the Swiss 2011 rule module over its activity table: blocks, crew operation,
// the per-service, per-week and per-period accounting, and the block-level results.
#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Walks the table from row Position (the first analysed activity) to its end or to the first
// row starting more than 8 days after the period end, then runs the weekly-rest stage, the week
// and fortnight checks and the 26-week service check. OptionDetection: crew operation is
// recognised from the co-driver codes instead of the cut's crew digit.
void ParcoursActivites(TEtatSuisse2011& E, const TTableActivites& T, int Position,
                       bool OptionDetection);

// Block of the rows from Position on; Suivante receives the row after it.
TBloc LitBloc(const TEtatSuisse2011& E, const TTableActivites& T, int Position, int& Suivante);

// True when a block from Debut to Fin (UTC) lies in the Sunday window, judged on local times.
bool DansFenetreDimanche(const TEtatSuisse2011& E, TDateTime Debut, TDateTime Fin);

}  // namespace karvelon::suisse2011
