#include "forms/control/uFormControle.h"

#include "ui_uFormControle.h"

#include <cmath>

#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "acquisition/disc/uImagesDisque.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uClotureControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uListeControles.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemActivites.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

namespace {

TDataModulePersistance& Module() { return *GetDataModulePersistanceGlobal(); }

// The busy cursor for one scope, restored also on failure.
struct TSablier {
    TSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSablier() { QApplication::restoreOverrideCursor(); }
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;
};

bool EstRoute(int lieuType) { return lieuType == 2 || lieuType == 3; }

// Turns the letters typed into an edit to upper case.
class TMajuscules final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* cible, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* touche = static_cast<QKeyEvent*>(event);
        const QString texte = touche->text();
        if (texte.isEmpty() || texte == texte.toUpper()) return false;
        QKeyEvent majuscule(QEvent::KeyPress, touche->key(), touche->modifiers(), texte.toUpper(), touche->isAutoRepeat(),
                            static_cast<quint16>(touche->count()));
        QCoreApplication::sendEvent(cible, &majuscule);
        return true;
    }
};

// Keeps the user's input out of the application for one scope (the wait for the backup tool),
// while the windows go on being painted.
class TSaisieBloquee final : public QObject {
public:
    TSaisieBloquee() { qApp->installEventFilter(this); }
    ~TSaisieBloquee() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::ShortcutOverride: return true;
            default: return false;
        }
    }
};

}  // namespace

// What reads the stored card and vehicle-unit files of the drivers.
struct TFormControle::TAnalyse {
    TAnalyse() {
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
    }
    ~TAnalyse() { analyse.SetzemSourceManager(nullptr); }
    TAnalyse(const TAnalyse&) = delete;
    TAnalyse& operator=(const TAnalyse&) = delete;

    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
};

void EnregistreFormesControle() {
    EnregistreForme(kFormControle, [](QWidget* owner) -> TFormAncetre* {
        if (GetDataModulePersistanceGlobal() == nullptr) return nullptr;
        return new TFormControle(owner);
    });
}

TFormControle::TFormControle(QWidget* owner) : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormControle>()) {
    ui_->setupUi(this);
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    handle_ = fenetre != nullptr && fenetre->HandleControle() != nullptr ? fenetre->HandleControle() : &handlePropre_;
    Lie();
    Connecte();
    Loaded();
    FormCreate();
    if (fenetre != nullptr) fenetre->SetControlesDecoupage(this);
}

TFormControle::~TFormControle() {
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) fenetre->SetControlesDecoupage(nullptr);
    if (GestionGlobal().GetEnEdition() && !consultation_) GestionGlobal().SetEnEdition(false);
}

TControle* TFormControle::ControleCourant() const { return dynamic_cast<TControle*>(handle_->Value()); }

IListeControles* TFormControle::Liste() const {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    return fenetre != nullptr ? fenetre->ListeControles() : nullptr;
}

bool TFormControle::ListeVide() const {
    IListeControles* liste = Liste();
    return liste == nullptr || liste->Liste().Count() == 0;
}

QPushButton* TFormControle::Bouton(const QString& caption) const {
    for (QPushButton* bouton : ui_->PanelBoutons->findChildren<QPushButton*>())
        if (bouton->text() == caption) return bouton;
    return nullptr;
}

// ---- set-up ----

