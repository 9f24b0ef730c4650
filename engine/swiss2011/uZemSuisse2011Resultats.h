#pragma once
// Result rows of the Swiss 2011 rule module: titles and comments from the rule texts, values and
// norms as texts and spans, the fifth-class mark.
#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Appends the row to the run's result table unless it lies outside the period.
void AjouteResultat(TEtatSuisse2011& E, const TLigneResultat& L);

bool EstCinquiemeClasse(const TEtatSuisse2011& E, int Code, TDateTime Duree, TDateTime Norme);

// The module's points routine.
int CalculPoints(int Genre, TDateTime Valeur, TDateTime Norme);

}  // namespace karvelon::suisse2011
