#include "engine/swiss/uZemParametresSuisse.h"

#include <type_traits>

namespace karvelon {

namespace {

using P = TParametresSuisse;
using G = TPorteeSuisse;

TVariant H(int h, int m = 0) { return TVariant((h * 60 + m) / 1440.0); }
const TVariant kAucun;

std::vector<TCleSuisse> ConstruitTable() {
    // Key, scope, default (asked and, when marked, stored by the constructor), built-in value.
    return {
        {"REGLEMENTATION", G::Generale, TVariant("UE"), true, TVariant("UE"), &P::Reglementation},
        {"DD_DANS_SERVICE", G::Generale, TVariant(false), true, TVariant(false), &P::DDDansService},
        {"CONDUITE_SEULE", G::Generale, TVariant(false), true, TVariant(false), &P::ConduiteSeule},
        {"REPFICHIERTEXTE", G::Generale, TVariant(""), true, kAucun, {}},
        {"NOMFICHIERTEXTE", G::Generale, TVariant("DSFRENCH.INI"), true, kAucun, {}},
        {"NOMSECTION", G::Generale, TVariant("FrmEdGene"), true, kAucun, {}},
        {"TYPEACTIVITE", G::Generale, TVariant("00"), true, kAucun, {}},
        {"NB_J_SUITE_MAX", G::Generale, TVariant(6), true, TVariant(6), &P::NbJSuiteMax},
        {"DOUZE_SEMAINES", G::Generale, TVariant(12), false, TVariant(12), &P::DouzeSemaines},
        {"TYPEREGLEMENTATION", G::Generale, TVariant(1), true, TVariant(1), &P::TypeReglementation},
        {"SERVICEGESTIONPERIODE", G::Generale, TVariant(3), false, TVariant(3),
         &P::ServiceGestionPeriode},
        {"SERVICEPERIODEDUREEMAXI", G::Generale, H(689), false, H(689),
         &P::ServicePeriodeDureeMaxi},
        {"CC5CLPOURCENTAGE", G::Generale, TVariant(0.2), true, TVariant(0.2), &P::CC5ClPourcentage},
        {"TYPECONDUCTEURINDEP", G::Generale, TVariant(0), true, TVariant(0),
         &P::TypeConducteurIndep},
        {"TRANSFORMATIONREPOSTRAVAIL", G::Generale, TVariant(false), true, TVariant(false),
         &P::TransformationReposTravail},
        {"COND_9", G::Generale, H(9), true, H(9), &P::Cond9},
        {"COND_10", G::Generale, H(10), true, H(10), &P::Cond10},
        {"H_FIN_DIM", G::Generale, H(22), true, H(22), &P::HFinDim},
        {"AMPLI_12", G::Generale, H(12), true, H(12), &P::Ampli12},
        {"AMPLI_13", G::Generale, H(13), true, H(13), &P::Ampli13},
        {"AMPLI_14", G::Generale, H(14), true, H(14), &P::Ampli14},
        {"AMPLI_22", G::Generale, H(18), true, H(18), &P::Ampli22},
        {"COUP1_13", G::Generale, H(2, 30), true, H(2, 30), &P::Coup1_13},
        {"COUP2_13", G::Generale, H(1, 30), true, H(1, 30), &P::Coup2_13},
        {"COUP1_14", G::Generale, H(3), true, H(3), &P::Coup1_14},
        {"COUP2_14", G::Generale, H(2), true, H(2), &P::Coup2_14},
        {"SERVICE_AMPLI_14", G::Generale, H(9), true, H(9), &P::ServiceAmpli14},
        {"SERVICE_12h30", G::Generale, H(12, 30), true, H(12, 30), &P::Service12h30},
        {"LIMITECUMULSERVICEOTR", G::Generale, H(5, 30), true, H(5, 30), &P::LimiteCumulServiceOTR},
        {"REPOS1OTR", G::Generale, H(1), true, H(1), &P::Repos1OTR},
        {"REPOS2OTR", G::Generale, H(0, 30), true, H(0, 30), &P::Repos2OTR},
        {"REPOS3OTR", G::Generale, H(0, 20), true, H(0, 20), &P::Repos3OTR},
        {"SEUIL1OTR", G::Generale, H(7), true, H(7), &P::Seuil1OTR},
        {"SEUIL2OTR", G::Generale, H(9), true, H(9), &P::Seuil2OTR},
        {"VITESSE_MAXIMUM", G::Generale, TVariant(90), true, TVariant(90), &P::VitesseMaximum},
        {"LIMITE_SERVICE_6H", G::Generale, H(6), true, H(6), &P::LimiteService6h},
        {"LIMITE_REPOS_20MN", G::Generale, H(0, 30), true, H(0, 30), &P::LimiteRepos20mn},
        {"LIMITE_SERVICE_9H", G::Generale, H(9), true, H(9), &P::LimiteService9h},
        {"LIMITE_REPOS_45MN", G::Generale, H(0, 45), true, H(0, 45), &P::LimiteRepos45mn},
        {"COND_90", G::Generale, H(90), true, H(90), &P::Cond90},
        {"SERVICE_48h", G::Generale, H(48), true, H(48), &P::Service48h},
        {"SERVICE_50h", G::Generale, H(50), true, H(50), &P::Service50h},
        {"SERVICE_52h", G::Generale, H(52), true, H(52), &P::Service52h},
        {"REP_HEBDOWEEKEND", G::Generale, H(1), true, H(1), &P::RepHebdoWeekend},
        {"MAX_NB_SERVSUP10HEBDO", G::Generale, TVariant(1), true, TVariant(1),
         &P::MaxNbServSup10Hebdo},
        {"CONDUITE56H", G::Generale, H(56), true, H(56), &P::Conduite56h},
        {"DISPO_NON_COUPURE", G::Generale, TVariant(false), true, TVariant(false),
         &P::DispoNonCoupure},
        {"VOYAGEUR_INTERNATIONAL", G::Generale, TVariant(false), true, kAucun,
         &P::VoyageurInternational},
        {"NB_J_SUITE_MAX_VI", G::Generale, TVariant(12), true, kAucun, &P::NbJSuiteMaxVI},
        {"USE_DECOUP_ENREG", G::Generale, TVariant(true), true, kAucun, &P::UseDecoupEnreg},
        {"TYPECONDUCTEURINTER", G::Generale, TVariant(0), true, TVariant(0),
         &P::TypeConducteurInter},
        {"TYPECONDUCTEUROCCAS", G::Generale, TVariant(0), true, TVariant(0),
         &P::TypeConducteurOccas},
        {"OPTION12J", G::Generale, TVariant(false), true, kAucun, &P::Option12J},
        {"TYPECONDUCTEUROTR2", G::Generale, TVariant(0), true, TVariant(0), &P::TypeConducteurOTR2},
        {"USE_LIEU_REPOS_H", G::Generale, TVariant(false), true, kAucun, &P::UseLieuReposH},
        {"TYPECONTROLE", G::Generale, TVariant(0), true, TVariant(0), &P::TypeControle},
        {"MODE56H", G::Generale, TVariant(0), true, TVariant(0), &P::Mode56h},
        {"COND_CC", G::Journee, H(4, 30), true, H(4, 30), &P::CondCC},
        {"REP_JOUR_8", G::Journee, H(8), true, H(8), &P::RepJour8},
        {"REP_JOUR_9", G::Journee, H(9), true, H(9), &P::RepJour9},
        {"REP_JOUR_11", G::Journee, H(11), true, H(11), &P::RepJour11},
        {"REP_JOUR_12", G::Journee, H(12), true, H(12), &P::RepJour12},
        {"REP_MINI_1", G::Journee, TVariant(0), true, TVariant(0), &P::RepMini1},
        {"INTER_15", G::Journee, H(0, 15), true, H(0, 15), &P::Inter15},
        {"INTER_45", G::Journee, H(0, 45), true, H(0, 45), &P::Inter45},
        {"CC_VOYAGEUR", G::Journee, H(4), true, H(4), &P::CCVoyageur},
        {"NUIT_DEBUT", G::Journee, H(21), true, H(21), &P::NuitDebut},
        {"NUIT_FIN", G::Journee, H(6), true, H(6), &P::NuitFin},
        {"PREMIERREPOS3H", G::Journee, H(3), false, H(3), &P::PremierRepos3h},
        {"DEUXIEMEREPOS9H", G::Journee, H(9), false, H(9), &P::DeuxiemeRepos9h},
        {"REPOSQUOTIDIEN11H", G::Journee, H(11), false, H(11), &P::ReposQuotidien11h},
        {"REP_HEBDO_24", G::Hebdo, H(24), true, H(24), &P::RepHebdo24},
        {"REP_HEBDO_36", G::Hebdo, H(36), true, H(36), &P::RepHebdo36},
        {"REP_HEBDO_45", G::Hebdo, H(45), true, H(45), &P::RepHebdo45},
        {"SERVICE_12H_PAR_SEMAINE", G::Jamais, H(12), true, H(12), &P::Service12hParSemaine},
    };
}

bool PorteeDemandee(TPorteeSuisse portee, int scope) {
    switch (portee) {
        case G::Generale:
            return scope == 0;
        case G::Journee:
            return scope < 3;
        case G::Hebdo:
            return scope == 0 || scope == 2;
        default:
            return false;
    }
}

// Writes the value into the key's field, converted to the field's kind.
void Affecte(const TChampSuisse& champ, const TVariant& v, TParametresSuisse& p) {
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

const std::vector<TCleSuisse>& TableParametresSuisse() {
    static const std::vector<TCleSuisse> table = ConstruitTable();
    return table;
}

void StockeParametresCreationSuisse(TZemDictionnaireDonnee& Dictionnaire) {
    for (const TCleSuisse& cle : TableParametresSuisse())
        if (cle.StockeACreation) Dictionnaire.SetValue(cle.Cle, cle.Defaut);
}

void LoadParametresSuisse(int Portee, TZemDictionnaireDonnee& Dictionnaire,
                          const TOnNeedParametrage& Handler) {
    if (!Handler) return;
    for (const TCleSuisse& cle : TableParametresSuisse()) {
        if (!PorteeDemandee(cle.Portee, Portee)) continue;
        TVariant valeur = cle.Defaut;
        Handler(cle.Cle, valeur);
        Dictionnaire.SetValue(cle.Cle, valeur);
    }
}

void InitParametresSuisse(int Portee, const TZemDictionnaireDonnee& Dictionnaire, bool AvecHandler,
                          TParametresSuisse& P) {
    const auto& table = TableParametresSuisse();
    for (const TCleSuisse& cle : table)
        if (PorteeDemandee(cle.Portee, Portee) || (Portee == 0 && cle.Portee == G::Jamais))
            Affecte(cle.Champ, cle.Interne, P);  // an empty built-in value gives off / 0
    if (!AvecHandler) return;
    for (const TCleSuisse& cle : table) {
        if (!PorteeDemandee(cle.Portee, Portee)) continue;
        TVariant valeur = cle.Interne;
        Dictionnaire.GetValue(cle.Cle, valeur);
        Affecte(cle.Champ, valeur, P);
    }
}

}  // namespace karvelon