void TFormControle::Lie() {
    using TLien = std::pair<TLocalizerBoldEdit*, const char*>;
    for (auto [edit, chemin] : {TLien{ui_->BoldEditControleurCivilite, "Controleur_Civilite"},
                                TLien{ui_->BoldEditControleurNom, "Controleur_Nom"},
                                TLien{ui_->BoldEditControleurPrenom, "Controleur_Prenom"},
                                TLien{ui_->BoldEditControleurFonction, "Controleur_FonctionOuGrade"},
                                TLien{ui_->BoldEditEntreprise, "rEntreprise.RaisonSociale"},
                                TLien{ui_->BoldEditNumeroBDC, "NumeroBDC"},
                                TLien{ui_->BoldEditVersion, "Version"},
                                TLien{ui_->BoldEditImmatriculation, "Immatriculation"},
                                TLien{ui_->BoldEditNbJournees, "NbJourActivitesCalc"},
                                TLien{ui_->BoldEditNbVehicules, "calcVehiculeNb"},
                                TLien{ui_->BoldEditNbConducteurs, "calcConducteurNb_WithoutEntreprise"}}) {
        edit->SetBoldHandle(handle_);
        edit->SetExpression(chemin);
    }
    for (TLocalizerBoldEdit* edit : {ui_->BoldEditControleurCivilite, ui_->BoldEditControleurNom,
                                     ui_->BoldEditControleurPrenom, ui_->BoldEditControleurFonction,
                                     ui_->BoldEditEntreprise, ui_->BoldEditNbJournees, ui_->BoldEditNbVehicules,
                                     ui_->BoldEditNbInfractions, ui_->BoldEditNbConducteurs})
        SetControlReadOnly(edit, true);
    for (TLocalizerBoldEdit* edit : {ui_->BoldEditImmatriculation, ui_->BoldEditEntreprise, ui_->BoldEditVersion})
        edit->installEventFilter(MakeChild<TMajuscules>(edit));
    ui_->DateTimePickerControleHeure->SetKind(TZemDateTimePicker::TKind::dtkTime);
    ui_->DateTimePickerHeureFinControle->SetKind(TZemDateTimePicker::TKind::dtkTime);
    for (const char* membre : {"ControleDate", "DebutPeriodeControle", "FinPeriodeControle", "HeureFinControle"}) {
        auto suivi = std::make_unique<TModelMemberFollower>([this] { AfficheDates(); });
        suivi->SetExpression(membre);
        suivi->SetHandle(handle_);
        suiviDates_.push_back(std::move(suivi));
    }
    if (IListeControles* liste = Liste()) {
        ui_->zemBoldSortingGridControleRef->SetBoldHandle(&liste->Liste());
        ui_->zemBoldSortingGridControleRef->AddColumn(QString(), ConfigPays().CP_PaysSet ? "ResumeSET" : "Resume");
    }
    ui_->zemBoldSortingGridControleRef->SetReadOnly(true);
    ui_->zemBoldSortingGridControleRef->SetAllowKeyDelete(false);
}

void TFormControle::Connecte() {
    using TAction = void (TFormControle::*)();
    for (auto [bouton, action] : {std::pair<QPushButton*, TAction>{ui_->BitBtnCreer, &TFormControle::BitBtnCreerClick},
                                  {ui_->BitBtnOuvrir, &TFormControle::BitBtnOuvrirClick},
                                  {ui_->BitBtnModifier, &TFormControle::BitBtnModifierClick},
                                  {ui_->BitBtnValider, &TFormControle::BitBtnValiderClick},
                                  {ui_->BitBtnAnnuler, &TFormControle::BitBtnAnnulerClick},
                                  {ui_->BitBtnCloturer, &TFormControle::BitBtnCloturerClick},
                                  {ui_->BitBtnSupprimer, &TFormControle::BitBtnSupprimerClick},
                                  {ui_->BitBtnArchiver, &TFormControle::BitBtnArchiverClick}})
        connect(bouton, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
    connect(ui_->zemBoldSortingGridControleRef, &QAbstractItemView::doubleClicked, this, [this] { BitBtnOuvrirClick(); });
    for (TZemDateTimePicker* picker : {ui_->DateTimePickerControleDate, ui_->DateTimePickerControleHeure,
                                       ui_->DateTimePickerDebutPeriode, ui_->DateTimePickerFinPeriode,
                                       ui_->DateTimePickerHeureFinControle})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, picker] { DateChoisie(*picker); });
}

void TFormControle::Loaded() {
    ui_->zemPageControl->setCurrentWidget(ui_->TabSheetDetail);
    nouveauControle_ = false;
    AfficheTypeLieu(GetSession().GetLieuType());
    ui_->BoldComboBoxFuseauHoraire->hide();
    ui_->LabelFuseauHoraire->hide();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
}

