// The main program Karvelon.
#include "forms/reference/uFormsReference.h"
#include "forms/session/uFormSession.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreFormesReference();
    karvelon::EnregistreFormesSession();
    return karvelon::ProgrammePrincipal(argc, argv);
}
