#pragma once
// Run state of the Swiss 2011 rule module: everything one calculation builds, shared by the rule
// families of the module (main pass, continuous driving, end of service, weekly rests, breaks).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemDsFile.h"
#include "engine/frame/uZemEnregistrements.h"
#include "engine/swiss2011/uZemSuisse2011Parametres.h"
#include "engine/swiss2011/uZemSuisse2011Tables.h"
#include "tacho/model/zemActivites.h"

namespace karvelon::suisse2011 {

constexpr TDateTime kNonDefini = -1;     // unset time
constexpr TDateTime kReposLong = 3.625;  // 87 h
constexpr int kTailleTabSommeCoup = 50;

// Consecutive rows of one letter, the unit of every rule.
struct TBloc {
    TDateTime Debut = 0;  // rounded to the minute
    TDateTime Fin = 0;
    TDateTime Duree = 0;
    char Lettre = 'I';
    TActivite Type = aInconnue;
    int Coupure = 0;  // 0 none, 1 daily-rest cut, 2 weekly-rest cut
    int Lieu = 0;     // place of rest
    int Distance = 0;
};

// Breaks of the current continuous-driving sequence, positions 1 to 50 (index 0 unused).
using TTabSommeCoup = std::array<TReposCoup, kTailleTabSommeCoup + 1>;

struct TSequenceConduite {
    TDateTime Total = 0;
    TDateTime Debut = 0;
    TDateTime FinConduite = 0;  // end of its last driving block
    int NbBlocs = 0;
};

// A counter of service time with the breaks taken while it ran.
struct TCompteurPause {
    TDateTime Service = 0;
    TDateTime Pauses = 0;
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};

struct TEtatSuisse2011 {
    // Set-up of the run.
    TParametresSuisse2011 P;
    const TFIArray* Textes = nullptr;
    TTableResultats* Resultats = nullptr;
    int* CompteurLignes = nullptr;
    std::function<TDateTime(TDateTime)> VersLocal;  // UTC to local time
    TDateTime Local(TDateTime t) const { return VersLocal ? VersLocal(t) : t; }
    TDateTime DebutPeriode = 0;    // first day 00:00
    TDateTime FinPeriode = 0;      // last day 23:59:59
    TDateTime DHDebutDemande = 0;  // the period as given to the run
    TDateTime DHFinDemande = 0;

    // Crew mode of the current service: -1 unknown, 0 single driver, 1 crew.
    int ModeEquipage = -1;
    bool Equipage() const { return ModeEquipage == 1; }

    // Continuous driving.
    TTabSommeCoup TabSommeCoup{};
    TSequenceConduite Sequence;

    // Accounting of the main pass.
    TDateTime DebutService = 0;
    bool NouveauService = false;
    bool ServiceRegulier = false;
    TDateTime PremierNonRepos = kNonDefini;
    TDateTime DernierNonRepos = kNonDefini;
    TDateTime ConduiteService = 0;
    TDateTime ConduiteJour = 0;  // since the last daily-length rest
    int NbBlocsJour = 0;
    TDateTime ConduiteHebdo = 0;  // since the last weekly rest
    int NbBlocsHebdo = 0;
    TDateTime FinReposHebdoConduite = 0;  // start of the driving window between weekly rests
    int NbJoursEtendus = 0;               // extended driving days since the last weekly rest
    TDateTime FinDernierReposHebdo = 0;
    TDateTime FinDernierBlocSansCoupure = 0;
    TDateTime DebutReposFin = 0;  // the rest that ends the service
    TDateTime FinReposFin = 0;
    TZemListeObjets<TPGRepos> ReposService;
    TZemListeObjets<TPGRepos> ReposJournaliers;  // one per service, the longest
    TZemListeObjets<TPGRepos> ReposHebdo;        // rests with a weekly-rest cut
    TListeSemaine Semaines;

    // End of a service.
    std::array<TRep_J, 3> Slots{};
    int NbReposReduits = 0;       // lowered after each report
    int NbReposReduitsTotal = 0;  // kept until the weekly-rest cut

    // Weekly rests and recovery.
    TListeRecup ListeRecup;

    // Breaks within a service.
    TCompteurPause Pause6h;
    TCompteurPause Pause9h;
    TCompteurPause Troncon;
    TReposList FenetresPause;

    // Writes a result row (the rules report through it).
    std::function<void(const TLigneResultat&)> AjouteResultat;
};

// Tolerant comparisons (1 ms).
inline bool Sup(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) > 0;
}
inline bool SupEg(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) >= 0;
}
inline bool Inf(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) < 0;
}
inline bool InfEg(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) <= 0;
}

}  // namespace karvelon::suisse2011
