/*
 * Maintains a list of reduced rests that can be cut down to its longest entries, and offers two
 * searches that do not touch that list: one for a split rest among slots, one for a break in a
 * table. Durations and instants are compared through CompareDateTime, so differences within its
 * tolerance count as equal.
 */
#include "engine/frame/uZemReposReduits.h"

#include "engine/frame/uZemEngineState.h"

namespace karvelon {

TRepoListReposReduitDansSemaine& ListeReposReduits() { return EngineState().ReposReduits; }

void AjouteReposReduit(TRepoListReposReduitDansSemaine& List, bool Equipage, TDateTime DHDebut,
                       TDateTime DHFin, TDateTime Duree, TDateTime Norme, TDateTime DebutRepos,
                       TDateTime FinRepos) {
    List.Emplace(DHDebut, DHFin, Duree, Norme, Equipage, DebutRepos, FinRepos);
}

void TriReposReduits(TRepoListReposReduitDansSemaine& List) {
    List.Sort([](const TRep_Reduit& a, const TRep_Reduit& b) {
        return CompareDateTime(a.Duree, b.Duree) > 0;
    });
}

void RetireReposReduitsCourts(TRepoListReposReduitDansSemaine& List, int N) {
    if (List.Empty()) return;
    TriReposReduits(List);
    // After the sort the shortest rests are at the end, so deleting the last entry N times removes
    // them and leaves the others sorted.
    for (int i = 0; i < N && !List.Empty(); ++i) List.Delete(List.Count() - 1);
}

bool TestReposFractionnes(int Count, const TRep_J* Slots, int Methode, TDateTime P1, TDateTime P2,
                          TDateTime P3, TDateTime P4) {
    if (Slots == nullptr || (Methode != 0 && Methode != 1)) return false;
    bool ancre = false;
    TDateTime a = 0;
    // The first slot to qualify stays the anchor, so order matters. With method 0, P1 = 3 h and P2
    // = 9 h, slots of 3 h then 9 h pass, but 9 h then 3 h fail because nothing precedes the
    // anchor.
    for (int i = Count - 1; i >= 0; --i) {
        const TDateTime d = Slots[i].Duree;
        if (ancre) {
            if (Methode == 0 && CompareDateTime(d, P1) >= 0) return true;
            if (Methode == 1 && CompareDateTime(d + a, P3) > 0) return true;
            continue;
        }
        if (Methode == 0 ? CompareDateTime(d, P2) >= 0 : CompareDateTime(d, P4) > 0) {
            ancre = true;
            a = d;
        }
    }
    return false;
}

const TReposCoup* ReposCoupDansFenetre(const TReposCoup* Table, int Dernier, TDateTime DebutFenetre,
                                       TDateTime FinFenetre, TDateTime DureeMini) {
    const TReposCoup* best = nullptr;
    // Dernier is an index, not a count: -1 means an empty table.
    for (int i = 0; Table != nullptr && i <= Dernier; ++i) {
        const TReposCoup& e = Table[i];
        // Only the end is tested, so a break may begin before the window.
        if (CompareDateTime(e.Fin, DebutFenetre) < 0 || CompareDateTime(e.Fin, FinFenetre) > 0)
            continue;
        if (CompareDateTime(e.Duree, DureeMini) < 0) continue;
        if (best == nullptr || CompareDateTime(e.Duree, best->Duree) > 0) best = &e;
    }
    return best;
}

}  // namespace karvelon
