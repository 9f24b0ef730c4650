/*
 * Lets the user pick which controls of a handheld device to import and writes the choice into the
 * controls themselves. The constructor adds one checkable row per control, and the position in the
 * list is the only link between a row and its control, so neither side may be reordered while the
 * dialog is open. Execute runs the dialog and calls Valide only after OK; Cancel leaves the flags
 * as they were.
 */
#include "acquisition/pda/gui/uFicFatPDA.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/sources/gui/ListeCochee.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::acquisition {

std::string LigneControlePDA(const TControlePDA& controle) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    const auto date = [&settings](TDateTime jour) {
        return jour > 0 ? FormatDateTimeZem(settings.ShortDateFormat, jour, settings) : std::string();
    };
    return FormatDateTimeZem(settings.ShortDateFormat + " " + settings.LongTimeFormat,
                             controle.GetDateControle(), settings) +
           " : " + date(controle.GetPeriodeDebut()) + " - " + date(controle.GetPeriodeFin()) +
           " (" + controle.GetReglementation() + ")";
}

TFicheChoixFatPDA::TFicheChoixFatPDA(TControlePDAList& liste, QString langue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      liste_(liste),
      langue_(std::move(langue)) {
    setWindowTitle("Déchargement VuvUrede Light");
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->addWidget(MakeChild<QLabel>("Cocher les fichiers à décharger", this));
    Liste = MakeChild<QListWidget>(this);
    layout->addWidget(Liste);
    for (int i = 0; i < liste_.GetCount(); ++i) {
        const TControlePDA& controle = liste_.GetItem(i);
        auto* item = MakeChild<QListWidgetItem>(ToQString(LigneControlePDA(controle)), Liste);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The starting state comes from the read mark alone; a Selected flag left by an earlier
        // run is ignored.
        item->setCheckState(controle.GetDejaLu() ? Qt::Unchecked : Qt::Checked);
    }
    Supprimer = MakeChild<QCheckBox>("Supprimer aprés importation", this);
    layout->addWidget(Supprimer);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonTout = MakeChild<QPushButton>("Tout sélectionner", this);
    auto* ok = MakeChild<QPushButton>("OK", this);
    auto* annuler = MakeChild<QPushButton>("Annuler", this);
    for (QPushButton* b : {BoutonTout, ok, annuler}) boutons->addWidget(b);
    connect(BoutonTout, &QPushButton::clicked, this, &TFicheChoixFatPDA::ToutSelectionner);
    // accept only ends exec with Accepted; the flags are written afterwards, in Execute.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFicheChoixFatPDA::ToutSelectionner() { BasculeToutesCoches(*Liste); }

void TFicheChoixFatPDA::Valide() {
    // Both counts bound the loop, so no index falls outside either list if the number of controls
    // changed after the rows were built.
    for (int i = 0; i < liste_.GetCount() && i < Liste->count(); ++i) {
        TControlePDA& controle = liste_.GetItem(i);
        controle.Selected = Liste->item(i)->checkState() == Qt::Checked;
        // The delete box counts only for a checked row, so an unselected control is not marked for
        // deletion.
        controle.DeleteAfterImport = controle.Selected && Supprimer->isChecked();
    }
}

int TFicheChoixFatPDA::Execute(TControlePDAList& liste, const QString& langue) {
    TFicheChoixFatPDA choix(liste, langue);
    // When exec returns, the dialog is closed but still alive on the stack, so Valide can read its
    // boxes.
    if (choix.exec() != QDialog::Accepted) return mrCancel;
    choix.Valide();
    return mrOk;
}

}  // namespace karvelon::acquisition
