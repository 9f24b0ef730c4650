#pragma once
// Breaks within a service under the Swiss 2011 rules: after 6 h and 9 h of service, and the
// stretches of service without a break.
#include "engine/swiss2011/uZemSuisse2011Etat.h"

namespace karvelon::suisse2011 {

// Per block, after the continuous-driving check; verdicts at a block that carries a cut.
void ControlePausesService(TEtatSuisse2011& E, const TBloc& B);

}  // namespace karvelon::suisse2011
