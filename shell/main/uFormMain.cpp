/*
 * Builds the main window and ties it to the session, the list of stored controls, the reports and
 * the country profile. The constructor creates the parts, publishes them through global interface
 * pointers, then applies settings and profile in Loaded and FormCreate. The first display takes
 * the instance lock, restores the placement and opens a session; a refusal of either queues a
 * close. From then on two model handles feed the header labels, while callbacks from the list, the
 * languages and the folder watcher refresh the rest. Closing stops background work before the
 * reference model and the settings are saved.
 */
#include "shell/main/uFormMain.h"

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <tuple>

#include <QtCore/QEvent>
#include <QtCore/QUrl>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "acquisition/pda/uThreadLecturePDA.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "display/controls/ZemBtnMenu.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uCycleControle.h"
#include "model/persistence/uDataModuleModel.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uDialoguesControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/forms/uFormeSession.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/main/uImportMain.h"
#include "shell/main/uSaisieManuelleMain.h"
#include "shell/main/uBoldLabelMain.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uInstanceUnique.h"
#include "shell/main/uLienZemBoldShell.h"
#include "shell/main/uRapportsMain.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/uThreadNotification.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// The design size serves twice: as the window's size at construction, and as the fallback in
// RestaurePlacement when no width or height is stored.
constexpr int kLargeurConception = 800;
constexpr int kHauteurConception = 712;
// A plain char pointer, so the newline has to be joined to the path first where the message is
// built: adding two char pointers would not compile.
constexpr const char* kOuvertureImpossible = "Aucun programme n'a pu ouvrir ce document :";

struct TLiaison {
    TBoldLabelMain* label;
    const char* expression;
};

// The labels receive the handle's address, not a copy of its value, so one SetValue on the handle
// serves the whole group bound to it.
void LieLabels(TModelReferenceHandle& handle, std::initializer_list<TLiaison> liaisons) {
    for (const TLiaison& l : liaisons) {
        l.label->SetExpression(l.expression);
        l.label->SetHandle(&handle);
    }
}

}  // namespace

namespace {
// False once the edition has stopped the format settings following the regional settings.
bool gFormatsSuiventSysteme = true;
}  // namespace

// Can run more than once: changeEvent calls it again when the regional settings change. The
// edition adjusts the new settings before they are published, and its answer decides whether later
// regional changes are still followed.
void InstalleFormatsSysteme() {
    // The C library adopts the user's locale first, so that the settings are created under it.
    // LC_NUMERIC then returns to "C", which keeps the decimal point a "." for printf and strtod
    // even where the user's locale writes a comma.
    std::setlocale(LC_ALL, "");
    auto formats = std::make_unique<TZemFormatSettings>(TZemFormatSettings::CreateFromSystemLocale());
    std::setlocale(LC_NUMERIC, "C");
    std::string formatDateLong;  // the format settings keep no long date format
    gFormatsSuiventSysteme = AppliqueEditionAuDemarrage(*formats, formatDateLong);
    SetZemFormatSettings(std::move(formats));
    DataModuleModelCreate();
}

// The main window as the forms see it.
class TFormMain::TFenetre final : public IFenetrePrincipale, public IFenetreControles {
public:
    // Holds a plain reference to the window and no state of its own, so each answer reflects the
    // window at the time of the call. Being nested in TFormMain, it can reach the private members.
    explicit TFenetre(TFormMain& main) : main_(main) {}

