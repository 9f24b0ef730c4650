/*
 * Runs the utilities form, whose buttons lead to the reference lists, the settings and a few
 * direct actions. One table ties buttons to a registered form class and a rights entry; it serves
 * both to connect the clicks and to decide which buttons are enabled. Visibility is worked out
 * separately, from the country settings and the global debug mode, and is refreshed with the
 * rights whenever the form is shown. The main window, the persistence module and the file chooser
 * are fetched at each use and may be absent. A changed control folder is handled from the event
 * loop, after the click has ended.
 */
#include "forms/utilities/uFormDiversUtilitaires.h"

#include "ui_uFormDiversUtilitaires.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>

#include "acquisition/pcsc/scardman.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/settings/uFormChemin.h"
#include "forms/utilities/uImportAires.h"
#include "model/persistence/uDataModulePersistance.h"
#include "platform/SettingsStore.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

namespace {

constexpr int kDecalageGreco = 91;  // the web-service controls below the general lists
constexpr int kDecalageLogs = 33;   // the "Logs" label below "Paramétrages"
constexpr int kDecalageBoutonLogs = 16;

std::string Texte(const char* label) { return GetTextesFormes().Texte(label); }

// Whether the user answers Yes to the question.
bool Oui(const std::string& question, const std::string& titre, bool nonParDefaut) {
    TZemMessage message{ToQString(question), TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}};
    message.Caption = ToQString(titre);
    // Without the flag the message's own default button is left as it is.
    if (nonParDefaut)
        message.DefaultButton = mbNo;
    // Any result other than Yes counts as a refusal.
    return ZemMessageDlg(message) == mrYes;
}

// The hourglass while the object lives.
struct TSablier {
    // Qt keeps override cursors on a stack, so this push needs exactly one pop, which the
    // destructor makes even when an exception leaves the block.
    TSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSablier() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the stack a second time and take away a cursor set by someone else.
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;
};

// What follows a changed control folder: the window's commands off, then a restart or the end.
// Run from the event loop: disabling the commands frees the embedded form.
void RedemarreApresChangement() {
    // May be null; the question is then still asked, but a Yes can only lead to the message about
    // a manual restart.
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (fenetre != nullptr)
        fenetre->DesactiveCommandes();
    const TFormLocalisationConst& textes = GetTextesFormes();
    if (Oui(textes.GetSRepControleModif() + "\r\n" + textes.Texte("LabelSVoulezVousRedemarrerApplication"), {}, false)) {
        // The test on fenetre comes first so that a missing window is handled like a restart that
        // failed.
        if (fenetre == nullptr || !fenetre->RelanceApplication())
            ZemShowMessage(ToQString(textes.Texte("LabelSErreurRedemarrage")));
    } else if (fenetre != nullptr) {
        fenetre->Ferme();
    }
}

}  // namespace

// Has to run before the form is asked for by name; the factory passes the owner on as the Qt
// parent.
void EnregistreFormesUtilitaires() {
    EnregistreForme(kFormUtilitaires, [](QWidget* owner) -> TFormAncetre* { return new TFormDiversUtilitaires(owner); });
}

// setupUi comes first because every later step works on its widgets, and ConstruitBoutons fills
// the table that UpdateRights reads when the form is shown. The reader is read before the user can
// click, since that also sets the index with which later clicks are compared.
TFormDiversUtilitaires::TFormDiversUtilitaires(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormDiversUtilitaires>()) {
    ui_->setupUi(this);
    ConstruitBoutons();
    PlaceModes();
    LitLecteur();
    // The box takes the window's state. Only clicked is connected, which setChecked() does not
    // emit, so showing the state does not write it back.
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        ui_->CheckBoxDecalHoraire->setChecked(fenetre->AfficheFuseauHoraire());
    connect(ui_->CheckBoxDecalHoraire, &QCheckBox::clicked, this, [this] { CheckBoxDecalHoraireClick(); });
    // Decided once here; RafraichitVisibilite leaves this button alone.
    ui_->BitBtnImportAires->setVisible(GetModeApplication() == 0);
    RafraichitVisibilite();
}

// Defined here because ui_ can only be deleted where the generated Ui class is complete.
TFormDiversUtilitaires::~TFormDiversUtilitaires() = default;

