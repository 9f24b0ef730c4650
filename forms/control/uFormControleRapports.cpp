// The control form's reports: the company infringement report (with or without the infringement
// pictures), the three summary tables, the dangerous-goods sheet and the bulletin with its second
// page, each run through the main window's report services.
#include "forms/control/uFormControle.h"

#include "ui_uFormControle.h"

#include <QtWidgets/QStyle>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/control/core/uRapportsControle.h"
#include "forms/report/uCatalogueRapport.h"
#include "model/control/BusinessClassesControle.h"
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

namespace karvelon {

namespace {

// The parameter builders receive this lookup as an argument and ask it for a caption by name. It
// captures nothing, so a caption is read from the form texts at the moment it is needed.
TLibelles Libelles() {
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

// Built afresh for a report run, so a change of the station or country settings counts from the
// next click on.
TSourceRapportsControle SourceRapports() {
    const TPoste& poste = GetPoste();
    TSourceRapportsControle s;
    // Stays without a value when the station has no department, which the callee can tell apart
    // from a department whose code is empty.
    std::optional<std::string> departement;
    if (const TLieuDepartement* d = poste.GetrLieuDepartement())
        departement = d->GetCode();
    s.CorpsControle = CorpsControleRapport(poste.GetFDCNom(), departement);
    // With CP_PaysSet the title is left empty; otherwise the country's module number selects it.
    s.TitreApplication =
        ConfigPays().CP_PaysSet ? std::string() : GetTitreApplication(ConfigPays().CP_NumeroModuleInf_Titre_OTR);
    s.Decalage = poste.GetEnableDecalage() == 1;
    s.SeulementRetenues = ConfigPays().CP_RecapInfractionEntrepriseSeulementRetenues;
    return s;
}

// Copies the name and value pairs into the project. It has to come before Execute, which prints
// with the parameters the project then holds.
void Applique(TReportProject& projet, const TParametresRapport& parametres) {
    for (const auto& [nom, valeur] : parametres.Valeurs)
        projet.SetParam(nom, valeur);
}

// Runs "Report1" of the project as the form's reports run: the settings' mode, the preview maximised.
void Execute(IServicesRapports& services, TReportProject& projet, const std::string& type) {
    TDemandeRapport demande;
    // Without a main window the viewer folder is passed empty and the report is still requested.
    demande.RepertoireVisionneuse = GetFenetrePrincipale() != nullptr ? GetFenetrePrincipale()->RepertoireExecutable() : "";
    demande.Destination = ConfigPays().CP_RaveReportMode;
    demande.TypeRapport = type;
    demande.PrevisualisationMaximisee = true;
    services.ImprimeRapport(projet, demande);
}

// The report list of infringements by start, kept ones only.
TListeRapport::TTriFiltre InfractionsRetenues() {
    // The first function is a strict "starts before", so two infringements with the same start
    // rank equal. The second keeps those whose FlagOk is set. Both cast without a check, so the
    // pair may only be put on a list of TInfraction.
    return {[](const TModelObject& a, const TModelObject& b) {
                return static_cast<const TInfraction&>(a).GetDebut() < static_cast<const TInfraction&>(b).GetDebut();
            },
            [](const TModelObject& o) { return static_cast<const TInfraction&>(o).GetFlagOk(); }};
}

}  // namespace

// Call it once per form: a second call would add a second connection to each button and one click
// would print twice. Passing this as context ends the connections when the form is destroyed.
void TFormControle::ConnecteRapports() {
    connect(ui_->BitBtnResume, &QPushButton::clicked, this, [this] { ImprimeResumeInfractions(false); });
    // The charts report beside "Résumé": a glyph, its hint says what it prints.
    ui_->BitBtnImages->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(ui_->BitBtnImages, &QPushButton::clicked, this, [this] { ImprimeResumeInfractions(true); });
    connect(ui_->BitBtnTableauResume, &QPushButton::clicked, this, [this] { BitBtnTableauResumeClick(); });
    connect(ui_->BitBtnMDCT, &QPushButton::clicked, this, [this] { BitBtnMDCTClick(); });
    connect(ui_->BitBtnBulletin, &QPushButton::clicked, this, [this] { BitBtnBulletinClick(); });
}

// Collects the page, the settings and the rights into one plain structure, lets BoutonsRapports
// decide, then applies the answer to the widgets. The inputs are read at the call, so it must be
// called again after the page, the control or the rights change.
void TFormControle::AppliqueBoutonsRapports(bool modeDroits, bool droitImpression) {
    const TConfigPays& cp = ConfigPays();
    TEntreeBoutonsRapports e;
    e.PageBulletin = ui_->zemPageControl->currentWidget() == ui_->TabSheet1;
    e.RapportsAvecGraphique = cp.CP_RapportsAvecGraphique;
    e.LangueBGR = GetLocalizerExt() == "BGR";
    e.Edition2 = GetModeApplication() == 2;
    e.HideADRCT = cp.CP_HideADRCT;
    e.BulletinSurConducteurCourant = cp.CP_BulletinSurConducteurCourant;
    e.HideRSFOnEntrepriseControl = cp.CP_HideRSFOnEntrepriseControl;
    // With no control open, a default TypeLieu is used, so the buttons can be set before a control
    // exists.
    e.LieuType = ControleCourant() != nullptr ? ControleCourant()->GetLieuType() : TypeLieu();
    e.RapportTableauResume = cp.CP_RapportTableauResume;
    e.ModeDroits = modeDroits;
    e.DroitImpression = droitImpression;
    const TBoutonsRapports b = BoutonsRapports(e);
    ui_->BitBtnResume->setVisible(b.Resume);
    ui_->BitBtnImages->setVisible(b.Images);
    ui_->BitBtnMDCT->setVisible(b.MDCT);
    ui_->BitBtnBulletin->setVisible(b.Bulletin);
    ui_->BitBtnTableauResume->setVisible(b.TableauResume);
    ui_->BitBtnResume->setFixedWidth(b.LargeurResume);
}

// Serves both the plain report and the one with pictures; avecImages affects the choice of project
// as well as the control's state during the run. Without a control or report services it does
// nothing.
void TFormControle::ImprimeResumeInfractions(bool avecImages) {
    TControle* controle = ControleCourant();
    IServicesRapports* services = GetServicesRapports();
    if (controle == nullptr || services == nullptr)
        return;
    // Kept as a named local so that it lives until the method returns, after the report has run.
    // An unnamed temporary would be destroyed at the end of this statement.
    const TAvecGraphique graphique(*controle, avecImages);
    TEntreeProjetResume e;
    e.GraviteEU = GraviteEUApplicable();
    e.LangueBGR = GetLocalizerExt() == "BGR";
    e.Edition2 = GetModeApplication() == 2;
    e.AvecImages = avecImages;
    e.MontantsBelges = ConfigPays().CP_MontantInfractionsBelges;
    TReportProject& projet = services->Projet(ProjetResumeInfractions(e));
    Applique(projet, ParametresResumeInfractions(SourceRapports(), Libelles()));
    services->ChargeLogoRapport(projet);
    TConnexionsRapportMain* connexions = ConnexionsRapportMain();
    // The order and filter must be in place before Execute and last through it, hence another
    // named local. It is destroyed before graphique, being declared after it. Without report
    // connections it gets a null list.
    const TTriFiltreTemporaire retenues(connexions != nullptr ? connexions->Liste("RvBoldConnectionInfraction") : nullptr,
                                        InfractionsRetenues());
    Execute(*services, projet, GetTextesFormes().Texte("LabelRapport_TitreRapportRIE"));
}

// Refreshes the summaries, then prints one report per entry of TableauxResume. Texts and station
// data are read once and shared by the tables.
void TFormControle::BitBtnTableauResumeClick() {
    TControle* controle = ControleCourant();
    IServicesRapports* services = GetServicesRapports();
    if (controle == nullptr || services == nullptr)
        return;
    const TFormLocalisationConst& textes = GetTextesFormes();
    // A control without drivers has nothing to sum up, so the user is told and no project is
    // touched.
    if (controle->GetrConducteur().Count() == 0) {
        ZemShowMessage(ToQString(textes.GetSConducteurInexistant()));
        return;
    }
    // The drivers' summaries are refreshed first, then the control's. Both must precede the loop
    // below, which passes GetResume to the tables.
    for (TConducteur* conducteur : controle->GetrConducteur())
        UpdateRecapInfractionEUConducteur(*conducteur);
    UpdateRecapInfractionEUControle(*controle, nullptr);
    const TSourceRapportsControle source = SourceRapports();
    const std::vector<std::string> titres = textes.Liste("ListBoxInfracTitresResume");
    const std::string titre = textes.GetSEditionInfractionResume();
    for (const TTableauResume& tableau : TableauxResume()) {
        TReportProject& projet = services->Projet(tableau.Projet);
        services->ChargeLogoRapport(projet);
        Applique(projet, ParametresTableauResume(tableau, source, controle->GetResume(), titres, Libelles()));
        services->RemplitEnteteRapport(projet);
        // Each table is a run of its own; its title is the common text followed by the table's
        // suffix.
        Execute(*services, projet, titre + tableau.Suffixe);
    }
}

void TFormControle::BitBtnMDCTClick() {
    TControle* controle = ControleCourant();
    IServicesRapports* services = GetServicesRapports();
    if (controle == nullptr || services == nullptr)
        return;
    // Enables all the fields of the vehicle and control connections before the project runs. A
    // connection that is not found is skipped and the report goes on.
    if (TConnexionsRapportMain* connexions = ConnexionsRapportMain())
        for (const char* nom : {"RvBoldConnectionVehicule", "RvBoldConnectionControle"})
            if (TRvBoldConnection* connexion = connexions->ConnexionBold(nom))
                for (const auto& champ : connexion->BoldFieldDefs())
                    champ->Enabled = true;
    const TFormLocalisationConst& textes = GetTextesFormes();
    const TPoste& poste = GetPoste();
    const bool edition1 = GetModeApplication() == 1;
    // The same flag picks the project and, below, the parameter builder, because each project has
    // its own set of parameters. Mode 1 takes "MD_BGR"; any other mode takes "MDCT_FR".
    TReportProject& projet = services->Projet(edition1 ? "MD_BGR" : "MDCT_FR");
    if (edition1) {
        // Remains without a value when the station has no FDCType, so the builder must accept a
        // missing title.
        std::optional<std::string> corps;
        if (const TFDCType* type = poste.GetrFDCType())
            corps = type->GetIntitule();
        Applique(projet, ParametresMDBGR(corps, Libelles()));
    } else {
        TSourceMDCT s;
        s.Decalage = poste.GetEnableDecalage() == 1;
        s.Lignes = textes.Liste("ListBoxMDCT");
        s.FDCNom = poste.GetFDCNom();
        s.FDCVille = poste.GetFDCVille();
        s.ControleurPrenom = controle->GetControleur_Prenom();
        s.ControleurNom = controle->GetControleur_Nom();
        Applique(projet, ParametresMDCT(s));
    }
    Execute(*services, projet, textes.Texte("LabelRapport_MD_BGR_Titre1"));
}

// Prints the bulletin through the services, then offers the second page as a separate document.
// The offer is made only where the country setting CP_RSF_DeuxiemePage is on.
void TFormControle::BitBtnBulletinClick() {
    IServicesRapports* services = GetServicesRapports();
    if (services == nullptr)
        return;
    services->RemplitRapportBulletinControle();
    if (!ConfigPays().CP_RSF_DeuxiemePage)
        return;
    const TFormLocalisationConst& textes = GetTextesFormes();
    // Only an explicit Yes goes on; No or closing the dialog ends here, with the bulletin already
    // handled.
    if (ZemMessageDlg(ToQString(textes.GetSRSFAfficherDeuxiemePage()), TMsgDlgType::mtConfirmation,
                      {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // The document's path starts from the program folder, which the main window supplies, and
    // depends on the current language extension.
    if (fenetre != nullptr)
        fenetre->OuvreDocument(DocumentDeuxiemePage(fenetre->RepertoireExecutable(), GetLocalizerExt()));
}

}  // namespace karvelon
