/*
 * Edits the key's parameters and runs its two long operations, erasure and firmware update.
 * Remplit copies the key's parameters into the controls, and Applique copies them back and asks
 * the key to write them; Execute calls it when the dialog is accepted. Both operations lock the
 * dialog, send a request and wait until the key is free or a delay runs out, processing messages
 * meanwhile. That is why occupe_ must bar closing until the lock is lifted. EffaceCle is a free
 * function taking the lock as a parameter, so the insertion choice can use it too.
 */
#include "acquisition/serial/gui/uFicParamRuxFlash.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "acquisition/serial/gui/AttenteLocale.h"
#include "acquisition/serial/gui/RuxFlashChoix.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon::acquisition {

namespace {

QComboBox* NouvelleListe(QWidget* parent, const QStringList& items) {
    auto* liste = MakeChild<QComboBox>(parent);
    liste->addItems(items);
    return liste;
}

// The hourglass while the object lives.
class Sablier {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. Copying is barred
    // because a copy would restore twice.
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

}  // namespace

// Returns false if the user declines and true once they confirm, whether or not the key then gets
// free in time. The lock function is called with true and later with false, or not at all after a
// refusal.
bool EffaceCle(IRuxFlashCle& cle, const QString& langue, int delaiMs,
               const std::function<void(bool)>& verrouille) {
    if (ZemMessageDlg("Etes vous certain de vouloir effacer le contenu de la clef RUXFlash ?",
                      TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo},
                      langue) != mrYes) {
        return false;
    }
    // Locks before the request: the wait processes messages, so a second click could otherwise
    // start another erasure inside this one.
    verrouille(true);
    bool libre = false;
    {
        // Lives in its own block so that the normal cursor is back before the result message
        // opens.
        const Sablier sablier;
        cle.DemandeEffacement();
        libre = AttendEnTraitantMessages([&cle] { return cle.EstLibre(); }, delaiMs);
    }
    if (libre) {
        ZemMessageDlg("Contenu efface", TMsgDlgType::mtInformation, TMsgDlgButtons{mbOK}, langue);
    } else {
        ZemMessageDlg("****A TRADUIRE : Erreur lors de l'effacement", TMsgDlgType::mtError,
                      TMsgDlgButtons{mbOK}, langue);
    }
    // Comes after the result message, so the dialog stays locked until the user has dismissed it.
    verrouille(false);
    return true;
}

TformParamRuxflash::TformParamRuxflash(IRuxFlashCle& cle, QString langue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), cle_(cle), langue_(std::move(langue)) {
    setWindowTitle("Paramétrage RuxFlash");
    Construit();
    // Opens at the detailed width, which matches the initial text of BoutonDetail and makes the
    // first click narrow the window.
    resize(kLargeurDetail, 420);
}