    bool ControleOuvert() const override { return main_.ControleOuvert(); }
    void SetControleOuvert(bool ouvert) override { main_.SetControleOuvert(ouvert); }
    TModelReferenceHandle* HandleControle() override { return &main_.HandleControle(); }
    bool ModeExpress() const override { return main_.reglages_.ModeExpress; }
    bool ModeFormation() const override { return main_.reglages_.ModeFormation; }
    bool AfficheFuseauHoraire() const override { return main_.reglages_.AfficheFuseauHoraire; }
    void SetModeExpress(bool value) override { main_.reglages_.ModeExpress = value; }
    void SetModeFormation(bool value) override { main_.reglages_.ModeFormation = value; }
    void SetAfficheFuseauHoraire(bool value) override { main_.reglages_.AfficheFuseauHoraire = value; }
    std::string Alarme() const override { return main_.reglages_.Alarm; }
    TAlarmes Alarmes() const override { return main_.Alarmes(); }
    TUtilisateurSET Utilisateur() const override { return main_.Utilisateur(); }
    void MajLabelMode() override { main_.MajLabelMode(); }
    void MajLabelModeReglementation() override {
        main_.MajLabelMode();
        main_.suiviReglementation_->Maj();
    }
    void ChargeLogoFDC() override { main_.ChargeLogoFDC(); }
    void DesactiveCommandes() override { main_.DesactiveCommandes(); }
    bool RelanceApplication() override { return main_.RelanceApplication(); }
    void PopupLangue() override { main_.menuLangue_->popup(QCursor::pos()); }
    void Ferme() override { main_.close(); }
    std::string RepertoireExecutable() const override { return main_.config_.RepertoireExecutable; }
    void AjouteFichierVisionneuse(const std::string& fichier) override { main_.FichiersVisionneuse().push_back(fichier); }
    // A missing document, or one no program opens, is told rather than dropped.
    void OuvreDocument(const std::filesystem::path& document) override {
        const std::string chemin = document.string();
        // The overload taking an error code keeps an unreadable path from throwing: a failed test
        // gives false and is told as a missing file.
        std::error_code erreur;
        if (!std::filesystem::exists(document, erreur))
            ZemShowMessage(ToQString(main_.config_.Textes->GetSFichierIntrouvable() + "\n" + chemin));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(chemin))))
            ZemShowMessage(ToQString(kOuvertureImpossible + ("\n" + chemin)));
    }
    void MetEnAttente(TActionMenu action) override { main_.cadre_->MetEnAttente(action); }
    void Execute(TActionMenu action) override { main_.cadre_->Execute(action); }
    bool ModeImport() const override { return main_.cadre_->ModeImport(); }
    void SetControlesDecoupage(IControlesDecoupage* controles) override { main_.cadre_->SetControlesDecoupage(controles); }
    IListeControles* ListeControles() override { return main_.listeControles_.get(); }
    void SetTitre(const std::string& titre) override { main_.setWindowTitle(ToQString(titre)); }
    void PosteAfficheLectureStockee(TControlable& carte) override { main_.cadre_->PosteAfficheLectureStockee(carte); }
    TLecture* SaisieManuelleConducteur(TConducteur*& conducteur, const std::string& mode,
                                       TzemDemandeImageDisque* imageDisque, bool optionScanner, double dateSaisie,
                                       TLecture* existante) override {
        return main_.imports_->SaisieManuelle().SaisieManuelleConducteur(conducteur, mode, imageDisque, optionScanner,
                                                                         dateSaisie, existante);
    }
    void SetEvenementsAEditer(const TEventList* evenements) override {
        main_.imports_->SaisieManuelle().SetEvenementsAEditer(evenements);
    }

    // What the control helpers ask.
    TControleRef* EntreeCourante() const override {
        // Null both when the list has no current element and when that element is not a
        // TControleRef, so callers have to test the result.
        return dynamic_cast<TControleRef*>(main_.listeControles_->Liste().CurrentElement());
    }
    void InitConducteurControle(TConducteur& conducteur) override { TImportControle::InitConducteurControle(&conducteur); }
    void OuvreDocument(const std::string& fichier) override {
        OuvreDocument(std::filesystem::path(fichier));
    }
    bool RechargementEnAttente() const override { return main_.listeControles_->RechargementEnAttente(); }
    void RechargeListeControles() override { main_.listeControles_->RechargeListeControles(); }
    void ReprendEntreeCourante() override { main_.listeControles_->ChangementEntree(); }

private:
    TFormMain& main_;
};

// The saves of the two spaces as the forms validate them; a reference save leaves the list's
// entries as they were.
class TFormMain::TValidation final : public IValidationModeles {
public:
    explicit TValidation(TListeControlesMain& liste) : liste_(liste) {}
    void ValideReferentiel() override {
        // The temporary of the base class runs the base version of ValideReferentiel, the ordinary
        // save; calling the method on this object would recurse. SansBascule wraps it for the
        // length of the call.
        liste_.SansBascule([] { IValidationModeles().ValideReferentiel(); });
    }

private:
    TListeControlesMain& liste_;
};

// The order matters. The window adapter comes first because later parts go through it, and the
// frame and the list exist before Loaded, whose SetControleOuvert already calls cadre_. The global
// pointers are set before Loaded and FormCreate, so that code reached from those two finds them in
// place.
TFormMain::TFormMain(TConfigFormMain config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
    auto fenetre = std::make_unique<TFenetre>(*this);
    // The same object serves two interfaces: fenetre_ owns it through the first, and this raw
    // pointer gives the second. It is taken before the move, which changes the pointer's type and
    // empties the local one.
    fenetreControles_ = fenetre.get();
    fenetre_ = std::move(fenetre);
    ConstruitRapports();
    ConstruitFenetre();
    ConstruitCadre();
    ConstruitListeControles();
    imports_ = std::make_unique<TImportMain>(*this, config_.Textes, config_.RepertoireExecutable);
    SetFenetrePrincipale(fenetre_.get());
    SetFenetreControles(fenetreControles_);
    SetDialoguesControle(dialoguesControle_.get());
    SetValidationModeles(validation_.get());
    Loaded();
    FormCreate();
}

TFormMain::~TFormMain() {
    // The watcher stops first, since its callback leads to listeControles_, which is destroyed
    // further down.
    StopSurveillanceControles();
    imports_.reset();
    // Global pointers are cleared only while they still designate this window's objects, so a
    // replacement installed by someone else is left alone. Each is cleared before its object is
    // destroyed, so no global is left pointing to a dead one.
    if (GetFenetrePrincipale() == fenetre_.get())
        SetFenetrePrincipale(nullptr);
    if (GetServicesRapports() == rapports_.get())
        SetServicesRapports(nullptr);
    rapports_.reset();
    if (&GetFenetreControles() == fenetreControles_)
        SetFenetreControles(nullptr);
    if (&GetDialoguesControle() == dialoguesControle_.get())
        SetDialoguesControle(nullptr);
    // validation_ keeps a reference to the list, so it is withdrawn from the global access before
    // listeControles_ is reset on the next line.
    SetValidationModeles(nullptr);
    listeControles_.reset();
    SetReponseMajDroits({});
    suiviReglementation_.reset();
    cadre_.reset();
    // The subscribed callback captures this window; left in place, a later language change would
    // call into a destroyed object. Zero means that no subscription was made, as when the session
    // was refused.
    if (abonnementLangue_ != 0 && config_.Langues != nullptr)
        config_.Langues->Desabonne(abonnementLangue_);
    threadPDA_.reset();
}

// ---- the window ----

