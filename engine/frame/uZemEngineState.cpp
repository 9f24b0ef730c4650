/*
 * Keeps the run's shared lists in one static object, built on first use; Reset empties each member
 * by name.
 */
#include "engine/frame/uZemEngineState.h"

namespace karvelon {

void TZemEngineState::Reset() {
    Service26Semaines.Vider();
    Service26SemainesHebdo.Vider();
    FerryTrain.Clear();
    ReposReduits.Clear();
}

TZemEngineState& EngineState() {
    static TZemEngineState state;
    return state;
}

void ResetEngineState() { EngineState().Reset(); }

}  // namespace karvelon