void TformParamRuxflash::Construit() {
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);  // "Détail" narrows the window
    lbSerialNumber = MakeChild<QLabel>(this);
    // The text comes from the key, and a label left to guess the format could read it as markup.
    lbSerialNumber->setTextFormat(Qt::PlainText);
    layout->addWidget(lbSerialNumber);
    auto* periodes = AddChildLayout<QHBoxLayout>(*layout);
    spedDureePeriodeCourte = MakeChild<QSpinBox>(this);
    spedDureePeriodeLongue = MakeChild<QSpinBox>(this);
    // Must precede Remplit: a spin box cuts values to its range, whose default maximum is 99.
    for (QSpinBox* sped : {spedDureePeriodeCourte, spedDureePeriodeLongue}) sped->setRange(0, 65535);
    periodes->addWidget(MakeChild<QLabel>("Période courte", this));
    periodes->addWidget(spedDureePeriodeCourte);
    periodes->addWidget(MakeChild<QLabel>("Période longue", this));
    periodes->addWidget(spedDureePeriodeLongue);
    auto* milieu = AddChildLayout<QHBoxLayout>(*layout);
    milieu->addWidget(ConstruitModes());
    milieu->addWidget(ConstruitVersion());
    CheckBoxModeDebug = MakeChild<QCheckBox>("Mode Debug", this);
    CheckBox1 = MakeChild<QCheckBox>("Proposer la mise a jour de la clé à l'insertion ", this);
    layout->addWidget(CheckBoxModeDebug);
    layout->addWidget(CheckBox1);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonEffacer = MakeChild<QPushButton>("Effacer", this);
    BoutonDetail = MakeChild<QPushButton>("&Détail >>", this);
    auto* ok = MakeChild<QPushButton>("OK", this);
    auto* annuler = MakeChild<QPushButton>("Annuler", this);
    for (QPushButton* b : {BoutonEffacer, BoutonDetail, ok, annuler}) boutons->addWidget(b);
    connect(BoutonEffacer, &QPushButton::clicked, this, &TformParamRuxflash::Effacer);
    connect(BoutonDetail, &QPushButton::clicked, this, &TformParamRuxflash::BasculeDetail);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TformParamRuxflash::ConstruitModes() {
    auto* cadre = MakeChild<QWidget>(this);
    auto* grille = MakeChild<QGridLayout>(cadre);
    lbModeDechargement = MakeChild<QLabel>("Mode de déchargement", cadre);
    grille->addWidget(lbModeDechargement, 0, 1);
    grille->addWidget(MakeChild<QLabel>("avec vitesse", cadre), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // The position of an entry is the value stored in Periode: 0 for "Tout", 1 for "Longue", 2
        // for "Courte". Reordering them would change what is written to the key.
        cmbPeriode[i] = NouvelleListe(cadre, {"Tout", "Longue", "Courte"});
        // The order must agree with IndexDeContenu and ContenuDIndex, and with IndexAccepte, which
        // treats item 2 as "Carte".
        ComboBox[i] = NouvelleListe(cadre, {"Tachygraphe", "Carte+Tachy", "Carte"});
        cbAvecVitesse[i] = MakeChild<QCheckBox>(cadre);
        grille->addWidget(cmbPeriode[i], i + 1, 0);
        grille->addWidget(ComboBox[i], i + 1, 1);
        grille->addWidget(cbAvecVitesse[i], i + 1, 2);
        QComboBox* liste = ComboBox[i];
        // activated reports the user's choices and not index changes made from code, so neither
        // Remplit nor the correction in ContenuChoisi triggers the check again.
        connect(liste, &QComboBox::activated, this,
                [this, liste](int index) { ContenuChoisi(liste, index); });
    }
    return cadre;
}

QWidget* TformParamRuxflash::ConstruitVersion() {
    auto* cadre = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QVBoxLayout>(cadre);
    layout->addWidget(MakeChild<QLabel>("Version", cadre));
    ListVersions = MakeChild<QListWidget>(cadre);
    BoutonMAJ = MakeChild<QPushButton>("&MAJ", cadre);
    Progression = MakeChild<QProgressBar>(cadre);
    Progression->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ListVersions, BoutonMAJ, Progression}) {
        layout->addWidget(w);
    }
    connect(BoutonMAJ, &QPushButton::clicked, this, &TformParamRuxflash::MiseAJour);
    return cadre;
}

void TformParamRuxflash::Remplit() {
    const TRuxFlashParams params = cle_.ParamsInSlot();
    // Kept because ActiveSelonVersion and ContenuChoisi apply the firmware rules to it; it must be
    // set before the call further down.
    version_ = params.VersionFirmware;
    spedDureePeriodeCourte->setValue(params.PeriodeCourte);
    spedDureePeriodeLongue->setValue(params.PeriodeLongue);
    for (std::size_t i = 0; i < 3; ++i) {
        cmbPeriode[i]->setCurrentIndex(params.Modes[i].Periode);
        cbAvecVitesse[i]->setChecked(params.Modes[i].AvecVitesse);
        ComboBox[i]->setCurrentIndex(IndexDeContenu(params.Modes[i].Contenu));
    }
    CheckBoxModeDebug->setChecked(params.ModeDebug == '1');
    ActiveSelonVersion();
    lbSerialNumber->setText(ToQString(LibelleNumeroSerie(params)));
    ListVersions->clear();
    // One row per version in the key's order, so that MiseAJour can use the row as an index.
    for (const std::string& v : cle_.ListVersionFirmware()) {
        ListVersions->addItem(ToQString(LibelleVersion(v)));
    }
}

// Firmware 1001 or an unreadable version disables the contents and the debug box; 1002 and later
// enable them. Periods, durations and speed boxes do not depend on the version.
void TformParamRuxflash::ActiveSelonVersion() {
    const bool modifiables = ContenusModifiables(version_);
    for (QComboBox* liste : ComboBox) liste->setEnabled(modifiables);
    CheckBoxModeDebug->setEnabled(modifiables);
    lbModeDechargement->setEnabled(modifiables);
}

void TformParamRuxflash::ContenuChoisi(QComboBox* liste, int index) {
    // Puts back an allowed item when the firmware refuses the chosen one: on 1004, "Carte" (2)
    // becomes "Tachygraphe" (0), while 1005 keeps it.
    liste->setCurrentIndex(IndexAccepte(index, version_));
}

