/*
 * Describes the settings of the rule module in one table and derives everything else from it: the
 * list of keys, the defaults stored at creation, the questions put to the handler and the filling
 * of TParametresSuisse2011. Answers travel through the dictionary, so for a given scope
 * LoadParametres has to run before InitParametres for them to reach the structure. Scope 0 has to
 * be initialised before the narrower scopes, because the final adjustments depend on
 * TYPEREGLEMENTATION, which only scope 0 fills.
 */
#include "engine/swiss2011/uZemSuisse2011Parametres.h"

#include <variant>

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon::suisse2011 {

namespace {

using P_ = TParametresSuisse2011;
using TMembre =
    std::variant<std::monostate, std::string P_::*, bool P_::*, int P_::*, double P_::*>;

// Ties a key to the member it fills through a pointer to member, so adding a setting takes a field
// in TParametresSuisse2011 and one table row, with no change to the loops below.
struct TDescripteur {
    const char* Cle;
    TGroupeCle Groupe;
    TMembre Membre;                  // monostate: asked and stored, not used
    bool StockeALaCreation = true;   // false: only asked
    bool SansDefautInterne = false;  // no built-in value: false or 0 without a handler
};

// Names for the two trailing flags of a table row. The flags are positional, so a row that needs
// kSansDefaut must also spell out kStocke before it.
constexpr bool kDemandeSeulement = false;  // not stored at creation
constexpr bool kStocke = true;
constexpr bool kSansDefaut = true;

// Row order matters: keys are listed and asked in this order. An empty {} as member gives
// monostate, so the key is asked but fills nothing. DOUZE_SEMAINES shows another mix: it is asked
// and fills its member, but is not stored at creation.
const std::vector<TDescripteur>& Descripteurs() {
    static const std::vector<TDescripteur> table = {
        {"REGLEMENTATION", gcPrincipal, &P_::REGLEMENTATION},
        {"DD_DANS_SERVICE", gcPrincipal, {}},
        {"CONDUITE_SEULE", gcPrincipal, &P_::CONDUITE_SEULE},
        {"REPFICHIERTEXTE", gcPrincipal, &P_::REPFICHIERTEXTE},
        {"NOMFICHIERTEXTE", gcPrincipal, &P_::NOMFICHIERTEXTE},
        {"NOMSECTION", gcPrincipal, &P_::NOMSECTION},
        {"TYPEACTIVITE", gcPrincipal, &P_::TYPEACTIVITE},
        {"NB_J_SUITE_MAX", gcPrincipal, {}},
        {"DOUZE_SEMAINES", gcPrincipal, &P_::DOUZE_SEMAINES, kDemandeSeulement},
        {"TYPEREGLEMENTATION", gcPrincipal, &P_::TYPEREGLEMENTATION},
        {"SERVICEGESTIONPERIODE", gcPrincipal, {}, kDemandeSeulement},
        {"SERVICEPERIODEDUREEMAXI", gcPrincipal, {}, kDemandeSeulement},
        {"CC5CLPOURCENTAGE", gcPrincipal, &P_::CC5CLPOURCENTAGE},
        {"TYPECONDUCTEURINDEP", gcPrincipal, &P_::TYPECONDUCTEURINDEP},
        {"TRANSFORMATIONREPOSTRAVAIL", gcPrincipal, &P_::TRANSFORMATIONREPOSTRAVAIL},
        {"COND_9", gcPrincipal, &P_::COND_9},
        {"COND_10", gcPrincipal, &P_::COND_10},
        {"H_FIN_DIM", gcPrincipal, {}},
        {"AMPLI_12", gcPrincipal, &P_::AMPLI_12},
        {"AMPLI_13", gcPrincipal, &P_::AMPLI_13},
        {"AMPLI_14", gcPrincipal, &P_::AMPLI_14},
        {"AMPLI_22", gcPrincipal, &P_::AMPLI_22},
        {"COUP1_13", gcPrincipal, &P_::COUP1_13},
        {"COUP2_13", gcPrincipal, &P_::COUP2_13},
        {"COUP1_14", gcPrincipal, &P_::COUP1_14},
        {"COUP2_14", gcPrincipal, &P_::COUP2_14},
        {"SERVICE_AMPLI_14", gcPrincipal, {}},
        {"SERVICE_12h30", gcPrincipal, {}},
        {"LIMITECUMULSERVICEOTR", gcPrincipal, {}, kDemandeSeulement},
        {"REPOS1OTR", gcPrincipal, {}, kDemandeSeulement},
        {"REPOS2OTR", gcPrincipal, {}, kDemandeSeulement},
        {"REPOS3OTR", gcPrincipal, {}, kDemandeSeulement},
        {"SEUIL1OTR", gcPrincipal, {}, kDemandeSeulement},
        {"SEUIL2OTR", gcPrincipal, {}, kDemandeSeulement},
        {"VITESSE_MAXIMUM", gcPrincipal, &P_::VITESSE_MAXIMUM},
        {"LIMITE_SERVICE_6H", gcPrincipal, &P_::LIMITE_SERVICE_6H},
        {"LIMITE_REPOS_20MN", gcPrincipal, &P_::LIMITE_REPOS_20MN},
        {"LIMITE_SERVICE_9H", gcPrincipal, &P_::LIMITE_SERVICE_9H},
        {"LIMITE_REPOS_45MN", gcPrincipal, &P_::LIMITE_REPOS_45MN},
        {"INF_SS69_JOUR", gcPrincipal, {}, kDemandeSeulement},
        {"COND_90", gcPrincipal, &P_::COND_90},
        {"SERVICE_48h", gcPrincipal, &P_::SERVICE_48h},
        {"SERVICE_50h", gcPrincipal, &P_::SERVICE_50h},
        {"SERVICE_52h", gcPrincipal, &P_::SERVICE_52h},
        {"SERVICE_60h", gcPrincipal, &P_::SERVICE_60h},
        {"REP_HEBDOWEEKEND", gcPrincipal, &P_::REP_HEBDOWEEKEND},
        {"MAX_NB_SERVSUP10HEBDO", gcPrincipal, {}},
        {"CONDUITE56H", gcPrincipal, &P_::CONDUITE56H},
        {"DISPO_NON_COUPURE", gcPrincipal, &P_::DISPO_NON_COUPURE},
        {"VOYAGEUR_INTERNATIONAL", gcPrincipal, {}, kStocke, kSansDefaut},
        {"NB_J_SUITE_MAX_VI", gcPrincipal, {}, kStocke, kSansDefaut},
        {"USE_DECOUP_ENREG", gcPrincipal, &P_::USE_DECOUP_ENREG, kStocke, kSansDefaut},
        {"TYPECONDUCTEURINTER", gcPrincipal, {}},
        {"TYPECONDUCTEUROCCAS", gcPrincipal, {}},
        {"OPTION12J", gcPrincipal, {}, kStocke, kSansDefaut},
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", gcPrincipal,
         &P_::COMPTE_REPOS_MINI_COMME_REPOS_REDUIT, kStocke, kSansDefaut},
        {"TYPECONDUCTEUROTR2", gcPrincipal, &P_::TYPECONDUCTEUROTR2},
        {"USE_LIEU_REPOS_H", gcPrincipal, {}, kStocke, kSansDefaut},
        {"TYPECONTROLE", gcPrincipal, &P_::TYPECONTROLE},
        {"MODE56H", gcPrincipal, &P_::MODE56H},
        {"INF_ReposHebdoPresence45Dans14j", gcPrincipal, &P_::INF_ReposHebdoPresence45Dans14j,
         kDemandeSeulement},
        {"COND_J_ININT_ACTIF", gcPrincipal, &P_::COND_J_ININT_ACTIF, kDemandeSeulement},
        {"COND_J_ININT_VALUE", gcPrincipal, &P_::COND_J_ININT_VALUE, kDemandeSeulement},
        {"SERVICE26SEM_ACTIF", gcPrincipal, &P_::SERVICE26SEM_ACTIF},
        {"SERVICE26SEM_VALUE", gcPrincipal, &P_::SERVICE26SEM_VALUE},
        {"VerifyPreviousRH", gcPrincipal, &P_::VerifyPreviousRH},
        {"COND_CC", gcJournalier, &P_::COND_CC},
        {"REP_JOUR_8", gcJournalier, {}},
        {"REP_JOUR_MINI_SIMPLE", gcJournalier, &P_::REP_JOUR_MINI_SIMPLE, kDemandeSeulement},
        {"REP_JOUR_MINI_DOUBLE", gcJournalier, &P_::REP_JOUR_MINI_DOUBLE, kDemandeSeulement},
        {"REP_JOUR_9", gcJournalier, {}},
        {"REP_JOUR_11", gcJournalier, &P_::REP_JOUR_11},
        {"REP_JOUR_12", gcJournalier, {}},
        {"REP_MINI_1", gcJournalier, &P_::REP_MINI_1},
        {"INTER_15", gcJournalier, &P_::INTER_15},
        {"INTER_45", gcJournalier, &P_::INTER_45},
        {"CC_VOYAGEUR", gcJournalier, {}},
        {"NUIT_DEBUT", gcJournalier, {}},
        {"NUIT_FIN", gcJournalier, {}},
        {"PREMIERREPOS3H", gcJournalier, &P_::PREMIERREPOS3H, kDemandeSeulement},
        {"DEUXIEMEREPOS9H", gcJournalier, {}, kDemandeSeulement},
        {"REPOSQUOTIDIEN11H", gcJournalier, &P_::REPOSQUOTIDIEN11H, kDemandeSeulement},
        {"REP_HEBDO_24", gcHebdomadaire, &P_::REP_HEBDO_24},
        {"REP_HEBDO_36", gcHebdomadaire, {}},
        {"REP_HEBDO_45", gcHebdomadaire, &P_::REP_HEBDO_45},
    };
    return table;
}

// Scope 0 takes in all three groups, scope 1 the daily keys alone, scope 2 the daily and weekly
// keys, and scope 3 none.
bool GroupeDeLaPortee(TGroupeCle groupe, int scope) {
    switch (groupe) {
        case gcPrincipal: return scope == 0;
        case gcJournalier: return scope < 3;
        case gcHebdomadaire: return scope == 0 || scope == 2;
    }
    return false;
}

TVariant Defaut(const char* cle) {
    return DefautParametre(cle, mmCH11);
}

// Writes a variant into the member with the member's own conversion.
void Affecte(const TMembre& membre, const TVariant& valeur, P_& p) {
    // The variant holds one alternative, so at most one of these four tests succeeds, and
    // monostate matches none and writes nothing. TDateTime members take the double branch, which
    // keeps their fraction of a day.
    if (auto m = std::get_if<std::string P_::*>(&membre)) p.*(*m) = valeur.AsString();
    if (auto m = std::get_if<bool P_::*>(&membre)) p.*(*m) = valeur.AsBoolean();
    if (auto m = std::get_if<int P_::*>(&membre)) p.*(*m) = static_cast<int>(valeur.AsInteger());
    if (auto m = std::get_if<double P_::*>(&membre)) p.*(*m) = valeur.AsFloat();
}

}  // namespace