void TFormMain::ConstruitFenetre() {
    setMinimumSize(800, 600);
    resize(kLargeurConception, kHauteurConception);
    auto* colonne = MakeChild<QVBoxLayout>(this);
    ConstruitEntete(*colonne);
    ConstruitMenu(*colonne);
    panneauCentral_ = MakeChild<QWidget>(this);
    colonne->addWidget(panneauCentral_, 1);
    menuLangue_ = MakeChild<QMenu>(QString::fromUtf8("&Langue"), this);
}

void TFormMain::ConstruitEntete(QVBoxLayout& colonne) {
    auto* ligne = AddChildLayout<QHBoxLayout>(colonne);
    logo_ = MakeChild<QLabel>(this);
    ligne->addWidget(logo_);
    btnControleur_ = MakeChild<QPushButton>(this);
    boldControleur_ = MakeChild<TBoldLabelMain>(this);
    labelLieu_ = MakeChild<QLabel>(QString::fromUtf8("Lieu :"), this);
    boldLieuType_ = MakeChild<TBoldLabelMain>(this);
    boldLieu_ = MakeChild<TBoldLabelMain>(this);
    labelUserInfos_ = MakeChild<QLabel>(this);
    labelUserType_ = MakeChild<QLabel>(this);
    boldControle_ = MakeChild<TBoldLabelMain>(this);
    boldControle_->setStyleSheet("color: red; font-size: 16pt;");
    boldPeriode_ = MakeChild<TBoldLabelMain>(this);
    auto* labelBulletin = MakeChild<QLabel>(QString::fromUtf8("Bulletin :"), this);
    boldBulletin_ = MakeChild<TBoldLabelMain>(this);
    labelMode_ = MakeChild<QLabel>(QString("-"), this);
    labelMode_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnOsk_ = MakeChild<QPushButton>(QString::fromUtf8("Clavier"), this);
    btnQuitterHaut_ = MakeChild<QPushButton>(QString::fromUtf8("Quitter"), this);
    btnPrint_ = MakeChild<QPushButton>(QString::fromUtf8("Imprimer"), this);
    btnPrint_->setToolTip(QString::fromUtf8("Impression de l'ecran"));
    // Events reaching the logo go through this window's eventFilter first, since a QLabel has no
    // click signal of its own.
    logo_->installEventFilter(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{btnControleur_, boldControleur_, labelLieu_, boldLieuType_,
                                                          boldLieu_, labelUserInfos_, labelUserType_})
        ligne->addWidget(widget);
    ligne->addStretch(1);
    ligne->addWidget(labelMode_);
    ligne->addWidget(btnPrint_);
    ligne->addWidget(btnOsk_);
    ligne->addWidget(btnQuitterHaut_);
    // The control's own values on a line of their own: beside a session's names they do not fit.
    auto* ligneControle = AddChildLayout<QHBoxLayout>(colonne);
    for (QWidget* widget : std::initializer_list<QWidget*>{boldControle_, boldPeriode_, labelBulletin, boldBulletin_})
        ligneControle->addWidget(widget);
    ligneControle->addStretch(1);
    // The handle is created before the labels are bound to it, and stays empty until SuitSession
    // gives it the current session. The three labels therefore need no further binding when the
    // session object changes.
    handleSession_ = std::make_unique<TModelReferenceHandle>();
    LieLabels(*handleSession_, {{boldControleur_, "rControleurTXT"}, {boldLieuType_, "calc_LieuTypeTXT1"},
                                {boldLieu_, "calc_LieuTypeTXT2"}});
    labelUserInfos_->hide();
    labelUserType_->hide();
    boldControle_->hide();
}

void TFormMain::ConstruitMenu(QVBoxLayout& colonne) {
    auto* ligne = AddChildLayout<QHBoxLayout>(colonne);
    // The buttons in line at the row's top.
    const auto menu = [&](QBoxLayout& layout, const char* nom, const char* caption) {
        auto* bouton = MakeChild<TZemBtnMenu>(this);
        bouton->setObjectName(QString::fromUtf8(nom));
        bouton->SetCaption(QString::fromUtf8(caption));
        layout.addWidget(bouton, 0, Qt::AlignTop);
        boutonsMenu_.push_back(bouton);
        return bouton;
    };
    menu(*ligne, "ZemBtnMenuControle", "Contrôle");
    menu(*ligne, "ZemBtnMenuEntreprise", "Entreprise");
    // Drivers and vehicles open with a control; their counts stand under them.
    for (auto [nom, caption, compte] : {std::tuple{"ZemBtnMenuConducteurs", "Conducteurs", &boldNbConducteurs_},
                                        std::tuple{"ZemBtnMenuVehicules", "Véhicules", &boldNbVehicules_}}) {
        auto* pile = AddChildLayout<QVBoxLayout>(*ligne);
        menu(*pile, nom, caption)->setEnabled(false);
        *compte = MakeChild<TBoldLabelMain>(this);
        pile->addWidget(*compte);
        pile->addStretch(1);
    }
    menu(*ligne, "ZemBtnMenuUtilitaires", "Utilitaires");
    btnLectureCarte_ = MakeChild<QPushButton>(QString::fromUtf8("Lecture fichier carte"), this);
    btnLectureTachy_ = MakeChild<QPushButton>(QString::fromUtf8("Lecture fichier tachy"), this);
    btnDechargement_ = MakeChild<QPushButton>(QString::fromUtf8("Déchargement tachy"), this);
    ligne->addWidget(btnLectureCarte_);
    ligne->addWidget(btnLectureTachy_);
    ligne->addWidget(btnDechargement_);
    btnDecoupDebug_ = MakeChild<QPushButton>(QStringLiteral("Decoup Debug"), this);
    btnDirtyObjects_ = MakeChild<QPushButton>(QStringLiteral("DirtyObjects"), this);
    btnStartRefresh_ = MakeChild<QPushButton>(QStringLiteral("Start Refresh"), this);
    btnStopRefresh_ = MakeChild<QPushButton>(QStringLiteral("Stop Refresh"), this);
    connect(btnStartRefresh_, &QPushButton::clicked, this, [this] { StartSurveillanceControles(); });
    connect(btnStopRefresh_, &QPushButton::clicked, this, [this] { StopSurveillanceControles(); });
    // These four take their place in the row but stay hidden until something shows them; a hidden
    // widget takes no room in a Qt layout.
    for (QPushButton* cache : {btnDecoupDebug_, btnDirtyObjects_, btnStartRefresh_, btnStopRefresh_}) {
        ligne->addWidget(cache);
        cache->hide();
    }
    ligne->addStretch(1);
    btnQuitter_ = menu(*ligne, "ZemBtnMenuQuitter", "Quitter");
    // The control's default text is its ChaineDefaut: bound to that member, it follows its inputs.
    LieLabels(handleControle_, {{boldControle_, "chaineDefaut"},
                                {boldNbConducteurs_, "calcConducteurNb_WithoutEntreprise"},
                                {boldNbVehicules_, "calcVehiculeNb"},
                                {boldPeriode_, "textControlePeriode"},
                                {boldBulletin_, "numeroBDC"}});
}

