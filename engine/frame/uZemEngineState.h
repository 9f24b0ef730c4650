#pragma once
// Process-wide state of the engine, in one place. Every run empties it first, so a run never sees
// what another left behind and tests can run in any order in one process.
#include "engine/frame/uZemFerryTrain.h"
#include "engine/frame/uZemReposReduits.h"
#include "engine/frame/uZemService26Semaines.h"

namespace karvelon {

struct TZemEngineState {
    TZemInfractionService26Semaines Service26Semaines;
    TZemInfractionService26Semaines Service26SemainesHebdo;
    TListeFerryTrain FerryTrain;                   // ferry/train activities of the run
    TRepoListReposReduitDansSemaine ReposReduits;  // reduced rests held back

    void Reset();
};

TZemEngineState& EngineState();
// Empties the whole state; called at the start of every run.
void ResetEngineState();

}  // namespace karvelon
