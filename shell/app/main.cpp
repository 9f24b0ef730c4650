// The main program Karvelon: the services of the forms libraries are installed before the
// program runs and removed once it has ended.
#include "forms/register/uServiceRegistre.h"
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) {
    karvelon::EnregistreServiceRegistre();
    const int code = karvelon::ProgrammePrincipal(argc, argv);
    karvelon::SetServiceGreco(nullptr);
    return code;
}