void TFormDiversUtilitaires::ConstruitBoutons() {
    Ui::TFormDiversUtilitaires& u = *ui_;
    // An empty class marks a button that opens no registered form and has its own handler; a right
    // of -1 means that no entry is consulted. Buttons outside the table are never disabled by
    // UpdateRights. The widgets belong to the form, the table just points at them.
    boutons_ = {{u.BitBtnGrades, "TFormControleurGrade", DroitListesReference},
                {u.BitBtnFDC, "TFormFDC", DroitListesReference},
                {u.BitBtnFET, "TFormFET", DroitListesReference},
                {u.BitBtnPermis, "TFormCategoriePermis", DroitListesReference},
                {u.BitBtnMarques, "TFormMarque", DroitListesReference},
                {u.BitBtnPays, "TFormPays", DroitPaysDepartements},
                {u.BitBtnDepartements, "TFormLieuDepartement", DroitPaysDepartements},
                {u.BitBtnViderDepartements, "", DroitPaysDepartements},
                {u.BitBtnCommunes, "TFormLieuCommune", DroitLieux},
                {u.BitBtnAires, "TFormLieuAire", DroitLieux},
                {u.BitBtnVoies, "TFormLieuVoie", DroitLieux},
                {u.BitBtnImportAires, "", DroitLieux},
                {u.BitBtnForcesDeControle, "TFormForcesDeControle", DroitForcesControle},
                {u.BitBtnReglementation, "TFormInfractionListe", DroitReglementations},
                {u.BitBtnTypesInfractions, "TFormInfractionListe", DroitReglementations},
                {u.BitBtnNatinf, "TFormInfractionType", DroitReglementations},
                {u.BitBtnStatistiques, "TFormEditionStat", DroitReglementations},
                {u.BitBtnRepertoires, "TFormChemin", DroitRepertoiresTravail},
                {u.BitBtnParametresGeneraux, "TFormParametresGeneraux", DroitParametresGeneraux},
                {u.BitBtnLangue, "", DroitLangue},
                {u.BitBtnGreco, "TFormParametresGreco", -1}};
    // The buttons that open a form and do nothing more.
    for (const TBouton& b : boutons_)
        if (*b.Classe != '\0' && b.Bouton != u.BitBtnForcesDeControle && b.Bouton != u.BitBtnRepertoires &&
            b.Bouton != u.BitBtnParametresGeneraux)
            connect(b.Bouton, &QPushButton::clicked, this, [this, classe = b.Classe] { Ouvre(classe); });
    // Not wired by the loop above, because the logo is reloaded after the modal form has closed,
    // when the control forces may have changed.
    connect(u.BitBtnForcesDeControle, &QPushButton::clicked, this, [this] {
        Ouvre("TFormForcesDeControle");
        if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
            fenetre->ChargeLogoFDC();
    });
    // Kept out of the loop for the same kind of reason: the window's mode label is refreshed once
    // the settings form is closed.
    connect(u.BitBtnParametresGeneraux, &QPushButton::clicked, this, [this] {
        Ouvre("TFormParametresGeneraux");
        if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
            fenetre->MajLabelMode();
    });
    connect(u.BitBtnRepertoires, &QPushButton::clicked, this, [this] { BitBtnRepertoiresClick(); });
    connect(u.BitBtnViderDepartements, &QPushButton::clicked, this, [this] { BitBtnViderDepartementsClick(); });
    connect(u.BitBtnImportAires, &QPushButton::clicked, this, [this] { BitBtnImportAiresClick(); });
    connect(u.BitBtnModeExpress, &QPushButton::clicked, this, [this] { BitBtnModeExpressClick(); });
    connect(u.BitBtnModeFormation, &QPushButton::clicked, this, [this] { BitBtnModeFormationClick(); });
    connect(u.BitBtnModeMiseAuPoint, &QPushButton::clicked, this, [this] { BitBtnModeMiseAuPointClick(); });
    connect(u.BitBtnLangue, &QPushButton::clicked, this, [] {
        if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
            fenetre->PopupLangue();
    });
    connect(u.BitBtnLogSuppression, &QPushButton::clicked, this, [] { OuvreLogSuppressionControle(); });
}

void TFormDiversUtilitaires::PlaceModes() {
    const TConfigPays& config = ConfigPays();
    Ui::TFormDiversUtilitaires& u = *ui_;
    // The designed places are copied before anything moves. Without express the training button
    // goes to places[0]; reading its position after that would put the debug button there too,
    // instead of at places[1].
    const QPoint places[] = {u.BitBtnModeExpress->pos(), u.BitBtnModeFormation->pos(), u.BitBtnModeMiseAuPoint->pos()};
    u.BitBtnModeFormation->setHidden(config.CP_ModeFormation);
    const bool express = !config.CP_ModeExpressAlwaysOn;
    u.BitBtnModeExpress->setVisible(express);
    u.BitBtnModeExpress->setEnabled(express);
    // Only a missing express button moves the others up by one; a hidden training button keeps its
    // place.
    u.BitBtnModeFormation->move(places[express ? 1 : 0]);
    u.BitBtnModeMiseAuPoint->move(places[express ? 2 : 1]);
    if (config.CP_DebugModeByF6AndHideButton) {
        u.BitBtnModeMiseAuPoint->hide();
        u.BitBtnModeMiseAuPoint->setEnabled(false);
    }
    // isHidden() is asked rather than isVisible(): this runs in the constructor, when the form is
    // not shown yet and isVisible() would be false for every child.
    u.LabelModes->setVisible(!u.BitBtnModeExpress->isHidden() || !u.BitBtnModeFormation->isHidden() ||
                             !u.BitBtnModeMiseAuPoint->isHidden());
}