void TFormControle::FormCreate() {
    const TConfigPays& cp = ConfigPays();
    ui_->zemPageControl->setTabVisible(ui_->zemPageControl->indexOf(ui_->TabSheetResume), false);
    ui_->LabelVersion->setVisible(cp.CP_PaysSet);
    ui_->BoldEditVersion->setVisible(cp.CP_PaysSet);
    ui_->LabelHeureFinControle->setVisible(cp.CP_HeureFinControle);
    ui_->DateTimePickerHeureFinControle->setVisible(cp.CP_HeureFinControle);
    if (cp.CP_TailleNumeroControle > 0) ui_->BoldEditNumeroBDC->SetMaxLength(cp.CP_TailleNumeroControle);
    ui_->LabelEtoile->setVisible(cp.CP_NumeroControleObligatoire);
    if (!cp.CP_PaysSet) ui_->BoldEditNumeroBDC->installEventFilter(MakeChild<TMajuscules>(ui_->BoldEditNumeroBDC));
}

void TFormControle::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    FormShow();
}

void TFormControle::FormShow() { UpdateRights(); }

void TFormControle::closeEvent(QCloseEvent* event) {
    if (ControleCourant() == nullptr && GetDataModulePersistanceGlobal() != nullptr && Module().Controle().IsActive()) {
        Module().SaveControle();
        Module().Controle().Deactivate();
    }
    TFormAncetre::closeEvent(event);
}

// ---- states ----

void TFormControle::UpdateEtatControles(bool consultation, bool ouvert) {
    consultation_ = consultation;
    const TConfigPays& cp = ConfigPays();
    TEntreeEtatControles e;
    e.Consultation = consultation;
    e.Ouvert = ouvert;
    e.ListeVide = ListeVide();
    e.NumeroVerrouille = cp.CP_NumeroControleVerrouille;
    e.ModeDroits = cp.CP_ActiveDirectory;
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) e.NiveauUtilisateur = fenetre->Utilisateur().Niveau;
    e.Edition1 = GetModeApplication() == 1;
    e.ControleurChoisi = ui_->RadioGroupControleurs->ItemIndex() >= 0;
    e.Location = ui_->BoldCheckBoxLocation->isChecked();
    if (TControle* controle = ControleCourant()) {
        e.ControleCourant = true;
        e.LieuType = controle->GetLieuType();
        e.EntrepriseVoyageurs = controle->GetrEntreprise() != nullptr && controle->GetrEntreprise()->GetTypeActivite() == 1;
    }
    etat_ = EtatControles(e);
    AppliqueEtat(etat_);
}

void TFormControle::AppliqueEtat(const TEtatControles& s) {
    GestionGlobal().SetEnEdition(s.EnEdition);
    using TEtat = std::pair<QPushButton*, bool>;
    for (auto [bouton, actif] : {TEtat{ui_->BitBtnCreer, s.Creer}, TEtat{ui_->BitBtnSupprimer, s.Supprimer},
                                 TEtat{ui_->BitBtnModifier, s.Modifier}, TEtat{ui_->BitBtnValider, s.Valider},
                                 TEtat{ui_->BitBtnAnnuler, s.Annuler}, TEtat{ui_->BitBtnOuvrir, s.Ouvrir},
                                 TEtat{ui_->BitBtnArchiver, s.Archiver}, TEtat{ui_->BitBtnCloturer, s.Cloturer},
                                 TEtat{ui_->BitBtnMDCT, s.MDCT}, TEtat{ui_->BitBtnBulletin, s.Bulletin},
                                 TEtat{ui_->BitBtnResume, s.Resume}, TEtat{ui_->BitBtnImages, s.Images},
                                 TEtat{ui_->BitBtnTableauResume, s.TableauResume}})
        bouton->setEnabled(actif);
    ui_->zemBoldSortingGridControleRef->setEnabled(s.GrilleActive);
    ui_->zemBoldSortingGridControleRef->setVisible(s.GrilleVisible);
    ui_->BoldComboBoxControleur->setVisible(s.ComboControleurVisible);
    ui_->RadioGroupControleurs->SetEnabled(s.GroupeControleursActif);
    for (QWidget* champ : std::initializer_list<QWidget*>{
             ui_->BoldComboBoxConducteurPrincipal, ui_->DateTimePickerControleDate, ui_->DateTimePickerControleHeure,
             ui_->DateTimePickerDebutPeriode, ui_->DateTimePickerFinPeriode, ui_->DateTimePickerHeureFinControle,
             ui_->BoldEditImmatriculation})
        SetControlReadOnly(champ, s.DescriptionLectureSeule);
    for (TZemDateTimePicker* picker : ui_->TabSheetDetail->findChildren<TZemDateTimePicker*>())
        picker->setReadOnly(s.DescriptionLectureSeule);
    SetControlReadOnly(ui_->BoldEditVersion, s.VersionLectureSeule);
    SetControlReadOnly(ui_->BoldEditNumeroBDC, s.NumeroLectureSeule);
    ui_->EditTypeVoie->setText(ui_->ComboBoxTypeVoie->currentText());
    SetControlReadOnly(ui_->EditTypeVoie, s.EditTypeVoieLectureSeule);
    ui_->ComboBoxTypeVoie->setVisible(s.ComboTypeVoieVisible);
    ui_->EditTypeVoie->setVisible(s.EditTypeVoieVisible);
    SetControlReadOnly(ui_->BoldComboBoxFuseauHoraire, s.ChampsLectureSeule);
    if (s.OngletEntrepriseVisible)
        ui_->zemPageControl->setTabVisible(ui_->zemPageControl->indexOf(ui_->TabSheet7), *s.OngletEntrepriseVisible);
}

