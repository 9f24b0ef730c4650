// The main program Karvelon: the forms libraries register their forms and services before the
// program runs; the services are removed once it has ended.
#include "forms/Editions/uEditions.h"
#include "forms/register/uServiceRegistre.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "shell/app/uFormesProgramme.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::RegisterModuleInfractionEU();
    karvelon::RegisterModuleInfractionSuisse();
    karvelon::RegisterModuleInfractionSuisse2011();
    karvelon::EnregistreEditions();
    karvelon::EnregistreFormesRapport();
    karvelon::EnregistreServiceRegistre();
    karvelon::EnregistreFormesProgramme();
    const int code = karvelon::ProgrammePrincipal(argc, argv);
    karvelon::SetServiceGreco(nullptr);
    karvelon::RetireFormesProgramme();
    return code;
}
