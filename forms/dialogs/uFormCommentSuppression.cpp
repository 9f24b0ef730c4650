/*
 * Collects a name and a comment before a control is deleted and hands both back as UTF-8 strings.
 * The accept button passes two blank checks before the ancestor's handler is reached, so a refused
 * entry never gets to the normal acceptance. The checks look at trimmed text, but the getters
 * return the text as typed, outer spaces included.
 */
#include "forms/dialogs/uFormCommentSuppression.h"

#include "ui_uFormCommentSuppression.h"

#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/uOutilsDialogues.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

constexpr int kLongueurCommentaires = 200;

}  // namespace

TFormCommentSuppression::TFormCommentSuppression(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormCommentSuppression>()) {
    // The widgets used below exist only once setupUi has run.
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Suppression du contrôle"));
    LimiteLongueur(*ui_->MemoCommentaires, kLongueurCommentaires);
}

// Defined here because the unique_ptr can delete the Ui class only where its full type is known,
// and the header merely declares it.
TFormCommentSuppression::~TFormCommentSuppression() = default;

// The file name is only displayed; no getter returns it.
void TFormCommentSuppression::SetNomFichier(const std::string& nom) { ui_->LabelFichier->setText(ToQString(nom)); }

std::string TFormCommentSuppression::Utilisateur() const { return ui_->EditNom->text().toStdString(); }

std::string TFormCommentSuppression::Commentaires() const {
    return ui_->MemoCommentaires->toPlainText().toStdString();
}

void TFormCommentSuppression::BitBtn1Click() {
    const TFormLocalisationConst& textes = GetTextesFormes();
    if (TexteSansBlancs(*ui_->EditNom).empty())
        return SignaleChamp(textes.Texte("LabelSNomPrenomObligatoires"), *ui_->EditNom);
    if (TexteSansBlancs(*ui_->MemoCommentaires).empty())
        return SignaleChamp(textes.Texte("LabelSCommentaireObligatoire"), *ui_->MemoCommentaires);
    TFormAncetreDetail::BitBtn1Click();
}

}  // namespace karvelon
