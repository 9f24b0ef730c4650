/*
 * Holds the limits and switches that the rule checks consult during a walk, together with the
 * loader that fills them. Time limits are fractions of a day, so 9 h is 0.375. Many of them start
 * at zero and mean nothing until ChargeParametresModule has run.
 */
#pragma once
// Working set of the EU rule module: one field per parameter key, built-in values, and the
// reading of the module's dictionary.
#include <string>

#include "engine/frame/uzemDictionnaireDonnee.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// Plain data that can be loaded again for each pass; Pause24 and Pause39 are not touched by the
// loader.
struct TParametresEU {
    int TYPEREGLEMENTATION = 1;
    std::string REGLEMENTATION = "UE";
    std::string TYPEACTIVITE = "00";
    double CC5CLPOURCENTAGE = 0.2;
    int TYPECONDUCTEURINDEP = 0;
    // When true, the walk merges the activities other than driving into one rest segment.
    bool CONDUITE_SEULE = false;
    bool TRANSFORMATIONREPOSTRAVAIL = false;
    int NB_J_SUITE_MAX = 6;
    // Also lengthens the activity fetch by 7 days per unit.
    int DOUZE_SEMAINES = 12;
    // Handed to DebutPeriodeService and FinPeriodeService as a number of months.
    int SERVICEGESTIONPERIODE = 3;
    TDateTime SERVICEPERIODEDUREEMAXI = 0;
    TDateTime COND_9 = 0, COND_10 = 0;
    bool COND_J_ININT_ACTIF = false;
    // Shortest uncut rest that closes the running daily driving total; used only with
    // COND_J_ININT_ACTIF.
    TDateTime COND_J_ININT_VALUE = 0;
    TDateTime AMPLI_12 = 0, AMPLI_13 = 0, AMPLI_14 = 0, AMPLI_22 = 0;
    TDateTime COUP1_13 = 0, COUP2_13 = 0, COUP1_14 = 0, COUP2_14 = 0;
    TDateTime SERVICE_AMPLI_14 = 0, SERVICE_12h30 = 0;
    TDateTime LIMITE_SERVICE_6H = 0, LIMITE_REPOS_20MN = 0;
    int VITESSE_MAXIMUM = 90;
    TDateTime LIMITE_SERVICE_9H = 0, LIMITE_REPOS_45MN = 0;
    bool DD_DANS_SERVICE = false;
    bool INF_SS69_JOUR = true;
    TDateTime LIMITECUMULSERVICEOTR = 0, REPOS1OTR = 0, REPOS2OTR = 0, REPOS3OTR = 0;
    TDateTime SEUIL1OTR = 0, SEUIL2OTR = 0;
    TDateTime COND_90 = 0, SERVICE_48h = 0, SERVICE_50h = 0, SERVICE_52h = 0;
    bool DispoDansS = true;
    TDateTime SERVICE_12H_PAR_SEMAINE = 0;
    int MAX_NB_SERVSUP10HEBDO = 1;
    TDateTime REP_HEBDOWEEKEND = 0, CONDUITE56H = 0;
    bool DISPO_NON_COUPURE = false;
    int NB_J_SUITE_MAX_VI = 12;
    bool USE_DECOUP_ENREG = true;
    int TYPECONDUCTEUROTR2 = 0;
    bool USE_LIEU_REPOS_H = false;
    int TYPECONTROLE = 0;
    bool COMPTE_REPOS_MINI_COMME_REPOS_REDUIT = false;
    bool MODE_SUISSE = false;
    bool MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE = false;
    // Equal start and end turn the night-work mark off.
    TDateTime INF_SERVICENUIT_DEBUTPLAGE = 0, INF_SERVICENUIT_FINPLAGE = 0;
    TDateTime INF_SERVICENUIT_SEUIL = 0;
    int INF_SERVICENUIT_TOL_NB = 0;
    TDateTime INF_SERVICENUIT_TOL_SEUIL2 = 0;
    bool SRV_JOUR_PRIO_JOURNUIT = false;
    int CLASS5_2010855 = 0;
    bool Gestion_RJ_OrdreCroissant = false;
    bool Gestion_Tolgrav = false;
    // Stay 0 unless Gestion_Tolgrav is on.
    int TolGrav1 = 0, TolGrav2 = 0, TolGrav3 = 0;
    int ReposFractionneMeth = 0;
    TDateTime SommeRepos11h24 = 0, PremierRepos2h24 = 0;
    int CContinueMethodID = 0;
    TDateTime SERVICE26SEM_VALUE = 0;
    // Levels 0 to 2.
    TDateTime COND_CC = 0, REP_JOUR_MINI_SIMPLE = 0, REP_JOUR_MINI_DOUBLE = 0;
    TDateTime REP_JOUR_9 = 0, REP_JOUR_11 = 0, REP_JOUR_12 = 0;
    TDateTime PREMIERREPOS3H = 0, DEUXIEMEREPOS9H = 0, REPOSQUOTIDIEN11H = 0;
    // Rests shorter than this stay out of the ReposTous slots; forced to 0 under
    // TYPEREGLEMENTATION 2.
    TDateTime REP_MINI_1 = 0;
    // INTER_15 has two uses: the length from which a break is credited, and, with
    // TRANSFORMATIONREPOSTRAVAIL, the length below which a rest counts as work.
    TDateTime INTER_15 = 0, INTER_45 = 0, CC_VOYAGEUR = 0, NUIT_DEBUT = 0, NUIT_FIN = 0;
    bool INF_ReposHebdoPresence45Dans14j = false;
    bool VerifyPreviousRH = true;
    bool ReplaceCodInf6_17 = false;
    // Levels 0 and 2.
    TDateTime REP_HEBDO_24 = 0, REP_HEBDO_36 = 0, REP_HEBDO_45 = 0;
    // Fixed values of the break-pattern check.
    TDateTime Pause24 = 24 * kOneMinute;
    // 39 / 1440 of a day, about 0.0271.
    TDateTime Pause39 = 39 * kOneMinute;
    // Number of daily-rest slots: 2 under TYPEREGLEMENTATION 2, else 3.
    int NbCreneaux = 3;

    bool EstPassagers() const { return TYPEACTIVITE == "02"; }
    // Exact, case-sensitive match. The walk skips ControlePausesTravail when this is true.
    bool EstOTR() const { return REGLEMENTATION == "OTR1" || REGLEMENTATION == "OTR2"; }
};

// Level 0: built-in values of every key, then (when LireDictionnaire) the dictionary's values.
// Levels 1 and 2 read only their part of the keys.
void ChargeParametresModule(TParametresEU& P, int Niveau, const TZemDictionnaireDonnee& Dico,
                            bool LireDictionnaire);

}  // namespace karvelon
