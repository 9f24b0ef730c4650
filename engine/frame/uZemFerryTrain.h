#pragma once
// Activities spent boarding or leaving a ferry or a train, the process-wide list that collects
// them during a run, and the check of the daily rests they interrupt.
#include <memory>

#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemListeObjets.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TActiFerryTrain {
    TActiFerryTrain(TActivite code, TDateTime debut, TDateTime fin)
        : Code(code), Debut(debut), Fin(fin) {}

    TActivite Code = aInconnue;
    TDateTime Debut = 0;
    TDateTime Fin = 0;

    TDateTime Duree() const { return Fin - Debut; }
    std::unique_ptr<TActiFerryTrain> Copie() const {
        return std::make_unique<TActiFerryTrain>(*this);
    }
};
using TListeFerryTrain = TZemListeObjets<TActiFerryTrain>;
using TListePGRepos = TZemListeObjets<TPGRepos>;

// The process-wide list (part of the engine state, emptied at the start of every run).
TListeFerryTrain& ListeFerryTrain();
void ViderListeFerryTrain();

// Copies of the driving, work and availability records that overlap Debut..Fin (1 ms
// tolerance); nullptr when List is nullptr or empty.
std::unique_ptr<TListeFerryTrain> ActivitesFerryTrainPeriode(const TListeFerryTrain* List,
                                                             TDateTime Debut, TDateTime Fin);
// Sum of the durations; 0 for nullptr or an empty list.
TDateTime DureeActivitesFerryTrain(const TListeFerryTrain* List);

// Checks the rests of a day interrupted by ferry/train activities. Rests starting before Jour are
// removed from Rests, rests reaching past the day's reference end are cut there (both in the
// caller's list). Result:
//   1 a rest taken after DebutRj reaches S3;  2 a rest of at least S2 after DebutRj with an
//   earlier piece of at least S1;  3 the rests after DebutRj add up to S3;  4 a rest of at least
//   S2 without an earlier piece;  5 nothing usable;  6 the rests after DebutRj reach S2 and a
//   piece of S1 precedes them.
// DureeRepos receives the rest credited; Morceau tells that an earlier piece of S1 was found.
int VerifieReposFerryTrain(TListePGRepos& Rests, TDateTime& DureeRepos, bool& Morceau,
                           bool Equipage, TDateTime DebutRj, TDateTime Limite, TDateTime Jour,
                           TDateTime S1, TDateTime S2, TDateTime S3);

// Merges rests that touch exactly (the later one takes the earlier one's start, the earlier one
// is left empty) and then removes every rest whose effective duration is exactly 0.
void FusionneRepos(TListePGRepos& List);
// The same for a list whose rests before index Depuis were merged by an earlier call and not
// changed since but by trimming (rests appended since then are merged with the last one): only
// the rests from Depuis - 1 on are looked at, with the result of the whole pass.
void FusionneRepos(TListePGRepos& List, int Depuis);

// The daily-rest codes that the ferry/train handling decides: 6, 7, 15, 17, 19.
bool IsCodeFerryTrain(int Code);

}  // namespace karvelon
