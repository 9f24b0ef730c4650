/*
 * Registers the dialogs so that they can be created from a name, without their opener including
 * their classes. Most need just an owner and use the template; the driver choice needs more and
 * brings its own factory.
 */
#include "forms/dialogs/uFormsDialogues.h"

#include "forms/dialogs/uFormChoixChemin.h"
#include "forms/dialogs/uFormChoixConducteur.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormConducteurAnnexe.h"
#include "forms/dialogs/uFormDonneesCarteEntreprise.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "forms/dialogs/uFormHeureFinControle.h"
#include "forms/dialogs/uFormVehiculeAnnexe.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

void EnregistreFormesDialogues() {
    // The name is matched at run time, so it must equal the one used to ask for the form.
    EnregistreForme<TFormDonneesControle>(kFormDonneesControle);
    EnregistreForme<TFormCommentSuppression>(kFormCommentSuppression);
    EnregistreForme<TFormHeureFinControle>(kFormHeureFinControle);
    EnregistreForme<TFormDonneesCarteEntreprise>(kFormDonneesCarteEntreprise);
    EnregistreForme<TFormChoixChemin>("TFormChoixChemin");
    EnregistreForme<TFormConducteurAnnexe>("TFormConducteurAnnexe");
    EnregistreForme<TFormVehiculeAnnexe>("TFormVehiculeAnnexe");
    // Its opener gives the driver initialisation; made here, the new driver starts blank.
    EnregistreForme("TFormChoixConducteur", [](QWidget* owner) -> TFormAncetre* {
        // Tested at each creation, not at registration, so the module may be set up later. Without
        // it no form is made and the result is null.
        if (GetDataModulePersistanceGlobal() == nullptr)
            return nullptr;
        return new TFormChoixConducteur(owner, {});
    });
}

}  // namespace karvelon
