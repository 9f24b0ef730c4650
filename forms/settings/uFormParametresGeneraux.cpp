/*
 * Copies the workstation into the controls, then lets each control write its own member back.
 * Affiche must run before Connecte: spin boxes and combos also signal changes made by code, so an
 * earlier connection would write values back during filling. The night hours and the incoherent
 * choice have no handler and are read from their controls in BitBtn1Click. Night times pass
 * through HeurePicker on the way in and HeureStockee on the way out, which undo each other.
 */
#include "forms/settings/uFormParametresGeneraux.h"

#include "ui_uFormParametresGeneraux.h"

#include <QtCore/QSignalBlocker>

#include <cmath>

#include "shell/core/uGestionGlobal.h"
#include "tacho/model/zemPosteSettings.h"

namespace karvelon {

namespace {

constexpr int kMsParJour = 86400000;
constexpr int kDemiMinuteMs = 30000;  // the pickers show the stored times plus 30 seconds
// The values of EnableDecalage; anything other than 2 is shown as UTC, and the constructor then
// stores it as 1.
constexpr int kHeuresLocales = 2;
constexpr int kHeuresUTC = 1;
// Shown for the speed marker as long as the workstation's MarqueurVitesseVitesseModifiee is false;
// showing it stores nothing.
constexpr int kRepereParDefaut = 90;

// The time of day of a stored date-time, plus the half minute, within the day.
QTime HeurePicker(TDateTime valeur) {
    // The whole part counts days and the fraction is the time. floor, unlike truncation, keeps the
    // fraction positive for negative values too: -1.75 gives 0.25.
    const double jour = valeur - std::floor(valeur);
    const auto ms = static_cast<long long>(std::llround(jour * kMsParJour)) + kDemiMinuteMs;
    // The remainder wraps past midnight: 23:59:45 is 86385000 ms, plus 30000 makes 86415000, shown
    // as 00:00:15. A stored 0.875 becomes 21:00:30.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % kMsParJour));
}

// The picker's time less the half minute, as a time of day.
TDateTime HeureStockee(const QTime& heure) {
    // A day is added before the remainder so that the result cannot be negative: 00:00:00 gives
    // 86370000 ms, which is 23:59:30. The largest sum stays well within an int.
    const int ms = (heure.msecsSinceStartOfDay() - kDemiMinuteMs + kMsParJour) % kMsParJour;
    // A fraction from 0 up to but not including 1, without a date part: 21:00:30 gives 75600000
    // ms, stored as 0.875.
    return static_cast<double>(ms) / kMsParJour;
}

}  // namespace

TFormParametresGeneraux::TFormParametresGeneraux(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormParametresGeneraux>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Paramètres généraux"));
    // Hidden but still filled and connected, so its code stays valid if the box is shown again.
    ui_->CheckBoxValeurEtalonnage->hide();
    Affiche(GetPoste());
    Connecte();
    // Called directly, since setChecked does not emit clicked; it brings other stored values to 1
    // and hides the shift panel.
    if (GetPoste().GetEnableDecalage() != kHeuresLocales)
        rbHeuresUTCClick();
    // Comes last, once it is settled whether the shift panel takes up room.
    adjustSize();
}

TFormParametresGeneraux::~TFormParametresGeneraux() = default;

void TFormParametresGeneraux::Affiche(const TPoste& poste) {
    // One flag drives both buttons, set to opposite states.
    ui_->rbConserverTousLesControlesNon->setChecked(poste.GetNePasConserverTousLesControles());
    ui_->rbConserverTousLesControlesOui->setChecked(!poste.GetNePasConserverTousLesControles());
    // The stored speed counts only once it has been changed; until then 90 is shown whatever the
    // member holds.
    ui_->SpinEditRepereVitesse->setValue(poste.GetMarqueurVitesseVitesseModifiee() ? poste.GetMarqueurVitesseValeurDefaut()
                                                                                   : kRepereParDefaut);
    ui_->CheckBoxValeurEtalonnage->setChecked(poste.GetMarqueurVitesseEnableVitesseAutorisee());
    const bool locales = poste.GetEnableDecalage() == kHeuresLocales;
    ui_->rbHeuresLocales->setChecked(locales);
    ui_->rbHeuresUTC->setChecked(!locales);
    ui_->PanelDecalage->setVisible(locales);
    ui_->PanelDecalage->setEnabled(locales);
    ui_->SpinEditDecalageGMT->setValue(poste.GetDecalageFuseau());
    // The member is a negation: the box is ticked when NotDecalageEteHiver is false.
    ui_->cbHeureDEte->setChecked(!poste.GetNotDecalageEteHiver());
    ui_->cmbFormatNomsFichiers->setCurrentIndex(poste.GetFormatNomsFichiers());
    ui_->cbEnablePda->setChecked(poste.GetEnablePda());
    const int incoherent = poste.GetControleIncoherent();
    // The place in this array is the stored number, 0 to 2, and must match the array in
    // BitBtn1Click. A number outside that range selects none of them here.
    QRadioButton* choix[] = {ui_->rbPasDAvertissement, ui_->rbAvertissement, ui_->rbInterdireSelection};
    if (incoherent >= 0 && incoherent < 3)
        choix[incoherent]->setChecked(true);
    ui_->DateTimePickerNuitDebut->setTime(HeurePicker(poste.GetHeuresNuitDebut()));
    ui_->DateTimePickerNuitFin->setTime(HeurePicker(poste.GetHeuresNuitFin()));
}

// Radio buttons and check boxes use clicked, which setChecked does not emit; spin boxes and the
// combo use change signals, which setValue and setCurrentIndex do emit.
void TFormParametresGeneraux::Connecte() {
    for (QRadioButton* bouton : {ui_->rbConserverTousLesControlesOui, ui_->rbConserverTousLesControlesNon})
        connect(bouton, &QRadioButton::clicked, this, [this] { rbConserverTousLesControlesClick(); });
    connect(ui_->SpinEditRepereVitesse, &QSpinBox::valueChanged, this,
            [this](int valeur) { SpinEditRepereVitesseChange(valeur); });
    connect(ui_->CheckBoxValeurEtalonnage, &QCheckBox::clicked, this, [this] { CheckBoxValeurEtalonnageClick(); });
    connect(ui_->rbHeuresLocales, &QRadioButton::clicked, this, [this] { rbHeuresLocalesClick(); });
    connect(ui_->rbHeuresUTC, &QRadioButton::clicked, this, [this] { rbHeuresUTCClick(); });
    connect(ui_->SpinEditDecalageGMT, &QSpinBox::valueChanged, this,
            [this](int valeur) { SpinEditDecalageGMTChange(valeur); });
    connect(ui_->cbHeureDEte, &QCheckBox::clicked, this, [this] { cbHeureDEteClick(); });
    connect(ui_->cmbFormatNomsFichiers, &QComboBox::currentIndexChanged, this,
            [this](int index) { cmbFormatNomsFichiersChange(index); });
    connect(ui_->cbEnablePda, &QCheckBox::clicked, this, [this] { cbEnablePdaClick(); });
}

void TFormParametresGeneraux::showEvent(QShowEvent* event) {
    TFormAncetreDetail::showEvent(event);
    // Focus goes to the ticked button, so the arrow keys start from the present choice.
    if (ui_->rbConserverTousLesControlesNon->isChecked())
        ui_->rbConserverTousLesControlesNon->setFocus();
    else
        ui_->rbConserverTousLesControlesOui->setFocus();
}

void TFormParametresGeneraux::rbConserverTousLesControlesClick() {
    // Serves both buttons: the state of the "Non" button alone tells which was picked.
    GetPoste().SetNePasConserverTousLesControles(ui_->rbConserverTousLesControlesNon->isChecked());
}

void TFormParametresGeneraux::SpinEditRepereVitesseChange(int valeur) {
    TPoste& poste = GetPoste();
    poste.SetMarqueurVitesseValeurDefaut(valeur);
    // Without this flag Affiche would ignore the new speed and show 90 at the next opening.
    poste.SetMarqueurVitesseVitesseModifiee(true);
}

void TFormParametresGeneraux::CheckBoxValeurEtalonnageClick() {
    GetPoste().SetMarqueurVitesseEnableVitesseAutorisee(ui_->CheckBoxValeurEtalonnage->isChecked());
}

void TFormParametresGeneraux::rbHeuresLocalesClick() {
    GetPoste().SetEnableDecalage(kHeuresLocales);
    ui_->PanelDecalage->setVisible(true);
    ui_->PanelDecalage->setEnabled(true);
}

void TFormParametresGeneraux::rbHeuresUTCClick() {
    GetPoste().SetEnableDecalage(kHeuresUTC);
    // Only the panel goes; the stored time shift and summer-time choice are kept for a return to
    // local hours.
    ui_->PanelDecalage->setVisible(false);
    ui_->PanelDecalage->setEnabled(false);
}

void TFormParametresGeneraux::SpinEditDecalageGMTChange(int valeur) { GetPoste().SetDecalageFuseau(valeur); }

void TFormParametresGeneraux::cbHeureDEteClick() { GetPoste().SetNotDecalageEteHiver(!ui_->cbHeureDEte->isChecked()); }

void TFormParametresGeneraux::cmbFormatNomsFichiersChange(int index) {
    // -1 means that the combo has no current item, and the stored format is then kept.
    if (index >= 0)
        GetPoste().SetFormatNomsFichiers(index);
}

void TFormParametresGeneraux::cbEnablePdaClick() { GetPoste().SetEnablePda(ui_->cbEnablePda->isChecked()); }

void TFormParametresGeneraux::BitBtn1Click() {
    TFormAncetreDetail::BitBtn1Click();
    TPoste& poste = GetPoste();
    // Taking the half minute off again keeps the hours stable; otherwise each confirmation would
    // move them 30 seconds later.
    poste.SetHeuresNuitDebut(HeureStockee(ui_->DateTimePickerNuitDebut->time()));
    poste.SetHeuresNuitFin(HeureStockee(ui_->DateTimePickerNuitFin->time()));
    // Reads the members, not the controls: the handlers have already stored these three values.
    ApplyDateSettings({poste.GetEnableDecalage(), poste.GetNotDecalageEteHiver(), poste.GetDecalageFuseau()});
    const QRadioButton* choix[] = {ui_->rbPasDAvertissement, ui_->rbAvertissement, ui_->rbInterdireSelection};
    // With no button ticked the stored number is left as it was.
    for (int i = 0; i < 3; ++i)
        if (choix[i]->isChecked())
            poste.SetControleIncoherent(i);
}

}  // namespace karvelon
