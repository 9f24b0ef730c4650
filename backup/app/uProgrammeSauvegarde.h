#pragma once
// The backup program's run: with one argument (a control file name, given by the main program) it
// takes its own lock, alone the main program's; a lock already held ends it at once with code 0.

namespace karvelon {

int ProgrammeSauvegarde(int argc, char** argv);

}  // namespace karvelon
