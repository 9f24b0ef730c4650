/*
 * Shows the name of a file that is already taken and turns the user's choice into an answer value.
 * SetNomFichier has to run before the dialog is shown, since the new name is compared with the one
 * stored there. The buttons store an answer and close, and Demande reads it once the modal run has
 * ended.
 */
#include "backup/app/uFormFichierExisteDeja.h"

#include "ui_uFormFichierExisteDeja.h"

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "shell/forms/uExecuteurModal.h"

namespace karvelon {

TFormFichierExisteDeja::TFormFichierExisteDeja(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormFichierExisteDeja>()) {
    ui_->setupUi(this);
    connect(ui_->RadioButtonRenommer, &QRadioButton::toggled, ui_->EditNouveauNom, &QLineEdit::setEnabled);
    connect(ui_->BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
}

TFormFichierExisteDeja::~TFormFichierExisteDeja() = default;

void TFormFichierExisteDeja::SetNomFichier(const std::string& nom) {
    nom_ = nom;
    ui_->LabelNomFichier->setText(ToQString(nom));
    ui_->EditNouveauNom->setText(ToQString(nom));
}

void TFormFichierExisteDeja::BitBtnOkClick() {
    if (ui_->RadioButtonEcraser->isChecked()) {
        reponse_ = {TReponseFichierExiste::Ecraser, {}};
    } else {
        const std::string nouveau = ToStdString(ui_->EditNouveauNom->text());
        // A refused name returns early, with the dialog still open and the stored answer
        // untouched. An accepted one is stored without its outer blanks, so " B2.XML " is answered
        // as "B2.XML".
        if (const std::string erreur = VerifieNouveauNom(nouveau, nom_); !erreur.empty()) {
            ZemShowMessage(ToQString(erreur));
            ui_->EditNouveauNom->setFocus();
            return;
        }
        reponse_ = {TReponseFichierExiste::Renommer, SansBlancs(nouveau)};
    }
    close();
}

void TFormFichierExisteDeja::BitBtnAnnulerClick() {
    reponse_ = {TReponseFichierExiste::Annuler, {}};
    close();
}

TReponseFichierExiste TDialogueFichierExisteDeja::Demande(const std::string& nom) {
    TFormFichierExisteDeja forme(owner_);
    forme.SetNomFichier(nom);
    MontreModal(forme);
    return forme.Reponse();
}

}  // namespace karvelon
