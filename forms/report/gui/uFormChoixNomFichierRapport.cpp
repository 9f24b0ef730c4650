/*
 * Asks for the name of a report file and turns the answer into paths. The form passes prefix,
 * suffix and folder to a logic object, which cleans the typing, judges the name and holds the
 * composed paths, while the form shows the refusals and keeps the accepted flag. The dialogue
 * class fills a fresh form, shows it modally and reads the paths only if that flag is set.
 * Registration hands the dialogue and the other report services to the layers that use them.
 */
#include "forms/report/gui/uFormChoixNomFichierRapport.h"

#include <QtGui/QKeyEvent>

#include "display/controls/ZemMessageDlg.h"
#include "forms/report/rvBoldCon.h"
#include "forms/report/uCatalogueRapport.h"
#include "forms/report/uReportXmlMetadata.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "ui_uFormChoixNomFichierRapport.h"

namespace karvelon {

TFormChoixNomFichierRapport::TFormChoixNomFichierRapport(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormChoixNomFichierRapport>()) {
    ui_->setupUi(this);
    // Without the filter the edit's key events would not reach eventFilter and the typed text
    // would stay uncleaned.
    ui_->EditNom->installEventFilter(this);
    connect(ui_->BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
}

TFormChoixNomFichierRapport::~TFormChoixNomFichierRapport() = default;

// The label shows the prefix as given, slash included; the change to a file-name form shows only
// in the composed path.
void TFormChoixNomFichierRapport::SetPrefixe(const std::string& prefixe) {
    logique_.Prefixe = prefixe;
    ui_->LabelPrefixe->setText(QString::fromStdString(prefixe));
}

void TFormChoixNomFichierRapport::SetSuffixe(const std::string& suffixe) {
    logique_.Suffixe = suffixe;
    ui_->LabelSuffixe->setText(QString::fromStdString(suffixe));
}

void TFormChoixNomFichierRapport::SetRepertoire(const std::string& repertoire) {
    logique_.Repertoire = repertoire;
    ui_->LabelRepertoire->setText(QString::fromStdString(repertoire));
}

bool TFormChoixNomFichierRapport::OuvrirRepertoire() const { return ui_->CheckBoxOuvrir->isChecked(); }

void TFormChoixNomFichierRapport::ApresAffichage() { ui_->EditNom->setFocus(); }

bool TFormChoixNomFichierRapport::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ui_->EditNom && evenement->type() == QEvent::KeyRelease) {
        const std::string saisie = ui_->EditNom->text().toStdString();
        const std::string propre = TChoixNomFichierLogique::NettoieSaisie(saisie);
        // The text is set only when cleaning changed it, because setText moves the cursor to the
        // end and would disturb typing in the middle of a name.
        if (propre != saisie)
            ui_->EditNom->setText(QString::fromStdString(propre));
    }
    // The event goes on to the base class in every case, so the edit still handles its keys.
    return TFormAncetre::eventFilter(objet, evenement);
}

void TFormChoixNomFichierRapport::BitBtnValiderClick() {
    // Cleared first, so a refusal after an earlier acceptance doesn't leave the form accepted.
    valide_ = false;
    switch (logique_.Valide(ui_->EditNom->text().toStdString())) {
        case TChoixNomFichierLogique::NomVide:
            ZemShowMessage(QString::fromStdString(GetTextesFormes().GetSVeuillezSaisirNomFichier()));
            ui_->EditNom->setFocus();
            return;
        case TChoixNomFichierLogique::FichierExiste:
            ZemShowMessage(QString::fromStdString(GetTextesFormes().GetSFichierExisteDejaChoisirAutreNom()));
            ui_->EditNom->setFocus();
            return;
        case TChoixNomFichierLogique::Accepte:
            valide_ = true;
            // The flag is set before closing, since the caller reads it once the modal run has
            // ended. The refusals return without closing and leave the typed name to be corrected.
            close();
            return;
    }
}

void TFormChoixNomFichierRapport::BitBtnAnnulerClick() {
    valide_ = false;
    close();
}

std::optional<TChoixFichierRapport> TChoixNomFichierDialogue::Choisit(const std::string& prefixe,
                                                                     const std::string& suffixe,
                                                                     const std::string& repertoire) {
    TFormChoixNomFichierRapport forme;
    forme.SetPrefixe(prefixe);
    forme.SetSuffixe(suffixe);
    forme.SetRepertoire(repertoire);
    MontreModal(forme);
    // Closing the window without accepting ends here too, because the flag starts false.
    if (!forme.Valide())
        return std::nullopt;
    // The metadata file shares the name of the report and differs in its suffix: "7_0_" and
    // "bilan" give 7_0_bilan.pdf and 7_0_bilan.xml.
    return TChoixFichierRapport{forme.CheminComplet(), forme.CheminSansSuffixe() + ".xml", forme.OuvrirRepertoire()};
}

void EnregistreFormesRapport() {
    // The setters receive addresses, so both objects are static and outlive this call. Calling
    // again installs the same two objects.
    static TChoixNomFichierDialogue choix;
    static TEcrivainMetadonneesXml ecrivain;
    SetChoixNomFichierRapport(&choix);
    SetEcrivainMetadonneesRapport(&ecrivain);
    SetNotificationRapport([](const std::string& message) { ZemShowMessage(QString::fromStdString(message)); });
    InstalleFabriqueConnexionsRapport();
}

}  // namespace karvelon
