#pragma once
// Continuous driving under the Swiss 2011 rules: the break table of the driving sequence and the
// lazy search for a qualifying break (one of INTER_45, or one of 30 min after one of INTER_15).
#include <optional>

#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Rest, or availability while DISPO_NON_COUPURE is false.
bool EstCoupure(TActivite Type, bool DispoNonCoupure);

// Records the block as a break of the sequence; a break before any driving empties the table.
void EnregistreCoupure(TEtatSuisse2011& E, const TBloc& B);
void AjouteReposCoupure(TEtatSuisse2011& E, TDateTime Longueur, TDateTime Fin, TDateTime Conduite,
                        TDateTime FinConduite);

// The check for a break block: reports an excess at a qualifying break, and closes the sequence
// at a cut.
void GestionConduiteContinueSuisse2011(TEtatSuisse2011& E, const TBloc& B);
// The qualifying break (a copy), never the break just recorded.
std::optional<TReposCoup> ChercheReposCoupure(const TEtatSuisse2011& E);
// Reports the driving up to the break (or the whole sequence) and restarts the sequence.
void GereConduiteContinueSuisse2011(TEtatSuisse2011& E, const std::optional<TReposCoup>& Entree);

void RazTabSommeCoup(TEtatSuisse2011& E);
// The value with seconds and milliseconds dropped.
TDateTime TronqueMinute(TDateTime Date);

}  // namespace karvelon::suisse2011
