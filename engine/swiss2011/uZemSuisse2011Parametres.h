#pragma once
// Settings of the Swiss 2011 rule module: the keys it asks, in order, and the values they fill.
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uzemDictionnaireDonnee.h"
#include "tacho/model/zemDates.h"

namespace karvelon::suisse2011 {

// Groups of keys: main (scope 0), daily (scope below 3), weekly (scope 0 or 2).
enum TGroupeCle { gcPrincipal = 1, gcJournalier = 2, gcHebdomadaire = 3 };

struct TParametresSuisse2011 {
    std::string REGLEMENTATION = "UE";
    bool CONDUITE_SEULE = false;
    std::string REPFICHIERTEXTE;
    std::string NOMFICHIERTEXTE = "DSFRENCH.INI";
    std::string NOMSECTION = "FrmEdGene";
    std::string TYPEACTIVITE = "00";
    int DOUZE_SEMAINES = 12;
    int TYPEREGLEMENTATION = 1;
    double CC5CLPOURCENTAGE = 0.2;
    int TYPECONDUCTEURINDEP = 0;
    bool TRANSFORMATIONREPOSTRAVAIL = false;
    TDateTime COND_9 = 0, COND_10 = 0;
    TDateTime AMPLI_12 = 0, AMPLI_13 = 0, AMPLI_14 = 0, AMPLI_22 = 0;
    TDateTime COUP1_13 = 0, COUP2_13 = 0, COUP1_14 = 0, COUP2_14 = 0;
    int VITESSE_MAXIMUM = 90;
    TDateTime LIMITE_SERVICE_6H = 0, LIMITE_REPOS_20MN = 0;
    TDateTime LIMITE_SERVICE_9H = 0, LIMITE_REPOS_45MN = 0;
    TDateTime COND_90 = 0;
    TDateTime SERVICE_48h = 0, SERVICE_50h = 0, SERVICE_52h = 0, SERVICE_60h = 0;
    TDateTime REP_HEBDOWEEKEND = 0;
    TDateTime CONDUITE56H = 0;
    bool DISPO_NON_COUPURE = false;
    bool USE_DECOUP_ENREG = false;
    bool COMPTE_REPOS_MINI_COMME_REPOS_REDUIT = false;
    int TYPECONDUCTEUROTR2 = 0;
    int TYPECONTROLE = 0;
    int MODE56H = 0;
    bool INF_ReposHebdoPresence45Dans14j = false;
    bool COND_J_ININT_ACTIF = false;
    TDateTime COND_J_ININT_VALUE = 0;
    bool SERVICE26SEM_ACTIF = false;
    TDateTime SERVICE26SEM_VALUE = 0;
    bool VerifyPreviousRH = true;
    TDateTime COND_CC = 0;
    TDateTime REP_JOUR_MINI_SIMPLE = 0, REP_JOUR_MINI_DOUBLE = 0;
    TDateTime REP_JOUR_11 = 0;
    TDateTime REP_MINI_1 = 0;
    TDateTime INTER_15 = 0, INTER_45 = 0;
    TDateTime PREMIERREPOS3H = 0, REPOSQUOTIDIEN11H = 0;
    TDateTime REP_HEBDO_24 = 0, REP_HEBDO_45 = 0;

    int NbSlotsRepos = 3;  // daily-rest slots evaluated: 2 under rule variant 2
};

// One key asked by the module, in asking order.
struct TCleSuisse2011 {
    const char* Cle;
    TGroupeCle Groupe;
};
const std::vector<TCleSuisse2011>& ClesSuisse2011();

// Stores the defaults the module keeps from its creation (all its keys but those it only asks,
// plus SERVICE_12H_PAR_SEMAINE = 12 h, a key it never asks).
void StockeDefautsCreation(TZemDictionnaireDonnee& Dictionary);

// Asks the keys of the scope's groups in table order and stores the answers; nothing without a
// handler.
void LoadParametres(int Scope, TZemDictionnaireDonnee& Dictionary,
                    const TOnNeedParametrage& Handler);

// Fills P with the built-in defaults of the scope's groups, then, when AvecHandler, with the
// dictionary's values. Six settings have no built-in value and stay false or 0 without handler.
// Applies the rule-variant adjustments (slot count, REP_MINI_1).
void InitParametres(int Scope, const TZemDictionnaireDonnee& Dictionary, bool AvecHandler,
                    TParametresSuisse2011& P);

}  // namespace karvelon::suisse2011
