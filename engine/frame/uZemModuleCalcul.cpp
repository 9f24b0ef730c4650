/*
 * Brackets a module's run with its start and stop callbacks, and sends a rule calculation through
 * a reset of the shared engine state to the module's own override.
 */
#include "engine/frame/uZemModuleCalcul.h"

#include "engine/frame/uZemEngineState.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

TZemModuleCalcul::~TZemModuleCalcul() = default;

void TZemModuleCalcul::StartModuleCalcul() {
    if (OnStartModuleCalcul) OnStartModuleCalcul();
    // Set after the callback, so one that throws leaves the module unstarted.
    demarre_ = true;
}

void TZemModuleCalcul::TerminateModuleCalcul() {
    if (OnTerminateModuleCalcul) OnTerminateModuleCalcul();
    demarre_ = false;
}

int TZemModuleInfractionBase::CalculInfraction(int Identifiant, int Mode, TDateTime DHDebut,
                                               TDateTime DHFin, int Option) {
    // The state is process-wide, so starting a run inside another empties what the outer one was
    // using.
    ResetEngineState();
    return CalculInfractionModule(Identifiant, Mode, DHDebut, DHFin, Option);
}

int TZemModuleInfractionBase::CalculInfractionModule(int, int, TDateTime, TDateTime, int) {
    throw EZEMException("Ce module de calcul n'a pas de calcul d'infractions propre");
}

TDateTime TZemModuleInfractionBase::CalculateDateLocalToUtc(TDateTime Date) const {
    return OnCalcDateLocalToUtc ? OnCalcDateLocalToUtc(Date) : Date;
}

TDateTime TZemModuleInfractionBase::CalculateDateUtcToLocal(TDateTime Date) const {
    return OnCalcDateUtcToLocal ? OnCalcDateUtcToLocal(Date) : Date;
}

}  // namespace karvelon
