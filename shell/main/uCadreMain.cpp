/*
 * Runs the main window around one owned form, forme_, which the menu, the keys and printing act
 * on. A menu action runs at once through Execute, or waits in enAttente_ until TickMenu finds no
 * edit in progress and the panel free. Key presses arrive through an application-wide event filter
 * and pass through FormKeyDown's ordered steps, the form itself coming last. Readings to display
 * are posted to the event loop, so they are shown after the caller has returned. Much of the work
 * outside the frame goes through optional callbacks in config_, and an empty one usually drops the
 * action.
 */
#include "shell/main/uCadreMain.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "display/controls/ZemBtnMenu.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/framework/zemModel.h"
#include "model/framework/zemModelHandles.h"
#include "model/link/uLienZemBold.h"
#include "platform/FileNames.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uMotDePasse.h"
#include "shell/core/uProcessus.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr int kPeriodeMenuMs = 100;

}  // namespace

// ---- hidden gesture ----

bool TGesteLogo::SourisEnfoncee(Qt::MouseButton bouton, Qt::KeyboardModifiers touches) {
    // Only these three modifiers are compared, so another flag on the event, such as the keypad
    // one, doesn't spoil the match.
    const Qt::KeyboardModifiers masque = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers etat = touches & masque;
    // Two presses in a row are needed: Ctrl+Alt+Shift with the right button arms, then Ctrl+Shift
    // without Alt and the left button fires. A second press disarms whatever it is, so after a
    // wrong one the gesture starts again from the arming press.
    if (!arme_) {
        arme_ = bouton == Qt::RightButton && etat == masque;
        return false;
    }
    arme_ = false;
    return bouton == Qt::LeftButton && etat == (Qt::ControlModifier | Qt::ShiftModifier);
}

// ---- outside programs and documents ----

std::optional<fs::path> DocumentAide(const std::string& helpDocServer, const std::string& modeEmploi,
                                     const fs::path& repertoire) {
    // The empty folder keeps the configured server document from being looked up under the
    // executable's folder.
    if (auto serveur = FichierDuRepertoire(fs::path(), helpDocServer))
        return serveur;
    if (modeEmploi.empty())
        return std::nullopt;
    // With modeEmploi "aide.pdf", "DOC/aide.pdf" is tried first and "aide.pdf" beside the
    // executable only when that is not found.
    if (auto doc = FichierDuRepertoire(repertoire, "DOC/" + modeEmploi))
        return doc;
    return FichierDuRepertoire(repertoire, modeEmploi);
}

// ---- the frame ----

TCadreMain::TCadreMain(TConfigCadre config) : config_(std::move(config)) {
    timer_.setInterval(kPeriodeMenuMs);
    connect(&timer_, &QTimer::timeout, this, &TCadreMain::TickMenu);
    timer_.start();
    // The filter is set on the application object, which must therefore exist before the frame is
    // built.
    qApp->installEventFilter(this);
}

TCadreMain::~TCadreMain() {
    // Removed before the form is destroyed, so events sent during its destruction no longer enter
    // eventFilter.
    qApp->removeEventFilter(this);
    FermeFormulaire();
}

std::string TCadreMain::Texte(const char* label) const {
    return config_.Textes != nullptr ? config_.Textes->Texte(label) : std::string();
}

// The class name is the key that later ties the button to its form, for enabling, highlighting and
// Ctrl shortcuts. The button is held by a QPointer, which turns null if the button is deleted
// first.
void TCadreMain::AjouteBoutonMenu(TZemBtnMenu* bouton, std::string classe, std::function<void()> clic) {
    boutons_.push_back({bouton, std::move(classe)});
    connect(bouton, &TZemBtnMenu::Clicked, this, std::move(clic));
}

TZemBtnMenu* TCadreMain::Bouton(const std::string& classe) const {
    for (const TBouton& b : boutons_)
        if (b.classe == classe)
            return b.bouton;
    return nullptr;
}