void TFormControle::UpdateRights() {
    TEntreeDroits e;
    e.ModeDroits = ConfigPays().CP_ActiveDirectory;
    e.Droits = DroitsUtilisateur();
    e.ControleCourant = ControleCourant() != nullptr;
    e.LangueBGR = GetLocalizerExt() == "BGR";
    e.Edition2 = GetModeApplication() == 2;
    const TVisibiliteDroits v = VisibiliteDroits(e);
    ui_->BitBtnCreer->setVisible(v.Creer);
    ui_->BitBtnSupprimer->setVisible(v.Supprimer);
    ui_->BitBtnModifier->setVisible(v.Modifier);
    for (QPushButton* bouton : {ui_->BitBtnMDCT, ui_->BitBtnResume, ui_->BitBtnBulletin, ui_->BitBtnTableauResume})
        bouton->setVisible(v.Rapports);
    ui_->BitBtnImages->setVisible(v.Images);
    if (v.LargeurResume) ui_->BitBtnResume->setFixedWidth(*v.LargeurResume);
}

void TFormControle::EffaceTriGrille() { ui_->zemBoldSortingGridControleRef->SetValueOrderCol(-1); }

// ---- showing the control ----

TControle* TFormControle::RefreshEntete() {
    if (GetDataModulePersistanceGlobal() == nullptr || !Module().Controle().IsActive()) return nullptr;
    TControle& controle = GetControle();
    if (handle_->Value() != &controle) handle_->SetValue(&controle);
    controle.SetVersion(GetNumeroControleFichier());
    AfficheTypeLieu(controle.GetLieuType());
    return &controle;
}

void TFormControle::RefreshAffichage() {
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    UpdateRecapInfraction(controle, nullptr, Module().Reference());
    UpdateRecapInfractionFlagNotOk(controle, Module().Reference());
    UpdateVisibiliteChamps();
}

void TFormControle::UpdateVisibiliteChamps() {
    TControle* controle = ControleCourant();
    if (controle == nullptr) return;
    const TConfigPays& cp = ConfigPays();
    const bool route = EstRoute(controle->GetLieuType());
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->LabelConducteurPrincipal, ui_->PanelConducteurPrincipal,
                                                     ui_->BoldComboBoxConducteurPrincipal})
        w->setVisible(route && cp.CP_ChoixConducteurPrincipal);
    MontreImmatriculation(route);
    const TFormLocalisationConst& textes = GetTextesFormes();
    ui_->LabelEntete->setText(ToQString(controle->GetCalc_TypeDeControle_isRoute() ? textes.GetSControleSurRoute()
                                                                                     : textes.GetSControleEnEntrepri()));
    AfficheDates();
}