std::vector<QLabel*> TFormMain::LabelsSession() const { return {boldControleur_, boldLieuType_, boldLieu_}; }

QLabel* TFormMain::LabelControle() const { return boldControle_; }

// The comparison is exact, accents and case included, and gives null when no caption matches.
// UpdateRights looks up "Utilitaires" this way, so a caption changed in ConstruitMenu has to be
// changed there too.
TZemBtnMenu* TFormMain::BoutonMenu(const QString& caption) const {
    for (TZemBtnMenu* bouton : boutonsMenu_)
        if (bouton->Caption() == caption)
            return bouton;
    return nullptr;
}

// ---- loading ----

void TFormMain::Loaded() {
    SuitSession();
    SetControleOuvert(false);
    premierAffichage_ = true;
    ChargeLogoFDC();
    LitReglages();
    const TConfigPays& cp = ConfigPays();
    TPoste& poste = GetPoste(config_.Persistance->Reference());
    // A stored rest option of 3 is brought down to 2 when the profile does not allow the 7 h
    // cutting. Other values are kept, and so is 3 where the profile allows it.
    if (!cp.CP_Decoupage7hPossible && poste.GetOPTIONREPOSJOURNALIERNORMAL() == 3)
        poste.SetOPTIONREPOSJOURNALIERNORMAL(2);
    if (cp.CP_ModeFormation)
        reglages_.ModeFormation = true;
    modeEmploi_ = config_.Textes->GetSNomFichierModeEmploi();
    // Reset first, so that an empty Alarm setting leaves default alarms rather than those of an
    // earlier load.
    alarmes_ = TAlarmes{};
    if (!reglages_.Alarm.empty())
        alarmes_ = LitAlarmes(reglages_.Alarm);
    MajLabelMode();
}

// The settings file names the country, and the country selects the profile, so the file is read
// first. For the country "SET", compared without regard to case, the user of the command line is
// read before the profile is applied.
void TFormMain::LitReglages() {
    const platform::IniFile ini(GetNomFichierIni());
    reglages_ = LitReglagesMain(ini);
    GetPoste(config_.Persistance->Reference()).SetActiverReposHebdoPresence45Dans14j(reglages_.RH4514);
    if (platform::SameNameNoCase(reglages_.Country, "SET"))
        LitUtilisateurSET();
    AppliqueProfilPays(reglages_.Country);
    ChargeDernierFichierParams(config_.RepertoireExecutable, reglages_.Country);
}

// Without a readable command line the method only sets the exit code and returns: the user keeps
// default values and no rights are applied here. Otherwise the level asked for on the command line
// goes through NiveauAccorde with the user's groups, and the rights follow the level that comes
// back, not the one requested.
void TFormMain::LitUtilisateurSET() {
    const auto utilisateur = LitLigneCommandeSET(config_.Arguments);
    if (!utilisateur) {
        codeFin_ = 2;  // ends the program without a message
        return;
    }
    utilisateur_ = *utilisateur;
    // A membership test supplied by the configuration takes precedence; UtilisateurDansGroupe is
    // the default when none is given.
    const TAppartenanceGroupe appartient = config_.Appartenance ? config_.Appartenance : UtilisateurDansGroupe;
    utilisateur_.Niveau = NiveauAccorde(utilisateur_.Niveau, GroupesNiveaux(), appartient);
    AppliqueDroitsUtilisateur(utilisateur_.Niveau);
}

