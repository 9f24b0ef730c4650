// The main program Karvelon: the forms libraries register their forms and services before the
// program runs; the services are removed once it has ended.
#include "forms/Editions/uEditions.h"
#include "forms/control/uFormControle.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/reference/uFormsReference.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/session/uFormSession.h"
#include "forms/settings/uFormsParametres.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreEditions();
    karvelon::EnregistreFormesControle();
    karvelon::EnregistreFormesDialogues();
    karvelon::EnregistreFormesReference();
    karvelon::EnregistreFormesRapport();
    karvelon::EnregistreFormesSession();
    karvelon::EnregistreFormesParametres();
    karvelon::EnregistreServiceRegistre();
    karvelon::EnregistreFormRecherche();
    karvelon::EnregistreFormesUtilitaires();
    const int code = karvelon::ProgrammePrincipal(argc, argv);
    karvelon::SetServiceGreco(nullptr);
    return code;
}
