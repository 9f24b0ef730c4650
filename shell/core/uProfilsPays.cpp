/*
 * Holds the country presets as constant tables, one array of name and value pairs per profile,
 * gathered under their codes in kProfils and handed out by ProfilsPays. Nothing is applied here: a
 * caller picks a profile by its code and makes the assignments from first to last. A setting that
 * a table leaves out is not assigned by that profile. The literal decides which kind the variant
 * holds: true is a bool, 90 an int32_t, a quoted text a string_view and 56.0 / 24 a double, so
 * changing the form of a literal changes the kind the reader receives.
 */
#include "shell/core/uProfilsPays.h"

namespace karvelon {

namespace {

using P = TAffectationPays;

// clang-format off
constexpr P kProfilSe[] = {
    {"CP_ReposHebdo24h", true}, {"CP_TypeLieu_0_2", true}, {"CP_AffichageCategoriePermis", false},
    {"CP_AffichageChronoservices", false}, {"CP_AffichageBtnAdresseCond", true},
    {"CP_AffichageBtnAdresseVehi", false}, {"CP_AffichageTitre", false}, {"CP_ModeFormation", true},
    {"CP_ImmatDansControle", false}, {"CP_BoutonQuitterVisible", false}, {"CP_ModeExpressAlwaysOn", true},
    {"CP_DebugModeByF6AndHideButton", true}, {"CP_OnlyDebugModeVisibleMessage", true},
    {"CP_CountryByF10", true}, {"CP_RegionsByF11", true}, {"CP_ClearRegionsByF12", true},
    {"CP_ButtonExitOnTop", false}, {"CP_FormVehicule_MasquerControleTechnique", true},
    {"CP_FormVehicule_MasquerDonnees", true}, {"CP_FormVehicule_VINObligatoire", true},
    {"CP_HideCiviliteOnFormSession", true}, {"CP_HideCiviliteOnFormConducteur", true},
    {"CP_HideRSFOnEntrepriseControl", true}, {"CP_HideADRCT", true}, {"CP_CodePaysSTRParDefaut", "S"},
    {"CP_CodePaysHEXParDefaut", "44"}, {"CP_CaseRepos24HCocheeParDefaut", true},
    {"CP_AvertirSiLectureEtDejaSujet", true}, {"CP_AllowTabChangeWhenModification", false},
    {"CP_RCF_CommuneAireLieu", true}, {"CP_NommageControleSuedois", true}, {"CP_LogoInReport", true},
};
// Each setting here is also assigned by kProfilCh, and CP_AffichageBtnAdresseCond is the one whose
// value differs: false here, true there. No default country code is assigned, unlike in kProfilSe,
// kProfilSet and kProfilBe, so that choice is left to whatever the settings already hold.
constexpr P kProfilBg[] = {
    {"CP_DateDebutInfractionAvecJour3Lettres", false}, {"CP_AffichageCategoriePermis", true},
    {"CP_AffichageChronoservices", false}, {"CP_AffichageBtnAdresseCond", false},
    {"CP_AffichageBtnAdresseVehi", false}, {"CP_AffichageTitre", true}, {"CP_ModeFormation", false},
};
// All the values are booleans. CP_RSF_DeuxiemePage is assigned twice, false both times, so the
// result is the same whichever entry is read; a change of its value has to be made in both
// entries, because with assignments made in order the later one decides.
constexpr P kProfilCh[] = {
    {"CP_RecapInfractionConducteurToutesInfractions", false}, {"CP_ConducteurIndependant", true},
    {"CP_DateDebutInfractionAvecJour3Lettres", false}, {"CP_ControlDateWithTimeInRoadControls", false},
    {"CP_FicheSaisieInfractionReglementationTriInverseAlpha", false},
    {"CP_FicheVehiculeProchainEtalonnage", false},
    {"CP_FicheControleObservationsLimite80CharParLigne", false}, {"CP_FormUtilitairesProtegeMDP", true},
    {"CP_RSF_DeuxiemePage", false}, {"CP_NumeroModuleInf_Titre_OTR", true},
    {"CP_PasswordParamRuxFlash", true}, {"CP_BDC_SUI2", true}, {"CP_ArchivageCarteEntreprise", true},
    {"CP_AffichageCategoriePermis", true}, {"CP_AffichageChronoservices", false},
    {"CP_AffichageBtnAdresseCond", true}, {"CP_RemarquesConducteur", true},
    {"CP_AffichageBtnAdresseVehi", false}, {"CP_AffichageTitre", true}, {"CP_ModeFormation", false},
    {"CP_AfficherNumeroCarteControleur", true}, {"CP_RepControleDansIni", true},
    {"CP_NbJoursAControlerDansIni", true}, {"CP_HideCheckboxConduitecontinueDispoRepos", true},
    {"CP_AlerteNombreDisquesConducteur50", true}, {"CP_RSF_DeuxiemePage", false},
    {"CP_ManageRestInDailyDriveInfringment", true}, {"CP_ActiveInfractionService26Semaines", true},
    {"CP_UseModuleInfractionSuisse2011EnAETR", true}, {"CP_VINDansRapportsVehic", true},
    {"CP_ReplaceCodInf6_17_Double", true}, {"CP_AllAvailabilityInWorkInfringment", false},
    {"CP_WorkTime6h9hOnWholeDay", false},
};
constexpr P kProfilFr[] = {
    {"CP_PaysApplication", "F - France"}, {"CP_ConducteurCarteDeFormation", true},
    {"CP_ConducteurEntreprise", false}, {"CP_ConducteurIndependant", false},
    {"CP_ChoixConducteurPrincipal", true}, {"CP_FIMOFCOSDansConducteur", true},
    {"CP_ADRDansConducteur", true}, {"CP_HeureFinControle", true},
    {"CP_MarchandisesDangereusesDansControle", true}, {"CP_NbPersonnesOuNatureMarchandiseDansVehicule", true},
    {"CP_SaisieInformationsCreationControle", true}, {"CP_HideLastCardDownload", true}, {"CP_FIMO", true},
    {"CP_FCOS", true}, {"CP_AffichageCategoriePermis", true}, {"CP_AffichageChronoservices", false},
    {"CP_AffichageTitre", true}, {"CP_ModeFormation", false}, {"CP_FiltrerNumeroLicenceInterieure", true},
    {"CP_AfficherNumeroCarteControleur", true}, {"CP_NFeuilletFormControle", true},
    {"CP_NumeroSirenNonBride", false}, {"CP_RSF_DeuxiemePage", false}, {"CP_UseGrecoChronoservices", true},
    {"CP_FormVehicule_CategorieObligatoire", true}, {"CP_FormVehicule_CategoriePoidsObligatoire", true},
    {"CP_FormVehicule_SilhouetteObligatoire", true}, {"CP_BulletinSurConducteurCourant", false},
    {"CP_CodeNationalDansListeInfractionsConducteur", true}, {"CP_WeeklyServiceMaxTime", 56.0 / 24},
    {"CP_ManyWeeklyServiceAverageTime", 53.0 / 24},
};
// The two CP_HideCivilite settings have the same value in kProfilSe and kProfilSet, and
// CP_RSF_DeuxiemePage the same as in kProfilCh and kProfilFr. Each table stands alone, so a change
// meant for several profiles is made in each of them.
constexpr P kProfilFi[] = {
    {"CP_HideCiviliteOnFormSession", true}, {"CP_HideCiviliteOnFormConducteur", true},
    {"CP_RSF_DeuxiemePage", false},
};
// Every setting of kProfilSe is assigned here too, with the same value except for two:
// CP_ButtonExitOnTop is true here and false there, CP_FormVehicule_VINObligatoire is false here
// and true there. The entries are copies and not a reference to the other table, so a change to
// kProfilSe does not reach this profile. CP_AvertissementAgeConducteurLimiteHaute,
// CP_RaveReportMode and CP_TailleNumeroControle hold whole numbers, the other entries booleans or
// texts.
constexpr P kProfilSet[] = {
    {"CP_RapportsAvecGraphique", false}, {"CP_AucuneInfraction23h59", true},
    {"CP_EtatLectureImagesDisque", true}, {"CP_ImportImagesDisque", true},
    {"CP_FormControle_TableauRecapInfractions", true},
    {"CP_AutoriserSuppressionInfractionsNonManuelles", true},
    {"CP_DateDebutInfractionAvecJour3Lettres", false},
    {"CP_RecapInfractionEntrepriseSeulementRetenues", true},
    {"CP_RecapInfractionConducteurToutesInfractions", false}, {"CP_ShortcutsSET", true},
    {"CP_RapportTableauResume", true}, {"CP_HideFonctionOnFormControle", true},
    {"CP_AvertissementAgeConducteurLimiteHaute", 90}, {"CP_BirthDateToNow", false},
    {"CP_EnableTachyDownload", false}, {"CP_EnablePdfSaveInRaveReportPreview", false},
    {"CP_EntrepriseNomCompletObligatoire", false}, {"CP_EntrepriseNomCondenseObligatoire", true},
    {"CP_Avertissements", true}, {"CP_EnableTraiterReposPlusDe7HNonEntoureDeLieu", true},
    {"CP_EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide", true},
    {"CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine", true}, {"CP_SirenObligatoire", true},
    {"CP_Siren15Chiffres", true}, {"CP_EntreprisePaysObligatoire", true},
    {"CP_EntrepriseContactResponsableObligatoire", true},
    {"CP_EntrepriseContactResponsablePasDeChiffres", true},
    {"CP_EntrepriseContactResponsableTelephoneObligatoire", true},
    {"CP_EntrepriseContactAttestataireTelephoneObligatoire", true},
    {"CP_EntrepriseContactResponsableTelephoneSeulementChiffres", true},
    {"CP_EntrepriseContactResponsableFonctionObligatoire", false},
    {"CP_EntrepriseContactAttestataireObligatoire", true},
    {"CP_EntrepriseContactAttestatairePasDeChiffres", true}, {"CP_VehiculePaysNonObligatoire", true},
    {"CP_VehiculeTypeTransportObligatoire", true}, {"CP_VehiculeTypeActiviteObligatoire", true},
    {"CP_AllowModifControllerName", true}, {"CP_ButtonExitOnTop", true}, {"CP_BoutonQuitterVisible", false},
    {"CP_RaveReportMode", 2}, {"CP_FilterEventFaultListReportsOnControlPeriod", true},
    {"CP_UpdateFormatSettings", false}, {"CP_NotPersistCond2", true}, {"CP_HideControllerFirstName", true},
    {"CP_ActivityTypeForEachVehicle", true}, {"CP_CodeNationalDansListeInfractionsConducteur", true},
    {"CP_CommentDriverModifications", true}, {"CP_ModificationsList", true},
    {"CP_HideDataVehicleInReportInCaseOfCompanyControl", true}, {"CP_HideOTR1andOTR2", true},
    {"CP_AfficherVersionsDansPrintScreen", false}, {"CP_ControlsAutoRefresh", true}, {"CP_PaysSet", true},
    {"CP_ActiveDirectory", true}, {"CP_SauvegardeModifsEnDirect", true},
    {"CP_NePasRenommerFichierControle", false}, {"CP_ReposHebdo24h", true}, {"CP_TypeLieu_0_2", true},
    {"CP_AffichageCategoriePermis", false}, {"CP_AffichageChronoservices", false},
    {"CP_AffichageBtnAdresseCond", true}, {"CP_AffichageBtnAdresseVehi", false}, {"CP_AffichageTitre", false},
    {"CP_ModeFormation", true}, {"CP_ImmatDansControle", false}, {"CP_ModeExpressAlwaysOn", true},
    {"CP_DebugModeByF6AndHideButton", true}, {"CP_OnlyDebugModeVisibleMessage", true},
    {"CP_CountryByF10", true}, {"CP_RegionsByF11", true}, {"CP_ClearRegionsByF12", true},
    {"CP_FormVehicule_MasquerControleTechnique", true}, {"CP_FormVehicule_MasquerDonnees", true},
    {"CP_FormVehicule_VINObligatoire", false}, {"CP_AvertirLectureCarteSiControleEntreprise", false},
    {"CP_HideCiviliteOnFormSession", true}, {"CP_HideCiviliteOnFormConducteur", true},
    {"CP_HideRSFOnEntrepriseControl", true}, {"CP_HideADRCT", true}, {"CP_CodePaysSTRParDefaut", "S"},
    {"CP_CodePaysHEXParDefaut", "44"}, {"CP_CaseRepos24HCocheeParDefaut", true},
    {"CP_AvertirSiLectureEtDejaSujet", true}, {"CP_AllowTabChangeWhenModification", false},
    {"CP_RCF_CommuneAireLieu", true}, {"CP_NommageControleSuedois", true}, {"CP_LogoInReport", true},
    {"CP_InterdireControleSurRoute", true}, {"CP_TailleNumeroControle", 30},
    {"CP_GenerationAutomatiqueNoControle", false}, {"CP_NumeroControleObligatoire", true},
    {"CP_NumeroControleVerrouille", true}, {"CP_CreationAutoControleSiLectureCarte", false},
    {"CP_NumeroControleUnique", true}, {"CP_InfractionAvecGravite", true}, {"CP_InfractionAvecCodeEU", true},
    {"CP_InfractionAfficheBoutonTriGravite", true}, {"CP_FerryTrainNormal", false},
};
// CP_TransfoHorsChampsEnDispo and CP_TransfoHorsChampsEnTravail are given opposite values, and no
// other profile assigns them. CP_UniteAcceleration is the int32_t 1, as in kProfilNot; writing
// true instead would store a bool, and a reader asking the variant for an int32_t would fail.
constexpr P kProfilSl[] = {
    {"CP_AffichageCategoriePermis", true}, {"CP_AffichageChronoservices", false}, {"CP_AffichageTitre", true},
    {"CP_ModeFormation", false}, {"CP_TransfoHorsChampsEnDispo", false},
    {"CP_TransfoHorsChampsEnTravail", true}, {"CP_ManageRestInDailyDriveInfringment", true},
    {"CP_UniteAcceleration", 1},
};
// A short preset: display settings such as CP_AffichageTitre and CP_ModeFormation are not
// assigned, so choosing this profile gives them no value of its own. CP_LogSuppressionControles is
// assigned by this profile alone.
constexpr P kProfilNot[] = {
    {"CP_UniteAcceleration", 1}, {"CP_LogSuppressionControles", true}, {"CP_SauvegardeModifsEnDirect", true},
};
// The three thresholds rise from 0 through 5 to 30, and a change should keep them in that order.
// The 0 is an int literal, so the variant holds an int32_t and not the bool false; the same goes
// for the 1 of the two method settings, which is a number and not a switch.
constexpr P kProfilDk[] = {
    {"CP_GenerateOrderedDailyRestOver4th", true}, {"CP_NormalDailyRestMethod", 1},
    {"CP_GravityThresholdManagement", true}, {"CP_GravityThreshold1", 0}, {"CP_GravityThreshold2", 5},
    {"CP_GravityThreshold3", 30}, {"CP_ContinuousDrivingMethod", 1},
    {"CP_ManageRestInDailyDriveInfringment", true},
};
// CP_CodePaysHEXParDefaut is a text although it looks like a number: "06" keeps its leading zero,
// which the integer 6 would lose. It goes with CP_CodePaysSTRParDefaut, and the three profiles
// that assign one of the two assign both, so they are changed together.
constexpr P kProfilBe[] = {
    {"CP_MontantInfractionsBelges", true}, {"CP_AffichageChronoservices", false}, {"CP_ModeFormation", true},
    {"CP_CodePaysSTRParDefaut", "B"}, {"CP_CodePaysHEXParDefaut", "06"},
    {"CP_InfractionAfficheBoutonTriGravite", true}, {"CP_LogoInReport", true},
    {"CP_AfficherArchiveDansVardex", true},
};
// clang-format on

constexpr TProfilPays kProfils[] = {
    {"SE", kProfilSe},
    {"BG", kProfilBg},
    {"CH", kProfilCh},
    {"FR", kProfilFr},
    {"FI", kProfilFi},
    {"SET", kProfilSet},
    {"SL", kProfilSl},
    {"NOT", kProfilNot},
    {"DK", kProfilDk},
    {"BE", kProfilBe},
};

}  // namespace

// The span refers to constant arrays that last as long as the program, so callers may keep it, and
// the tables are ready even during static initialisation. "SET" begins with "SE", which stands
// earlier in the list: codes have to be compared whole, since a test on the first letters would
// stop at "SE".
std::span<const TProfilPays> ProfilsPays() { return kProfils; }

}  // namespace karvelon