// Asking for the form already shown does nothing, even during an edit. Otherwise an edit in
// progress or a refused SaisieValide keeps the old form, so a caller can't assume the change took
// place and must look at forme_ afterwards.
void TCadreMain::OuvreFormulaire(const std::string& classe) {
    if (forme_ && forme_->NomClasseForme() == classe)
        return;
    if (GestionGlobal().GetEnEdition()) {
        ZemShowMessage(ToQString(Texte("LabelSImpossibleDeChange") + "\n" + Texte("LabelSCliquezSurValider1")));
        return;
    }
    if (forme_ && !forme_->SaisieValide())
        return;
    // The old form is destroyed before the new one is created, so the two never coexist here. If
    // CreeForme then gives nothing, the panel stays empty with the menu already updated.
    FermeFormulaire();
    ActiveBoutonMenu(classe);
    // forme_ owns the form although Qt also gives it a parent. Resetting forme_ detaches it from
    // that parent, but a parent destroyed first would delete it too, so the form must be closed
    // while the panel is alive.
    forme_.reset(CreeForme(classe, config_.Fenetre));
    if (!forme_)
        return;
    GestionGlobal().SetFormCourante(forme_.get());
    QWidget* panneau = config_.Panneau;
    // Hidden until the form is laid out and bound, so the intermediate states aren't drawn.
    panneau->hide();
    if (panneau->layout() == nullptr)
        MakeChild<QVBoxLayout>(panneau)->setContentsMargins(0, 0, 0, 0);
    // The Qt::Widget flag makes the form a plain child instead of a window of its own. Changing
    // the parent also hides a widget, hence the show() further down.
    forme_->setParent(panneau, Qt::Widget);
    if (forme_->layout() != nullptr)
        forme_->layout()->setContentsMargins(0, 0, 0, 0);  // the window's own margins frame it
    panneau->layout()->addWidget(forme_.get());
    if (auto* liste = dynamic_cast<TFormAncetreListeDetail*>(forme_.get())) {
        // Only the root changes: the role path the list form was built with is read back and kept.
        if (config_.HandleControle != nullptr)
            liste->BoldListHandle().SetRoot(config_.HandleControle, liste->BoldListHandle().RolePath());
        liste->BitBtnFermer().hide();
        liste->PanelBoutonsBas().setFixedHeight(0);
    }
    forme_->show();
    panneau->show();
}

void TCadreMain::FermeFormulaire() {
    if (!forme_)
        return;
    // Cleared before the reset, or the global pointer would dangle. The comparison leaves it alone
    // when another form has been registered since.
    if (GestionGlobal().GetFormCourante() == forme_.get())
        GestionGlobal().SetFormCourante(nullptr);
    forme_.reset();
}

// A button needs a registered form class and, except for the control and utilities forms, an open
// control. With no control open, the vehicle button is disabled while the control button stays
// usable if its form is registered.
void TCadreMain::ActiveBoutonMenu(const std::string& classe) {
    const bool controle = config_.ControleOuvert && config_.ControleOuvert();
    for (const TBouton& b : boutons_) {
        if (!b.bouton)
            continue;
        const bool avecControle = b.classe != kFormControle && b.classe != kFormUtilitaires;
        b.bouton->setEnabled(FormeEnregistree(b.classe) && (!avecControle || controle));
        b.bouton->SetActive(b.classe == classe);
    }
}

// Recomputes the buttons without changing the form. Nothing here watches ControleOuvert, so a
// change in its answer shows only after a call like this one.
void TCadreMain::MajBoutonsMenu() {
    ActiveBoutonMenu(forme_ ? forme_->NomClasseForme() : std::string());
}

// ---- menu actions ----

void TCadreMain::Execute(TActionMenu action) {
    switch (action) {
        case TActionMenu::Aucune:
            return;
        case TActionMenu::Controle:
            return ActionMenuControle();
        case TActionMenu::Entreprise:
            return OuvreFormulaire(kFormEntreprise);
        case TActionMenu::ConducteurEdition:
        case TActionMenu::ConducteurImport:
            // Set before the form opens, so ModeImport() already answers correctly while the form
            // is being created. TickMenu clears it once the action has run.
            modeImport_ = action == TActionMenu::ConducteurImport;
            return OuvreFormulaire(kFormConducteur);
        case TActionMenu::Vehicule:
            return OuvreFormulaire(kFormVehicule);
        case TActionMenu::Utilitaires:
            return OuvreFormulaire(kFormUtilitaires);
    }
}

void TCadreMain::ActionMenuControle() {
    OuvreFormulaire(kFormControle);
    // The opening may have been refused, leaving another form in place. When the control form was
    // already there, OuvreFormulaire returned early and the steps below still reset its sort and
    // refresh it.
    if (!forme_ || forme_->NomClasseForme() != kFormControle)
        return;
    auto* controle = dynamic_cast<IFormeEmbarquee*>(forme_.get());
    if (controle == nullptr)
        return;
    controle->EffaceTriGrille();
    if (config_.HandleControle != nullptr && config_.HandleControle->Value() != nullptr)
        controle->RefreshAffichage();
}

