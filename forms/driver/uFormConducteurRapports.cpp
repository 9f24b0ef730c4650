// The driver form's reports: the data each prepares, its parameters and its run through the main
// window's report services.
#include <QtCore/QScopeGuard>
#include <QtWidgets/QPushButton>

#include "display/controls/ZemMessageDlg.h"
#include "forms/driver/core/uRapportActiviteConducteur.h"
#include "forms/driver/core/uRapportsInfractionsConducteur.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/report/uCatalogueRapport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLectureManager.h"
#include "ui_uFormConducteur.h"

namespace karvelon {

namespace {

// The lookup fetches the text table again at each call instead of keeping a reference to it, so
// the report builders can be given the callable as it is.
TLibelles Libelles() {
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

// A report's failure is shown, never thrown out of a click.
template <class Action>
void Signale(Action&& action) {
    // Qt does not support exceptions that leave a slot, so each click connected in LieRapports
    // runs its work inside this try.
    try {
        action();
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace

void TFormConducteur::LieRapports() {
    // Each button goes through Signale. The infringement and graphics buttons share
    // ImprimeRapportInfractions and differ only in the flag, which selects the project and the
    // state set on the control.
    connect(ui_->BitBtnRapportActivites, &QPushButton::clicked, this, [this] { Signale([this] { BitBtn6Click(); }); });
    connect(ui_->BitBtnRapportInfraction, &QPushButton::clicked, this,
            [this] { Signale([this] { ImprimeRapportInfractions(false); }); });
    connect(ui_->BitBtnRapportGraphique, &QPushButton::clicked, this,
            [this] { Signale([this] { ImprimeRapportInfractions(true); }); });
    connect(ui_->BitBtnReportModifications, &QPushButton::clicked, this,
            [this] { Signale([this] { BitBtnReportModificationsClick(); }); });
    connect(ui_->BitBtnBulletin, &QPushButton::clicked, this, [this] { Signale([this] { BitBtn7Click(); }); });
    // "&Infraction" leaves room for the graphics button beside it.
    const TControle* controle = Controle();
    // Without a control the place type given to the creation table is 0, whereas PrepareRapport
    // falls back on 2 for its own rule.
    const TContexteCreation contexte{ConfigPays(), GetModeApplication(), controle != nullptr ? controle->GetLieuType() : 0};
    // The table is asked rather than the widget, because a Qt widget does not count as visible
    // until its window is shown. The button takes 100 pixels when the graphics button exists
    // beside it, 126 when it stands alone.
    ui_->BitBtnRapportInfraction->setFixedWidth(EtatCreation(contexte, "BitBtnRapportGraphique").Visible ? 100 : 126);
}

// Without report services or connections nothing happens. Otherwise the call is made whatever the
// setting: with CP_BulletinSurConducteurCourant off it passes null rather than skipping the call.
void TFormConducteur::LieConnexionConducteurUnique(TConducteur& conducteur) {
    if (IServicesRapports* services = GetServicesRapports())
        if (IConnexionsRapport* connexions = services->ConnexionsRapport())
            connexions->RacineConducteurUnique(ConfigPays().CP_BulletinSurConducteurCourant ? &conducteur : nullptr);
}

// Gathers what the activity, infringement and modification reports have in common. Each caller
// hands the result straight to its parameter builder.
TSourceRapportConducteur TFormConducteur::SourceRapport(TConducteur& conducteur) const {
    const TConfigPays& pays = ConfigPays();
    TSourceRapportConducteur source;
    source.PaysSet = pays.CP_PaysSet;
    source.TitreApplication = GetTitreApplication(pays.CP_NumeroModuleInf_Titre_OTR);
    const TPoste& poste = GetPoste();
    source.FDCNom = poste.GetFDCNom();
    // A post without a department leaves the code at its default value.
    if (const TLieuDepartement* departement = poste.GetrLieuDepartement())
        source.CodeDepartement = departement->GetCode();
    source.Service26Semaines = pays.CP_ActiveInfractionService26Semaines;
    source.Reglementation = conducteur.GetReglementation();
    // The lambda keeps a reference to the driver, so the source must not be used after the driver
    // is gone. An absent infringement gives nullopt, which the builder can tell apart from one
    // whose duration is an empty text.
    source.DureeInfraction = [&conducteur](int code) -> std::optional<std::string> {
        const TInfraction* infraction = TrouveInfractionParType(&conducteur, code);
        return infraction != nullptr ? std::optional<std::string>(infraction->GetDuree()) : std::nullopt;
    };
    return source;
}

// The services are dereferenced without a test, so a caller must have checked them first, as the
// report clicks do. The connection is placed on the form's driver here, before the caller sets the
// parameters and prints.
void TFormConducteur::PrepareRapport(TReportProject& projet, const std::string& connexion,
                                     const std::string& texteVehicule) {
    IServicesRapports& services = *GetServicesRapports();
    if (IConnexionsRapport* connexions = services.ConnexionsRapport())
        if (TConducteur* conducteur = GetConducteur())
            connexions->PlaceSur(connexion, *conducteur);
    const TControle* controle = Controle();
    // The vehicle data are masked according to the setting and the place type of the control, with
    // 2 standing in when there is no control. The result is inverted below, since the service
    // expects whether to show the text.
    const bool masque = MasqueDonneesVehicule(ConfigPays().CP_HideDataVehicleInReportInCaseOfCompanyControl,
                                              controle != nullptr ? controle->GetLieuType() : 2);
    services.AfficheTexteRapport(projet, texteVehicule, !masque);
    services.ChargeLogoRapport(projet);
}

// Last step of the three driver reports: the project must already have its connection, texts and
// parameters. The services must exist here too.
void TFormConducteur::ImprimeRapportConducteur(TReportProject& projet, const std::string& titre) {
    TDemandeRapport demande;
    // The name comes from the global current driver, not from GetConducteur. With none, the
    // request keeps its default name.
    if (const TConducteur* courant = GestionGlobal().GetConducteurCourant())
        demande.Conducteur = courant->GetNom() + " " + courant->GetPrenom();
    demande.TypeRapport = titre;
    demande.Destination = ConfigPays().CP_RaveReportMode;
    if (const IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        demande.RepertoireVisionneuse = fenetre->RepertoireExecutable();
    demande.PrevisualisationMaximisee = true;
    GetServicesRapports()->ImprimeRapport(projet, demande);
}

void TFormConducteur::BitBtn6Click() {
    TConducteur* conducteur = GetConducteur();
    const TControle* controle = Controle();
    IServicesRapports* services = GetServicesRapports();
    // The control is required here because the period below is read from it.
    if (conducteur == nullptr || controle == nullptr || services == nullptr)
        return;
    TPeriodeRapportActivite periode;
    periode.DebutPeriodeControle = controle->GetDebutPeriodeControle();
    periode.FinPeriodeControleCalc = controle->GetFinPeriodeControleCalc();
    const TPoste& poste = GetPoste();
    periode.NuitDebut = poste.GetHeuresNuitDebut();
    periode.NuitFin = poste.GetHeuresNuitFin();
    periode.Edition = GetModeApplication();
    std::vector<TActiviteRapport> activites;
    // Without a manager the list stays empty and is still passed on, so ConstruitRapportActivite
    // alone decides whether there is a report.
    if (TzemLectureManager* manager = Manager(*conducteur))
        activites = ActivitesRapport(manager->GetEventList(0));
    const std::optional<TRapportActivite> rapport = ConstruitRapportActivite(activites, periode);
    // Leaving here is free of cleanup, as no report row has been created yet.
    if (!rapport)
        return;
    const std::vector<TRapportActiviteJour*> jours = CreeLignesRapportActivite(*conducteur, *rapport);
    // The rows are raw pointers that must last until the print call returns. The guard deletes
    // them on the way out, including when an exception heads for Signale, and it is declared after
    // the vector so that it runs before the vector is destroyed.
    const auto libere = qScopeGuard([&jours] { SupprimeLignesJours(jours); });
    TReportProject& projet = services->Projet("RAC_SWI_EUR");
    PrepareRapport(projet, "RvBoldConnectionConducteurs", "DataText47");
    // The time shift counts as enabled only when the post returns exactly 1. The column titles
    // come from a list of texts, the other labels through the lookup.
    const TParametresRapport parametres =
        ParametresRapportActivite(SourceRapport(*conducteur), poste.GetEnableDecalage() == 1,
                                  GetTextesFormes().Liste("ListBoxColRAC"), Libelles());
    AppliqueParametres(projet, parametres);
    // The printed title is read back from the parameters, so the request and the report carry the
    // same one. A missing parameter gives an empty title.
    ImprimeRapportConducteur(projet, parametres.Valeur("TitreRapportRAC").value_or(std::string()));
}

void TFormConducteur::ImprimeRapportInfractions(bool avecGraphique) {
    TConducteur* conducteur = GetConducteur();
    TControle* controle = Controle();
    IServicesRapports* services = GetServicesRapports();
    if (conducteur == nullptr || controle == nullptr || services == nullptr)
        return;
    // This must stay a named local: a temporary would be destroyed at the end of the statement,
    // while this one lives until the report has been printed.
    const TAvecGraphique graphique(*controle, avecGraphique);
    const TConfigPays& pays = ConfigPays();
    // The driver's infringement summary is updated before the project is prepared and run. Without
    // a persistence module this step is skipped and the report still prints.
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        UpdateRecapInfractionConducteur(conducteur, pays.CP_RecapInfractionConducteurToutesInfractions, module->Reference());
    const int edition = GetModeApplication();
    // The project depends on the localizer extension, the application mode, the EU gravity rule,
    // the graphics flag and the Belgian amounts setting.
    TReportProject& projet = services->Projet(ProjetRapportInfractions(
        {GetLocalizerExt(), edition, GraviteEUApplicable(), avecGraphique, pays.CP_MontantInfractionsBelges}));
    PrepareRapport(projet, "RvBoldConnectionConducteurs", "DataText14");
    const TParametresRapport parametres =
        ParametresRapportInfractions(SourceRapport(*conducteur), GetPoste().GetEnableDecalage() == 1, Libelles());
    AppliqueParametres(projet, parametres);
    // The grid of the page is not sorted by its titles: it has no sort column.
    TEntreeOrdreRapport entree;
    // isHidden tells the button's own state, so it does not change when the button is off screen
    // only because its page or window is not shown.
    entree.BoutonTriVisible = !ui_->BitBtnTriGravite->isHidden();
    entree.ModeTri = modeTriInfraction_;
    entree.Edition = edition;
    TOrdreRapport ordre = OrdreRapportInfractions(entree);
    TConnexionsRapportMain* connexions = ConnexionsRapportMain();
    // The order and filter apply to the infringement connection while this local lives, which
    // covers the print call. Without connections it is given a null list. Both parts of ordre are
    // moved out, so it must not be read afterwards.
    const TTriFiltreTemporaire tri(connexions != nullptr ? connexions->Liste("RvBoldConnectionInfraction") : nullptr,
                                   {std::move(ordre.Avant), std::move(ordre.Filtre)});
    ImprimeRapportConducteur(projet, parametres.Valeur("TitreRapportRIC").value_or(std::string()));
}

// No control is required here: PrepareRapport copes with its absence by using place type 2.
void TFormConducteur::BitBtnReportModificationsClick() {
    TConducteur* conducteur = GetConducteur();
    IServicesRapports* services = GetServicesRapports();
    if (conducteur == nullptr || services == nullptr)
        return;
    TReportProject& projet = services->Projet("RMC_ALL");
    PrepareRapport(projet, "RvBoldConnectionConducteursIsEntrepriseFalse", "DataText14");
    // Its infringements follow the drivers connection.
    if (IConnexionsRapport* connexions = services->ConnexionsRapport())
        connexions->PlaceSur("RvBoldConnectionConducteurs", *conducteur);
    const TParametresRapport parametres =
        ParametresListeModifications(SourceRapport(*conducteur), GetPoste().GetEnableDecalage() == 1, Libelles());
    AppliqueParametres(projet, parametres);
    ImprimeRapportConducteur(projet, parametres.Valeur("TitreRapportRMC").value_or(std::string()));
}

void TFormConducteur::BitBtn7Click() {
    IServicesRapports* services = GetServicesRapports();
    if (services == nullptr)
        return;
    // The bulletin is filled before the second page is considered, so refusing that page does not
    // undo it.
    services->RemplitRapportBulletinControle();
    // The question is put to the user only when the setting allows a second page, because the test
    // stops at the first true condition.
    if (!ConfigPays().CP_RSF_DeuxiemePage || !Confirme(GetTextesFormes().GetSRSFAfficherDeuxiemePage()))
        return;
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (fenetre == nullptr)
        return;
    const TConducteur* conducteur = GetConducteur();
    // The driver is optional here. The language is settled from the driver's preferred one, empty
    // without a driver, together with the localizer extension.
    const std::string langue =
        LangueDeuxiemePage(conducteur != nullptr ? conducteur->GetDCPreferredLanguage() : std::string(), GetLocalizerExt());
    fenetre->OuvreDocument(DocumentRSF2(fenetre->RepertoireExecutable(), langue));
}

}  // namespace karvelon
