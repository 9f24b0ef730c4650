#include "forms/dialogs/uFormsDialogues.h"

#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesCarteEntreprise.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormHeureFinControle.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

template <class Forme>
void Enregistre(const char* classe) {
    EnregistreForme(classe, [](QWidget* owner) -> TFormAncetre* { return new Forme(owner); });
}

}  // namespace

void EnregistreFormesDialogues() {
    Enregistre<TFormDonneesControle>(kFormDonneesControle);
    Enregistre<TFormCommentSuppression>(kFormCommentSuppression);
    Enregistre<TFormHeureFinControle>(kFormHeureFinControle);
    Enregistre<TFormDonneesCarteEntreprise>(kFormDonneesCarteEntreprise);
}

}  // namespace karvelon
