// The main program Karvelon.
#include "forms/Editions/uEditions.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreEditions();
    karvelon::EnregistreFormesRapport();
    return karvelon::ProgrammePrincipal(argc, argv);
}
