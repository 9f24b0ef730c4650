#pragma once
// Service, amplitude and working-time rules of the EU rule module: amplitude (16), long service
// days (20), night service (28), service of a multi-month period (25), breaks of the working
// time (31 and 32, French rules and Swiss OTR rules).
#include "engine/eu/uZemEtatEU.h"

namespace karvelon {

// Start of the SERVICEGESTIONPERIODE-month period holding a date, and its end.
TDateTime DebutPeriodeService(int NbMois, TDateTime Date);
TDateTime FinPeriodeService(int NbMois, TDateTime Debut);

// French working-time breaks after each segment (not under "OTR1" / "OTR2").
void ControlePausesTravail(TEtatEU& E);

// OTR counters: cleared at a day opening, checked after each segment, reported at a day end.
void OuvertureJourOTR(TEtatEU& E);
void ControlesOTR(TEtatEU& E);
void SignaleCodeOTR(TEtatEU& E);

// Amplitude, long service day, night service and the service period at a day end.
void ControlesFinJourService(TEtatEU& E);
// The service period's last check after the walk.
void CloturePeriodeService(TEtatEU& E);

}  // namespace karvelon
