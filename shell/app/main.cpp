// The main program Karvelon: the forms libraries register their forms and services before the
// program runs; the services are removed once it has ended.
#include "forms/Editions/uEditions.h"
#include "forms/common/uFormesCommunes.h"
#include "forms/control/uFormControle.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/dialogs/uFormsDialogues.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/readings/uFormsLectures.h"
#include "forms/reference/uFormsReference.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/session/uFormSession.h"
#include "forms/settings/uFormsParametres.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "forms/vehicle/uFormVehicule.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::RegisterModuleInfractionEU();
    karvelon::RegisterModuleInfractionSuisse();
    karvelon::RegisterModuleInfractionSuisse2011();
    karvelon::EnregistreEditions();
    karvelon::EnregistreFormesCommunes();
    karvelon::EnregistreFormesControle();
    karvelon::EnregistreFormesConducteur();
    karvelon::EnregistreFormesEntreprise();
    karvelon::EnregistreFormesDialogues();
    karvelon::EnregistreFormesLectures();
    karvelon::EnregistreFormesReference();
    karvelon::EnregistreFormesRapport();
    karvelon::EnregistreFormesSession();
    karvelon::EnregistreFormesParametres();
    karvelon::EnregistreServiceRegistre();
    karvelon::EnregistreFormRecherche();
    karvelon::EnregistreFormesUtilitaires();
    karvelon::EnregistreFormesVehicule();
    const int code = karvelon::ProgrammePrincipal(argc, argv);
    karvelon::SetServiceGreco(nullptr);
    karvelon::RetireFormesCommunes();
    return code;
}
