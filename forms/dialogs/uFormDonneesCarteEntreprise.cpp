/*
 * Shows the data of a company card, lets it be edited and returns it as one structure. A caller
 * presets the three edits with SetDonneesCarte and reads them back with DonneesCarte. Accepting
 * goes through the blank checks before the ancestor's handler, while Escape takes the same path as
 * the second button.
 */
#include "forms/dialogs/uFormDonneesCarteEntreprise.h"

#include "ui_uFormDonneesCarteEntreprise.h"

#include <QtGui/QKeyEvent>

#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/uOutilsDialogues.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

TFormDonneesCarteEntreprise::TFormDonneesCarteEntreprise(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormDonneesCarteEntreprise>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Données de la carte entreprise"));
}

TFormDonneesCarteEntreprise::~TFormDonneesCarteEntreprise() = default;

void TFormDonneesCarteEntreprise::SetDonneesCarte(const TDonneesCarteEntreprise& donnees) {
    ui_->EditNom->setText(ToQString(donnees.RaisonSociale));
    ui_->EditNumeroCarte->setText(ToQString(donnees.NumeroCarte));
    ui_->EditNumeroSerie->setText(ToQString(donnees.NumeroSerie));
}

TDonneesCarteEntreprise TFormDonneesCarteEntreprise::DonneesCarte() const {
    // The values are matched to the structure by position: company name, card number, serial
    // number. All three are strings, so a swap would still compile.
    return {ui_->EditNom->text().toStdString(), ui_->EditNumeroCarte->text().toStdString(),
            ui_->EditNumeroSerie->text().toStdString()};
}

void TFormDonneesCarteEntreprise::BitBtn1Click() {
    const TFormLocalisationConst& textes = GetTextesFormes();
    // One refusal at a time: the return stops at the first blank field, and the serial number is
    // not checked.
    if (TexteSansBlancs(*ui_->EditNom).empty())
        return SignaleChamp(textes.GetSRaisonSocialeOblig(), *ui_->EditNom);
    if (TexteSansBlancs(*ui_->EditNumeroCarte).empty())
        return SignaleChamp(textes.GetSNumeroCarteObligatoire(), *ui_->EditNumeroCarte);
    TFormAncetreDetail::BitBtn1Click();
}

void TFormDonneesCarteEntreprise::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape runs the second button's handler, then returns so that the ancestor does not
        // handle the same key again.
        BitBtn2Click();
        return;
    }
    TFormAncetreDetail::keyPressEvent(event);
}

}  // namespace karvelon