void TFormDiversUtilitaires::LitLecteur() {
    // Stays 0 when the key or the value is missing. The key is opened without being created; the
    // write in rgLecteursClick creates it.
    std::int64_t valeur = 0;
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        if (store.OpenKey(acquisition::kSCardSettingsKey, false))
            valeur = store.ReadInteger(acquisition::kSCardResMgrValue).value_or(0);
    } catch (const std::exception&) {
        valeur = 0;  // unreadable: the standard reader
    }
    lecteurs_ = MakeChild<QButtonGroup>(this);
    lecteurs_->addButton(ui_->RadioButtonLecteur0, 0);
    lecteurs_->addButton(ui_->RadioButtonLecteur1, 1);
    // idClicked follows a click and not setChecked(), so the call at the end of this method is
    // needed to record the initial choice.
    connect(lecteurs_, &QButtonGroup::idClicked, this, [this](int index) { rgLecteursClick(index); });
    // Any value other than 0 selects the second button. A stored 5, for example, gives index 1,
    // and the call below then writes 1 back.
    const int index = valeur != 0 ? 1 : 0;
    lecteurs_->button(index)->setChecked(true);
    rgLecteursClick(index);
}

// Serves both the initial choice and the clicks. The value is stored on each call, but the restart
// message needs a previous index that differs: 0 then 1 shows it, while 1 clicked again does not,
// nor does the first call.
void TFormDiversUtilitaires::rgLecteursClick(int index) {
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        store.OpenKey(acquisition::kSCardSettingsKey, true);
        store.WriteInteger(acquisition::kSCardResMgrValue, index);
    } catch (const std::exception& erreur) {
        ZemShowMessage(ToQString(erreur.what()));
    }
    if (lecteurPrecedent_ >= 0 && lecteurPrecedent_ != index)
        ZemShowMessage(ToQString(GetTextesFormes().GetSLaModificationSera()));
    lecteurPrecedent_ = index;
}

void TFormDiversUtilitaires::CheckBoxDecalHoraireClick() {
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        fenetre->SetAfficheFuseauHoraire(ui_->CheckBoxDecalHoraire->isChecked());
}

// Can be called any number of times: the offsets are added to the positions of
// LabelListesGenerales and BitBtnPays, which are not moved here, so they never pile up.
void TFormDiversUtilitaires::RafraichitVisibilite() {
    const TConfigPays& config = ConfigPays();
    Ui::TFormDiversUtilitaires& u = *ui_;
    const bool debug = IsModeMiseAuPoint();
    for (QWidget* widget : {static_cast<QWidget*>(u.BitBtnDepartements), static_cast<QWidget*>(u.BitBtnPays),
                            static_cast<QWidget*>(u.BitBtnViderDepartements),
                            static_cast<QWidget*>(u.LabelListesGenerales)})
        widget->setVisible(debug);
    const QPoint label = u.LabelListesGenerales->pos();
    const QPoint pays = u.BitBtnPays->pos();
    // Outside debug mode the general lists are hidden and the web-service controls move up into
    // their place.
    const int decalage = debug ? kDecalageGreco : 0;
    u.LabelGreco->move(label.x(), label.y() + decalage);
    u.BitBtnGreco->move(pays.x(), pays.y() + decalage);
    // Needs both the debug mode and the country setting, whereas the logs below depend on their
    // own setting alone.
    const bool greco = debug && config.CP_UseGrecoChronoservices;
    u.LabelGreco->setVisible(greco);
    u.BitBtnGreco->setVisible(greco);
    const bool logs = config.CP_LogSuppressionControles;
    u.LabelLogs->setVisible(logs);
    u.BitBtnLogSuppression->setVisible(logs);
    // Computed after BitBtnGreco has moved. With BitBtnPays at y = 100, debug mode and the web
    // service on, the button is at 191, the logs label at 224 and the logs button at 240; with
    // both off, they are at 100, 100 and 116.
    const int haut = u.BitBtnGreco->y() + (config.CP_UseGrecoChronoservices ? kDecalageLogs : 0);
    u.LabelLogs->move(u.LabelLogs->x(), haut);
    u.BitBtnLogSuppression->move(u.BitBtnLogSuppression->x(), haut + kDecalageBoutonLogs);
}

// The debug mode, the rights and the registered forms may have changed since the form was built or
// last shown, so both states are worked out again at each showing.
void TFormDiversUtilitaires::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    RafraichitVisibilite();
    UpdateRights();
}

