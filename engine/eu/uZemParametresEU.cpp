/*
 * Fills TParametresEU from parameter keys, in groups chosen by a level number. TLecteur does the
 * reading: the type of the target field selects the overload, which first stores the key's default
 * and then, if reading is enabled, lets the dictionary replace it. ChargeParametresModule runs the
 * groups that belong to the level and afterwards derives the fields that depend on
 * TYPEREGLEMENTATION. The order matters, because some keys decide how later ones are handled.
 */
#include "engine/eu/uZemParametresEU.h"

#include "engine/frame/uZemParametresInfraction.h"

namespace karvelon {

namespace {

// Reads each key: the built-in value (the key's default), replaced by the dictionary's value.
class TLecteur {
public:
    // Keeps a reference to the dictionary, which must therefore outlive the reader; the one in
    // ChargeParametresModule is a local that ends with the call.
    TLecteur(const TZemDictionnaireDonnee& dico, bool lire) : dico_(dico), lire_(lire) {}

    // Serves the plain double fields as well as the time spans. The default already in v is passed
    // as the fallback, so the key's own default, not the field's previous content, is what a
    // missing entry falls back on.
    void operator()(const char* cle, TDateTime& v) {
        v = DefautParametre(cle).AsFloat();
        if (lire_) v = dico_.LitReel(cle, v);
    }
    // Integers are narrowed to int after both reads, so a key must hold a value that fits.
    void operator()(const char* cle, int& v) {
        v = static_cast<int>(DefautParametre(cle).AsInteger());
        if (lire_) v = static_cast<int>(dico_.LitEntier(cle, v));
    }
    void operator()(const char* cle, bool& v) {
        v = DefautParametre(cle).AsBoolean();
        if (lire_) v = dico_.LitBooleen(cle, v);
    }
    void operator()(const char* cle, std::string& v) {
        v = DefautParametre(cle).AsString();
        if (lire_) v = dico_.LitTexte(cle, v);
    }
    // Lets ChargeNiveau0 find out whether the dictionary is in use.
    bool Lit() const { return lire_; }

private:
    const TZemDictionnaireDonnee& dico_;
    bool lire_;
};

// Reads the keys that belong to level 0 alone. The string passed is the key looked up and the
// second argument is the field that receives it, so a new parameter needs both a matching field
// type and a known key.
void ChargeNiveau0(TParametresEU& p, TLecteur& l) {
    l("TYPEREGLEMENTATION", p.TYPEREGLEMENTATION);
    l("REGLEMENTATION", p.REGLEMENTATION);
    l("TYPEACTIVITE", p.TYPEACTIVITE);
    l("CC5CLPOURCENTAGE", p.CC5CLPOURCENTAGE);
    l("TYPECONDUCTEURINDEP", p.TYPECONDUCTEURINDEP);
    l("CONDUITE_SEULE", p.CONDUITE_SEULE);
    l("TRANSFORMATIONREPOSTRAVAIL", p.TRANSFORMATIONREPOSTRAVAIL);
    l("NB_J_SUITE_MAX", p.NB_J_SUITE_MAX);
    l("DOUZE_SEMAINES", p.DOUZE_SEMAINES);
    l("SERVICEGESTIONPERIODE", p.SERVICEGESTIONPERIODE);
    l("SERVICEPERIODEDUREEMAXI", p.SERVICEPERIODEDUREEMAXI);
    l("COND_9", p.COND_9);
    l("COND_10", p.COND_10);
    l("COND_J_ININT_ACTIF", p.COND_J_ININT_ACTIF);
    l("COND_J_ININT_VALUE", p.COND_J_ININT_VALUE);
    l("AMPLI_12", p.AMPLI_12);
    l("AMPLI_13", p.AMPLI_13);
    l("AMPLI_14", p.AMPLI_14);
    l("AMPLI_22", p.AMPLI_22);
    l("COUP1_13", p.COUP1_13);
    l("COUP2_13", p.COUP2_13);
    l("COUP1_14", p.COUP1_14);
    l("COUP2_14", p.COUP2_14);
    l("SERVICE_AMPLI_14", p.SERVICE_AMPLI_14);
    l("SERVICE_12h30", p.SERVICE_12h30);
    l("LIMITE_SERVICE_6H", p.LIMITE_SERVICE_6H);
    l("LIMITE_REPOS_20MN", p.LIMITE_REPOS_20MN);
    l("VITESSE_MAXIMUM", p.VITESSE_MAXIMUM);
    l("LIMITE_SERVICE_9H", p.LIMITE_SERVICE_9H);
    l("LIMITE_REPOS_45MN", p.LIMITE_REPOS_45MN);
    l("DD_DANS_SERVICE", p.DD_DANS_SERVICE);
    l("INF_SS69_JOUR", p.INF_SS69_JOUR);
    l("LIMITECUMULSERVICEOTR", p.LIMITECUMULSERVICEOTR);
    l("REPOS1OTR", p.REPOS1OTR);
    l("REPOS2OTR", p.REPOS2OTR);
    l("REPOS3OTR", p.REPOS3OTR);
    l("SEUIL1OTR", p.SEUIL1OTR);
    l("SEUIL2OTR", p.SEUIL2OTR);
    l("COND_90", p.COND_90);
    l("SERVICE_48h", p.SERVICE_48h);
    l("SERVICE_50h", p.SERVICE_50h);
    l("SERVICE_52h", p.SERVICE_52h);
    l("DispoDansS", p.DispoDansS);
    l("SERVICE_12H_PAR_SEMAINE", p.SERVICE_12H_PAR_SEMAINE);
    l("MAX_NB_SERVSUP10HEBDO", p.MAX_NB_SERVSUP10HEBDO);
    l("REP_HEBDOWEEKEND", p.REP_HEBDOWEEKEND);
    l("CONDUITE56H", p.CONDUITE56H);
    l("DISPO_NON_COUPURE", p.DISPO_NON_COUPURE);
    l("NB_J_SUITE_MAX_VI", p.NB_J_SUITE_MAX_VI);
    l("USE_DECOUP_ENREG", p.USE_DECOUP_ENREG);
    l("TYPECONDUCTEUROTR2", p.TYPECONDUCTEUROTR2);
    l("USE_LIEU_REPOS_H", p.USE_LIEU_REPOS_H);
    l("TYPECONTROLE", p.TYPECONTROLE);
    l("COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", p.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT);
    l("MODE_SUISSE", p.MODE_SUISSE);
    l("MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE",
      p.MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE);
    l("INF_SERVICENUIT_DEBUTPLAGE", p.INF_SERVICENUIT_DEBUTPLAGE);
    l("INF_SERVICENUIT_FINPLAGE", p.INF_SERVICENUIT_FINPLAGE);
    l("INF_SERVICENUIT_SEUIL", p.INF_SERVICENUIT_SEUIL);
    l("INF_SERVICENUIT_TOL_NB", p.INF_SERVICENUIT_TOL_NB);
    l("INF_SERVICENUIT_TOL_SEUIL2", p.INF_SERVICENUIT_TOL_SEUIL2);
    l("SRV_JOUR_PRIO_JOURNUIT", p.SRV_JOUR_PRIO_JOURNUIT);
    l("CLASS5_2010855", p.CLASS5_2010855);
    l("Gestion_RJ_OrdreCroissant", p.Gestion_RJ_OrdreCroissant);
    l("Gestion_Tolgrav", p.Gestion_Tolgrav);
    // The three tolerances are zeroed first because their keys are read only when Gestion_Tolgrav
    // is on. Without this, reloading the same structure with the option off would keep the values
    // of an earlier load.
    p.TolGrav1 = p.TolGrav2 = p.TolGrav3 = 0;
    if (p.Gestion_Tolgrav) {
        l("TolGrav1", p.TolGrav1);
        l("TolGrav2", p.TolGrav2);
        l("TolGrav3", p.TolGrav3);
    }
    l("ReposFractionneMeth", p.ReposFractionneMeth);
    l("SommeRepos11h24", p.SommeRepos11h24);
    l("PremierRepos2h24", p.PremierRepos2h24);
    l("CContinueMethodID", p.CContinueMethodID);
    l("SERVICE26SEM_VALUE", p.SERVICE26SEM_VALUE);
    // Has to follow the reads above, which would otherwise overwrite these values with the key
    // defaults. TYPEREGLEMENTATION is set to 1 here before NbCreneaux is derived, so a load
    // without dictionary ends with 3 slots.
    if (!l.Lit()) {
        // Built-in values that differ from the keys' defaults.
        p.INF_SERVICENUIT_TOL_SEUIL2 = 0;
        p.CLASS5_2010855 = 0;
        p.TYPEREGLEMENTATION = 1;
        p.REGLEMENTATION = "UE";
    }
}

// Limits shared by levels 0, 1 and 2; the same keys are read whichever of these levels is asked
// for.
void ChargeNiveaux012(TParametresEU& p, TLecteur& l) {
    l("COND_CC", p.COND_CC);
    l("REP_JOUR_MINI_SIMPLE", p.REP_JOUR_MINI_SIMPLE);
    l("REP_JOUR_MINI_DOUBLE", p.REP_JOUR_MINI_DOUBLE);
    l("REP_JOUR_9", p.REP_JOUR_9);
    l("REP_JOUR_11", p.REP_JOUR_11);
    l("REP_JOUR_12", p.REP_JOUR_12);
    l("PREMIERREPOS3H", p.PREMIERREPOS3H);
    l("DEUXIEMEREPOS9H", p.DEUXIEMEREPOS9H);
    l("REPOSQUOTIDIEN11H", p.REPOSQUOTIDIEN11H);
    l("REP_MINI_1", p.REP_MINI_1);
    l("INTER_15", p.INTER_15);
    l("INTER_45", p.INTER_45);
    l("CC_VOYAGEUR", p.CC_VOYAGEUR);
    l("NUIT_DEBUT", p.NUIT_DEBUT);
    l("NUIT_FIN", p.NUIT_FIN);
    l("INF_ReposHebdoPresence45Dans14j", p.INF_ReposHebdoPresence45Dans14j);
    l("VerifyPreviousRH", p.VerifyPreviousRH);
    l("ReplaceCodInf6_17", p.ReplaceCodInf6_17);
}

// Weekly rest limits, left untouched by a level 1 load, so a structure loaded only at level 1
// keeps whatever it held in these three fields.
void ChargeNiveaux02(TParametresEU& p, TLecteur& l) {
    l("REP_HEBDO_24", p.REP_HEBDO_24);
    l("REP_HEBDO_36", p.REP_HEBDO_36);
    l("REP_HEBDO_45", p.REP_HEBDO_45);
}

}  // namespace

void ChargeParametresModule(TParametresEU& P, int Niveau, const TZemDictionnaireDonnee& Dico,
                            bool LireDictionnaire) {
    TLecteur l(Dico, LireDictionnaire);
    // Level 0 runs all three groups, level 1 only the middle one, level 2 the last two. Another
    // level reads no key, but the derived values below are still recomputed.
    if (Niveau == 0) ChargeNiveau0(P, l);
    if (Niveau >= 0 && Niveau <= 2) ChargeNiveaux012(P, l);
    if (Niveau == 0 || Niveau == 2) ChargeNiveaux02(P, l);
    // At levels 1 and 2 TYPEREGLEMENTATION is not read, so this relies on the value already in P.
    // The zero given to REP_MINI_1 under type 2 must come after the reads; it switches off the
    // minimum length applied by TParcoursEU::InsereReposTous.
    P.NbCreneaux = P.TYPEREGLEMENTATION == 2 ? 2 : 3;
    // REP_MINI_1 is an integer key read as a span in days.
    if (P.TYPEREGLEMENTATION == 2) P.REP_MINI_1 = 0;
}

}  // namespace karvelon