void TFormControle::MontreImmatriculation(bool route) {
    const bool immat = ConfigPays().CP_ImmatDansControle;
    ui_->BoldEditImmatriculation->setVisible(route);
    ui_->LabelImmatriculation->setVisible(route && immat);
    ui_->LabelIdentification->setVisible(route && !immat);
    ui_->LabelFinPeriode->setVisible(!route);
    ui_->DateTimePickerFinPeriode->setVisible(!route);
    ui_->LabelHeureFinControle->setVisible(ConfigPays().CP_HeureFinControle);
}

void TFormControle::AfficheDates() {
    TControle* controle = ControleCourant();
    affichage_ = true;
    const auto montre = [](TZemDateTimePicker* picker, TDateTime valeur) { picker->SetValue(valeur); };
    montre(ui_->DateTimePickerControleDate, controle != nullptr ? controle->GetControleDate() : 0);
    montre(ui_->DateTimePickerControleHeure, controle != nullptr ? controle->GetControleDate() : 0);
    montre(ui_->DateTimePickerDebutPeriode, controle != nullptr ? controle->GetDebutPeriodeControle() : 0);
    montre(ui_->DateTimePickerFinPeriode, controle != nullptr ? controle->GetFinPeriodeControle() : 0);
    montre(ui_->DateTimePickerHeureFinControle, controle != nullptr ? controle->GetHeureFinControle() : 0);
    affichage_ = false;
}

void TFormControle::DateChoisie(TZemDateTimePicker& picker) {
    TControle* controle = ControleCourant();
    if (affichage_ || controle == nullptr || consultation_) return;
    const TDateTime valeur = picker.Value();
    if (&picker == ui_->DateTimePickerControleDate)
        controle->SetControleDate(NouvelleDateControle(controle->GetControleDate(), valeur,
                                                       !ui_->DateTimePickerControleHeure->isHidden()));
    else if (&picker == ui_->DateTimePickerControleHeure)
        controle->SetControleDate(NouvelleHeureControle(controle->GetControleDate(), valeur));
    else if (&picker == ui_->DateTimePickerDebutPeriode)
        controle->SetDebutPeriodeControle(JourSeul(valeur));
    else if (&picker == ui_->DateTimePickerFinPeriode)
        controle->SetFinPeriodeControle(JourSeul(valeur));
    else
        controle->SetHeureFinControle(HeureSeule(valeur));
}

void TFormControle::AfficheTypeLieu(int type) {
    QRadioButton* boutons[] = {ui_->RadioButtonBureau, ui_->RadioButtonEntreprise, ui_->RadioButtonAire,
                               ui_->RadioButtonAutreLieu};
    if (type >= 0 && type <= 3) boutons[type]->setChecked(true);
    typeLieu_ = type;
    ChoisitTypeLieu();
}

void TFormControle::ChoisitTypeLieu() {
    panneauLieu_ = typeLieu_ + 1;
    ui_->PanelAire->setVisible(typeLieu_ == 2);
    ui_->PanelAutreLieu->setVisible(typeLieu_ == 3);
    if (ControleCourant() != nullptr) UpdateVisibiliteChamps();
}

// ---- the life of a control ----

void TFormControle::BitBtnCreerClick() {
    PoseAnnulationModeles();
    nouveauControle_ = true;
    compteurAvantCreation_ = GetPoste().GetLastNumeroBDC();
    TControleRef& entree = CreeControleRef();
    entreeCreee_.SetValue(&entree);
    entree.SetDateHeureControle(MaintenantGlobal());
    entree.SetLieuType(GetSession().GetLieuType());
    if (IListeControles* liste = Liste()) liste->Liste().SetCurrentElement(&entree);
    if (!Module().Controle().IsActive()) Module().Controle().Activate();
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    controle->SetCreationVersion(GetFileVersion());
    controle->SetCreationDate(MaintenantGlobal());
    SaisieDonneesControle(*controle);
    UpdateEtatControles(false, false);
    UpdateVisibiliteChamps();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (ConfigPays().CP_ActiveDirectory && fenetre != nullptr) {
        controle->SetControleur_Nom(fenetre->Utilisateur().Nom);
        controle->SetControleur_Prenom("");
        controle->SetControleur_Civilite("");
    }
}

