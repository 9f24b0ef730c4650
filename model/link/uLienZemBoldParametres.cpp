// The engine's parameters answered from the workstation, the control, the country settings and
// the program's folder.
#include <filesystem>
#include <system_error>

#include "engine/frame/uZemDsFile.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"

namespace karvelon {

namespace {

// Durations reach the engine as fractions of a day, so an hour count is divided by 24: Heures(9)
// is 0.375 and Heures(4.5) is 0.1875.
constexpr double Heures(double heures) { return heures / 24.0; }

// The workstation's options; all off without reference data.
struct TOptionsPoste {
    std::int32_t Repos8h = 0;
    std::int32_t Repos45h = 0;
    std::int32_t Repos45hValeur = 0;
    std::int32_t ReposJournalierNormal = 0;
    bool ReposHebdoPresence45Dans14j = false;
    bool NotConduiteContinueDispoEgaleRepos = false;
    std::string Reglementation;
    bool OptionsRepos = false;  // the rest options count (editions 1 and 2)
};

// Read afresh at each parameter request, so a change of workstation options or of edition takes
// effect at the next key asked for. Nothing is cached here.
TOptionsPoste OptionsPoste() {
    const ILienZemBoldShell& shell = GetLienZemBoldShell();
    TOptionsPoste options;
    const int edition = shell.GetModeApplication();
    // Worked out before the test on the reference space, because it depends on the edition alone:
    // in edition 1 or 2 it is true even when the other options stay at their defaults.
    options.OptionsRepos = edition == 1 || edition == 2;
    TModelSpace* reference = shell.Reference();
    if (reference == nullptr) return options;
    const TPoste& poste = GetPoste(*reference);
    options.Repos8h = poste.GetOPTIONSREPOS8H();
    options.Repos45h = poste.GetOPTIONSREPOS45H();
    options.Repos45hValeur = poste.GetOPTIONSREPOS45HVALUE();
    options.ReposJournalierNormal = poste.GetOPTIONREPOSJOURNALIERNORMAL();
    options.ReposHebdoPresence45Dans14j = poste.GetActiverReposHebdoPresence45Dans14j();
    options.NotConduiteContinueDispoEgaleRepos = poste.GetNotConduiteContinueDispoEgaleRepos();
    // A workstation without a regulation leaves the string empty, which ReglementationEffective
    // then turns into "UE".
    if (const TInfractionReglementation* reglementation = poste.GetrInfractionReglementation())
        options.Reglementation = reglementation->GetSystemeID();
    return options;
}

// The driver's regulation; when empty the workstation's; when still empty "UE".
std::string ReglementationEffective(const TConducteur& conducteur, const TOptionsPoste& poste) {
    if (!conducteur.GetReglementation().empty()) return conducteur.GetReglementation();
    return poste.Reglementation.empty() ? std::string("UE") : poste.Reglementation;
}

// Gives a date-typed variant, where Heures gives a plain number. The unit is still the day:
// Temps(2, 24) is 144 minutes out of 1440, that is 0.1.
TVariant Temps(int heures, int minutes) { return TVariant::FromDate(EncodeTime(heures, minutes, 0)); }

// The order of the tests is the priority. Repos8h at 2 settles on 9 hours in any edition; the
// normal daily rest option counts only in editions 1 and 2; otherwise the answer is 11 hours. With
// ReposJournalierNormal at 3 in edition 2, a "UE" driver gets 7 hours when the regulation is in
// force and 8 when it is not.
TVariant ReposJournalier(const std::string& reglementation, const TOptionsPoste& poste) {
    if (poste.Repos8h == 2) return Heures(9);
    if (poste.ReposJournalierNormal >= 2 && poste.OptionsRepos) {
        if (reglementation == "UE" && GetReglementationEnVigueur())
            return poste.ReposJournalierNormal == 3 ? Heures(7) : Heures(9);
        return Heures(8);
    }
    return Heures(11);
}

// The workstation's own value comes first and is held in hours: 36 gives 1.5 days. The 33 hours go
// only to a known OTR2 driver who is not independent; a null conducteur falls through to 45 hours,
// or 1.875 days.
TVariant ReposHebdomadaire(const TConducteur* conducteur, const TOptionsPoste& poste) {
    if (poste.Repos45h == 2 && poste.OptionsRepos) return poste.Repos45hValeur / 24.0;
    if (conducteur != nullptr && conducteur->GetReglementation() == "OTR2" && !conducteur->GetIndependant())
        return Heures(33);
    return Heures(45);
}

// The engine looks for its rule text file in the current folder when it is given no folder. The
// program keeps its working folder current, while its own file lies beside it: the working folder
// when it holds one, else the program's folder. A folder the engine already has, or an unknown
// program folder, is left alone.
bool DossierTextesRegles(TVariant& value) {
    // False tells the caller that value was not touched, so a folder the engine already has stays
    // in use.
    if (!value.AsString().empty()) return false;
    std::error_code erreur;
    const std::string& travail = GetRepertoireTravail();
    // The error_code overload makes a failed disk access count as "no file here" instead of
    // throwing into the engine. The name is appended directly, so the working folder must end with
    // a separator.
    if (std::filesystem::is_regular_file(travail + kNomFichierTexte, erreur)) {
        value = travail;
        return true;
    }
    const std::string programme = GetLienZemBoldShell().RepertoireExecutable();
    if (programme.empty()) return false;
    value = programme;
    return true;
}

}  // namespace

// Answers one engine key by writing value. The driver's own answers are tried first and the common
// ones serve as fallback, so a key known to both gets the driver's answer. A key that neither
// knows leaves value exactly as the engine passed it.
void TLinkZemBold::HandleInfractionParametrage(const std::string& key, TVariant& value) {
    // The cast gives null when the controlled object is not a driver; ParametreCommun accepts that
    // null and then answers only what does not need a driver.
    const auto* conducteur = dynamic_cast<const TConducteur*>(&controlable_);
    if (conducteur != nullptr) {
        // Must come before the fallback: ParametreCommun also answers RJOUR, through
        // ReposJournalier, which knows no OTR2 case and would give 7, 8, 9 or 11 hours according
        // to the workstation.
        if (key == "RJOUR" && conducteur->GetReglementation() == "OTR2") {
            value = Heures(8);
            return;
        }
        Reglementation = conducteur->GetReglementation();
        if (ParametreConducteur(key, value, *conducteur)) return;
    }
    ParametreCommun(key, value, conducteur);
}

// Returns true only when value was written. A branch that cannot answer returns false before any
// assignment, and new branches must keep to that, since the engine goes on with whatever value
// holds.
bool TLinkZemBold::ParametreCommun(const std::string& key, TVariant& value, const TConducteur* conducteur) {
    const TOptionsPoste poste = OptionsPoste();
    const TParametresPaysLien pays = GetLienZemBoldShell().ParametresPays();
    // Method 1 shortens both break lengths below: INTER_15 becomes 10 minutes instead of 15, and
    // INTER_45 becomes 30 instead of 45.
    const bool methodeCC = pays.CP_ContinuousDrivingMethod == 1;
    if (key == "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT" || key == "DD_DANS_SERVICE" ||
        key == "TRANSFORMATIONREPOSTRAVAIL") value = true;
    else if (key == "OPTIONREPOS8H") value = poste.Repos8h == 2 && poste.OptionsRepos;
    else if (key == "OPTIONREPOS45H") value = poste.Repos45h == 2 && poste.OptionsRepos;
    else if (key == "INF_ReposHebdoPresence45Dans14j")
        value = poste.ReposHebdoPresence45Dans14j && conducteur != nullptr &&
                (conducteur->GetReglementation() == "AETR" || GetReglementationEnVigueur());
    else if (key == "RJOUR" && conducteur != nullptr) value = ReposJournalier(conducteur->GetReglementation(), poste);
    else if (key == "RHEBDO") value = ReposHebdomadaire(conducteur, poste);
    else if (key == "VerifyPreviousRH") value = pays.CP_InfractionVerifyPreviousWR;
    else if (key == "ReplaceCodInf6_17") {
        // Uses the effective regulation, so a driver with an empty regulation on a workstation
        // without one counts as "UE" and gets the country setting.
        if (conducteur == nullptr || ReglementationEffective(*conducteur, poste) != "UE") return false;
        value = pays.CP_ReplaceCodInf6_17_Double;
    } else if (key == "Gestion_RJ_OrdreCroissant") value = pays.CP_GenerateOrderedDailyRestOver4th;
    else if (key == "Gestion_Tolgrav") value = pays.CP_GravityThresholdManagement;
    else if (key == "TolGrav1") value = pays.CP_GravityThreshold1;
    else if (key == "TolGrav2") value = pays.CP_GravityThreshold2;
    else if (key == "TolGrav3") value = pays.CP_GravityThreshold3;
    else if (key == "ReposFractionneMeth") value = pays.CP_NormalDailyRestMethod;
    else if (key == "PremierRepos2h24" || key == "SommeRepos11h24") {
        // These two durations go with daily rest method 1 alone; under another method the engine
        // keeps its own values. 2 h 24 is 0.1 day and 11 h 24 is 0.475 day.
        if (pays.CP_NormalDailyRestMethod != 1) return false;
        value = key == "PremierRepos2h24" ? Temps(2, 24) : Temps(11, 24);
    } else if (key == "CContinueMethodID") value = pays.CP_ContinuousDrivingMethod;
    else if (key == "INTER_15") value = methodeCC ? Temps(0, 10) : TVariant(15.0 / 1440.0);
    else if (key == "INTER_45") value = methodeCC ? Temps(0, 30) : TVariant(45.0 / 1440.0);
    else if (key == "SERVICE_52h") value = pays.CP_WeeklyServiceMaxTime;
    else if (key == "SERVICE_48h") value = pays.CP_ManyWeeklyServiceAverageTime;
    else if (key == "DOUZE_SEMAINES") value = 16;
    else if (key == "DispoDansS") value = pays.CP_AllAvailabilityInWorkInfringment;
    else if (key == "INF_SS69_JOUR") value = pays.CP_WorkTime6h9hOnWholeDay;
    else if (key == "REPFICHIERTEXTE") return DossierTextesRegles(value);
    else return false;
    return true;
}

// Works with two forms of the regulation. The raw one may be empty and is what REGLEMENTATION
// hands back; the effective one has the workstation's value or "UE" filled in and decides the
// branches that depend on the rules. A false return sends the key on to ParametreCommun.
bool TLinkZemBold::ParametreConducteur(const std::string& key, TVariant& value, const TConducteur& conducteur) {
    const TOptionsPoste poste = OptionsPoste();
    const TParametresPaysLien pays = GetLienZemBoldShell().ParametresPays();
    const std::string reglementation = conducteur.GetReglementation();
    const std::string effective = ReglementationEffective(conducteur, poste);
    const bool enVigueur = GetReglementationEnVigueur();
    const TControle* controle = conducteur.GetrControle();
    // A driver without a control gives a null company too, so the branches below need to test only
    // the pointer they use.
    const TEntreprise* entreprise = controle != nullptr ? controle->GetrEntreprise() : nullptr;
    if (key == "MODE_SUISSE") value = true;
    else if (key == "MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE")
        value = pays.CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine;
    else if (key == "DISPO_NON_COUPURE")
        value = !pays.CP_HideCheckboxConduitecontinueDispoRepos && reglementation != "OTR1" &&
                reglementation != "OTR2" && poste.NotConduiteContinueDispoEgaleRepos;
    else if (key == "REGLEMENTATION") value = reglementation;
    else if (key == "TYPECONDUCTEURINDEP") value = conducteur.GetIndependant() ? 1 : 0;
    else if (key == "TYPEACTIVITE") value = entreprise != nullptr && entreprise->GetTypeActivite() == 1 ? "02" : "00";
    else if (key == "TYPECONDUCTEURINTER")
        value = controle == nullptr || controle->GetTransportType() == -1 ? 0 : controle->GetTransportType();
    else if (key == "TYPECONDUCTEUROCCAS") value = controle != nullptr && controle->GetOccasionnelRegulier() == 0 ? 1 : 0;
    else if (key == "USE_DECOUP_ENREG" || key == "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT") value = 1;
    else if (key == "USE_LIEU_REPOS_H") value = effective == "UE" && enVigueur ? 0 : 1;
    else if (key == "TYPECONTROLE")
        value = controle != nullptr && (controle->GetLieuType() == 0 || controle->GetLieuType() == 1) ? 1 : 0;
    else if (key == "TYPECONDUCTEUROTR2") value = conducteur.GetTypeConducteurOTR2();
    else if (key == "TYPEREGLEMENTATION") {
        // An effective regulation outside these four gets no type at all, and value keeps what the
        // engine put there.
        if (effective != "UE" && effective != "OTR1" && effective != "OTR2" && effective != "AETR") return false;
        value = enVigueur ? 2 : 1;
    } else if (key == "CC5CLPOURCENTAGE" || key == "CC_VOYAGEUR") {
        // The first key is a share, 0.2 for 20 percent, and the second a duration, 4.5 hours or
        // 0.1875 day; both exist for "UE" only.
        if (effective != "UE") return false;
        value = key == "CC5CLPOURCENTAGE" ? 0.2 : Heures(4.5);
    } else if (key == "REP_JOUR_MINI_SIMPLE" || key == "REP_JOUR_MINI_DOUBLE") {
        if (effective != "UE" && effective != "AETR") return false;
        // Nine hours is 0.375 day and eight hours a third of a day. The flag comes from
        // SetReglementationEnVigueur, which has to be called before the engine runs.
        value = enVigueur ? Heures(9) : Heures(8);
    } else if (key == "COND_J_ININT_ACTIF") value = pays.CP_ManageRestInDailyDriveInfringment;
    else if (key == "SERVICE26SEM_ACTIF")
        value = pays.CP_ActiveInfractionService26Semaines && !conducteur.GetIndependant();
    else return false;
    return true;
}

}  // namespace karvelon
