#pragma once
// Run state of the EU rule module: the current segment, day, driving stretch, weeks, rests and
// counters that the walk keeps and the rule checks read, the break table, and the row writer.
#include <array>
#include <functional>
#include <string>

#include "engine/eu/uZemParametresEU.h"
#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemFerryTrain.h"
#include "engine/frame/uZemHeureNuits.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

// The 50 breaks of the continuous-driving rule, longest first; sequence numbers give the order
// in time.
class TTablePauses {
public:
    static constexpr int kTaille = 50;

    TTablePauses() { Vide(); }
    void Vide();
    // Adds a break of duration d ending at t: grows the latest break when it ends exactly at
    // t - d, else inserts it by duration (the shortest entry drops out of a full table).
    void Ajoute(TDateTime d, TDateTime t);

    // The longest break ending at or before t; 0 when none.
    TDateTime PlusLongueAvant(TDateTime t) const;
    TDateTime PlusLongue() const;
    // The longest break strictly shorter than borne (1 ms tolerance); 0 when none.
    TDateTime PlusLongueSous(TDateTime borne) const;
    // Duration of the entry of sequence number ordre; 0 when none.
    TDateTime DureeOrdre(int ordre) const;
    // Lowest sequence number of the entries lasting at least borne, other than exclu; 0 when none.
    int PremierOrdreAuMoins(TDateTime borne, int exclu) const;
    // The table in the layout of the frame's break search.
    const TReposCoup* Entrees() const { return entrees_.data(); }

private:
    int MaxOrdre() const;
    std::array<TReposCoup, kTaille> entrees_;
};

// The n longest rests of a day (n = 2 or 3), longest first; free places have duration 0.
struct TPlusLongsRepos {
    std::array<TRep_J, 3> Places{};
    int N = 3;

    void Vide();
    void Insere(TDateTime debut, TDateTime fin, TDateTime duree);
};

struct TSegmentEU {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    TDateTime Duree = 0;
    TActivite Activite = aInconnue;
    int Coupure = 0;  // 0 none, 1 daily cut, 2 weekly cut
    int Lieu = 0;     // rest place
    int Km = 0;
    std::string Regulier;  // of the segment's first row
    bool FinDonnees = false;  // the segment reaches the end of the data

    bool EstRepos() const { return Activite == aRepos; }
};

struct TEtatEU {
    explicit TEtatEU(const TParametresEU& p) : P(p) {}
    TEtatEU(const TEtatEU&) = delete;
    TEtatEU& operator=(const TEtatEU&) = delete;

    const TParametresEU& P;
    TOnAjouteResultat AjouteInfraction;             // row writer of the findings
    std::function<TDateTime(TDateTime)> VersLocal;  // UTC to local time
    int Option = 0;
    bool SecondePasse = false;
    TDateTime DebutPeriode = 0;  // day of DHDebut at 00:00
    TDateTime FinPeriode = 0;    // day of DHFin at 23:59:59

    TSegmentEU Seg;

    // Day.
    TDateTime DebutJour = 0;
    TDateTime DebutActivite = -1;
    TDateTime FinActivite = -1;
    TDateTime DebutReposJ = 0;  // closing rest
    TDateTime FinReposJ = 0;
    int Equipage = -1;                 // -1 undetermined, 0 single driver, 1 crew
    TDateTime ConduiteJour = 0;        // since the last closing of the daily driving count
    TDateTime ConduiteJourTotale = 0;  // the whole day
    int NbConduite = 0;                // driving periods
    TDateTime ServiceJour = 0;
    bool Regulier = false;
    bool ConducteurDeNuit = false;
    bool NouveauJour = true;
    TPlusLongsRepos ReposTous;      // all rests, clipped to the reference period
    TPlusLongsRepos ReposNonCoupe;  // rests that do not close the day
    TReposList Pauses;              // breaks after the day's first activity, longest first
    TReposList ReposOTR;            // rests without a cut mark, longest first
    TListePGRepos ReposDuJour;

    // Continuous driving.
    TDateTime CCDebut = 0;
    TDateTime CCFin = 0;
    TDateTime CCTotal = 0;
    int CCNbSeg = 0;
    TDateTime CCNuit = 0;
    TDateTime PauseCollectee = 0;
    TDateTime PauseEnCours = 0;   // the break in progress
    TDateTime PauseCreditee = 0;  // the part of it already credited
    TTablePauses TablePauses;

    // Weeks.
    TListeSemaine Semaines;
    TDateTime DebutPremiereSemaine = 0;

    // Weekly rests and compensations.
    TListePGRepos ReposJours;        // the longest rest of each day
    TListePGRepos ReposHebdoCoupes;  // rests with a weekly cut
    TDateTime FinDernierReposHebdo = 0;
    TListeRecup Recups;
    TListePGRepos ReposSecondePasse;         // rest rows of the second pass
    TDateTime FinDernierSegmentOuvert = -1;  // end of the last segment that closed no day
    TDateTime FinFenetreHebdo = 0;           // end of the weekly-rest window of a code-13 finding
    TDateTime FinDonnees = 0;                // end of the last segment walked

    // Service-time period.
    TDateTime DebutPeriodeService = 0;
    TDateTime FinPeriodeService = 0;
    TDateTime TotalPeriodeService = 0;

    // Sunday driving.
    bool DimancheOuvert = false;
    TDateTime DimancheDebut = 0;
    TDateTime DimancheFin = 0;

    // Daily rests.
    bool JoursConsecutifs = false;        // a day was counted since the last rest of 24 h or more
    TDateTime DebutJoursConsecutifs = 0;  // start of the first of those days
    int NbReduitsSemaine = 0;
    int NbReduitsDepuisHebdo = 0;
    int SemaineReduits = -1;  // ISO week of the previous day

    // Service rules.
    int NbServicesLongs = 0;
    int NbNuits = 0;
    int SemaineService = -1;
    TDateTime W6 = 0, W6Debut = 0, W6Fin = 0, B6 = 0;
    TDateTime W9 = 0, W9Debut = 0, W9Fin = 0, B9 = 0;
    TDateTime OTRService = 0, OTRDebut = 0, OTRFin = 0, OTRServiceJour = 0;
    int OTRCode = 0;
    THeureNuitsV2 Nuits;

    bool Equipe() const { return Equipage == 1; }
    TDateTime FinReference() const;
    TDateTime Local(TDateTime d) const { return VersLocal ? VersLocal(d) : d; }
    bool DansPeriode(TDateTime d) const;

    // A row for the writer with the day's crew mark.
    TLigneResultat Ligne(int code, int points, TDateTime debut, TDateTime fin, TDateTime duree,
                         TDateTime norme) const;
    void Ecrit(const TLigneResultat& ligne) const {
        if (AjouteInfraction) AjouteInfraction(ligne);
    }
};

}  // namespace karvelon
