#pragma once
// Parameters of the Swiss rule module: the keys it asks by scope, which of them its constructor
// stores, which have a built-in value in its working set, and the working set itself. The
// defaults are those of the engine's parameter table.
#include <string>
#include <variant>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uzemDictionnaireDonnee.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

// The working set of a run (durations are day fractions).
struct TParametresSuisse {
    std::string Reglementation;
    bool DDDansService = false;
    bool ConduiteSeule = false;
    int NbJSuiteMax = 0;
    int DouzeSemaines = 0;
    int TypeReglementation = 0;
    int ServiceGestionPeriode = 0;
    TDateTime ServicePeriodeDureeMaxi = 0;
    double CC5ClPourcentage = 0;
    int TypeConducteurIndep = 0;
    bool TransformationReposTravail = false;
    TDateTime Cond9 = 0, Cond10 = 0, Cond90 = 0;
    TDateTime HFinDim = 0;
    TDateTime Ampli12 = 0, Ampli13 = 0, Ampli14 = 0, Ampli22 = 0;
    TDateTime Coup1_13 = 0, Coup2_13 = 0, Coup1_14 = 0, Coup2_14 = 0;
    TDateTime ServiceAmpli14 = 0, Service12h30 = 0, Service12hParSemaine = 0;
    TDateTime LimiteCumulServiceOTR = 0, Repos1OTR = 0, Repos2OTR = 0, Repos3OTR = 0;
    TDateTime Seuil1OTR = 0, Seuil2OTR = 0;
    int VitesseMaximum = 0;
    TDateTime LimiteService6h = 0, LimiteRepos20mn = 0, LimiteService9h = 0, LimiteRepos45mn = 0;
    TDateTime Service48h = 0, Service50h = 0, Service52h = 0;
    TDateTime RepHebdoWeekend = 0;
    int MaxNbServSup10Hebdo = 0;
    TDateTime Conduite56h = 0;
    bool DispoNonCoupure = false;
    bool VoyageurInternational = false;
    int NbJSuiteMaxVI = 0;
    bool UseDecoupEnreg = false;
    int TypeConducteurInter = 0, TypeConducteurOccas = 0, TypeConducteurOTR2 = 0;
    bool Option12J = false;
    bool UseLieuReposH = false;
    int TypeControle = 0;
    int Mode56h = 0;
    TDateTime CondCC = 0;
    TDateTime RepJour8 = 0, RepJour9 = 0, RepJour11 = 0, RepJour12 = 0;
    TDateTime PremierRepos3h = 0, DeuxiemeRepos9h = 0, ReposQuotidien11h = 0;
    TDateTime RepMini1 = 0;
    TDateTime Inter15 = 0, Inter45 = 0;
    TDateTime CCVoyageur = 0;
    TDateTime NuitDebut = 0, NuitFin = 0;
    TDateTime RepHebdo24 = 0, RepHebdo36 = 0, RepHebdo45 = 0;
};

// Scope of a key: asked by LoadParametres with scope 0 only, with a scope below 3, with scope 0
// or 2, or never asked.
enum class TPorteeSuisse { Generale, Journee, Hebdo, Jamais };

using TChampSuisse =
    std::variant<std::monostate, TDateTime TParametresSuisse::*, int TParametresSuisse::*,
                 bool TParametresSuisse::*, std::string TParametresSuisse::*>;

struct TCleSuisse {
    const char* Cle;
    TPorteeSuisse Portee;
    bool StockeACreation;  // stored by the constructor with Defaut
    bool Interne;          // Defaut is also the built-in value of the working set; else off / 0
    TChampSuisse Champ;    // field of the working set; none for the text-file keys
    TVariant Defaut = TVariant();  // offered to OnNeedParametrage: the engine table's default
};

// Every key, in the order LoadParametres asks them.
const std::vector<TCleSuisse>& TableParametresSuisse();

// Stores the constructor's values.
void StockeParametresCreationSuisse(TZemDictionnaireDonnee& Dictionnaire);

// Asks the keys of the scope through Handler (nothing without one) and stores the answers.
void LoadParametresSuisse(int Portee, TZemDictionnaireDonnee& Dictionnaire,
                          const TOnNeedParametrage& Handler);

// Fills the working set for the scope: built-in values, then the dictionary's values when
// AvecHandler is set.
void InitParametresSuisse(int Portee, const TZemDictionnaireDonnee& Dictionnaire, bool AvecHandler,
                          TParametresSuisse& P);

}  // namespace karvelon