const std::vector<TCleSuisse2011>& ClesSuisse2011() {
    static const std::vector<TCleSuisse2011> cles = [] {
        std::vector<TCleSuisse2011> v;
        for (const TDescripteur& d : Descripteurs()) v.push_back({d.Cle, d.Groupe});
        return v;
    }();
    return cles;
}

void StockeDefautsCreation(TZemDictionnaireDonnee& Dictionary) {
    // SansDefautInterne plays no part here: a key such as USE_DECOUP_ENREG still has its Defaut
    // value stored, although InitParametres starts its member from 0.
    for (const TDescripteur& d : Descripteurs())
        if (d.StockeALaCreation) Dictionary.SetValue(d.Cle, Defaut(d.Cle));
    Dictionary.SetValue("SERVICE_12H_PAR_SEMAINE", TVariant(12 * kOneHour));
}

void LoadParametres(int Scope, TZemDictionnaireDonnee& Dictionary,
                    const TOnNeedParametrage& Handler) {
    if (!Handler) return;
    for (const TDescripteur& d : Descripteurs())
        if (GroupeDeLaPortee(d.Groupe, Scope))
            DemandeParametre(Defaut(d.Cle), d.Cle, Dictionary, Handler);
}

void InitParametres(int Scope, const TZemDictionnaireDonnee& Dictionary, bool AvecHandler,
                    TParametresSuisse2011& P) {
    if (Scope == 0) {
        P.TYPEREGLEMENTATION = 1;
        P.REGLEMENTATION = "UE";
    }
    // Members of groups outside the scope keep the values of earlier calls, so a call for scope 1
    // refreshes the daily settings and leaves the main and weekly ones as they were.
    for (const TDescripteur& d : Descripteurs()) {
        if (!GroupeDeLaPortee(d.Groupe, Scope) || std::holds_alternative<std::monostate>(d.Membre))
            continue;
        // The 0 goes through the member's own conversion in Affecte, which makes it false for a
        // bool and 0 for a number.
        const TVariant interne = d.SansDefautInterne ? TVariant(0) : Defaut(d.Cle);
        // Written even when the dictionary is read next, so no value from a previous run survives
        // in the member.
        Affecte(d.Membre, interne, P);
        // Without a handler the dictionary is not consulted at all, even if it holds the defaults
        // stored at creation.
        if (!AvecHandler) continue;
        TVariant valeur = interne;
        Dictionary.GetValue(d.Cle, valeur);
        Affecte(d.Membre, valeur, P);
    }
    // Has to follow the loop, which would otherwise put REP_MINI_1 back to its default or answer.
    // Under variant 2 an answer for REP_MINI_1 is therefore overridden: with 0, ClasseRepos no
    // longer rejects short rests, and ChoisitRepos looks at the two longest slots only.
    if (P.TYPEREGLEMENTATION == 2) {
        P.NbSlotsRepos = 2;
        P.REP_MINI_1 = 0;
    } else {
        // Set explicitly because P may be reused after a run under variant 2, which left 2 here;
        // no table row restores it.
        P.NbSlotsRepos = 3;
    }
}

}  // namespace karvelon::suisse2011
