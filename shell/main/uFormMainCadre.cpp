// The main window's frame: the menu buttons, the command buttons, the keys and the hidden logo
// gesture go through TCadreMain.
#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "display/controls/ZemBtnMenu.h"
#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uLienZemBoldShell.h"

namespace karvelon {

namespace {

// A cancelled box gives nullopt, while an accepted empty entry gives an empty string, so the
// caller can tell the two apart.
std::optional<std::string> SaisieMotDePasse(QWidget* parent, const std::string& titre, const std::string& invite) {
    bool ok = false;
    const QString texte =
        QInputDialog::getText(parent, ToQString(titre), ToQString(invite), QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return texte.toStdString();
}

// Qt's list normally starts with the program's name, unlike TConfigFormMain::Arguments, which
// begins after it.
std::vector<std::string> ArgvProgramme() {
    std::vector<std::string> argv;
    for (const QString& argument : QCoreApplication::arguments())
        argv.push_back(argument.toStdString());
    return argv;
}

}  // namespace

// Fills the frame's configuration, creates the frame, then ties the buttons to it. The central
// panel and the buttons must already exist, because their pointers are used here.
void TFormMain::ConstruitCadre() {
    TConfigCadre c;
    c.Fenetre = this;
    c.Panneau = panneauCentral_;
    c.HandleControle = &handleControle_;
    c.Textes = config_.Textes;
    c.RepertoireExecutable = config_.RepertoireExecutable;
    c.Argv = ArgvProgramme();
    // The lambdas read the window's members when they are called, so a setting changed later is
    // seen without rebuilding the frame. RepertoireExecutable and Argv, by contrast, are copied
    // once here.
    c.ControleOuvert = [this] { return controleOuvert_; };
    c.MotDePasse = [this] { return reglages_.Password; };
    c.HelpDocServer = [this] { return reglages_.HelpDocServer; };
    c.ModeEmploi = [this] { return modeEmploi_; };
    c.ProgrammeClavier = [] { return platform::IniFile(GetNomFichierIni()).ReadString("PARAM", "OSKProgram", "onboard"); };
    c.NiveauUtilisateur = [this] { return utilisateur_.Niveau; };
    c.NumeroBDC = [this] {
        // The cast gives nullptr both for an empty handle and for an object that is not a
        // TControle; the number is then an empty string.
        const auto* controle = dynamic_cast<TControle*>(handleControle_.Value());
        return controle != nullptr ? controle->GetNumeroBDC() : std::string();
    };
    // isVisibleTo ignores whether the window itself is on screen: a print button that was not
    // hidden still counts as visible while the window is.
    c.ImpressionVisible = [this] { return btnPrint_->isVisibleTo(this); };
    // Only the value 1 turns the offset on; any other stored value reads as off.
    c.DecalageUTC = [this] { return GetPoste(config_.Persistance->Reference()).GetEnableDecalage() == 1; };
    c.SaisieMasquee = [this](const std::string& titre, const std::string& invite) {
        return SaisieMotDePasse(this, titre, invite);
    };
    // fenetre_ is looked up at the time of the call, so it has to exist by then but not while the
    // frame is being built.
    c.OuvreDocument = [this](const std::filesystem::path& document) { fenetre_->OuvreDocument(document); };
    c.MontreModal = [this](const std::string& classe) { MontreModal(classe); };
    c.MontreRecherche = [this] { MontreRecherche(); };
    c.SupprimeInfractions = [this] { config_.Persistance->DeleteInfractionReferences(); };
    c.VideDepartements = [this] { config_.Persistance->DeleteAllInstances("LieuDepartement"); };
    // suiviReglementation_ is created after the frame, so this callback must not run from
    // TCadreMain's constructor.
    c.MajLabelMode = [this] {
        MajLabelMode();
        suiviReglementation_->Maj();  // the debug mode counts in the regulation test
    };
    c.MontreBoutonDecoupage = [this] { btnDecoupDebug_->show(); };
    c.OptionsDecoupage = [this] { return DemandeOptionsDecoupage(); };
    c.ProgressionDecoupage = [this](const std::string& texte) { btnDecoupDebug_->setText(ToQString(texte)); };
    c.RepertoireTravail = [] { return std::filesystem::path(GetRepertoireTravail()); };
    c.EspaceControle = [this] { return &config_.Persistance->Controle(); };
    c.MontreDebugTrace = config_.MontreDebugTrace;
    c.PopupLangue = [this] { fenetre_->PopupLangue(); };
    c.OuvreSession = [this] { OuvreSession({}); };
    c.Ferme = [this] { close(); };
    // The configuration is moved into the frame: c must not be read after this line.
    cadre_ = std::make_unique<TCadreMain>(std::move(c));
    // Message 1412 shows the company-card display once it is registered; the control-open flag is
    // its archive flag.
    cadre_->SetAfficheLecture([this](TzemLecture& lecture, bool controleOuvert) {
        TDialoguesImportFormes(this).AffichageCarteEntreprise(lecture, controleOuvert);
    });
    suiviReglementation_ = std::make_unique<TSuiviReglementation>(handleControle_);
    SetReponseMajDroits([this] { UpdateRights(); });

    struct Menu {
        const char* caption;
        const char* classe;
        TActionMenu action;
    };
    // The action is copied into the lambda because m refers to an entry of a temporary list that
    // is gone after the loop. For example, the "Véhicules" button is registered with
    // kFormVehicule, and its click executes TActionMenu::Vehicule.
    for (const Menu& m : {Menu{"Contrôle", kFormControle, TActionMenu::Controle},
                          Menu{"Entreprise", kFormEntreprise, TActionMenu::Entreprise},
                          Menu{"Conducteurs", kFormConducteur, TActionMenu::ConducteurEdition},
                          Menu{"Véhicules", kFormVehicule, TActionMenu::Vehicule}})
        cadre_->AjouteBoutonMenu(BoutonMenu(QString::fromUtf8(m.caption)), m.classe,
                                 [this, action = m.action] { cadre_->Execute(action); });
    // This button has its own handler instead of a TActionMenu passed to Execute.
    cadre_->AjouteBoutonMenu(BoutonMenu(QStringLiteral("Utilitaires")), kFormUtilitaires,
                             [this] { cadre_->ClicUtilitaires(); });
    // Runs once the five menu buttons are registered; a button added to the frame later would not
    // be covered by this call.
    cadre_->MajBoutonsMenu();
    // The frame is the receiver of these connections, so Qt drops them when it is destroyed. Both
    // quit buttons lead to the same slot.
    connect(btnQuitter_, &TZemBtnMenu::Clicked, cadre_.get(), &TCadreMain::Quitter);
    connect(btnQuitterHaut_, &QPushButton::clicked, cadre_.get(), &TCadreMain::Quitter);
    connect(btnControleur_, &QPushButton::clicked, cadre_.get(), &TCadreMain::ClicControleur);
    connect(btnOsk_, &QPushButton::clicked, cadre_.get(), &TCadreMain::ClicClavier);
    connect(btnPrint_, &QPushButton::clicked, cadre_.get(), &TCadreMain::Imprime);
    connect(btnDecoupDebug_, &QPushButton::clicked, cadre_.get(), &TCadreMain::ClicDecoupDebug);
    connect(btnDirtyObjects_, &QPushButton::clicked, cadre_.get(), &TCadreMain::ClicDirtyObjects);
}

// The namespace is spelled out because the member's name hides the free function of the same name
// inside the class.
void TFormMain::MontreModal(const std::string& classe) { karvelon::MontreModal(classe, this); }

// The window is made on the first call and reused afterwards. The QPointer clears itself if the
// form is destroyed, and the next call then makes a new one.
void TFormMain::MontreRecherche() {
    if (!rechercheForm_) rechercheForm_ = CreeForme("TFormRecherche", this);
    // When no form could be made, the request ends without showing anything.
    if (!rechercheForm_) return;
    rechercheForm_->show();
    // show() alone may leave an already open window behind the others, so it is also raised and
    // activated.
    rechercheForm_->raise();
    rechercheForm_->activateWindow();
}

std::optional<TOptionsDecoupage> TFormMain::DemandeOptionsDecoupage() {
    // The unique_ptr deletes the form on each way out, although the window is its parent;
    // otherwise a form would stay attached to the window after each request.
    std::unique_ptr<TFormAncetre> forme(CreeForme("TFormDebugDecoupInfrac", this));
    auto* options = dynamic_cast<IFormeOptionsDecoupage*>(forme.get());
    // The null test comes first: it covers a form that was not made as well as one without the
    // options interface, so *forme is dereferenced only when there is a form. Closing without
    // validating gives nullopt.
    if (options == nullptr || karvelon::MontreModal(*forme) != TFormAncetreDetail::Valide)
        return std::nullopt;
    // Accepte comes before the options are read, and both calls need the form alive, since options
    // points into it.
    options->Accepte();
    return options->OptionsDecoupage();
}

bool TFormMain::RelanceApplication() { return cadre_->RelanceApplication(); }

// The embedded form is closed before the buttons are disabled. btnQuitterHaut_ is not among the
// buttons named here.
void TFormMain::DesactiveCommandes() {
    cadre_->FermeFormulaire();
    for (QWidget* widget : std::initializer_list<QWidget*>{btnControleur_, btnLectureCarte_, btnLectureTachy_,
                                                          btnDechargement_, btnPrint_, btnOsk_})
        widget->setEnabled(false);
    for (TZemBtnMenu* bouton : boutonsMenu_)
        bouton->setEnabled(false);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == logo_ && event->type() == QEvent::MouseButtonPress) {
        const auto* souris = static_cast<QMouseEvent*>(event);
        // The gesture object is asked first, so it receives each press on the logo even when no
        // trace window is configured. The second test matters because calling an empty
        // std::function throws.
        if (cadre_->GesteLogo().SourisEnfoncee(souris->button(), souris->modifiers()) && config_.MontreDebugTrace)
            config_.MontreDebugTrace();
    }
    // The press is not consumed; it goes on to the base class like other events.
    return QWidget::eventFilter(watched, event);
}

}  // namespace karvelon
