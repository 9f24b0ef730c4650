// Country settings: defaults and profile presets, the choice of the parameter file, the value forms
// of its keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uConfigPaysServices.h"
#include "shell/core/uFichiersUtils.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {
namespace {

namespace fs = std::filesystem;

// Every setting's default.
constexpr std::string_view kDefauts = R"(
CP_RapportsAvecGraphique=true
CP_AucuneInfraction23h59=false
CP_PaysApplication=
CP_AfficherArchiveDansVardex=false
CP_ConducteurCarteDeFormation=false
CP_EtatLectureImagesDisque=false
CP_ImportImagesDisque=false
CP_FormControle_TableauRecapInfractions=false
CP_AutoriserSuppressionInfractionsNonManuelles=false
CP_DateDebutInfractionAvecJour3Lettres=true
CP_RecapInfractionEntrepriseSeulementRetenues=true
CP_RecapInfractionConducteurToutesInfractions=true
CP_ConducteurEntreprise=true
CP_ConducteurIndependant=false
CP_ChoixConducteurPrincipal=false
CP_FIMOFCOSDansConducteur=false
CP_ADRDansConducteur=false
CP_HeureFinControle=false
CP_ShortcutsSET=false
CP_MarchandisesDangereusesDansControle=false
CP_NbPersonnesOuNatureMarchandiseDansVehicule=false
CP_SaisieInformationsCreationControle=false
CP_ControlDateWithTimeInRoadControls=true
CP_FicheSaisieInfractionReglementationTriInverseAlpha=true
CP_FicheVehiculeProchainEtalonnage=true
CP_FicheControleObservationsLimite80CharParLigne=true
CP_RapportTableauResume=false
CP_UniteAcceleration=0
CP_AvertissementAgeConducteurLimiteHaute=75
CP_BirthDateToNow=true
CP_LogSuppressionControles=false
CP_EnableTachyDownload=true
CP_EntrepriseNomCompletObligatoire=true
CP_EntrepriseNomCondenseObligatoire=false
CP_EnablePdfSaveInRaveReportPreview=true
CP_Avertissements=false
CP_EnableTraiterReposPlusDe7HNonEntoureDeLieu=false
CP_EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide=false
CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine=false
CP_SirenObligatoire=false
CP_Siren15Chiffres=false
CP_EntreprisePaysObligatoire=false
CP_EntrepriseContactResponsableObligatoire=false
CP_EntrepriseContactResponsablePasDeChiffres=false
CP_EntrepriseContactResponsableTelephoneObligatoire=false
CP_EntrepriseContactAttestataireTelephoneObligatoire=false
CP_EntrepriseContactResponsableTelephoneSeulementChiffres=false
CP_EntrepriseContactResponsableFonctionObligatoire=false
CP_EntrepriseContactAttestataireObligatoire=false
CP_EntrepriseContactAttestatairePasDeChiffres=false
CP_VehiculePaysNonObligatoire=false
CP_VehiculeTypeTransportObligatoire=false
CP_VehiculeTypeActiviteObligatoire=false
CP_RaveReportMode=0
CP_AllowModifControllerName=false
CP_NotPersistCond2=false
CP_FilterEventFaultListReportsOnControlPeriod=true
CP_UpdateFormatSettings=true
CP_CodeNationalDansListeInfractionsConducteur=false
CP_HideControllerFirstName=false
CP_ActivityTypeForEachVehicle=false
CP_CommentDriverModifications=false
CP_ModificationsList=false
CP_HideDataVehicleInReportInCaseOfCompanyControl=false
CP_HideLastCardDownload=false
CP_HideOTR1andOTR2=false
CP_AfficherVersionsDansPrintScreen=true
CP_ControlsAutoRefresh=false
CP_TransfoHorsChampsEnDispo=false
CP_TransfoHorsChampsEnTravail=false
CP_NePasRenommerFichierControle=false
CP_SauvegardeModifsEnDirect=false
CP_ActiveDirectory=false
CP_FormUtilitairesProtegeMDP=false
CP_NumeroModuleInf_Titre_OTR=false
CP_FIMO=false
CP_FCOS=false
CP_PasswordParamRuxFlash=false
CP_BDC_SUI2=false
CP_RepControleDansIni=false
CP_NbJoursAControlerDansIni=false
CP_ArchivageCarteEntreprise=false
CP_BulletinSurConducteurCourant=true
CP_AffichageCategoriePermis=true
CP_AffichageChronoservices=false
CP_AffichageBtnAdresseCond=true
CP_AffichageBtnAdresseVehi=true
CP_RemarquesConducteur=false
CP_AffichageTitre=true
CP_ModeFormation=false
CP_FiltrerNumeroLicenceInterieure=false
CP_ImmatDansControle=true
CP_AfficherNumeroCarteControleur=false
CP_AvertirLectureCarteSiControleEntreprise=true
CP_BoutonQuitterVisible=true
CP_NFeuilletFormControle=false
CP_ModeExpressAlwaysOn=false
CP_DebugModeByF6AndHideButton=false
CP_OnlyDebugModeVisibleMessage=false
CP_CountryByF10=false
CP_RegionsByF11=false
CP_ClearRegionsByF12=false
CP_ButtonExitOnTop=false
CP_NumeroSirenNonBride=true
CP_RSF_DeuxiemePage=true
CP_FormVehicule_MasquerControleTechnique=false
CP_FormVehicule_MasquerDonnees=false
CP_FormVehicule_CategorieObligatoire=false
CP_FormVehicule_CategoriePoidsObligatoire=false
CP_FormVehicule_SilhouetteObligatoire=false
CP_FormVehicule_VINObligatoire=false
CP_HideCiviliteOnFormSession=false
CP_HideCiviliteOnFormConducteur=false
CP_HideFonctionOnFormControle=false
CP_HideRSFOnEntrepriseControl=false
CP_HideADRCT=false
CP_CodePaysSTRParDefaut=
CP_CodePaysHEXParDefaut=00
CP_TypeLieu_0_2=false
CP_CaseRepos24HCocheeParDefaut=false
CP_AvertirSiLectureEtDejaSujet=false
CP_AllowTabChangeWhenModification=true
CP_RCF_CommuneAireLieu=false
CP_NommageControleSuedois=false
CP_UseGrecoChronoservices=false
CP_LogoInReport=false
CP_ReposHebdo24h=false
CP_HideCheckboxConduitecontinueDispoRepos=false
CP_AlerteNombreDisquesConducteur50=false
CP_InterdireControleSurRoute=false
CP_TailleNumeroControle=0
CP_GenerationAutomatiqueNoControle=true
CP_CreationAutoControleSiLectureCarte=true
CP_NumeroControleUnique=false
CP_InfractionAvecGravite=true
CP_InfractionAvecCodeEU=true
CP_InfractionAfficheBoutonTriGravite=false
CP_PaysSet=false
CP_EntrepriseTabInfractionVisible=true
CP_ManageRestInDailyDriveInfringment=false
CP_Decoupage7hPossible=false
CP_ActiveInfractionService26Semaines=false
CP_UseModuleInfractionSuisse2011EnAETR=false
CP_VINDansRapportsVehic=false
CP_InfractionVerifyPreviousWR=true
CP_ReplaceCodInf6_17_Double=false
CP_GenerateOrderedDailyRestOver4th=false
CP_NormalDailyRestMethod=0
CP_GravityThresholdManagement=false
CP_GravityThreshold1=0
CP_GravityThreshold2=0
CP_GravityThreshold3=0
CP_ContinuousDrivingMethod=0
CP_WeeklyServiceMaxTime=2.5000
CP_ManyWeeklyServiceAverageTime=2.0000
CP_MontantInfractionsBelges=false
CP_FerryTrainNormal=true
CP_AllAvailabilityInWorkInfringment=true
CP_WorkTime6h9hOnWholeDay=true
CP_NumeroControleObligatoire=false
CP_NumeroControleVerrouille=false
)";