// Runs before the settings are read, so the logo and the user name are passed as functions: they
// are evaluated when a report needs them, and copies taken now would hold the values from before
// Loaded.
void TFormMain::ConstruitRapports() {
    TConfigRapportsMain c;
    c.Textes = config_.Textes;
    c.RepertoireExecutable = config_.RepertoireExecutable;
    c.ReportLogoJpeg = [this] { return reglages_.ReportLogoJpeg; };
    c.UtilisateurLigneCommande = [this] { return utilisateur_.Nom; };
    c.OuvreDocument = [this](const std::filesystem::path& document) { fenetre_->OuvreDocument(document); };
    rapports_ = std::make_unique<TRapportsMain>(std::move(c));
    SetServicesRapports(rapports_.get());
    // Without a registered factory the report connections are simply not made. With one, the tick
    // images and the numbered boxes are handed over as PNG bytes, and the window keeps ownership
    // of the result, lending rapports_ a raw pointer.
    if (const TFabriqueConnexionsRapport& fabrique = FabriqueConnexionsRapport()) {
        const auto octets = [](const QImage& image) {
            const QByteArray png = TImagesRapport::Png(image);
            return std::vector<std::uint8_t>(png.begin(), png.end());
        };
        TSourcesConnexionsRapport sources;
        sources.Controle = &handleControle_;
        sources.Reference = config_.Persistance != nullptr ? &config_.Persistance->Reference() : nullptr;
        sources.Coche = octets(imagesRapport_.Coche());
        sources.NonCoche = octets(imagesRapport_.NonCoche());
        for (std::size_t k = 0; k < sources.Cases.size(); ++k)
            sources.Cases[k] = octets(imagesRapport_.ImageCh(static_cast<int>(k)));
        connexionsRapport_ = fabrique(sources);
        rapports_->SetConnexionsRapport(connexionsRapport_.get());
    }
}

// Comes after Loaded, so a profile that imposes express mode wins over the setting just read. The
// mode label was written before that, and PremierAffichageEtapes writes it again at the first
// display.
void TFormMain::FormCreate() {
    rapports_->FormCreate();
    importationActive_ = true;
    imagesDisqueActives_ = true;
    gestionImagesDisqueActive_ = true;
    const TConfigPays& cp = ConfigPays();
    if (cp.CP_ModeExpressAlwaysOn)
        reglages_.ModeExpress = true;
    btnQuitterHaut_->setVisible(cp.CP_ButtonExitOnTop);
    MajLibelles();
}

// The flag is set before the menu buttons are refreshed, so that a refresh consulting
// ControleOuvert sees the new state. FormCloseQuery reads the same flag and refuses to close while
// it is true.
void TFormMain::SetControleOuvert(bool ouvert) {
    controleOuvert_ = ouvert;
    boldControle_->setVisible(ouvert);
    cadre_->MajBoutonsMenu();
}

// Both the mode text and the file-reading buttons are recomputed from the current settings,
// profile and rights, so the method can be called again after a change to any of them. It keeps no
// earlier state.
void TFormMain::MajLabelMode() {
    const TConfigPays& cp = ConfigPays();
    const TPoste& poste = GetPoste(config_.Persistance->Reference());
    const TEtatMode etat{poste.GetEnableDecalage() == 1, reglages_.ModeExpress, reglages_.ModeFormation,
                         IsModeMiseAuPoint()};
    const TFormLocalisationConst& t = *config_.Textes;
    labelMode_->setText(ToQString(TexteLabelMode(etat, cp, {t.GetSEx(), t.GetSFor(), t.GetSModeMiseAuPoint(), t.GetSMAP()})));
    const TBoutonsFichier boutons =
        BoutonsFichierVisibles(reglages_.ModeFormation, cp, DroitsUtilisateur()[DroitLecture]);
    btnLectureCarte_->setVisible(boutons.LectureCarte);
    btnLectureTachy_->setVisible(boutons.LectureTachy);
    btnDechargement_->setVisible(boutons.Dechargement);
}

void TFormMain::MajLibelles() {
    // The texts are read again at each call, which lets SurChangementLangue reuse this method
    // after a language change.
    const TFormLocalisationConst& t = *config_.Textes;
    if (ConfigPays().CP_ActiveDirectory)
        btnControleur_->setText(ToQString(t.Texte("LabelSGestionnaire") + "\n" + t.Texte("LabelSDeControles")));
    else
        btnControleur_->setText(ToQString(t.GetSButton1_1()));
    btnControleur_->setToolTip(QString());
    setWindowTitle(ToQString(GetTitreApplication(ConfigPays().CP_NumeroModuleInf_Titre_OTR)));
}

// ---- showing ----

void TFormMain::VerrouParametresCle() {
    // The password protects the download key's settings.
    if (ConfigPays().CP_PasswordParamRuxFlash && sources_ != nullptr)
        sources_->SetVerrouParametres(reglages_.Password, config_.Textes->GetSVeuillezSaisirPassword(),
                                      config_.Textes->GetSParametrageRuxFlash());
}

void TFormMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt marks as spontaneous a show that comes from the window system, such as a restore after
    // minimising. Those are skipped, so FormShow runs only when the program itself shows the
    // window.
    if (!event->spontaneous())
        FormShow();
}

