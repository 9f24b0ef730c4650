// The main program Karvelon.
#include "forms/Editions/uEditions.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreEditions();
    return karvelon::ProgrammePrincipal(argc, argv);
}
