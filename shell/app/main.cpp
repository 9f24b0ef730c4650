// The main program Karvelon.
#include "forms/reference/uFormsReference.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreFormesReference();
    return karvelon::ProgrammePrincipal(argc, argv);
}