// Each profile's settings that differ after its presets (the last assignment counts).
const std::map<std::string, std::string_view> kPreselections{
    {"SE", R"(
CP_ReposHebdo24h=true
CP_TypeLieu_0_2=true
CP_AffichageCategoriePermis=false
CP_AffichageChronoservices=false
CP_AffichageBtnAdresseCond=true
CP_AffichageBtnAdresseVehi=false
CP_AffichageTitre=false
CP_ModeFormation=true
CP_ImmatDansControle=false
CP_BoutonQuitterVisible=false
CP_ModeExpressAlwaysOn=true
CP_DebugModeByF6AndHideButton=true
CP_OnlyDebugModeVisibleMessage=true
CP_CountryByF10=true
CP_RegionsByF11=true
CP_ClearRegionsByF12=true
CP_ButtonExitOnTop=false
CP_FormVehicule_MasquerControleTechnique=true
CP_FormVehicule_MasquerDonnees=true
CP_FormVehicule_VINObligatoire=true
CP_HideCiviliteOnFormSession=true
CP_HideCiviliteOnFormConducteur=true
CP_HideRSFOnEntrepriseControl=true
CP_HideADRCT=true
CP_CodePaysSTRParDefaut=S
CP_CodePaysHEXParDefaut=44
CP_CaseRepos24HCocheeParDefaut=true
CP_AvertirSiLectureEtDejaSujet=true
CP_AllowTabChangeWhenModification=false
CP_RCF_CommuneAireLieu=true
CP_NommageControleSuedois=true
CP_LogoInReport=true
)"},
    {"BG", R"(
CP_DateDebutInfractionAvecJour3Lettres=false
CP_AffichageCategoriePermis=true
CP_AffichageChronoservices=false
CP_AffichageBtnAdresseCond=false
CP_AffichageBtnAdresseVehi=false
CP_AffichageTitre=true
CP_ModeFormation=false
)"},
    {"CH", R"(
CP_RecapInfractionConducteurToutesInfractions=false
CP_ConducteurIndependant=true
CP_DateDebutInfractionAvecJour3Lettres=false
CP_ControlDateWithTimeInRoadControls=false
CP_FicheSaisieInfractionReglementationTriInverseAlpha=false
CP_FicheVehiculeProchainEtalonnage=false
CP_FicheControleObservationsLimite80CharParLigne=false
CP_FormUtilitairesProtegeMDP=true
CP_RSF_DeuxiemePage=false
CP_NumeroModuleInf_Titre_OTR=true
CP_PasswordParamRuxFlash=true
CP_BDC_SUI2=true
CP_ArchivageCarteEntreprise=true
CP_AffichageCategoriePermis=true
CP_AffichageChronoservices=false
CP_AffichageBtnAdresseCond=true
CP_RemarquesConducteur=true
CP_AffichageBtnAdresseVehi=false
CP_AffichageTitre=true
CP_ModeFormation=false
CP_AfficherNumeroCarteControleur=true
CP_RepControleDansIni=true
CP_NbJoursAControlerDansIni=true
CP_HideCheckboxConduitecontinueDispoRepos=true
CP_AlerteNombreDisquesConducteur50=true
CP_ManageRestInDailyDriveInfringment=true
CP_ActiveInfractionService26Semaines=true
CP_UseModuleInfractionSuisse2011EnAETR=true
CP_VINDansRapportsVehic=true
CP_ReplaceCodInf6_17_Double=true
CP_AllAvailabilityInWorkInfringment=false
CP_WorkTime6h9hOnWholeDay=false
)"},
    {"FR", R"(
CP_PaysApplication=F - France
CP_ConducteurCarteDeFormation=true
CP_ConducteurEntreprise=false
CP_ConducteurIndependant=false
CP_ChoixConducteurPrincipal=true
CP_FIMOFCOSDansConducteur=true
CP_ADRDansConducteur=true
CP_HeureFinControle=true
CP_MarchandisesDangereusesDansControle=true
CP_NbPersonnesOuNatureMarchandiseDansVehicule=true
CP_SaisieInformationsCreationControle=true
CP_HideLastCardDownload=true
CP_FIMO=true
CP_FCOS=true
CP_AffichageCategoriePermis=true
CP_AffichageChronoservices=false
CP_AffichageTitre=true
CP_ModeFormation=false
CP_FiltrerNumeroLicenceInterieure=true
CP_AfficherNumeroCarteControleur=true
CP_NFeuilletFormControle=true
CP_NumeroSirenNonBride=false
CP_RSF_DeuxiemePage=false
CP_UseGrecoChronoservices=true
CP_FormVehicule_CategorieObligatoire=true
CP_FormVehicule_CategoriePoidsObligatoire=true
CP_FormVehicule_SilhouetteObligatoire=true
CP_BulletinSurConducteurCourant=false
CP_CodeNationalDansListeInfractionsConducteur=true
CP_WeeklyServiceMaxTime=2.3333
CP_ManyWeeklyServiceAverageTime=2.2083
)"},
    {"FI", R"(
CP_HideCiviliteOnFormSession=true
CP_HideCiviliteOnFormConducteur=true
CP_RSF_DeuxiemePage=false
)"},
    {"SET", R"(
CP_RapportsAvecGraphique=false
CP_AucuneInfraction23h59=true
CP_EtatLectureImagesDisque=true
CP_ImportImagesDisque=true
CP_FormControle_TableauRecapInfractions=true
CP_AutoriserSuppressionInfractionsNonManuelles=true
CP_DateDebutInfractionAvecJour3Lettres=false
CP_RecapInfractionEntrepriseSeulementRetenues=true
CP_RecapInfractionConducteurToutesInfractions=false
CP_ShortcutsSET=true
CP_RapportTableauResume=true
CP_HideFonctionOnFormControle=true
CP_AvertissementAgeConducteurLimiteHaute=90
CP_BirthDateToNow=false
CP_EnableTachyDownload=false
CP_EnablePdfSaveInRaveReportPreview=false
CP_EntrepriseNomCompletObligatoire=false
CP_EntrepriseNomCondenseObligatoire=true
CP_Avertissements=true
CP_EnableTraiterReposPlusDe7HNonEntoureDeLieu=true
CP_EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide=true
CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine=true
CP_SirenObligatoire=true
CP_Siren15Chiffres=true
CP_EntreprisePaysObligatoire=true
CP_EntrepriseContactResponsableObligatoire=true
CP_EntrepriseContactResponsablePasDeChiffres=true
CP_EntrepriseContactResponsableTelephoneObligatoire=true
CP_EntrepriseContactAttestataireTelephoneObligatoire=true
CP_EntrepriseContactResponsableTelephoneSeulementChiffres=true
CP_EntrepriseContactResponsableFonctionObligatoire=false
CP_EntrepriseContactAttestataireObligatoire=true
CP_EntrepriseContactAttestatairePasDeChiffres=true
CP_VehiculePaysNonObligatoire=true
CP_VehiculeTypeTransportObligatoire=true
CP_VehiculeTypeActiviteObligatoire=true
CP_AllowModifControllerName=true
CP_ButtonExitOnTop=true
CP_BoutonQuitterVisible=false
CP_RaveReportMode=2
CP_FilterEventFaultListReportsOnControlPeriod=true
CP_UpdateFormatSettings=false
CP_NotPersistCond2=true
CP_HideControllerFirstName=true
CP_ActivityTypeForEachVehicle=true
CP_CodeNationalDansListeInfractionsConducteur=true
CP_CommentDriverModifications=true
CP_ModificationsList=true
CP_HideDataVehicleInReportInCaseOfCompanyControl=true
CP_HideOTR1andOTR2=true
CP_AfficherVersionsDansPrintScreen=false
CP_ControlsAutoRefresh=true
CP_PaysSet=true
CP_ActiveDirectory=true
CP_SauvegardeModifsEnDirect=true
CP_NePasRenommerFichierControle=false
CP_ReposHebdo24h=true
CP_TypeLieu_0_2=true
CP_AffichageCategoriePermis=false
CP_AffichageChronoservices=false
CP_AffichageBtnAdresseCond=true
CP_AffichageBtnAdresseVehi=false
CP_AffichageTitre=false
CP_ModeFormation=true
CP_ImmatDansControle=false
CP_ModeExpressAlwaysOn=true
CP_DebugModeByF6AndHideButton=true
CP_OnlyDebugModeVisibleMessage=true
CP_CountryByF10=true
CP_RegionsByF11=true
CP_ClearRegionsByF12=true
CP_FormVehicule_MasquerControleTechnique=true
CP_FormVehicule_MasquerDonnees=true
CP_FormVehicule_VINObligatoire=false
CP_AvertirLectureCarteSiControleEntreprise=false
CP_HideCiviliteOnFormSession=true
CP_HideCiviliteOnFormConducteur=true
CP_HideRSFOnEntrepriseControl=true
CP_HideADRCT=true
CP_CodePaysSTRParDefaut=S
CP_CodePaysHEXParDefaut=44
CP_CaseRepos24HCocheeParDefaut=true
CP_AvertirSiLectureEtDejaSujet=true
CP_AllowTabChangeWhenModification=false
CP_RCF_CommuneAireLieu=true
CP_NommageControleSuedois=true
CP_LogoInReport=true
CP_InterdireControleSurRoute=true
CP_TailleNumeroControle=30
CP_GenerationAutomatiqueNoControle=false
CP_NumeroControleObligatoire=true
CP_NumeroControleVerrouille=true
CP_CreationAutoControleSiLectureCarte=false
CP_NumeroControleUnique=true
CP_InfractionAvecGravite=true
CP_InfractionAvecCodeEU=true
CP_InfractionAfficheBoutonTriGravite=true
CP_FerryTrainNormal=false
)"},
    {"SL", R"(
CP_AffichageCategoriePermis=true
CP_AffichageChronoservices=false
CP_AffichageTitre=true
CP_ModeFormation=false
CP_TransfoHorsChampsEnDispo=false
CP_TransfoHorsChampsEnTravail=true
CP_ManageRestInDailyDriveInfringment=true
CP_UniteAcceleration=1
)"},
    {"NOT", R"(
CP_UniteAcceleration=1
CP_LogSuppressionControles=true
CP_SauvegardeModifsEnDirect=true
)"},
    {"DK", R"(
CP_GenerateOrderedDailyRestOver4th=true
CP_NormalDailyRestMethod=1
CP_GravityThresholdManagement=true
CP_GravityThreshold1=0
CP_GravityThreshold2=5
CP_GravityThreshold3=30
CP_ContinuousDrivingMethod=1
CP_ManageRestInDailyDriveInfringment=true
)"},
    {"BE", R"(
CP_MontantInfractionsBelges=true
CP_AffichageChronoservices=false
CP_ModeFormation=true
CP_CodePaysSTRParDefaut=B
CP_CodePaysHEXParDefaut=06
CP_InfractionAfficheBoutonTriGravite=true
CP_LogoInReport=true
CP_AfficherArchiveDansVardex=true
)"},
};