void TCadreMain::TickMenu() {
    // During an edit the action stays queued and is tried again at the next tick. There is a
    // single slot, so a later MetEnAttente replaces the waiting action.
    if (enAttente_ == TActionMenu::Aucune || GestionGlobal().GetEnEdition())
        return;
    // The embedded form counts as one direct child; a second child widget postpones the action.
    const auto enfants = config_.Panneau->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (enfants.size() > 1)
        return;
    // Taken out of the slot before it runs: a modal box opened by Execute spins its own event
    // loop, where the timer can fire again and would otherwise run the same action twice.
    const TActionMenu action = enAttente_;
    enAttente_ = TActionMenu::Aucune;
    Execute(action);
    modeImport_ = false;
}

void TCadreMain::PosteAfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture) {
    // A queued call is copied: the reading travels in a shared holder and is moved out once.
    auto porteur = std::make_shared<std::unique_ptr<TzemLecture>>(std::move(lecture));
    // Being the context object, the frame cancels the call if it is destroyed first; the shared
    // holder then frees the reading.
    QMetaObject::invokeMethod(
        this, [this, porteur] { AfficheActivitesLecture(std::move(*porteur)); }, Qt::QueuedConnection);
}

void TCadreMain::AfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture) {
    if (!lecture)
        return;
    // A failing display is reported here and goes no further, so the archiving below still gets
    // the reading.
    try {
        if (config_.AfficheLectureEntreprise)
            config_.AfficheLectureEntreprise(*lecture, config_.ControleOuvert && config_.ControleOuvert());
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    // The display only borrowed the reading; the archive takes ownership. Without archiving, it is
    // freed when this method returns.
    if (ConfigPays().CP_ArchivageCarteEntreprise && config_.ArchiveLecture)
        config_.ArchiveLecture(std::move(lecture));
}

namespace {

// The engine reading of the controllable's current stored reading (its first one when none is
// current); nullptr when it has none or its link holds none.
TzemLecture* LectureCourante(TControlable& titulaire) {
    auto& lectures = titulaire.GetrLecture();
    if (lectures.Count() == 0 || !titulaire.HasLink())
        return nullptr;
    // The current reading counts only while it is still in the card's list; otherwise the first
    // one is used, which exists since an empty list has already returned.
    TLecture* courante = titulaire.GetrLectureCourante();
    if (courante == nullptr || !lectures.Includes(courante))
        courante = static_cast<TLecture*>(lectures.At(0));
    auto* lien = dynamic_cast<TLinkZemBold*>(&titulaire.GetLink());
    return lien != nullptr ? lien->LiensLectures().GetObject(courante) : nullptr;
}

}  // namespace

void TCadreMain::PosteAfficheLectureStockee(TControlable& carte) {
    // The handle empties itself when the card is deleted or freed before the call runs.
    auto suivi = std::make_shared<TModelReferenceHandle>();
    suivi->SetValue(&carte);
    QMetaObject::invokeMethod(
        this,
        [this, suivi] {
            // The card is looked up again at run time: an emptied handle gives null, the cast
            // keeps it null, and nothing is shown.
            auto* titulaire = dynamic_cast<TControlable*>(suivi->Value());
            TzemLecture* lecture = titulaire != nullptr ? LectureCourante(*titulaire) : nullptr;
            if (lecture == nullptr || !config_.AfficheLectureEntreprise)
                return;
            try {
                config_.AfficheLectureEntreprise(*lecture, config_.ControleOuvert && config_.ControleOuvert());
            } catch (const std::exception& error) {
                ZemShowException(error);
            }
        },
        Qt::QueuedConnection);
}

// No password is asked when the form is already open. When one is required, a missing input
// callback, a cancelled or empty entry, or a hash that differs from the stored one leaves the form
// closed without a message.
void TCadreMain::ClicUtilitaires() {
    if (forme_ && forme_->NomClasseForme() == kFormUtilitaires)
        return;
    if (ConfigPays().CP_FormUtilitairesProtegeMDP) {
        if (!config_.SaisieMasquee)
            return;
        const std::string titre = config_.Fenetre->windowTitle().toStdString();
        const auto saisie = config_.SaisieMasquee(titre, Texte("Label_SVeuillezSaisirPassword") + " :");
        if (!saisie || saisie->empty() || !config_.MotDePasse || HashMotDePasse(*saisie) != config_.MotDePasse())
            return;
    }
    Execute(TActionMenu::Utilitaires);
}

// An open control is reported before an edit in progress, so one message appears at a time, and
// the window closes only when neither holds.
void TCadreMain::Quitter() {
    if (config_.ControleOuvert && config_.ControleOuvert()) {
        ZemShowMessage(ToQString(Texte("LabelSControleOuvertVeuillezLeCloturer")));
    } else if (GestionGlobal().GetEnEdition()) {
        ZemShowMessage(ToQString(Texte("LabelSImpossibleDeQuitte") + "\n" + Texte("LabelSCliquezSurValider")));
    } else if (config_.Ferme) {
        config_.Ferme();
    }
}

// ---- outside programs ----

void TCadreMain::ClicControleur() {
    // Without CP_ActiveDirectory the click only opens a session in this process. With it the
    // window is closed, so an open control has to be ruled out first.
    if (!ConfigPays().CP_ActiveDirectory) {
        if (config_.OuvreSession)
            config_.OuvreSession();
        return;
    }
    if (config_.ControleOuvert && config_.ControleOuvert()) {
        ZemShowMessage(ToQString(Texte("LabelSControleOuvertVeuillezLeCloturer")));
        return;
    }
    if (const auto client = ProgrammeDuRepertoire(config_.RepertoireExecutable, "TorvaSetClient")) {
        platform::ProcessStart start;
        start.program = *client;
        start.workingFolder = config_.RepertoireExecutable;
        config_.Demarre(start);
    }
    if (config_.Ferme)
        config_.Ferme();
}

void TCadreMain::ClicClavier() {
    // The default name serves only when no callback is installed; a name given by the callback is
    // used as it is.
    const std::string nom = config_.ProgrammeClavier ? config_.ProgrammeClavier() : std::string("onboard");
    if (const auto clavier = ProgrammeSurPath(nom)) {
        platform::ProcessStart start;
        start.program = *clavier;
        config_.Demarre(start);
    }
}

bool TCadreMain::RelanceApplication() {
    const auto lanceur = ProgrammeDuRepertoire(config_.RepertoireExecutable, "RunPorter");
    if (!lanceur)
        return false;
    // The launcher receives the whole command line as its arguments, argv[0] included: {"app",
    // "-x"} is passed on as both items, which tells it what to start again.
    config_.Demarre({.program = *lanceur, .arguments = config_.Argv, .workingFolder = config_.RepertoireExecutable});
    if (config_.Ferme)
        config_.Ferme();
    return true;
}

void TCadreMain::OuvreAide() {
    // A missing callback becomes an empty name, and DocumentAide stops with no result once
    // modeEmploi is empty.
    const auto document = DocumentAide(config_.HelpDocServer ? config_.HelpDocServer() : std::string(),
                                       config_.ModeEmploi ? config_.ModeEmploi() : std::string(),
                                       config_.RepertoireExecutable);
    if (document && config_.OuvreDocument)
        config_.OuvreDocument(*document);
}

void TCadreMain::Imprime() {
    if (!forme_)
        return;
    const TConfigPays& cp = ConfigPays();
    std::string titre = cp.CP_AfficherVersionsDansPrintScreen ? GetTitreApplication(cp.CP_NumeroModuleInf_Titre_OTR)
                                                              : GetNomProduit();
    // The parts are appended in a fixed order: title "Produit" with the offset on and control
    // number "12" prints as "Produit - UTC - 12".
    if (config_.DecalageUTC && config_.DecalageUTC())
        titre += " - UTC";
    const std::string bdc = config_.NumeroBDC ? config_.NumeroBDC() : std::string();
    if (!bdc.empty())
        titre += " - " + bdc;
    forme_->ImprimeFormulaire(titre);
}

// ---- hidden commands ----

std::string TexteObjetsModifies(const TModelSpace& espace) {
    std::string texte;
    // Puts a line break before each line but the first, so the text never ends with one. The first
    // line is never empty, as it starts with "T", so the empty test is true only once.
    const auto ligne = [&texte](const std::string& l) { texte += (texte.empty() ? "" : "\n") + l; };
    for (const TModelDirtyObject& modifie : espace.DirtyObjects()) {
        const TModelObject& objet = *modifie.Object;
        ligne("T" + objet.ClassInfo().Name() + " : " + objet.AsString());
        for (int membre : modifie.Members) {
            try {
                ligne(objet.MemberText(membre));
            } catch (const std::exception&) {
                ligne(std::string());  // a member that can't be read any more (deleted object)
            }
        }
    }
    return texte;
}

void TCadreMain::ClicDirtyObjects() {
    if (TModelSpace* espace = config_.EspaceControle ? config_.EspaceControle() : nullptr)
        ZemShowMessage(ToQString(TexteObjetsModifies(*espace)));
}

void TCadreMain::ClicDecoupDebug() {
    // The command needs both the walk installed by the control form and the options callback;
    // cancelled options end it before any recalculation.
    if (controlesDecoupage_ == nullptr || !config_.OptionsDecoupage)
        return;
    const std::optional<TOptionsDecoupage> options = config_.OptionsDecoupage();
    if (!options)
        return;
    try {
        // The callback reports progress as text: 3 done out of 12 gives "3 - 12".
        const auto lignes = RecalculDecoupages(*controlesDecoupage_, *options, [this](int fait, int total) {
            if (config_.ProgressionDecoupage)
                config_.ProgressionDecoupage(std::to_string(fait) + " - " + std::to_string(total));
        });
        // Written only after the whole run has succeeded: an exception during the recalculation
        // skips the export and is shown below.
        if (options->Exportation && config_.RepertoireTravail)
            EcritDecoupages(config_.RepertoireTravail(), lignes);
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

// ---- keys ----

bool TCadreMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application, so other kinds are let through first.
    // Returning false lets the event continue to its receiver; true stops it there.
    if (event->type() != QEvent::KeyPress || config_.Fenetre == nullptr)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key ignored by a widget travels to its parent: the window sees it once, at its first receiver.
    QWidget* cible = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : config_.Fenetre;
    // A dialog's widgets belong to another window, so its keys are left alone.
    if (widget == nullptr || widget != cible || widget->window() != config_.Fenetre)
        return false;
    auto* touche = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped because later steps compare the modifiers exactly: Ctrl with a
    // keypad key must still equal Ctrl alone.
    return FormKeyDown(touche->key(), touche->modifiers() & ~Qt::KeypadModifier);
}

bool TCadreMain::RaccourciMenu(int key) {
    // Gives true even when the button is missing, disabled or hidden, so Ctrl+F1 never falls
    // through to the plain F1 help. Emitting Clicked runs the same handlers as a mouse click.
    const auto clique = [](TZemBtnMenu* bouton) {
        if (bouton != nullptr && bouton->isEnabled() && bouton->isVisible())
            emit bouton->Clicked();
        return true;
    };
    switch (key) {
        case Qt::Key_F1:
            return clique(Bouton(kFormControle));
        case Qt::Key_F2:
            return clique(Bouton(kFormEntreprise));
        case Qt::Key_F3:
            return clique(Bouton(kFormConducteur));
        case Qt::Key_F4:
            return clique(Bouton(kFormVehicule));
        case Qt::Key_F5:
            return clique(Bouton(kFormUtilitaires));
        case Qt::Key_P:
            // With no callback, printing is allowed. Ctrl+P is consumed either way.
            if (!config_.ImpressionVisible || config_.ImpressionVisible())
                Imprime();
            return true;
        default:
            return false;
    }
}

void TCadreMain::Poste1408() {
    auto* embarquee = dynamic_cast<IFormeEmbarquee*>(forme_.get());
    if (embarquee == nullptr)
        return;
    // The raw interface pointer is part of the form and dies with it, so the QPointer is what
    // tells whether it can still be used. The message goes to the form shown when it was posted,
    // not to one opened since.
    QPointer<TFormAncetre> forme = forme_.get();
    QMetaObject::invokeMethod(
        forme_.get(),
        [forme, embarquee] {
            if (forme)
                embarquee->Message1408();
        },
        Qt::QueuedConnection);
}

void TCadreMain::Confirme(const std::string& question, const std::function<void()>& action, bool titreNonParDefaut) {
    TZemMessage message;
    message.Text = ToQString(question);
    message.Type = TMsgDlgType::mtConfirmation;
    message.Buttons = TMsgDlgButtons{mbYes, mbNo};
    if (titreNonParDefaut) {
        message.Caption = ToQString(GetTitreApplication(false));
        message.DefaultButton = mbNo;
    }
    // Only an explicit Yes runs the action; closing the box or answering No does nothing.
    if (ZemMessageDlg(message) == mrYes && action)
        action();
}

// Step 6 of the keys: false ends the key's handling.
bool TCadreMain::ToucheDebug(int key, Qt::KeyboardModifiers shift) {
    const TConfigPays& cp = ConfigPays();
    const TDroitsUtilisateur& droits = DroitsUtilisateur();
    // Without the utilities right, this whole step is skipped but the key goes on to the form,
    // unlike a refused F10, F11 or F12, which ends its handling.
    if (cp.CP_ActiveDirectory && !droits[DroitMenuUtilitaires])
        return true;
    // Option off: nothing is shown and the key goes on. Option on but right missing: false, and
    // FormKeyDown then consumes the key. Otherwise the form is shown and the key still goes on.
    const auto modal = [&](bool actif, std::size_t droit, const char* classe) {
        if (!actif)
            return true;
        if (cp.CP_ActiveDirectory && !droits[droit])
            return false;
        if (config_.MontreModal)
            config_.MontreModal(classe);
        return true;
    };
    switch (key) {
        case Qt::Key_F7:
            if (IsModeMiseAuPoint() && config_.PopupLangue)
                config_.PopupLangue();
            return true;
        case Qt::Key_F9:
            if (IsModeMiseAuPoint() && config_.MontreBoutonDecoupage)
                config_.MontreBoutonDecoupage();
            return true;
        case Qt::Key_F10:
            return modal(cp.CP_CountryByF10, DroitPaysParF10, "TFormPays");
        case Qt::Key_F11:
            return modal(cp.CP_RegionsByF11, DroitDepartementsParF11, "TFormLieuDepartement");
        case Qt::Key_F8:
            // An exact match: Ctrl+Shift+Alt+F8 asks nothing.
            if (shift == (Qt::ShiftModifier | Qt::ControlModifier))
                Confirme(Texte("LabelSSupprimerLI"), config_.SupprimeInfractions);
            return true;
        case Qt::Key_F12:
            if (!cp.CP_ClearRegionsByF12)
                return true;
            if (cp.CP_ActiveDirectory && !droits[DroitViderDepartementsParF12])
                return false;
            Confirme(Texte("LabelSViderListeDepartements") + "?", config_.VideDepartements, true);
            return true;
        default:
            return true;
    }
}

bool TCadreMain::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    // Ctrl shortcuts come first and end the handling. Ctrl with a key that isn't a shortcut
    // continues through the steps below.
    if (shift == Qt::ControlModifier && RaccourciMenu(key))
        return true;
    const TConfigPays& cp = ConfigPays();
    // The steps from here to Poste1408 act without consuming the key, so F1 opens the help and
    // still reaches the form.
    if (key == Qt::Key_F1)
        OuvreAide();
    if (key == Qt::Key_F5 && !cp.CP_DebugModeByF6AndHideButton) {
        SetModeMiseAuPoint(true);
        if (config_.MajLabelMode)
            config_.MajLabelMode();
    }
    if (key == Qt::Key_F3 && !cp.CP_PaysSet && config_.MontreRecherche)
        config_.MontreRecherche();
    const std::int32_t niveau = config_.NiveauUtilisateur ? config_.NiveauUtilisateur() : 0;
    // Once CP_PaysSet is on, leaving debug mode takes level 3 or more: level 2 is ignored, and so
    // is a missing callback, which counts as 0.
    if (key == Qt::Key_F6 && (!cp.CP_PaysSet || niveau >= 3)) {
        SetModeMiseAuPoint(false);
        if (config_.MajLabelMode)
            config_.MajLabelMode();
    }
    Poste1408();
    if (!ToucheDebug(key, shift))
        return true;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // Page Up sends -1 and Page Down 1; a form without this interface is skipped.
        if (auto* embarquee = dynamic_cast<IFormeEmbarquee*>(forme_.get()))
            embarquee->PageFenetreGraphique(key == Qt::Key_PageUp ? -1 : 1);
    }
    if (!forme_)
        return false;
    // A copy the form may change: it sets the key to 0 to mark it as consumed, and any other value
    // lets the focused widget receive the event.
    int touche = key;
    forme_->AppelleAncetreKeyDown(config_.Fenetre, touche, shift);
    return touche == 0;
}

}  // namespace karvelon