// Runs at each show made by the program, with the session steps limited to the first one. The
// instance lock is requested before any of them, so a refused instance opens no session and starts
// no device thread.
void TFormMain::FormShow() {
    const TConfigPays& cp = ConfigPays();
    if (ContientDebandTrace(config_.Arguments) && config_.MontreDebugTrace)
        config_.MontreDebugTrace();
    VerrouParametresCle();
    btnQuitter_->setVisible(cp.CP_BoutonQuitterVisible);
    btnQuitter_->setFixedWidth(cp.CP_BoutonQuitterVisible ? 68 : 0);
    if (config_.Instance != nullptr && !config_.Instance->PrendVerrou()) {
        // Tells closeEvent to skip both the question and FormClose, so this instance closes
        // without saving the model or the settings. The close is queued because the window is
        // still inside its show event.
        verrouRefuse_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (premierAffichage_) {
        // The destructor clears the flag on every way out, the early return and an exception
        // included, so the first-display steps are not run a second time.
        struct FinPremierAffichage {
            bool& flag;
            ~FinPremierAffichage() { flag = false; }
        } fin{premierAffichage_};
        PremierAffichageEtapes();
        // A refused session has already queued the close, so the labels and the device thread are
        // left alone.
        if (!sessionOuverte_)
            return;
    }
    MajLibelles();
    // With no control loaded the handle's value is null, the cast gives null and the text is
    // skipped; SurChangementLangue sets it in the same way.
    if (TControle* controle = dynamic_cast<TControle*>(handleControle_.Value()))
        controle->SetStartTextControlePeriode(config_.Textes->GetSControlePeriode());
    DemarreThreadPDA();
    btnOsk_->setVisible(reglages_.OSK);
}

void TFormMain::PremierAffichageEtapes() {
    rapports_->MajTitresRave();
    AppliqueDefautsPoste(GetPoste(config_.Persistance->Reference()), ConfigPays());
    MajLabelMode();
    RestaurePlacement();
    // OuvreSession runs the action only after acceptance, so the control command starts before
    // SessionAcceptee. A refusal leaves sessionOuverte_ false, and the queued close takes the
    // ordinary path, question and saves included.
    if (!OuvreSession([this] { cadre_->Execute(TActionMenu::Controle); })) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    SessionAcceptee();
    CopieProgrammesScanner(config_.RepertoireExecutable, GetRepertoireTravail());
}

// Each value falls back on its own: with a stored width of 1000 and nothing else, the window keeps
// its current position and becomes 1000 by 712. FormClose stores the four values under the same
// keys.
void TFormMain::RestaurePlacement() {
    const TDictionnaire& dictionnaire = GetDictionnaire(config_.Persistance->Reference());
    const QRect zone(dictionnaire.GetValueInteger("PositionFormMainX", x()),
                     dictionnaire.GetValueInteger("PositionFormMainY", y()),
                     dictionnaire.GetValueInteger("LargeurFormMain", kLargeurConception),
                     dictionnaire.GetValueInteger("HauteurFormMain", kHauteurConception));
    move(zone.topLeft());
    resize(zone.size());
}

void TFormMain::SessionAcceptee() {
    sessionOuverte_ = true;
    OuvreDernierControle();
    RemplitMenuLangue();
    // Zero stands for "not subscribed", which prevents a second subscription and tells the
    // destructor whether there is one to cancel.
    if (config_.Langues != nullptr && abonnementLangue_ == 0)
        abonnementLangue_ = config_.Langues->Abonne([this](const std::string&) { SurChangementLangue(); });
}

void TFormMain::OuvreDernierControle() { listeControles_->SelectionneDerniere(); }

// Rebuilt from nothing after each language change, so that the tick moves to the current language.
// A language without a name is listed by its code.
void TFormMain::RemplitMenuLangue() {
    menuLangue_->clear();
    if (config_.Langues == nullptr)
        return;
    auto* groupe = MakeChild<QActionGroup>(menuLangue_);
    for (const TLangue& langue : config_.Langues->ListeLangues()) {
        QAction* action = menuLangue_->addAction(ToQString(langue.Nom.empty() ? langue.Code : langue.Nom));
        action->setCheckable(true);
        action->setChecked(langue.Code == config_.Langues->LangueCourante());
        action->setData(ToQString(langue.Code));
        groupe->addAction(action);
        // The code is copied into the callback: langue refers to an element of the list being
        // walked, and the click comes long after the loop has ended.
        connect(action, &QAction::triggered, this, [this, code = langue.Code] { ChoisitLangue(code); });
    }
}

// A failure of the localizer is shown and does not stop the change: the language is still loaded
// afterwards. langues are present here, since RemplitMenuLangue adds no entry without them.
void TFormMain::ChoisitLangue(const std::string& code) {
    try {
        SetLocalizerExt(code);
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    config_.Langues->ChargeLangue(code);
}

void TFormMain::DemarreThreadPDA() {
    // At most one reading thread at a time: a call made while one is running does nothing, and a
    // finished one is replaced. The check is needed because FormShow calls this at each show. The
    // workstation's EnablePda setting has to be on as well.
    if ((threadPDA_ && !threadPDA_->Finished()) || !GetPoste(config_.Persistance->Reference()).GetEnablePda())
        return;
    threadPDA_.reset();
    // The device folder is the user's setting; the settings file names the application's key.
    threadPDA_ = std::make_unique<TThreadLecturePDA>(
        acquisition::ReadPdaDeviceRoot(), reglages_.PdaAppDirectory, [this](TControlePDAList& controles) {
            if (config_.ImportePDA)
                config_.ImportePDA(controles);
            else
                imports_->ImportePDA(controles);
        });
    threadPDA_->Start();
}

// Points the session handle to the session of the reference model in use. The list calls it again
// through ReferenceRechargee, so that the labels do not stay on the session object of the model
// before the reload.
void TFormMain::SuitSession() { handleSession_->SetValue(&GetSession(config_.Persistance->Reference())); }

// Chooses among four cases: the CP_ActiveDirectory profile needs no form and sets the place type
// to 0, then comes a form supplied by the configuration, then the registered one. When none
// applies the session counts as accepted, because accepte starts at true.
bool TFormMain::OuvreSession(const std::function<void()>& action) {
    bool accepte = true;
    SuitSession();
    TSession& session = GetSession(config_.Persistance->Reference());
    if (ConfigPays().CP_ActiveDirectory) {
        session.SetLieuType(0);
    } else if (config_.FormSession) {
        accepte = config_.FormSession(session);
    } else if (FormeEnregistree("TFormSession")) {
        accepte = OuvreFormeSession(session);
    }
    if (accepte && action)
        action();
    // Refreshed whether accepted or not, and after the action, so the header matches the profile
    // in either case.
    MajInfosUtilisateur();
    return accepte;
}

// A registered form that does not implement IFormeSession is not shown, and the session is
// accepted. Otherwise the form is prepared in full before it is shown modally, and only the Valide
// result accepts; any other way of closing it refuses the session.
bool TFormMain::OuvreFormeSession(TSession& session) {
    std::unique_ptr<TFormAncetre> forme(CreeForme("TFormSession", this));
    auto* preparation = dynamic_cast<IFormeSession*>(forme.get());
    if (preparation == nullptr)
        return true;
    const TFDCType* type = GetPoste(config_.Persistance->Reference()).GetrFDCType();
    // The enforcement officers' part is hidden only when a type exists and says it is absent; with
    // no type, the form keeps its default display.
    if (type != nullptr && !type->GetPresenceFET())
        preparation->CacheForcesEnTenue();
    preparation->UpdateControleurs();
    preparation->LieSession(session);
    return karvelon::MontreModal(*forme) == TResultatModal::Valide;
}

// The two sets of header widgets exclude each other: the user's name and level under
// CP_ActiveDirectory, the controller and the place type otherwise. The texts are filled in only
// for the first set, since the session handle feeds the other.
void TFormMain::MajInfosUtilisateur() {
    const bool ad = ConfigPays().CP_ActiveDirectory;
    btnControleur_->setVisible(!ad);
    boldControleur_->setVisible(!ad);
    boldLieuType_->setVisible(!ad);
    labelUserInfos_->setVisible(ad);
    labelUserType_->setVisible(ad);
    if (ad) {
        labelUserInfos_->setText(ToQString(utilisateur_.Infos));
        labelUserType_->setText(ToQString("(" + GetLibelleNiveauUtilisateur(utilisateur_.Niveau) + ")"));
    }
}

// The reference lists are seeded again before the window's own texts, so labels rebuilt afterwards
// rest on lists already in the new language. The steps down to the list of readings run even with
// no control open.
void TFormMain::SurChangementLangue() {
    const TConfigPays& cp = ConfigPays();
    if (cp.CP_ActiveDirectory)
        MajDroitsFormulaires();
    TDataModuleGestionSystemeID& systeme = *config_.SystemeID;
    systeme.SeedPaysDepartements();
    systeme.SeedReglementations();
    systeme.SeedInfractionListes();
    // The removal follows the seeding; done before it, the entries that the seeding puts in place
    // would remain.
    if (cp.CP_HideOTR1andOTR2)
        systeme.DeleteReglementationsOTR();
    systeme.zemGestionInfraction();
    systeme.zemGestionInfraction(systeme.NomFichierComplement());
    VerrouParametresCle();
    MajLibelles();
    MajLabelMode();
    rapports_->MajTitresRave();
    RemplitMenuLangue();
    RefreshFormeControle();
    imports_->SaisieManuelle().MajTextes();
    TControle* controle = dynamic_cast<TControle*>(handleControle_.Value());
    if (controle == nullptr)
        return;
    controle->SetStartTextControlePeriode(config_.Textes->GetSControlePeriode());
    // Adds one to a counter on each reading, so the value differs from the previous one at every
    // language change, for example 0, then 1, then 2. A flag already set to true would show no
    // difference the second time.
    const auto signale = [](auto& controlables) {
        for (auto* controlable : controlables)
            for (TLecture* lecture : controlable->GetrLecture())
                lecture->SetLanguageChanged(lecture->GetLanguageChanged() + 1);
    };
    signale(controle->GetrVehicule());
    signale(controle->GetrConducteur());
}

// The current logo stays when there is no type, no path or no regular file at the path, so a wrong
// path does not blank the header.
void TFormMain::ChargeLogoFDC() {
    const TFDCType* type = GetPoste(config_.Persistance->Reference()).GetrFDCType();
    if (type == nullptr)
        return;
    const std::filesystem::path fichier = CheminFichier(const_cast<TFDCType*>(type)->GetLogoCheminComplet());
    std::error_code erreur;
    if (!fichier.empty() && std::filesystem::is_regular_file(fichier, erreur))
        logo_->setPixmap(QPixmap(QString::fromStdString(fichier.string())));
}

void TFormMain::UpdateRights() {
    // Rights govern these widgets only under CP_ActiveDirectory; other profiles leave their
    // visibility as it is.
    if (!ConfigPays().CP_ActiveDirectory)
        return;
    BoutonMenu(QStringLiteral("Utilitaires"))->setVisible(DroitsUtilisateur()[DroitMenuUtilitaires]);
    btnPrint_->setVisible(DroitsUtilisateur()[DroitImpression]);
}

void TFormMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps only the gain. The removal of the OTR rules and the rights are therefore
    // applied again each time the user comes back to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (ConfigPays().CP_HideOTR1andOTR2)
            config_.SystemeID->DeleteReglementationsOTR();
        UpdateRights();
    }
    // The format settings follow a change of the system's regional settings only when asked.
    if (event->type() == QEvent::LocaleChange && ConfigPays().CP_UpdateFormatSettings && gFormatsSuiventSysteme)
        InstalleFormatsSysteme();
}