// name=value lines as a map.
std::map<std::string, std::string> Valeurs(std::string_view lines) {
    // Each line is cut at its first equals sign, so CP_PaysApplication=F - France gives the value
    // F - France, and nothing after the sign gives an empty value. Lines without the sign, such as
    // the blank one that opens each raw string, are skipped. A name that comes twice keeps its
    // last value.
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        // Without a final line break the rest of the text is the last line, and the step past its
        // end stops the loop.
        if (end == std::string_view::npos) end = lines.size();
        const std::string_view line = lines.substr(at, end - at);
        const std::size_t equal = line.find('=');
        if (equal != std::string_view::npos) values[std::string(line.substr(0, equal))] = line.substr(equal + 1);
        at = end + 1;
    }
    return values;
}

// TChampPays holds a pointer to one member of the settings, the variant telling the member's type.
// The text is read from ConfigPays() at the time of the call, so it shows the profile or file
// applied last.
std::string Texte(const TChampPays& champ) {
    return std::visit(
        [](auto member) {
            const auto& value = ConfigPays().*member;
            using Kind = std::decay_t<decltype(value)>;
            // std::visit needs the same result type for every alternative, so each branch ends in
            // a std::string, in the form the tables above use: true or false, a plain integer,
            // four decimals, or the text itself.
            if constexpr (std::is_same_v<Kind, bool>) {
                return std::string(value ? "true" : "false");
            } else if constexpr (std::is_same_v<Kind, std::int32_t>) {
                return std::to_string(value);
            } else if constexpr (std::is_same_v<Kind, double>) {
                char text[32];
                // Four decimals hide the rounding of binary fractions: 2 is compared as 2.0000,
                // and a preset such as 2.3333 is checked to that precision and no further.
                std::snprintf(text, sizeof text, "%.4f", value);
                return std::string(text);
            } else {
                return value;
            }
        },
        champ);
}

