#pragma once
// Driving rules of the EU rule module: continuous driving and its breaks (codes 1 and 39), daily
// driving (2 and 3), weekly driving (33), the week and fortnight checks (3, 4, 21, 22, 23),
// Sunday driving (12) and average speed (50).
#include "engine/eu/uZemEtatEU.h"

namespace karvelon {

// Night share of the current driving segment, added to the stretch's night total.
void AjoutePartNuit(TEtatEU& E);

// Stretch evaluation after each segment (and the closing case of a segment with a cut mark).
void EvalueConduiteContinue(TEtatEU& E);
// Continuous-driving check for a case number and the two break values of the evaluation.
void GereConduiteContinue(TEtatEU& E, int Cas, TDateTime B1, TDateTime B2);

// Daily driving at a day end or at a rest closing the daily driving count.
void ControleConduiteJournaliere(TEtatEU& E, TDateTime DebutRepos, TDateTime FinRepos);

// Weekly driving (callback of the week checks).
void ControleConduiteHebdo(TEtatEU& E, int NbConduite, TDateTime Debut, TDateTime Fin,
                           TDateTime Conduite);
// The week and fortnight checks over the week list, after the walk.
void ControlesSemaines(TEtatEU& E);

// Sunday driving for the current segment; the pending finding is reported by
// ClotureConduiteDimanche after the last segment.
void ControleConduiteDimanche(TEtatEU& E);
void ClotureConduiteDimanche(TEtatEU& E);

// Average speed of the current driving segment.
void ControleVitesse(TEtatEU& E);

}  // namespace karvelon
