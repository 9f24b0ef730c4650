// The main program Karvelon: the forms libraries register their forms and services before the
// program runs; the services are removed once it has ended.
#include "forms/Editions/uEditions.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/reference/uFormsReference.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/session/uFormSession.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/vehicle/uFormVehicule.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreEditions();
    karvelon::EnregistreFormesConducteur();
    karvelon::EnregistreFormesDialogues();
    karvelon::EnregistreFormesReference();
    karvelon::EnregistreFormesRapport();
    karvelon::EnregistreFormesSession();
    karvelon::EnregistreServiceRegistre();
    karvelon::EnregistreFormRecherche();
    karvelon::EnregistreFormesVehicule();
    const int code = karvelon::ProgrammePrincipal(argc, argv);
    karvelon::SetServiceGreco(nullptr);
    return code;
}
