/*
 * Binds the widgets of the burning dialog to its logic. Clicks, choices and timer ticks go to the
 * logic, which calls back through Change, and MontreEtat then copies its whole state into the
 * controls; no state of the burn is kept in the widgets. The logic is started by ApresAffichage,
 * once the dialog is on screen, so its messages appear over a visible window. Every way of closing
 * ends in closeEvent, where the logic may refuse. GraveDossier wraps the whole life of the dialog
 * in one call.
 */
#include "forms/burning/gui/uFrmModuleGravure.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <limits>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/burning/uGraveurXorriso.h"
#include "shell/core/uGestionGlobal.h"
#include "ui_uFrmModuleGravure.h"

namespace karvelon {

namespace {

constexpr int kPeriodeTimer = 500;

// Fits a 64-bit block count into the int of a progress bar: -1 becomes 0 and 3000000000 becomes
// 2147483647, where a plain cast could turn negative.
int BorneInt(std::int64_t valeur) {
    return static_cast<int>(std::clamp<std::int64_t>(valeur, 0, std::numeric_limits<int>::max()));
}

// Refills a combo box when its texts changed, and selects the index; no signal either way.
void Remplit(QComboBox& combo, const QStringList& textes, int index) {
    // Blocks the combo's signals while it is refilled, so that showing the state is not taken for
    // a choice.
    const QSignalBlocker bloque(combo);
    QStringList actuels;
    for (int i = 0; i < combo.count(); ++i)
        actuels << combo.itemText(i);
    // Equal texts are left in place, as this runs at every change of state; the index is set in
    // both cases.
    if (actuels != textes) {
        combo.clear();
        combo.addItems(textes);
    }
    combo.setCurrentIndex(index);
}

}  // namespace

// The questions and messages in the program's message dialog.
class TfrmModuleGravure::TDialogues final : public IDialoguesGravure {
public:
    explicit TDialogues(TfrmModuleGravure& forme) : forme_(forme) {}
    void Message(const std::string& texte) override { ZemShowMessage(ToQString(texte)); }
    bool Question(const std::string& texte) override {
        return ZemMessageDlg(ToQString(texte), TMsgDlgType::mtConfirmation, {mbYes, mbNo}) == mrYes;
    }
    void Bip() override {
        // Read at the time of the beep, so a Bip replaced after construction counts, and an empty
        // one is silent.
        if (forme_.Bip)
            forme_.Bip();
    }

private:
    TfrmModuleGravure& forme_;
};

// logique_ receives a reference to *dialogues_, so dialogues_ must stay declared before it in the
// class: members are built in that order and destroyed in reverse.
TfrmModuleGravure::TfrmModuleGravure(IBurner& graveur, const ITextesGravure& textes, QWidget* owner)
    : TFormAncetre(owner),
      Bip([] { QApplication::beep(); }),
      ui_(std::make_unique<Ui::TfrmModuleGravure>()),
      dialogues_(std::make_unique<TDialogues>(*this)),
      logique_(graveur, textes, *dialogues_),
      timer1_(new QTimer(this)),
      sonde_(new QTimer(this)) {
    ui_->setupUi(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(kPeriodeTimer);
    sonde_->setInterval(kPeriodeTimer);
    logique_.ModeMiseAuPoint = [] { return IsModeMiseAuPoint(); };
    // From here on each change in the logic redraws the controls.
    logique_.Change = [this] { MontreEtat(); };
    logique_.PeintStatut = [this] { ui_->LabelStatut->repaint(); };
    // Goes through closeEvent like a click on the button, so the logic must already allow closing
    // when it calls this.
    logique_.Ferme = [this] { close(); };

    // activated is emitted for the user's choice only, not for the index set by Remplit.
    connect(ui_->ComboBoxLecteurs, &QComboBox::activated, this, [this](int index) {
        ui_->ComboBoxLecteurs->setToolTip(ui_->ComboBoxLecteurs->itemText(index));
        logique_.ChangeLecteur(index);
    });
    // Lets the logic build the speeds again for the disc now in the drive, before the list drops
    // down.
    ui_->ComboBoxVitesses->AvantDeroulement = [this] { logique_.ConstruitVitesses(); };
    connect(ui_->ComboBoxVitesses, &QComboBox::activated, this, [this](int index) { logique_.SelectionneVitesse(index); });
    connect(ui_->BitBtnGraver, &QPushButton::clicked, this, [this] { logique_.ClicGraver(); });
    connect(ui_->BitBtnEffacer, &QPushButton::clicked, this, [this] { logique_.ClicEffacer(); });
    connect(ui_->BitBtnFermer, &QPushButton::clicked, this, [this] { close(); });
    // Tells the logic at each tick whether the bar can be seen in the active window.
    connect(timer1_, &QTimer::timeout, this, [this] {
        logique_.Minuterie(isVisible() && ui_->ProgressBar1->isVisible() && isActiveWindow());
    });
    connect(sonde_, &QTimer::timeout, this, [this] { logique_.Sonde(); });
    MontreEtat();
}

// Defined here, where Ui::TfrmModuleGravure and TDialogues are complete types, as their unique_ptr
// members need.
TfrmModuleGravure::~TfrmModuleGravure() = default;

TResultatModal TfrmModuleGravure::ShowModal() {
    MontreModal(*this);
    return TFormAncetreDetail::Annule;
}

bool GraveDossier(const std::filesystem::path& dossier, IBurner* graveur, const ITextesGravure& textes, QWidget* owner,
                  const std::function<void(TfrmModuleGravure&)>& prepare) {
    // Declared before the dialog and so destroyed after it, since the dialog keeps only a
    // reference to the burner.
    std::unique_ptr<IBurner> xorriso;
    if (graveur == nullptr) {
        xorriso = CreeGraveurXorriso();
        graveur = xorriso.get();
    }
    TfrmModuleGravure dialogue(*graveur, textes, owner);
    dialogue.SetDossierAGraver(dossier);
    // Runs after the folder is set, so it can still change it, and before anything is shown.
    if (prepare) prepare(dialogue);
    dialogue.ShowModal();
    return dialogue.DerniereGravureReussie();
}

void TfrmModuleGravure::ApresAffichage() { logique_.Affiche(); }

void TfrmModuleGravure::MontreListes() {
    QStringList lecteurs;
    for (const std::string& nom : logique_.Lecteurs())
        lecteurs << ToQString(nom);
    Remplit(*ui_->ComboBoxLecteurs, lecteurs, logique_.LecteurCourant());
    ui_->ComboBoxLecteurs->setToolTip(ui_->ComboBoxLecteurs->currentText());
    QStringList vitesses;
    for (const TEntreeVitesse& entree : logique_.Vitesses())
        vitesses << ToQString(entree.Texte);
    Remplit(*ui_->ComboBoxVitesses, vitesses, logique_.VitesseCourante());
}

void TfrmModuleGravure::MontreEtat() {
    MontreListes();
    ui_->PanelHaut->setEnabled(logique_.PanneauHautActif());
    ui_->BitBtnGraver->setEnabled(logique_.BoutonsActifs());
    ui_->BitBtnEffacer->setEnabled(logique_.BoutonsActifs());
    ui_->ComboBoxLecteurs->setEnabled(logique_.CombosActifs());
    ui_->ComboBoxVitesses->setEnabled(logique_.CombosActifs());
    ui_->LabelStatut->setText(ToQString(logique_.Statut()));
    // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy animation instead of
    // a value.
    ui_->ProgressBar1->setMaximum(std::max(BorneInt(logique_.ProgressionMax()), 1));
    // Held at the maximum, as QProgressBar ignores a value outside its range and would keep the
    // old one.
    ui_->ProgressBar1->setValue(std::min(BorneInt(logique_.Progression()), ui_->ProgressBar1->maximum()));
    // Acts only on a difference: start() on a running timer begins its 500 ms again, and frequent
    // changes would keep putting off the tick.
    if (logique_.MinuterieActive() != timer1_->isActive())
        logique_.MinuterieActive() ? timer1_->start() : timer1_->stop();
    if (logique_.Occupe() != sonde_->isActive())
        logique_.Occupe() ? sonde_->start() : sonde_->stop();
}

void TfrmModuleGravure::closeEvent(QCloseEvent* event) {
    if (logique_.PeutFermer())
        TFormAncetre::closeEvent(event);
    else
        event->ignore();
}

void TfrmModuleGravure::keyPressEvent(QKeyEvent* event) {
    // A plain Escape stops here even when it does not close, so the base class never sees it. With
    // FermeParEchap it takes the usual close, which a running burn can refuse.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (FermeParEchap)
            close();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

}  // namespace karvelon
