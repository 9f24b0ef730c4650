/*
 * Drives the Swiss parameters from one table, in which a row ties a key to its scope, its default
 * and a member pointer into the working set. Values flow one way: defaults go into the dictionary
 * at creation, LoadParametresSuisse replaces them with the handler's answers, and
 * InitParametresSuisse copies the dictionary into TParametresSuisse. An answer therefore reaches
 * the working set only if a scope is loaded before it is initialised. The table is built once and
 * then only read, so the dictionary carries the state between these steps.
 */
#include "engine/swiss/uZemParametresSuisse.h"

#include <type_traits>

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon {

namespace {

using P = TParametresSuisse;
using G = TPorteeSuisse;

// Row order is the order in which the handler is asked, so moving a row changes what a caller
// sees. The four rows with an empty field are stored and asked like their neighbours but never
// reach the working set.
std::vector<TCleSuisse> ConstruitTable() {
    // Key, scope, stored by the constructor, the default is the built-in value too, field. The
    // defaults are the engine table's for the Swiss module.
    std::vector<TCleSuisse> table = {
        {"REGLEMENTATION", G::Generale, true, true, &P::Reglementation},
        {"DD_DANS_SERVICE", G::Generale, true, true, &P::DDDansService},
        {"CONDUITE_SEULE", G::Generale, true, true, &P::ConduiteSeule},
        {"REPFICHIERTEXTE", G::Generale, true, false, {}},
        {"NOMFICHIERTEXTE", G::Generale, true, false, {}},
        {"NOMSECTION", G::Generale, true, false, {}},
        {"TYPEACTIVITE", G::Generale, true, false, {}},
        {"NB_J_SUITE_MAX", G::Generale, true, true, &P::NbJSuiteMax},
        {"DOUZE_SEMAINES", G::Generale, false, true, &P::DouzeSemaines},
        {"TYPEREGLEMENTATION", G::Generale, true, true, &P::TypeReglementation},
        {"SERVICEGESTIONPERIODE", G::Generale, false, true, &P::ServiceGestionPeriode},
        {"SERVICEPERIODEDUREEMAXI", G::Generale, false, true, &P::ServicePeriodeDureeMaxi},
        {"CC5CLPOURCENTAGE", G::Generale, true, true, &P::CC5ClPourcentage},
        {"TYPECONDUCTEURINDEP", G::Generale, true, true, &P::TypeConducteurIndep},
        {"TRANSFORMATIONREPOSTRAVAIL", G::Generale, true, true, &P::TransformationReposTravail},
        {"COND_9", G::Generale, true, true, &P::Cond9},
        {"COND_10", G::Generale, true, true, &P::Cond10},
        {"H_FIN_DIM", G::Generale, true, true, &P::HFinDim},
        {"AMPLI_12", G::Generale, true, true, &P::Ampli12},
        {"AMPLI_13", G::Generale, true, true, &P::Ampli13},
        {"AMPLI_14", G::Generale, true, true, &P::Ampli14},
        {"AMPLI_22", G::Generale, true, true, &P::Ampli22},
        {"COUP1_13", G::Generale, true, true, &P::Coup1_13},
        {"COUP2_13", G::Generale, true, true, &P::Coup2_13},
        {"COUP1_14", G::Generale, true, true, &P::Coup1_14},
        {"COUP2_14", G::Generale, true, true, &P::Coup2_14},
        {"SERVICE_AMPLI_14", G::Generale, true, true, &P::ServiceAmpli14},
        {"SERVICE_12h30", G::Generale, true, true, &P::Service12h30},
        {"LIMITECUMULSERVICEOTR", G::Generale, true, true, &P::LimiteCumulServiceOTR},
        {"REPOS1OTR", G::Generale, true, true, &P::Repos1OTR},
        {"REPOS2OTR", G::Generale, true, true, &P::Repos2OTR},
        {"REPOS3OTR", G::Generale, true, true, &P::Repos3OTR},
        {"SEUIL1OTR", G::Generale, true, true, &P::Seuil1OTR},
        {"SEUIL2OTR", G::Generale, true, true, &P::Seuil2OTR},
        {"VITESSE_MAXIMUM", G::Generale, true, true, &P::VitesseMaximum},
        {"LIMITE_SERVICE_6H", G::Generale, true, true, &P::LimiteService6h},
        {"LIMITE_REPOS_20MN", G::Generale, true, true, &P::LimiteRepos20mn},
        {"LIMITE_SERVICE_9H", G::Generale, true, true, &P::LimiteService9h},
        {"LIMITE_REPOS_45MN", G::Generale, true, true, &P::LimiteRepos45mn},
        {"COND_90", G::Generale, true, true, &P::Cond90},
        {"SERVICE_48h", G::Generale, true, true, &P::Service48h},
        {"SERVICE_50h", G::Generale, true, true, &P::Service50h},
        {"SERVICE_52h", G::Generale, true, true, &P::Service52h},
        {"REP_HEBDOWEEKEND", G::Generale, true, true, &P::RepHebdoWeekend},
        {"MAX_NB_SERVSUP10HEBDO", G::Generale, true, true, &P::MaxNbServSup10Hebdo},
        {"CONDUITE56H", G::Generale, true, true, &P::Conduite56h},
        {"DISPO_NON_COUPURE", G::Generale, true, true, &P::DispoNonCoupure},
        {"VOYAGEUR_INTERNATIONAL", G::Generale, true, false, &P::VoyageurInternational},
        {"NB_J_SUITE_MAX_VI", G::Generale, true, false, &P::NbJSuiteMaxVI},
        {"USE_DECOUP_ENREG", G::Generale, true, false, &P::UseDecoupEnreg},
        {"TYPECONDUCTEURINTER", G::Generale, true, true, &P::TypeConducteurInter},
        {"TYPECONDUCTEUROCCAS", G::Generale, true, true, &P::TypeConducteurOccas},
        {"OPTION12J", G::Generale, true, false, &P::Option12J},
        {"TYPECONDUCTEUROTR2", G::Generale, true, true, &P::TypeConducteurOTR2},
        {"USE_LIEU_REPOS_H", G::Generale, true, false, &P::UseLieuReposH},
        {"TYPECONTROLE", G::Generale, true, true, &P::TypeControle},
        {"MODE56H", G::Generale, true, true, &P::Mode56h},
        {"COND_CC", G::Journee, true, true, &P::CondCC},
        {"REP_JOUR_8", G::Journee, true, true, &P::RepJour8},
        {"REP_JOUR_9", G::Journee, true, true, &P::RepJour9},
        {"REP_JOUR_11", G::Journee, true, true, &P::RepJour11},
        {"REP_JOUR_12", G::Journee, true, true, &P::RepJour12},
        {"REP_MINI_1", G::Journee, true, true, &P::RepMini1},
        {"INTER_15", G::Journee, true, true, &P::Inter15},
        {"INTER_45", G::Journee, true, true, &P::Inter45},
        {"CC_VOYAGEUR", G::Journee, true, true, &P::CCVoyageur},
        {"NUIT_DEBUT", G::Journee, true, true, &P::NuitDebut},
        {"NUIT_FIN", G::Journee, true, true, &P::NuitFin},
        {"PREMIERREPOS3H", G::Journee, false, true, &P::PremierRepos3h},
        {"DEUXIEMEREPOS9H", G::Journee, false, true, &P::DeuxiemeRepos9h},
        {"REPOSQUOTIDIEN11H", G::Journee, false, true, &P::ReposQuotidien11h},
        {"REP_HEBDO_24", G::Hebdo, true, true, &P::RepHebdo24},
        {"REP_HEBDO_36", G::Hebdo, true, true, &P::RepHebdo36},
        {"REP_HEBDO_45", G::Hebdo, true, true, &P::RepHebdo45},
        {"SERVICE_12H_PAR_SEMAINE", G::Jamais, true, true, &P::Service12hParSemaine},
    };
    // Defaut is left empty in the rows and looked up here by key name, so a misspelt key still
    // compiles but asks for the wrong default.
    for (TCleSuisse& cle : table) cle.Defaut = DefautParametre(cle.Cle, mmCH);
    return table;
}

// Scope 0 takes general, daily and weekly keys, 1 the daily ones only, 2 daily and weekly, 3 or
// more none.
bool PorteeDemandee(TPorteeSuisse portee, int scope) {
    switch (portee) {
        case G::Generale:
            return scope == 0;
        case G::Journee:
            return scope < 3;
        case G::Hebdo:
            return scope == 0 || scope == 2;
        // Jamais ends here: such a key is neither put to the handler nor read back from the
        // dictionary.
        default:
            return false;
    }
}

// The two defaults part ways only where Interne is false: for USE_DECOUP_ENREG the handler is
// offered Defaut, while the working set starts from an empty variant.
TVariant Interne(const TCleSuisse& cle) { return cle.Interne ? cle.Defaut : TVariant(); }

// Writes the value into the key's field, converted to the field's kind.
void Affecte(const TChampSuisse& champ, const TVariant& v, TParametresSuisse& p) {
    // The member pointer's type picks the conversion at compile time. An empty field matches no
    // branch, so its value is dropped without an error. A field of a new type needs both an
    // alternative in TChampSuisse and a branch here, or its value would be ignored just as
    // silently. CC5ClPourcentage is a plain double and goes through the TDateTime branch.
    std::visit(
        [&](auto membre) {
            using M = decltype(membre);
            if constexpr (std::is_same_v<M, TDateTime P::*>)
                p.*membre = v.AsFloat();
            else if constexpr (std::is_same_v<M, int P::*>)
                p.*membre = static_cast<int>(v.AsInteger());
            else if constexpr (std::is_same_v<M, bool P::*>)
                p.*membre = v.AsBoolean();
            else if constexpr (std::is_same_v<M, std::string P::*>)
                p.*membre = v.AsString();
        },
        champ);
}

}  // namespace

// A function-local static is initialised once, on the first call, even with concurrent callers.
const std::vector<TCleSuisse>& TableParametresSuisse() {
    static const std::vector<TCleSuisse> table = ConstruitTable();
    return table;
}

void StockeParametresCreationSuisse(TZemDictionnaireDonnee& Dictionnaire) {
    // Rows not flagged for creation, such as DOUZE_SEMAINES, are skipped; LoadParametresSuisse is
    // what stores them.
    for (const TCleSuisse& cle : TableParametresSuisse())
        if (cle.StockeACreation) Dictionnaire.SetValue(cle.Cle, cle.Defaut);
}

void LoadParametresSuisse(int Portee, TZemDictionnaireDonnee& Dictionnaire,
                          const TOnNeedParametrage& Handler) {
    // Without a handler the dictionary keeps what it held.
    if (!Handler) return;
    for (const TCleSuisse& cle : TableParametresSuisse()) {
        if (!PorteeDemandee(cle.Portee, Portee)) continue;
        // The handler works on a copy primed with the default. If it leaves the copy alone, the
        // default is stored, and that also replaces an earlier answer for the key.
        TVariant valeur = cle.Defaut;
        Handler(cle.Cle, valeur);
        Dictionnaire.SetValue(cle.Cle, valeur);
    }
}

// Two passes keep values of an earlier run from surviving: the first resets the fields of the
// scope, the second lays the dictionary over them. Fields outside the scope are left as they are,
// so scope 1 rewrites CondCC but not RepHebdo45.
void InitParametresSuisse(int Portee, const TZemDictionnaireDonnee& Dictionnaire, bool AvecHandler,
                          TParametresSuisse& P) {
    const auto& table = TableParametresSuisse();
    // The Jamais key SERVICE_12H_PAR_SEMAINE gets its field here, at scope 0 only; the second pass
    // skips it, so the built-in value holds whatever the dictionary says.
    for (const TCleSuisse& cle : table)
        if (PorteeDemandee(cle.Portee, Portee) || (Portee == 0 && cle.Portee == G::Jamais))
            Affecte(cle.Champ, Interne(cle), P);  // no built-in value gives off / 0
    // Without a handler the dictionary is not consulted, not even for the values stored at
    // creation.
    if (!AvecHandler) return;
    for (const TCleSuisse& cle : table) {
        if (!PorteeDemandee(cle.Portee, Portee)) continue;
        TVariant valeur = Interne(cle);
        Dictionnaire.GetValue(cle.Cle, valeur);
        Affecte(cle.Champ, valeur, P);
    }
}

}  // namespace karvelon
