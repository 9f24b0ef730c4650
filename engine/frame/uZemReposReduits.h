#pragma once
// Reduced daily rests held back for later reporting, the split daily rest test and the search of
// a break table for the longest break ending inside a window.
#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemListeObjets.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// A reduced daily rest held back: the values of its reduced-rest finding.
struct TRep_Reduit {
    TRep_Reduit(TDateTime dhDebut, TDateTime dhFin, TDateTime duree, TDateTime norme, bool equipage,
                TDateTime debutRepos, TDateTime finRepos)
        : DHDebut(dhDebut),
          DHFin(dhFin),
          Duree(duree),
          Norme(norme),
          Equipage(equipage),
          DebutRepos(debutRepos),
          FinRepos(finRepos) {}

    TDateTime DHDebut = 0;  // span covered by the finding
    TDateTime DHFin = 0;
    TDateTime Duree = 0;  // duration of the rest (the sort key)
    TDateTime Norme = 0;
    bool Equipage = false;
    TDateTime DebutRepos = 0;
    TDateTime FinRepos = 0;
};

class TRepoListReposReduitDansSemaine : public TZemListeObjets<TRep_Reduit> {};

// The process-wide list (part of the engine state, emptied at the start of every run).
TRepoListReposReduitDansSemaine& ListeReposReduits();

void AjouteReposReduit(TRepoListReposReduitDansSemaine& List, bool Equipage, TDateTime DHDebut,
                       TDateTime DHFin, TDateTime Duree, TDateTime Norme, TDateTime DebutRepos,
                       TDateTime FinRepos);
// Longest first (1 ms tolerance).
void TriReposReduits(TRepoListReposReduitDansSemaine& List);
// Sorts the list and deletes its N shortest entries (all of them when fewer).
void RetireReposReduitsCourts(TRepoListReposReduitDansSemaine& List, int N);

// Split daily rest test over the first Count slots, walked from the last to the first.
// Methode 0: the latest slot of at least P2 is the anchor; true when an earlier slot reaches P1.
// Methode 1: the latest slot longer than P4 is the anchor; true when an earlier slot added to it
// exceeds P3. Any other method: false.
bool TestReposFractionnes(int Count, const TRep_J* Slots, int Methode, TDateTime P1, TDateTime P2,
                          TDateTime P3, TDateTime P4);

// The longest break among entries 0..Dernier of Table that ends within DebutFenetre..FinFenetre
// (both included) and lasts at least DureeMini; the first one on a tie; nullptr when none.
const TReposCoup* ReposCoupDansFenetre(const TReposCoup* Table, int Dernier, TDateTime DebutFenetre,
                                       TDateTime FinFenetre, TDateTime DureeMini);

}  // namespace karvelon
