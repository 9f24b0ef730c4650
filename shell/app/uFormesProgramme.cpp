/*
 * Gathers in two calls the filling and the clearing of the form registry, so that the rest of the
 * program need not know the forms libraries one by one.
 */
#include "shell/app/uFormesProgramme.h"

#include <string>

#include "forms/common/uFormesCommunes.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/control/uFormControle.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/readings/uFormsLectures.h"
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "forms/settings/uFormsParametres.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "forms/vehicle/uFormVehicule.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

void EnregistreFormesProgramme() {
    EnregistreFormesCommunes();
    EnregistreFormesControle();
    EnregistreFormesConducteur();
    EnregistreFormesEntreprise();
    EnregistreFormesDialogues();
    EnregistreFormesLectures();
    EnregistreFormesReference();
    EnregistreFormesSession();
    EnregistreFormesParametres();
    EnregistreFormRecherche();
    EnregistreFormesUtilitaires();
    EnregistreFormesVehicule();
}

void RetireFormesProgramme() {
    RetireFormesCommunes();
    // Registering a class name again with an empty value is how its entry is withdrawn. The loop
    // works from the registry's own names, so a form added to one of the libraries needs no change
    // here.
    for (const std::string& classe : FormesEnregistrees())
        EnregistreForme(classe, {});
}

}  // namespace karvelon