// A button needs two things: a registered form, or none to open, and the right to use it. Without
// the directory setting the second always holds, but an unregistered form still disables its
// button.
void TFormDiversUtilitaires::UpdateRights() {
    const bool actifDirectory = ConfigPays().CP_ActiveDirectory;
    const TDroitsUtilisateur& droits = DroitsUtilisateur();
    for (const TBouton& b : boutons_) {
        const bool enregistree = *b.Classe == '\0' || FormeEnregistree(b.Classe);
        // The order of the tests matters: a negative entry is accepted before the conversion to
        // size_t, which would turn -1 into an index far outside the rights.
        const bool permis = !actifDirectory || b.Droit < 0 || droits[static_cast<std::size_t>(b.Droit)];
        b.Bouton->setEnabled(enregistree && permis);
    }
}

// Passing this form as owner makes it the parent of the form that is opened.
void TFormDiversUtilitaires::Ouvre(const char* classe) { MontreModal(classe, this); }

void TFormDiversUtilitaires::BitBtnRepertoiresClick() {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (fenetre != nullptr && fenetre->ControleOuvert()) {
        ZemShowMessage(ToQString(Texte("LabelSControleOuvertVeuillezLeCloturer")));
        return;
    }
    // Created here rather than through Ouvre because the form has to be asked, after its run,
    // whether the folder changed. It has both a Qt parent and this pointer as owner, which is what
    // the guard below is for.
    std::unique_ptr<TFormAncetre> forme(CreeForme("TFormChemin", this));
    // Null when no form was created and also when another class is registered under the name;
    // nothing is shown in either case.
    auto* chemin = dynamic_cast<TFormChemin*>(forme.get());
    if (chemin == nullptr)
        return;
    // A QPointer becomes null when its object is destroyed. If the parent goes away during the
    // modal run it takes this child along, and the unique_ptr would then delete it a second time.
    const QPointer<TFormAncetre> garde(forme.get());
    MontreModal(*forme);
    if (!garde) {
        static_cast<void>(forme.release());  // destroyed during the run
        return;
    }
    // Queued so that the restart begins after this handler has returned and the folders form has
    // been deleted. The lambda captures nothing, so it stays valid even when this form is freed by
    // then.
    if (chemin->RepertoireModifie())
        QMetaObject::invokeMethod(qApp, [] { RedemarreApresChangement(); }, Qt::QueuedConnection);
}

void TFormDiversUtilitaires::BitBtnViderDepartementsClick() {
    const std::string titre = GetTitreApplication(ConfigPays().CP_NumeroModuleInf_Titre_OTR);
    // No is the default button here because a Yes deletes all the departments.
    if (!Oui(GetTextesFormes().GetSViderListeDepartements() + "?", titre, true))
        return;
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        module->DeleteAllInstances("LieuDepartement");
}

// A missing module or chooser, a cancelled choice and an empty name all end here without a
// message, before the user is asked about erasing.
void TFormDiversUtilitaires::BitBtnImportAiresClick() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    IZemFileChooser* choix = GetZemFileChooser();
    std::string fichier;
    if (module == nullptr || choix == nullptr || !choix->ChooseFile({}, fichier) || fichier.empty())
        return;
    // The answer only settles whether the existing areas go first; a No does not cancel the
    // import.
    const bool efface = Oui(GetTextesFormes().GetSVoulezVousEffacer(), GetLocalizerExt(), false);
    try {
        // Declared inside the try block so that it is destroyed before the catch runs: the error
        // message then appears with the normal cursor.
        const TSablier sablier;
        ImporteAires(*module, fichier, efface);
        // Reached only if the import did not throw, so a file refused for a short line is never
        // saved.
        ValideReferentielSeul();
    } catch (const std::exception& erreur) {
        ZemShowMessage(ToQString(erreur.what()));
    }
}

// The window holds the flag and this form keeps no copy, so the inversion starts from the current
// state even if it was changed elsewhere. The label is refreshed after the change because it has
// to show the new mode.
void TFormDiversUtilitaires::BitBtnModeExpressClick() {
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) {
        fenetre->SetModeExpress(!fenetre->ModeExpress());
        fenetre->MajLabelModeReglementation();
    }
}

void TFormDiversUtilitaires::BitBtnModeFormationClick() {
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) {
        fenetre->SetModeFormation(!fenetre->ModeFormation());
        fenetre->MajLabelModeReglementation();
    }
}

// Unlike the two modes above, this one is global and not held by the window: it is inverted even
// without one. It changes before RafraichitVisibilite, which reads it to show or hide the general
// lists.
void TFormDiversUtilitaires::BitBtnModeMiseAuPointClick() {
    SetModeMiseAuPoint(!IsModeMiseAuPoint());
    RafraichitVisibilite();
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        fenetre->MajLabelModeReglementation();
}

}  // namespace karvelon