void TFormControle::BitBtnOuvrirClick() {
    const TSablier sablier;
    IListeControles* liste = Liste();
    auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr;
    if (entree == nullptr) return;
    liste->SelectionneFichier(entree->GetFileName());
    try {
        Ouvre();
    } catch (const std::exception& erreur) {
        ZemShowMessage(ToQString(std::string(erreur.what()) + " (Context: 0)"));
    }
}

void TFormControle::Ouvre() {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const std::string exe = fenetre != nullptr ? fenetre->RepertoireExecutable() : std::string();
    if (ConfigPays().CP_EtatLectureImagesDisque)
        UpdateStatutImagesDisqueControle(TDossiersImages(GetRepertoireTravail(), exe), ControleCourant());
    UpdateEtatControles(true, true);
    OpenControle();
    TControle* controle = ControleCourant();
    if (controle == nullptr) return;
    if (controle->GetLieuType() > 1) {
        if (fenetre != nullptr)
            fenetre->MetEnAttente(fenetre->ModeExpress() ? TActionMenu::ConducteurEdition : TActionMenu::Entreprise);
    } else {
        ui_->zemPageControl->setCurrentWidget(ui_->TabSheet7);
    }
}

void TFormControle::OpenControle() {
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    CompleteNouveauControle(*controle);
    RefreshAffichage();
}

void TFormControle::CloseControle() { FermeControleCourant(); }

void TFormControle::BitBtnModifierClick() {
    PoseAnnulationModeles();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(false, fenetre != nullptr && fenetre->ControleOuvert());
    QWidget* page = ui_->zemPageControl->currentWidget();
    if (page == ui_->TabSheetDetail) ui_->DateTimePickerControleDate->setFocus();
    else if (page == ui_->TabSheetLieu && panneauLieu_ == 3) ui_->BoldComboBoxLieuAire->setFocus();
    else if (page == ui_->TabSheetLieu && panneauLieu_ == 4) ui_->BoldComboBoxLieuDepartement->setFocus();
    else if (page == ui_->TabSheet1) ui_->BoldCheckBoxLocation->setFocus();
    else if (page == ui_->TabSheet2) ui_->BoldMemoNotes->setFocus();
}

void TFormControle::BitBtnValiderClick() {
    EcritSaisies();
    if (ConfigPays().CP_NumeroControleObligatoire && ui_->BoldEditNumeroBDC->text().isEmpty()) {
        ZemShowMessage(ToQString(GetTextesFormes().GetNoControlObligatoire()));
        ui_->BoldEditNumeroBDC->setFocus();
        return;
    }
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
    TControle* controle = ControleCourant();
    if (controle != nullptr) {
        controle->SetLieuType(typeLieu_);
        const TModelObject& objet = *controle;
        for (const TModelDirtyObject& modifie : Module().Controle().DirtyObjects()) {
            if (modifie.Object != &objet) continue;
            for (int membre : modifie.Members) {
                const std::string nom = objet.ClassInfo().Member(membre).Name();
                if (nom == "DebutPeriodeControle" || nom == "FinPeriodeControle" || nom == "ControleDate")
                    controle->SetPeriodeChanged(true);
            }
        }
    }
    ValideReferentielSeul();
    ValideModeles();
    if (controle != nullptr && typeLieu_ == 3) controle->SetLieuTypeVoie(ui_->ComboBoxTypeVoie->currentText().toStdString());
    if (nouveauControle_) BitBtnOuvrirClick();
    nouveauControle_ = false;
    UpdateVisibiliteChamps();
}

void TFormControle::BitBtnAnnulerClick() {
    IListeControles* liste = Liste();
    auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr;
    if (nouveauControle_) {
        const std::string fichier = entree != nullptr ? entree->GetFileName() : std::string();
        Module().SaveControle();
        Module().Controle().Deactivate();
        handle_->SetValue(nullptr);
        if (!fichier.empty()) {
            std::error_code erreur;
            std::filesystem::remove(Module().RepertoireControle() / fichier, erreur);
        }
    } else if (!ListeVide() && ControleCourant() != nullptr) {
        AfficheTypeLieu(ControleCourant()->GetLieuType());
    }
    AnnuleModeles();
    if (nouveauControle_) OublieNouveauControle();
    nouveauControle_ = false;
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
}