std::string Valeur(std::string_view nom) {
    // An unknown name gives a question mark, which matches none of the expected values, so a
    // misspelt setting in a table makes its case fail.
    const TChampPays* champ = ChampPays(nom);
    return champ != nullptr ? Texte(*champ) : "?";
}

// Compares every setting after every profile, not just the ones a profile changes. The cases run
// one after another without a reset, so a profile must first put back the defaults: FI comes after
// FR and expects CP_WeeklyServiceMaxTime at 2.5000 again, not the 2.3333 of FR.
TEST(ConfigPays, DefaultsAndPresetsOfEveryProfile) {
    const ConfigPaysGuard guard;
    const std::map<std::string, std::string> defaults = Valeurs(kDefauts);
    // The table and the program must list the same number of settings. A name written twice in
    // kDefauts would merge into one entry and lower the count, and a setting added to the program
    // has to be added to kDefauts and to this number.
    ASSERT_EQ(defaults.size(), 161u);
    ASSERT_EQ(ParametresPays().size(), 161u);
    // The first text is the code passed in, the second the key of the expected presets. Codes
    // match in upper or lower case but as a whole: XX, S and the empty code get the defaults
    // alone.
    const std::pair<const char*, const char*> cases[] = {
        {"SE", "SE"}, {"BG", "BG"}, {"CH", "CH"}, {"FR", "FR"}, {"fr", "FR"}, {"FI", "FI"}, {"SET", "SET"},
        {"Set", "SET"}, {"SL", "SL"}, {"NOT", "NOT"}, {"DK", "DK"}, {"BE", "BE"}, {"XX", ""}, {"", ""}, {"S", ""},
    };
    for (const auto& [code, profil] : cases) {
        // Expected values start from the defaults and the profile's lines replace those they name,
        // so kPreselections need list only what differs.
        std::map<std::string, std::string> expected = defaults;
        if (*profil != '\0')
            for (const auto& [nom, valeur] : Valeurs(kPreselections.at(profil))) expected[nom] = valeur;
        AppliqueProfilPays(code);
        // The code is kept as it was passed, fr staying in lower case and XX staying although it
        // has no presets.
        EXPECT_EQ(ConfigPays().CodeProfilPays, code);
        for (const TParametrePays& parametre : ParametresPays()) {
            // Checked before at(), which would throw on a missing name and end the test without
            // naming the setting.
            ASSERT_EQ(expected.count(std::string(parametre.Nom)), 1u) << parametre.Nom;
            EXPECT_EQ(Texte(parametre.Champ), expected.at(std::string(parametre.Nom))) << code << " " << parametre.Nom;
        }
    }
}

