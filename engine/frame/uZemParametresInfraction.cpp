/*
 * Holds one table of rule parameters and serves their defaults in two ways. By module,
 * DefautParametre picks the default that DemandeParametres offers to a handler or that
 * StockeDefautsParametres stores directly. By genre, LoadParametresInfraction walks the table and
 * offers the plain default of the rows whose group is wanted. Both asking routes end in
 * DemandeParametre, which writes the outcome to the caller's dictionary. The table is built once,
 * on first use, and only read afterwards, so that dictionary is the only thing these functions
 * change.
 */
#include "engine/frame/uZemParametresInfraction.h"

#include "tacho/model/zemDates.h"

namespace karvelon {

namespace {

// These helpers pair a default with a type tag. The tag is needed because the variant alone does
// not tell the kinds apart: a plain number, a duration and a time of day are all stored as a
// double.
TDefautParametre Texte(const char* v) { return {TTypeParametre::Texte, TVariant(v)}; }
TDefautParametre Booleen(bool v) { return {TTypeParametre::Booleen, TVariant(v)}; }
TDefautParametre Entier(int v) { return {TTypeParametre::Entier, TVariant(v)}; }
TDefautParametre Nombre(double v) { return {TTypeParametre::Nombre, TVariant(v)}; }

// Turns hours and minutes into a fraction of a day, the unit of TDateTime. 4 h 30 is 270 / 1440 =
// 0.1875. Hours may go past 24: 45 h is 2700 / 1440 = 1.875 days. Dividing by 1440.0 rather than
// 1440 keeps the division from truncating to whole days.
TDateTime HeuresMinutes(int h, int m) { return (h * 60 + m) / 1440.0; }
TDefautParametre Duree(int h, int m) {
    return {TTypeParametre::Duree, TVariant(HeuresMinutes(h, m))};
}
// Same number as Duree would give, but tagged as a clock time: 22:00 is stored as 1320 / 1440,
// about 0.9167, and means a moment of the day, not a length.
TDefautParametre HeureDuJour(int h, int m) {
    return {TTypeParametre::HeureDuJour, TVariant(HeuresMinutes(h, m))};
}
// Unlike the two helpers above, the value itself is built as a date variant, not as a plain
// double. 2 h 24 gives the date value 144 / 1440 = 0.1.
TDefautParametre DateDuree(int h, int m) {
    return {TTypeParametre::Date, TVariant::FromDate(HeuresMinutes(h, m))};
}

// A row gives the key, the typed default, the Swiss 2011 default (left empty when it is the same),
// the mask of modules that may ask for the key, and the group. Row order is the order in which
// LoadParametresInfraction calls its handler. Keys must stay unique, because the lookup stops at
// the first match. Group 0 rows are never loaded by genre; they are reached only through a
// module's mask. The rows in groups 1 to 3 all carry mmEU, which LoadParametresInfraction relies
// on, since it does not test the mask.
std::vector<TCleParametre> ConstruitTable() {
    // Third column: the Swiss 2011 module's own default where it differs.
    return {
        // Group 1: asked by LoadParametresInfraction when Genre = 0.
        {"REGLEMENTATION", Texte("UE"), TVariant(), mmEU | mmCH | mmCH11 | mmCUT | mmCUTCH, 1},
        {"DD_DANS_SERVICE", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"CONDUITE_SEULE", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"REPFICHIERTEXTE", Texte(""), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"NOMFICHIERTEXTE", Texte("DSFRENCH.INI"), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"NOMSECTION", Texte("FrmEdGene"), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPEACTIVITE", Texte("00"), TVariant(), mmEU | mmCH | mmCH11 | mmCUT | mmCUTCH, 1},
        {"NB_J_SUITE_MAX", Entier(6), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"DOUZE_SEMAINES", Entier(12), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPEREGLEMENTATION", Entier(1), TVariant(), mmEU | mmCH | mmCH11 | mmCUT | mmCUTCH, 1},
        {"SERVICEGESTIONPERIODE", Entier(3), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICEPERIODEDUREEMAXI", Duree(689, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"CC5CLPOURCENTAGE", Nombre(0.2), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPECONDUCTEURINDEP", Entier(0), TVariant(), mmEU | mmCH | mmCH11 | mmCUTCH, 1},
        {"TRANSFORMATIONREPOSTRAVAIL", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COND_9", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COND_10", Duree(10, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"H_FIN_DIM", HeureDuJour(22, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"AMPLI_12", Duree(12, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"AMPLI_13", Duree(13, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"AMPLI_14", Duree(14, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"AMPLI_22", Duree(18, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COUP1_13", Duree(2, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COUP2_13", Duree(1, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COUP1_14", Duree(3, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COUP2_14", Duree(2, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_AMPLI_14", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_12h30", Duree(12, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_12H_PAR_SEMAINE", Duree(12, 0), TVariant(), mmEU | mmCH, 1},
        {"LIMITECUMULSERVICEOTR", Duree(5, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"REPOS1OTR", Duree(1, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"REPOS2OTR", Duree(0, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"REPOS3OTR", Duree(0, 20), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SEUIL1OTR", Duree(7, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SEUIL2OTR", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"VITESSE_MAXIMUM", Entier(90), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"LIMITE_SERVICE_6H", Duree(6, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"LIMITE_REPOS_20MN", Duree(0, 30), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"LIMITE_SERVICE_9H", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"LIMITE_REPOS_45MN", Duree(0, 45), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"INF_SS69_JOUR", Booleen(true), TVariant(), mmEU | mmCH11, 1},
        {"COND_90", Duree(90, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_48h", Duree(48, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_50h", Duree(50, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"SERVICE_52h", Duree(52, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"DispoDansS", Booleen(true), TVariant(), mmEU, 1},
        {"REP_HEBDOWEEKEND", Duree(1, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"MAX_NB_SERVSUP10HEBDO", Entier(1), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"CONDUITE56H", Duree(56, 0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"DISPO_NON_COUPURE", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"VOYAGEUR_INTERNATIONAL", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"NB_J_SUITE_MAX_VI", Entier(12), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"USE_DECOUP_ENREG", Booleen(true), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPECONDUCTEURINTER", Entier(0), TVariant(), mmEU | mmCH | mmCH11 | mmCUTCH, 1},
        {"TYPECONDUCTEUROCCAS", Entier(0), TVariant(), mmEU | mmCH | mmCH11 | mmCUTCH, 1},
        {"OPTION12J", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPECONDUCTEUROTR2", Entier(0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"USE_LIEU_REPOS_H", Booleen(false), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"TYPECONTROLE", Entier(0), TVariant(), mmEU | mmCH | mmCH11, 1},
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", Booleen(false), TVariant(true), mmEU | mmCH11, 1},
        {"MODE_SUISSE", Booleen(false), TVariant(), mmEU, 1},
        {"MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE", Booleen(false), TVariant(), mmEU, 1},
        {"INF_SERVICENUIT_DEBUTPLAGE", Entier(0), TVariant(), mmEU, 1},
        {"INF_SERVICENUIT_FINPLAGE", HeureDuJour(5, 0), TVariant(), mmEU, 1},
        {"INF_SERVICENUIT_SEUIL", Duree(10, 0), TVariant(), mmEU, 1},
        {"INF_SERVICENUIT_TOL_NB", Entier(0), TVariant(), mmEU, 1},
        {"INF_SERVICENUIT_TOL_SEUIL2", Duree(12, 0), TVariant(), mmEU, 1},
        {"SRV_JOUR_PRIO_JOURNUIT", Booleen(false), TVariant(), mmEU, 1},
        {"CLASS5_2010855", Entier(2), TVariant(), mmEU, 1},
        {"COND_J_ININT_ACTIF", Booleen(false), TVariant(), mmEU | mmCH11, 1},
        {"COND_J_ININT_VALUE", Duree(7, 0), TVariant(), mmEU | mmCH11, 1},
        {"SERVICE26SEM_ACTIF", Booleen(false), TVariant(), mmEU | mmCH11, 1},
        {"SERVICE26SEM_VALUE", Duree(48, 0), TVariant(), mmEU | mmCH11, 1},
        {"VerifyPreviousRH", Booleen(true), TVariant(), mmEU | mmCH11, 1},
        {"ReplaceCodInf6_17", Booleen(false), TVariant(), mmEU, 1},
        {"Gestion_RJ_OrdreCroissant", Booleen(false), TVariant(), mmEU, 1},
        {"ReposFractionneMeth", Entier(0), TVariant(), mmEU, 1},
        {"Gestion_Tolgrav", Booleen(false), TVariant(), mmEU, 1},
        {"TolGrav1", Entier(0), TVariant(), mmEU, 1},
        {"TolGrav2", Entier(0), TVariant(), mmEU, 1},
        {"TolGrav3", Entier(0), TVariant(), mmEU, 1},
        {"SommeRepos11h24", DateDuree(11, 24), TVariant(), mmEU, 1},
        {"PremierRepos2h24", DateDuree(2, 24), TVariant(), mmEU, 1},
        {"CContinueMethodID", Entier(0), TVariant(), mmEU, 1},
        // Group 2: asked by LoadParametresInfraction when Genre < 3.
        {"COND_CC", Duree(4, 30), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"REP_JOUR_MINI_SIMPLE", Duree(9, 0), TVariant(), mmEU | mmCH11, 2},
        {"REP_JOUR_MINI_DOUBLE", Duree(9, 0), TVariant(), mmEU | mmCH11, 2},
        {"REP_JOUR_9", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"REP_JOUR_11", Duree(11, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"REP_JOUR_12", Duree(12, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"REP_MINI_1", Entier(0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"INTER_15", Duree(0, 15), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"INTER_45", Duree(0, 45), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"CC_VOYAGEUR", Duree(4, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"NUIT_DEBUT", HeureDuJour(21, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"NUIT_FIN", HeureDuJour(6, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"PREMIERREPOS3H", Duree(3, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"DEUXIEMEREPOS9H", Duree(9, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"REPOSQUOTIDIEN11H", Duree(11, 0), TVariant(), mmEU | mmCH | mmCH11, 2},
        {"INF_ReposHebdoPresence45Dans14j", Booleen(false), TVariant(), mmEU | mmCH11, 2},
        // Group 3: asked when Genre is 0 or 2.
        {"REP_HEBDO_24", Duree(24, 0), TVariant(), mmEU | mmCH | mmCH11, 3},
        {"REP_HEBDO_36", Duree(36, 0), TVariant(), mmEU | mmCH | mmCH11, 3},
        {"REP_HEBDO_45", Duree(45, 0), TVariant(), mmEU | mmCH | mmCH11, 3},
        // Keys that only the other modules ask.
        {"MODE56H", Entier(0), TVariant(), mmCH | mmCH11, 0},
        {"REP_JOUR_8", Duree(8, 0), TVariant(), mmCH | mmCH11, 0},
        {"SERVICE_60h", Duree(60, 0), TVariant(), mmCH11, 0},
        {"RMINI", Duree(1, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"RJOUR", Duree(11, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"RHEBDO", Duree(45, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"RMAX24", Entier(1), TVariant(), mmCUT | mmCUTCH, 0},
        {"RMAX30", Duree(30, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"PASAVANT", Entier(0), TVariant(), mmCUT | mmCUTCH, 0},
        {"REVIENTSURREPOS", Entier(0), TVariant(), mmCUT | mmCUTCH, 0},
        {"GESTIONAFFICHAGEALERTE", Booleen(false), TVariant(), mmCUT | mmCUTCH, 0},
        {"TXTALERTEAMPLI", Texte("Alerte sur amplitude: "), TVariant(), mmCUT | mmCUTCH, 0},
        {"SEUILMINI", Duree(6, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"SEUILMAXISEMAINE", Duree(16, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"SEUILMAXISAMEDIDIMANCHE", Duree(16, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"MAXIMUM", Duree(96, 0), TVariant(), mmCUT | mmCUTCH, 0},
        {"AFFICHAGEACCEPTE", Booleen(false), TVariant(), mmCUT | mmCUTCH, 0},
        {"OPTIONREPOS8H", Booleen(false), TVariant(), mmCUT | mmCUTCH, 0},
        {"OPTIONREPOSJMINI9H", Booleen(false), TVariant(), mmCUT, 0},
        {"OPTIONREPOS45H", Booleen(false), TVariant(), mmCUT | mmCUTCH, 0},
    };
}

// The mask holds one bit per module, so a row marked mmCUT | mmCUTCH answers true for either of
// them and false for mmEU.
bool EstDemandePar(const TCleParametre& cle, TModuleMoteur module) {
    return (cle.DemandePar & module) != 0;
}

// Genre 0 takes groups 1, 2 and 3; genre 1 takes group 2 alone; genre 2 takes groups 2 and 3; from
// 3 upwards nothing is taken. A row with a new group number is skipped for every genre until it
// gets a case here.
bool GroupeDemande(int groupe, int genre) {
    switch (groupe) {
        case 1:
            return genre == 0;
        case 2:
            return genre < 3;
        case 3:
            return genre == 0 || genre == 2;
        default:
            return false;
    }
}

}  // namespace

// The vector is const and lives until the program ends, so the row pointers given out by
// TrouveParametre stay valid and need no release.
const std::vector<TCleParametre>& TableParametres() {
    static const std::vector<TCleParametre> table = ConstruitTable();
    return table;
}

// Linear search with an exact, case-sensitive match: "SERVICE_48h" is found, "SERVICE_48H" is not.
// Gives nullptr for an unknown key, which the caller must test.
const TCleParametre* TrouveParametre(const std::string& Cle) {
    for (const TCleParametre& cle : TableParametres())
        if (cle.Cle == Cle) return &cle;
    return nullptr;
}

// Throws EParametreInconnu both for a key absent from the table and for one the module's mask does
// not cover: "RMINI" exists, yet asking it for mmEU throws. Module is expected to be a single
// module, as the Swiss 2011 test below compares it for equality.
TVariant DefautParametre(const std::string& Cle, TModuleMoteur Module) {
    const TCleParametre* cle = TrouveParametre(Cle);
    if (cle == nullptr || !EstDemandePar(*cle, Module))
        throw EParametreInconnu("Paramètre " + Cle + " inconnu du module " +
                                std::to_string(Module));
    // An empty variant means no separate default, which differs from a stored false or 0. For
    // COMPTE_REPOS_MINI_COMME_REPOS_REDUIT, mmCH11 gets true from here while mmEU gets false from
    // the line below.
    if (Module == mmCH11 && !cle->DefautCH11.IsEmpty()) return cle->DefautCH11;
    return cle->Defaut.Valeur;
}

// Stores a value in every case: without a handler, or when the handler leaves the value alone, the
// default goes into the dictionary. A value already there under the key is replaced.
void DemandeParametre(const TVariant& Defaut, const std::string& Key,
                      TZemDictionnaireDonnee& Dictionary, const TOnNeedParametrage& Handler) {
    // A working copy, so that the handler's answer never reaches the default, which may belong to
    // the shared table.
    TVariant valeur = Defaut;
    if (Handler) Handler(Key, valeur);
    Dictionary.SetValue(Key, valeur);
}

// Keys are handled in list order, each being stored before the next is looked up. A key the module
// does not know throws part way through, leaving the earlier ones already in the dictionary.
void DemandeParametres(const std::vector<std::string>& Cles, TModuleMoteur Module,
                       TZemDictionnaireDonnee& Dictionary, const TOnNeedParametrage& Handler) {
    for (const std::string& cle : Cles)
        DemandeParametre(DefautParametre(cle, Module), cle, Dictionary, Handler);
}

// Fills the dictionary without consulting a handler. Going through DefautParametre rather than
// reading the row directly is what applies the Swiss 2011 defaults; it cannot throw here, since
// the mask has just been tested.
void StockeDefautsParametres(TModuleMoteur Module, TZemDictionnaireDonnee& Dictionary) {
    for (const TCleParametre& cle : TableParametres())
        if (EstDemandePar(cle, Module))
            Dictionary.SetValue(cle.Cle, DefautParametre(cle.Cle, Module));
}

// Offers each row's general default, never the Swiss 2011 one, because no module is passed in:
// COMPTE_REPOS_MINI_COMME_REPOS_REDUIT is offered as false. With genre 2, for example, COND_CC
// (group 2) and REP_HEBDO_45 (group 3) are asked, but COND_9 (group 1) is not.
void LoadParametresInfraction(int Genre, TZemDictionnaireDonnee* Dictionary,
                              const TOnNeedParametrage& Handler) {
    // With no handler nothing is stored at all, unlike DemandeParametre, which would write the
    // defaults. A caller that needs them without a handler has StockeDefautsParametres.
    if (Dictionary == nullptr || !Handler) return;
    for (const TCleParametre& cle : TableParametres())
        if (GroupeDemande(cle.Groupe, Genre))
            DemandeParametre(cle.Defaut.Valeur, cle.Cle, *Dictionary, Handler);
}

}  // namespace karvelon