// A dialog validated during the creation (the control data) saved both spaces, which ends their
// undo: the new entry and the number it took go all the same.
void TFormControle::OublieNouveauControle() {
    if (TModelObject* entree = entreeCreee_.Value(); entree != nullptr && !entree->IsDeleted())
        Module().Reference().Delete(*entree);
    entreeCreee_.SetValue(nullptr);
    GetPoste().SetLastNumeroBDC(compteurAvantCreation_);
}

void TFormControle::BitBtnCloturerClick() {
    ClotureControle();
    UpdateEtatControles(true, false);
    ui_->zemPageControl->setCurrentIndex(0);
}

void TFormControle::BitBtnSupprimerClick() {
    UpdateEtatControles(true, false);
    IListeControles* liste = Liste();
    if (auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr)
        SupprimeControle(*entree, ConfigPays().CP_LogSuppressionControles);
    UpdateEtatControles(true, false);
}

void TFormControle::BitBtnArchiverClick() {
    if (GetDataModulePersistanceGlobal() != nullptr) LanceSauvegarde(Module().GetControleXMLFileName());
}

void TFormControle::LanceSauvegarde(const std::string& fichierControle) {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const std::string exe = fenetre != nullptr ? fenetre->RepertoireExecutable() : GetRepertoireExe();
    const TSaisieBloquee bloquee;
    karvelon::LanceSauvegarde(exe, GetExeBaseName(), fichierControle,
                              [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// ---- the "Decoup Debug" walk ----

int TFormControle::NombreControles() {
    IListeControles* liste = Liste();
    return liste != nullptr ? liste->Liste().Count() : 0;
}

std::string TFormControle::OuvreControle(int index) {
    IListeControles* liste = Liste();
    auto* entree = dynamic_cast<TControleRef*>(liste->Liste().At(index));
    const std::string nom = entree->GetFileName();
    liste->SelectionneFichier(nom);
    OpenControle();
    return nom;
}

int TFormControle::NombreConducteurs() {
    TControle* controle = ControleCourant();
    return controle != nullptr ? controle->GetrConducteur().Count() : 0;
}

std::string TFormControle::ChargeConducteur(int index) {
    TConducteur& conducteur = *ControleCourant()->GetrConducteur()[index];
    if (!analyse_) analyse_ = std::make_unique<TAnalyse>();
    conducteur.Remplissage(&analyse_->analyse);
    return conducteur.AsString();
}

void TFormControle::Decoupe(int index, TModuleDecoupage module) {
    (void)module;  // the cutting takes no module number
    TControle& controle = *ControleCourant();
    TConducteur& conducteur = *controle.GetrConducteur()[index];
    SetReglementationEnVigueur(ReglementationApplicable(conducteur.GetReglementation(), controle.GetDebutPeriodeControle()));
    conducteur.GetrLinkZemBold().InfractionSource().CalculDecoupage(0, EncodeDate(3000, 1, 1));
}

std::vector<TReposDecoupe> TFormControle::Repos(int index) {
    std::vector<TReposDecoupe> repos;
    TConducteur& conducteur = *ControleCourant()->GetrConducteur()[index];
    TzemLectureManager& manager = conducteur.GetrLinkZemBold().LectureManager();
    if (manager.GetEventListCount() == 0) return repos;
    const TEventList& liste = manager.GetEventList(0);
    for (int i = 0; i < liste.GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(liste.GetItem(i));
        if (activite == nullptr) continue;
        const std::uint8_t type = activite->GetReposType();
        if (type != kReposTypeJournalier && type != kReposTypeHebdomadaire) continue;
        const TDateTime fin = activite->GetendDateLocal();
        repos.push_back({type == kReposTypeHebdomadaire, fin - activite->GetDureeBloc(), fin});
    }
    return repos;
}

void TFormControle::FermeControle() {
    CloseControle();
    // The regulation flag follows the loaded control again, as the main window keeps it.
    const TControle* controle = ControleCourant();
    SetReglementationEnVigueur(controle != nullptr ? ReglementationApplicable(GetReglementationPoste(),
                                                                              controle->GetDebutPeriodeControle())
                                                   : IsModeMiseAuPoint());
}

}  // namespace karvelon