void TformParamRuxflash::Applique() {
    // Starts from the key's current parameters so that fields without a control, such as the
    // serial number, are written back unchanged.
    TRuxFlashParams params = cle_.ParamsInSlot();
    params.PeriodeCourte = spedDureePeriodeCourte->value();
    params.PeriodeLongue = spedDureePeriodeLongue->value();
    for (std::size_t i = 0; i < 3; ++i) {
        params.Modes[i].Periode = cmbPeriode[i]->currentIndex();
        params.Modes[i].AvecVitesse = cbAvecVitesse[i]->isChecked();
        params.Modes[i].Contenu = ContenuDIndex(ComboBox[i]->currentIndex());
    }
    params.ModeDebug = CheckBoxModeDebug->isChecked() ? '1' : '0';
    cle_.SetParamsInSlot(params);
    // The request carries no values, so the new parameters must be in the slot beforehand.
    cle_.DemandeEcritureParametres();
    cle_.SetAutorisationExecuteUpdate(CheckBox1->isChecked());
}

void TformParamRuxflash::Verrouille(bool occupe) {
    occupe_ = occupe;
    for (QWidget* enfant : findChildren<QWidget*>()) {
        // The progress bar is left out so that it doesn't look disabled during an update.
        if (enfant != Progression) enfant->setEnabled(!occupe);
    }
    // The loop has just enabled every child, including those the firmware forbids, so its rules
    // are applied again.
    if (!occupe) ActiveSelonVersion();
}

void TformParamRuxflash::Effacer() {
    // The result is not needed: unlike the insertion choice, this dialog stays open after an
    // erasure.
    EffaceCle(cle_, langue_, DelaiEffacementMs, [this](bool on) { Verrouille(on); });
}

void TformParamRuxflash::MiseAJour() {
    Verrouille(true);
    Progression->setVisible(true);
    // Saved here and put back after the wait, because the flag is forced to true for the update
    // alone.
    const bool executeUpdate = cle_.ExecuteUpdate();
    const int ligne = ListVersions->currentRow();
    const std::vector<std::string> versions = cle_.ListVersionFirmware();
    // With no row selected currentRow gives -1, and the list has just been read again, so both
    // bounds are checked. Outside them no request is sent, but the steps below still run and
    // unlock the dialog.
    if (ligne >= 0 && ligne < static_cast<int>(versions.size())) {
        cle_.DemandeMiseAJour(versions[static_cast<std::size_t>(ligne)]);
        cle_.SetExecuteUpdate(true);
        // The third argument moves the progress bar while the wait goes on.
        AttendEnTraitantMessages([this] { return cle_.EstLibre(); }, DelaiMiseAJourMs,
                                 [this] { Progression->setValue(cle_.PourcentageProg()); });
    }
    cle_.SetExecuteUpdate(executeUpdate);
    Progression->setVisible(false);
    Verrouille(false);
    // Reads the parameters again so that the label shows the version the key reports after the
    // update.
    lbSerialNumber->setText(ToQString(LibelleNumeroSerie(cle_.ParamsInSlot())));
    CheckBox1->setChecked(false);
}

void TformParamRuxflash::BasculeDetail() {
    // The present width decides, not a flag: 616 narrows to 338, and any other width, one dragged
    // by the user included, goes to 616.
    const bool large = width() != kLargeurDetail;
    // A minimum width left on the window could stop it from narrowing.
    setMinimumWidth(0);
    resize(large ? kLargeurDetail : kLargeurReduite, height());
    BoutonDetail->setText(large ? "&Détail >>" : "Détail <<");
}

void TformParamRuxflash::reject() {
    // The Annuler button and the Escape key both come through here. OK needs no such test, since
    // Verrouille disables its button.
    if (!occupe_) QDialog::reject();
}

void TformParamRuxflash::closeEvent(QCloseEvent* event) {
    if (occupe_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int TformParamRuxflash::Execute(IRuxFlashCle& cle, const QString& langue) {
    TformParamRuxflash dialogue(cle, langue);
    dialogue.Remplit();
    const int resultat = dialogue.exec();
    // The dialog object outlives exec, so its controls can still be read here; a cancelled dialog
    // writes no parameters to the key.
    if (resultat == QDialog::Accepted) dialogue.Applique();
    return resultat == QDialog::Accepted ? mrOk : mrCancel;
}

}  // namespace karvelon::acquisition
