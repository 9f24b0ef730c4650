// SauvegardeTORVA: copies stored controls, chosen by year and month, to a folder or a CD.
#include "backup/app/uProgrammeSauvegarde.h"

int main(int argc, char** argv) { return karvelon::ProgrammeSauvegarde(argc, argv); }