// ---- closing ----

void TFormMain::closeEvent(QCloseEvent* event) {
    // A second close after an accepted one passes straight through, so the saves and SurFermeture
    // run once.
    if (ferme_) {
        event->accept();
        return;
    }
    // A refused instance skips the question, because it opened no session and has nothing of its
    // own to save. For the others a false answer ignores the event and the window stays open.
    if (!verrouRefuse_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    ferme_ = true;
    if (!verrouRefuse_)
        FormClose();
    event->accept();
    if (config_.SurFermeture)
        config_.SurFermeture();
}

// An open control blocks the closing with a message. Otherwise pending changes of the control
// model are saved here, before FormClose, and a space that is inactive or unchanged is not
// written.
bool TFormMain::FormCloseQuery() {
    if (controleOuvert_) {
        ZemShowMessage(ToQString(config_.Textes->Texte("LabelSControleOuvertVeuillezLeCloturer")));
        return false;
    }
    TModelSpace& controle = config_.Persistance->Controle();
    if (controle.IsActive() && controle.HasChanges())
        config_.Persistance->SaveControle();
    return true;
}

// The order keeps late writers away from the saves: the folder watcher and the list are cut off
// first, then the device thread, the embedded form and the timer. The reference model follows, and
// the settings file comes last.
void TFormMain::FormClose() {
    StopSurveillanceControles();
    listeControles_->Detache();
    SupprimeFichiersVisionneuse();
    if (rechercheForm_ && rechercheForm_->isVisible())
        rechercheForm_->close();
    if (threadPDA_) {
        // Terminate is followed by a wait, so the thread has ended before the model its callback
        // may fill is saved.
        threadPDA_->Terminate();
        threadPDA_->WaitFor();
    }
    // The embedded form may still write to the reference model as it closes: before its save.
    cadre_->FermeFormulaire();
    cadre_->ArreteTimer();
    // The placement goes into the dictionary of the reference model, so it has to precede
    // SaveReference; after it, the new position would be lost.
    EnregistrePlacement();
    try {
        // A failed save is shown and goes no further, so the settings are still written and the
        // window can still close.
        config_.Persistance->SaveReference();
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    EcritReglagesFermeture();
}

// Goes from the newest file to the oldest. A file still locked by another program stays on disk, a
// failed removal is ignored, and the list is emptied either way, so no file is tried twice.
void TFormMain::SupprimeFichiersVisionneuse() {
    for (auto it = fichiersVisionneuse_.rbegin(); it != fichiersVisionneuse_.rend(); ++it) {
        std::error_code erreur;
        if (!FichierVerrouille(*it))
            std::filesystem::remove(*it, erreur);
    }
    fichiersVisionneuse_.clear();
}

void TFormMain::EnregistrePlacement() {
    TDictionnaire& dictionnaire = GetDictionnaire(config_.Persistance->Reference());
    dictionnaire.SetValueInteger("PositionFormMainX", x());
    dictionnaire.SetValueInteger("PositionFormMainY", y());
    dictionnaire.SetValueInteger("LargeurFormMain", width());
    dictionnaire.SetValueInteger("HauteurFormMain", height());
}

// Writes the settings as they stand in memory, changes made by the forms through the window
// adapter included. An error is shown instead of being thrown out of the close event.
void TFormMain::EcritReglagesFermeture() {
    try {
        platform::IniFile ini(GetNomFichierIni());
        EcritReglagesMain(ini, reglages_);
        ini.Save();
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

// ---- the list of stored controls ----

void TFormMain::ConstruitListeControles() {
    listeControles_ = std::make_unique<TListeControlesMain>(*config_.Persistance, handleControle_);
    TListeControlesMain& liste = *listeControles_;
    // Qt stacks override cursors, so each call with true has to be matched by one with false; a
    // missing one would leave the wait cursor on the whole application.
    liste.Attente = [](bool attente) {
        if (attente)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    liste.Erreur = [](const std::exception& erreur) { ZemShowException(erreur); };
    liste.ControleOuvert = [this] { return controleOuvert_; };
    liste.ControleChange = [this] { RefreshFormeControle(); };
    liste.ReferenceRechargee = [this] { SuitSession(); };
    dialoguesControle_ = std::make_unique<TDialoguesControleFormes>(this);
    // Holds a reference to the list created above, so it cannot be built before it.
    validation_ = std::make_unique<TValidation>(liste);
}

// Acts only when the embedded form is the control form and a control is loaded; in other cases it
// returns without effect, which lets the list and the language change call it freely. cadre_ is
// tested because a call may come when no frame exists.
void TFormMain::RefreshFormeControle() {
    TFormAncetre* forme = cadre_ ? cadre_->FormeCourante() : nullptr;
    if (forme == nullptr || forme->NomClasseForme() != kFormControle || handleControle_.Value() == nullptr)
        return;
    if (auto* embarquee = dynamic_cast<IFormeEmbarquee*>(forme))
        embarquee->RefreshAffichage();
}

void TFormMain::StartSurveillanceControles() {
    // The folder is read from the workstation settings when the watch starts, so a path changed
    // later is taken up at the next start.
    const std::string dossier = GetPoste(config_.Persistance->Reference()).GetCheminFichierControleComplet();
    StartThreadNotification(dossier, false, platform::kChangeFileName, [this] {
        // Handed to the user-interface thread without waiting: a stop never waits on it.
        QMetaObject::invokeMethod(this, [this] { listeControles_->ControlesModifies(); }, Qt::QueuedConnection);
    });
}

void TFormMain::StopSurveillanceControles() { StopThreadNotification(); }

}  // namespace karvelon