TEST(ConfigPays, AnEmptyCountryTakesTheSettingsFilesCountry) {
    const ConfigPaysGuard guard;
    // With an empty first code the second one is applied in full, presets included, and kept in
    // lower case as given.
    AppliqueProfilPays("", "be");
    EXPECT_EQ(ConfigPays().CodeProfilPays, "be");
    EXPECT_EQ(ConfigPays().CP_CodePaysSTRParDefaut, "B");
    std::string country;
    // An empty country is filled in from the second argument, through the reference. The B set by
    // the previous profile has gone back to the empty default.
    InitConfigPays(country, "CH");
    EXPECT_EQ(country, "CH");
    EXPECT_EQ(ConfigPays().CP_CodePaysSTRParDefaut, "");  // defaults only
    country = "FR";
    InitConfigPays(country, "CH");
    EXPECT_EQ(ConfigPays().CodeProfilPays, "FR");
}

// Keeps the messages the core would show.
class NotifierEnregistreur : public IZemNotifier {
public:
    // The object registers its own address, so it must stay where it is and outlive the calls that
    // may show a message.
    NotifierEnregistreur() { SetZemNotifier(this); }
    // Puts back no notifier at all, not the one from before, so two of these must not be nested.
    ~NotifierEnregistreur() override { SetZemNotifier(nullptr); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// How the check part of a file name is made: the right value, a wrong one, the right one in lower
// case, an empty one after the underscore, or no check part and no underscore.
enum class Code { Juste, Faux, Minuscule, Vide, Aucun };

struct Fichier {
    std::string debut;  // "PARAMS_FR_20240101"
    Code code;
    std::string contenu;
};

// The file in the folder under its name with its check value as asked; returns the name.
std::string Ecrit(const testing::TempFolder& folder, const Fichier& fichier) {
    // The check value is computed from a file on disk, and the final name contains that value, so
    // the content goes first into a temporary file. It is removed before returning, because the
    // folder is later searched for parameter files.
    const std::string scratch = folder.WriteFile("scratch", fichier.contenu);
    std::string code = CalculeCodeControleFichier(scratch);
    fs::remove(scratch);
    switch (fichier.code) {
        case Code::Juste: break;
        // Relies on no content used here having 0BAD as its real check value. Its leading 0 also
        // makes the file sort early by name, which the case of an invalid first file among equal
        // dates needs.
        case Code::Faux: code = "0BAD"; break;
        case Code::Minuscule:
            // The cast to unsigned char is needed because std::tolower is undefined for most
            // negative values. The case proves something only while the computed value has a
            // letter in it; a change to its content could take that away.
            for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            break;
        case Code::Vide: code.clear(); break;
        // Leaves with the name as given. PARAMS_FR_20250101 becomes PARAMS_FR_20250101.ini with
        // two underscores, whereas PARAMS_FR_20240101_ZZ brings its own check value, ZZ.
        case Code::Aucun: folder.WriteFile(fichier.debut + ".ini", fichier.contenu); return fichier.debut + ".ini";
    }
    const std::string name = fichier.debut + "_" + code + ".ini";
    folder.WriteFile(name, fichier.contenu);
    return name;
}

// A small file that sets one integer, a different one for each file of a case, so the value found
// after loading tells which file was read.
std::string Unite(int value) { return "[PARAMS]\r\nCP_UniteAcceleration=" + std::to_string(value) + "\r\n"; }

// The search keeps the .ini files of the asked country, takes the one with the newest date and,
// among equal dates, the first by name. Its check value is then verified, and when that fails a
// message is shown and nothing is loaded: an older valid file is not tried instead.
TEST(ConfigPays, ChoiceOfTheParameterFile) {
    // The file name follows on the second line of the message; when no file has a usable date it
    // stays empty.
    const std::string invalide = "Le fichier suivant est invalide :\r\n";
    struct Cas {
        const char* nom;
        const char* pays;
        std::vector<Fichier> fichiers;
        // Zero can mean none because neither FR nor SE presets this setting and the numbers given
        // to the files start at 1.
        int unite;           // CP_UniteAcceleration after loading: which file was loaded (0: none)
        int message;         // index of the file the message names; -1 no message, -2 an empty name
    };
    // In the first case with files the dates are 1 January 2023, 2 January 2024 and 31 December
    // 2023, so the second file wins with 2, its lower-case prefix being accepted. An impossible
    // date such as 20240230 or 2025AB01 counts as 0 and loses to a real one; alone, it brings the
    // message with an empty name. A code must match as a whole part: PARAMS_SET is passed over for
    // SE and PARAMS_FRX for FR, without a message. An empty file is refused even with its computed
    // check value.
    const Cas cases[] = {
        {"no file", "FR", {}, 0, -1},
        {"newest valid", "FR",
         {{"PARAMS_FR_20230101", Code::Juste, Unite(1)}, {"params_fr_20240102", Code::Juste, Unite(2)},
          {"PARAMS_FR_20231231", Code::Juste, Unite(3)}}, 2, -1},
        {"same date, first by name valid", "FR",
         {{"PARAMS_FR_20240101", Code::Juste, Unite(4)}, {"PARAMS_FR_20240101_ZZ", Code::Aucun, Unite(5)}}, 4, -1},
        {"same date, first by name invalid", "FR",
         {{"PARAMS_FR_20240101", Code::Faux, Unite(6)}, {"PARAMS_FR_20240101", Code::Juste, Unite(7)}}, 0, 0},
        {"newest invalid, older valid", "FR",
         {{"PARAMS_FR_20240101", Code::Juste, Unite(8)}, {"PARAMS_FR_20240201", Code::Faux, Unite(9)}}, 0, 1},
        {"empty file", "FR", {{"PARAMS_FR_20240101", Code::Juste, ""}}, 0, 0},
        {"empty check value", "FR", {{"PARAMS_FR_20240101", Code::Vide, Unite(10)}}, 0, 0},
        {"lower-case check value", "FR", {{"PARAMS_FR_20240101", Code::Minuscule, Unite(11)}}, 0, 0},
        {"fewer than three _ skipped", "FR",
         {{"PARAMS_FR_20250101", Code::Aucun, Unite(12)}, {"PARAMS_FR_20240101", Code::Juste, Unite(13)}}, 13, -1},
        {"only a name without date", "FR", {{"PARAMS_FR", Code::Aucun, Unite(12)}}, 0, -2},
        {"bad date counts as 0", "FR",
         {{"PARAMS_FR_2025AB01", Code::Juste, Unite(14)}, {"PARAMS_FR_20240101", Code::Juste, Unite(15)}}, 15, -1},
        {"only a bad date", "FR", {{"PARAMS_FR_20240230", Code::Juste, Unite(16)}}, 0, -2},
        {"SET is not SE", "SE",
         {{"PARAMS_SET_20250101", Code::Faux, Unite(17)}, {"PARAMS_SE_20240101", Code::Juste, Unite(18)}}, 18, -1},
        {"only SET for SE", "se", {{"PARAMS_SET_20250101", Code::Juste, Unite(19)}}, 0, -1},
        {"FRX is not FR", "FR",
         {{"PARAMS_FRX_20250101", Code::Juste, Unite(20)}, {"PARAMS_FR_20240101", Code::Juste, Unite(21)}}, 21, -1},
        {"no country", "", {{"PARAMS__20240101", Code::Juste, Unite(22)}}, 0, -1},
        {"not an ini file", "FR", {{"PARAMS_FR_20240101", Code::Juste, Unite(23)}}, 0, -1},
    };
    for (const Cas& c : cases) {
        // Made anew for each case, so that files and messages of one case cannot count in the
        // next.
        const ConfigPaysGuard guard;
        const NotifierEnregistreur notifier;
        const testing::TempFolder folder;
        std::vector<std::string> names;
        for (const Fichier& fichier : c.fichiers) names.push_back(Ecrit(folder, fichier));
        // The name and check value stay right and just the extension changes, which shows that
        // .ini is required.
        if (std::string_view(c.nom) == "not an ini file") fs::rename(folder.File(names[0]), folder.File(names[0] + ".bak"));
        // The profile comes first because applying it resets the settings and would undo what a
        // file had loaded.
        AppliqueProfilPays(c.pays);
        ChargeDernierFichierParams(folder.Path(), c.pays);
        EXPECT_EQ(ConfigPays().CP_UniteAcceleration, c.unite) << c.nom;
        std::vector<std::string> expected;
        if (c.message == -2) expected.push_back(invalide);
        if (c.message >= 0) expected.push_back(invalide + names[static_cast<std::size_t>(c.message)]);
        EXPECT_EQ(notifier.messages, expected) << c.nom;
    }
}

// The name is cut at its underscores: the third part starts with the date, and what follows the
// third underscore up to the first dot is the check value, further underscores included.
// PARAMS_FR_20240315_AB_CD.x.ini therefore gives AB_CD.
TEST(ConfigPays, DecodingAFileName) {
    struct Cas {
        const char* nom;
        bool decode;
        TDateTime date;
        const char* check;
    };
    // Just the first eight characters of the date part count, so 20240315extra is still 15 March
    // 2024. Seven digits or a month 13 give the date 0, yet the name is decoded; without a third
    // underscore it is not, and date and check value come back as 0 and empty.
    const Cas cases[] = {
        {"PARAMS_FR_20240315_1A2B.ini", true, EncodeDate(2024, 3, 15), "1A2B"},
        {"PARAMS_FR_20240315extra_1A2B.ini", true, EncodeDate(2024, 3, 15), "1A2B"},
        {"PARAMS_FR_2024031_1A2B.ini", true, 0, "1A2B"},
        {"PARAMS_FR_20241315_1A2B.ini", true, 0, "1A2B"},
        {"PARAMS_FR_20240315_.ini", true, EncodeDate(2024, 3, 15), ""},
        {"PARAMS_FR_20240315_AB_CD.x.ini", true, EncodeDate(2024, 3, 15), "AB_CD"},
        {"PARAMS_FR_20240315.ini", false, 0, ""},
        {"PARAMS.ini", false, 0, ""},
    };
    for (const Cas& c : cases) {
        // Start values that no case expects, so the test sees that the function sets both results
        // even when it returns false.
        TDateTime date = -1;
        std::string check = "x";
        EXPECT_EQ(DecodeNomFichierParams(c.nom, date, check), c.decode) << c.nom;
        EXPECT_EQ(date, c.date) << c.nom;
        EXPECT_EQ(check, c.check) << c.nom;
    }
}

// Each case applies a profile, loads a small file and reads one setting. Where a value has to be
// left alone, the starting value differs from what a wrong reading would give: SL starts
// CP_UniteAcceleration at 1, so a word read as 0 would show.
TEST(ConfigPays, ValueForms) {
    TZemFormatSettings virgule;
    // Reals are read with the installed decimal separator and not with both: 2,25 is refused under
    // a point and 2.25 under a comma, the default 2.5000 staying in each case.
    virgule.DecimalSeparator = ",";
    struct Cas {
        const char* nom;
        const char* profil;  // applied before the file
        bool virgule;        // decimal comma installed
        const char* lignes;
        // Need not be the key in the file, since some keys set a second value.
        // CP_TailleNumeroControle also decides CP_NumeroControleObligatoire, 30 giving true and 0
        // false, and without that key the profile's value stays.
        // CP_AutoriserSuppressionInfractionsNonManuelles decides CP_NumeroControleVerrouille.
        // CP_NumeroControleObligatoire is not read as a key itself.
        const char* reglage;
        const char* attendu;
    };
    // Booleans are numbers in the file: 0 or 0x0 is false, another number true, and the words True
    // and False change nothing. Integers may be hexadecimal; an empty text, a word or 4294967296,
    // which is 2 to the power 32 and too large for a 32-bit integer, leaves the value.
    // Not-a-number and infinities are refused for reals, while a text is taken as written, even
    // empty.
    const Cas cases[] = {
        {"False leaves", "", false, "CP_RapportsAvecGraphique=False", "CP_RapportsAvecGraphique", "true"},
        {"True leaves", "", false, "CP_AucuneInfraction23h59=True", "CP_AucuneInfraction23h59", "false"},
        {"0 sets false", "", false, "CP_RapportsAvecGraphique=0", "CP_RapportsAvecGraphique", "false"},
        {"any number sets true", "", false, "CP_AucuneInfraction23h59=-2", "CP_AucuneInfraction23h59", "true"},
        {"hexadecimal zero", "", false, "CP_RapportsAvecGraphique=0x0", "CP_RapportsAvecGraphique", "false"},
        {"hexadecimal", "", false, "CP_UniteAcceleration=0x1F", "CP_UniteAcceleration", "31"},
        {"hexadecimal upper X", "", false, "CP_UniteAcceleration=0X1f", "CP_UniteAcceleration", "31"},
        {"integer not a number", "SL", false, "CP_UniteAcceleration=un", "CP_UniteAcceleration", "1"},
        {"integer too large", "SL", false, "CP_UniteAcceleration=4294967296", "CP_UniteAcceleration", "1"},
        {"integer empty", "SL", false, "CP_UniteAcceleration=", "CP_UniteAcceleration", "1"},
        {"real with point", "", false, "CP_WeeklyServiceMaxTime=2.25", "CP_WeeklyServiceMaxTime", "2.2500"},
        {"real with comma under point", "", false, "CP_WeeklyServiceMaxTime=2,25", "CP_WeeklyServiceMaxTime", "2.5000"},
        {"real with comma under comma", "", true, "CP_WeeklyServiceMaxTime=2,25", "CP_WeeklyServiceMaxTime", "2.2500"},
        {"real with point under comma", "", true, "CP_WeeklyServiceMaxTime=2.25", "CP_WeeklyServiceMaxTime", "2.5000"},
        {"real not a number", "", false, "CP_ManyWeeklyServiceAverageTime=deux", "CP_ManyWeeklyServiceAverageTime", "2.0000"},
        {"real nan", "", false, "CP_WeeklyServiceMaxTime=nan", "CP_WeeklyServiceMaxTime", "2.5000"},
        {"real -inf", "", false, "CP_WeeklyServiceMaxTime=-inf", "CP_WeeklyServiceMaxTime", "2.5000"},
        {"real infinity", "", false, "CP_ManyWeeklyServiceAverageTime=infinity", "CP_ManyWeeklyServiceAverageTime",
         "2.0000"},
        {"text as written", "FR", false, "CP_PaysApplication=B - Belgique", "CP_PaysApplication", "B - Belgique"},
        {"empty text", "FR", false, "CP_PaysApplication=", "CP_PaysApplication", ""},
        {"size 30", "", false, "CP_TailleNumeroControle=30", "CP_TailleNumeroControle", "30"},
        {"size 30 makes the number mandatory", "", false, "CP_TailleNumeroControle=30", "CP_NumeroControleObligatoire", "true"},
        {"size 0 makes it optional", "SET", false, "CP_TailleNumeroControle=0", "CP_NumeroControleObligatoire", "false"},
        {"no size keeps it", "SET", false, "CP_UniteAcceleration=2", "CP_NumeroControleObligatoire", "true"},
        {"deletion allowed locks the number", "", false, "CP_AutoriserSuppressionInfractionsNonManuelles=1",
         "CP_NumeroControleVerrouille", "true"},
        {"deletion forbidden unlocks it", "SET", false, "CP_AutoriserSuppressionInfractionsNonManuelles=0",
         "CP_NumeroControleVerrouille", "false"},
        {"keyless name is no key", "", false, "CP_NumeroControleObligatoire=1", "CP_NumeroControleObligatoire", "false"},
        {"key in another case", "", false, "cp_uniteacceleration=7", "CP_UniteAcceleration", "7"},
        {"unknown key ignored", "", false, "CP_Inconnu=1\r\nCP_UniteAcceleration=3", "CP_UniteAcceleration", "3"},
        {"lines ended by CR alone", "", false, "CP_UniteAcceleration=3\rCP_LogoInReport=1\r", "CP_LogoInReport", "true"},
        {"another section ignored", "", false, "CP_UniteAcceleration=3\r\n[AUTRE]\r\nCP_LogoInReport=1", "CP_LogoInReport",
         "false"},
    };
    for (const Cas& c : cases) {
        const ConfigPaysGuard guard;
        // Installs the decimal comma or the default point for this case before the file is read,
        // since the reading of reals depends on it.
        const FormatSettingsGuard format(c.virgule ? virgule : TZemFormatSettings());
        const testing::TempFolder folder;
        AppliqueProfilPays(c.profil);
        // Loaded directly, so the name needs neither date nor check value. The section is written
        // in lower case here and in capitals in Unite: both are accepted.
        ChargeFichierParams(folder.WriteFile("p.ini", std::string("[params]\r\n") + c.lignes + "\r\n"));
        EXPECT_EQ(Valeur(c.reglage), c.attendu) << c.nom;
    }
}

TEST(ConfigPays, AMissingFileChangesNothing) {
    const ConfigPaysGuard guard;
    const testing::TempFolder folder;
    // BE sets the code to 06 where the default is 00, so the last check would notice a reset to
    // the defaults as well.
    AppliqueProfilPays("BE");
    ChargeFichierParams(folder.File("absent.ini"));
    // A folder in place of a file is ignored in the same way.
    ChargeFichierParams(folder.Path());
    EXPECT_EQ(ConfigPays().CP_CodePaysHEXParDefaut, "06");
}

TEST(ConfigPays, EveryPresetNamesASettingOfItsKind) {
    const ConfigPaysGuard guard;
    // The test counts on AppliqueProfilPays throwing when a preset's name or kind is wrong. A new
    // profile has to be added to this list to be covered.
    for (const char* code : {"SE", "BG", "CH", "FR", "FI", "SET", "SL", "NOT", "DK", "BE"})
        EXPECT_NO_THROW(AppliqueProfilPays(code)) << code;
}

TEST(ConfigPays, TheLowerLayersReadTheSettings) {
    const ConfigPaysGuard guard;
    // These three objects give the lower layers their view of the settings. They are built before
    // the first profile and stay in use through FR, SET and CH, which shows that they read the
    // current settings at each call and keep no copy.
    const TEtatApplicationPays etat;
    const TControleShellPays shell;
    const TRecapProfilPays profil;
    AppliqueProfilPays("FR");
    EXPECT_FALSE(etat.CP_ActiveDirectory());
    EXPECT_FALSE(profil.IsPaysSet());
    EXPECT_TRUE(shell.ControlDateWithTimeInRoadControls());
    EXPECT_FALSE(shell.UseModuleInfractionSuisse2011EnAETR());
    // The text is compared with CP_PaysApplication, F - France here, without regard to case. An
    // empty text differs from it and so counts as foreign.
    const std::pair<const char*, bool> pays[] = {{"F - France", false}, {"f - FRANCE", false}, {"B - Belgique", true}, {"", true}};
    for (const auto& [texte, etranger] : pays) EXPECT_EQ(shell.EstPaysEtranger(texte), etranger) << texte;

    AppliqueProfilPays("SET");
    EXPECT_TRUE(etat.CP_ActiveDirectory());
    EXPECT_TRUE(profil.IsPaysSet());
    EXPECT_FALSE(etat.CP_NePasRenommerFichierControle());
    // SET leaves CP_PaysApplication empty, so the empty text that was foreign under FR is not
    // foreign here.
    EXPECT_FALSE(shell.EstPaysEtranger(""));
    AppliqueProfilPays("CH");
    EXPECT_FALSE(shell.ControlDateWithTimeInRoadControls());
    EXPECT_TRUE(shell.UseModuleInfractionSuisse2011EnAETR());
}

}  // namespace
}  // namespace karvelon
