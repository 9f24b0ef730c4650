// The main program Karvelon.
#include "shell/main/uProgrammePrincipal.h"

int main(int argc, char** argv) { return karvelon::ProgrammePrincipal(argc, argv); }
