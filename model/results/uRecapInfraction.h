#pragma once
// A control's infringement summaries, rebuilt from its infringements: one line per NATINF code
// for the kept infringements and for all of them, one line per code for each driver, and the
// counters per EU code of each driver and of the control. Lines are named by the infringement
// types of the reference model.
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleServices.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

// The EU counters follow the country profile of GetRecapProfil (model/control/uControleServices.h).

// Rebuilds the control's lines of kept infringements, naming new lines from the infringement
// types of the reference space, then the control's EU counters from that driver's (every
// driver's when conducteur is nullptr). Nothing for a nullptr control. A new line takes the
// gravity and amount of the infringement that creates it; a line whose count changed is marked
// to be checked.
void UpdateRecapInfraction(TControle* controle, TConducteur* conducteur, const TModelSpace& reference);

// As UpdateRecapInfraction on the lines of all infringements, kept or not, without the EU
// counters.
void UpdateRecapInfractionFlagNotOk(TControle* controle, const TModelSpace& reference);

// Rebuilds the driver's lines (of every infringement when toutes, else of the kept ones), then
// the driver's EU counters. Nothing for a nullptr driver.
void UpdateRecapInfractionConducteur(TConducteur* conducteur, bool toutes, const TModelSpace& reference);

// Recounts the driver's EU counters from its kept infringements; the summary is created when the
// driver has none.
void UpdateRecapInfractionEUConducteur(TConducteur& conducteur);

// The control's EU counters (created when missing) become the sum of that driver's, or of every
// driver's when conducteur is nullptr; drivers without EU counters add nothing.
void UpdateRecapInfractionEUControle(TControle& controle, const TConducteur* conducteur);

// Every counter, the total included, set to 0.
void ResetRecapInfractionEU(TRecapInfractionEU& recap);

// True when the codes are equal and the type's regulation is none, has no system identifier, or
// is the driver's regulation (compared exactly).
bool IsMemeInfractionType(const std::string& codeA, const std::string& codeB,
                          const TInfractionReglementation* reglementation,
                          const std::string& reglementationConducteur);

}  // namespace karvelon
