/*
 * Runs the dialogs that ask for a control's data, for a comment before deletion and for a yes or
 * no. Each form is created from the registry, filled through its interface, shown modally and read
 * back. An empty optional means no form could be created, false that the user did not validate.
 */
#include "shell/forms/uDialoguesControle.h"

#include <memory>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

IFormeDonneesControle::~IFormeDonneesControle() = default;
IFormeCommentSuppression::~IFormeCommentSuppression() = default;

std::optional<bool> TDialoguesControleFormes::DonneesControle(TDonneesControle& donnees) {
    IFormeDonneesControle* saisie = nullptr;
    const std::unique_ptr<TFormAncetre> forme = CreeFormeInterface(kFormDonneesControle, owner_, saisie);
    if (!forme) return std::nullopt;
    saisie->SetDonnees(donnees);
    if (MontreModal(*forme) != TFormAncetreDetail::Valide) return false;
    // Reached only after Valide, so a cancelled dialog leaves the caller's data as it was.
    donnees = saisie->Donnees();
    return true;
}

std::optional<bool> TDialoguesControleFormes::CommentSuppression(TCommentSuppression& comment) {
    IFormeCommentSuppression* saisie = nullptr;
    const std::unique_ptr<TFormAncetre> forme = CreeFormeInterface(kFormCommentSuppression, owner_, saisie);
    if (!forme) return std::nullopt;
    saisie->SetNomFichier(comment.NomFichier);
    const bool confirme = MontreModal(*forme) == TFormAncetreDetail::Valide;
    // Copied even on a cancel; the caller must look at the returned value before using them.
    comment.Utilisateur = saisie->Utilisateur();
    comment.Commentaires = saisie->Commentaires();
    return confirme;
}

bool TDialoguesControleFormes::QuestionOuiNon(const std::string& question) {
    TZemMessage message{ToQString(question), TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}};
    message.Caption = ToQString(GetTitreApplication(ConfigPays().CP_NumeroModuleInf_Titre_OTR));
    // Enter on its own therefore answers No.
    message.DefaultButton = mbNo;
    return ZemMessageDlg(message) == mrYes;
}

}  // namespace karvelon
