#pragma once
// End of a service under the Swiss 2011 rules: daily driving, daily rest and reduced rests,
// amplitude; the three longest rests of the service; driving between weekly rests.
#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Evaluates the service that the ending rest (DebutReposFin..FinReposFin) closes.
void FinDeService(TEtatSuisse2011& E, int Coupure);
// Daily driving; true when a row was written.
bool ControleConduiteJournaliere(TEtatSuisse2011& E, TDateTime Conduite, TDateTime Premier,
                                 TDateTime Dernier);
// Keeps the three longest rests of the service.
void ClasseRepos(TEtatSuisse2011& E, TDateTime Debut, TDateTime Fin, TDateTime Duree, int Coupure);
// Driving between weekly rests or in a week (code 33).
void ControleConduite56H(TEtatSuisse2011& E, int NbBlocs, TDateTime Debut, TDateTime Fin,
                         TDateTime Conduite);
// Resets the counters of a service.
void InitService(TEtatSuisse2011& E);

}  // namespace karvelon::suisse2011
