/*
 * Gathers the activities recorded around a ferry or train crossing and grades the rests of a day
 * that they interrupt. VerifieReposFerryTrain trims the caller's rests to the day, then grades
 * marked copies of them, so the caller sees the trimming but not the marks. FusionneRepos joins
 * rests that touch. The activity list lives in the engine state, so all users in the process share
 * it.
 */
#include "engine/frame/uZemFerryTrain.h"

#include <algorithm>
#include <vector>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

TListeFerryTrain& ListeFerryTrain() { return EngineState().FerryTrain; }

void ViderListeFerryTrain() { ListeFerryTrain().Clear(); }

std::unique_ptr<TListeFerryTrain> ActivitesFerryTrainPeriode(const TListeFerryTrain* List,
                                                             TDateTime Debut, TDateTime Fin) {
    if (List == nullptr || List->Empty()) return nullptr;
    // A list that is not empty gives a result even when nothing matches: an empty list, not
    // nullptr.
    auto result = std::make_unique<TListeFerryTrain>();
    for (const auto& a : *List) {
        if (a->Code != aConduite && a->Code != aTravail && a->Code != aDispo) continue;
        if (CompareDateTime(a->Fin, Debut) < 0 || CompareDateTime(a->Debut, Fin) > 0) continue;
        result->Add(a->Copie());
    }
    return result;
}

TDateTime DureeActivitesFerryTrain(const TListeFerryTrain* List) {
    TDateTime total = 0;
    if (List != nullptr)
        for (const auto& a : *List) total += a->Duree();
    return total;
}

namespace {

// Steps 2 and 3: drop the rests before the day, cut those reaching past its reference end.
void LimiteRepos(TListePGRepos& rests, TDateTime jour, TDateTime fin) {
    rests.DeleteIf([jour](const TPGRepos& r) { return CompareDateTime(r.Debut, jour) < 0; });
    // Runs backwards so that a deletion does not shift the indices still to visit. AAjouter counts
    // in the test, so a rest cut to no length stays when it carries an added amount.
    for (int i = rests.Count() - 1; i >= 0; --i) {
        if (!AuMoins(rests[i].Fin, fin)) continue;
        rests[i].Fin = fin;
        if (rests[i].DureeEffective() <= 0) rests.Delete(i);
    }
}

// Step 5: copies of the rests from index k backwards, newest first.
void ConstruitTravail(const TListePGRepos& rests, int k, TDateTime debutRj, TDateTime jour,
                      TListePGRepos& travail) {
    // Lieu is overwritten on the copy, which leaves the caller's place marks alone. The rest at k
    // gets 1 whatever its start.
    travail.Add(rests[k].Copie()).Lieu = 1;
    for (int i = k - 1; i >= 0; --i) {
        if (!AuMoins(travail.Last().Debut, jour)) break;
        travail.Add(rests[i].Copie()).Lieu = AuMoins(rests[i].Debut, debutRj) ? 1 : 0;
    }
}

}  // namespace

int VerifieReposFerryTrain(TListePGRepos& Rests, TDateTime& DureeRepos, bool& Morceau,
                           bool Equipage, TDateTime DebutRj, TDateTime Limite, TDateTime Jour,
                           TDateTime S1, TDateTime S2, TDateTime S3) {
    Morceau = false;
    DureeRepos = 0;
    LimiteRepos(Rests, Jour, MinDate(Jour + DureePeriodeReference(Equipage), Limite));

    int k = -1;
    for (int i = Rests.Count() - 1; i >= 0 && k < 0; --i)
        if (CompareDateTime(Rests[i].Fin, Limite) <= 0 && AuMoins(Rests[i].Fin, Jour)) k = i;

    int result = 5;
    TDateTime somme = 0;
    if (k >= 0) {
        TListePGRepos travail;
        ConstruitTravail(Rests, k, DebutRj, Jour, travail);
        int p1 = -1;
        int p2 = -1;
        result = 0;
        // Goes from oldest to newest, so p2 ends on the newest marked rest that reaches S2.
        for (int i = travail.Count() - 1; i >= 0; --i) {
            const TDateTime d = travail[i].DureeEffective();
            if (travail[i].Lieu == 1) {
                if (AuMoins(d, S3)) result = 1;
                if (AuMoins(d, S2)) p2 = i;
                somme += d;
            } else if (AuMoins(d, S1)) {
                p1 = i;
                Morceau = true;
            }
        }
        DureeRepos = somme;
        if (result == 1) return 1;
        if (AuMoins(somme, S3)) return 3;
        if (p2 >= 0) {
            result = 4;
            // Higher indices are older. With S1 = 3 h, S2 = 9 h and S3 = 11 h, a 4 h piece before
            // a rest of 9 h 30 gives 2; that rest alone gives 4.
            for (int i = p2 + 1; i < travail.Count(); ++i)
                if (AuMoins(travail[i].DureeEffective(), S1)) {
                    Morceau = true;
                    result = 2;
                    break;
                }
        } else {
            result = AuMoins(somme, S2) && p1 >= 0 ? 6 : 5;
        }
    }
    DureeRepos = somme;
    // Results 2, 4, 5 and 6 credit the longest single rest when it beats the sum, even one taken
    // before DebutRj.
    for (const auto& r : Rests)
        if (CompareDateTime(r->DureeEffective(), DureeRepos) > 0) DureeRepos = r->DureeEffective();
    return result;
}

void FusionneRepos(TListePGRepos& List, int Depuis) {
    const int debut = std::max(0, Depuis - 1);
    for (int i = debut; i + 1 < List.Count(); ++i)
        if (List[i].Fin == List[i + 1].Debut) {
            // Chains collapse in one pass: 20:00-22:00, 22:00-24:00 and 00:00-02:00 end as
            // 20:00-02:00 in the last record, which keeps its own Genre, Lieu and AAjouter.
            List[i + 1].Debut = List[i].Debut;
            List[i].Fin = List[i].Debut;
        }
    List.DeleteIf([](const TPGRepos& r) { return r.DureeEffective() == 0; }, debut);
}

void FusionneRepos(TListePGRepos& List) { FusionneRepos(List, 0); }

bool IsCodeFerryTrain(int Code) {
    return Code == 6 || Code == 7 || Code == 15 || Code == 17 || Code == 19;
}

}  // namespace karvelon
