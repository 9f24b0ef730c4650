#pragma once
// For the main of a scanner program built twice from one source: the console of the build. The
// build without display defines CONSOLE_SANS_AFFICHAGE and gets the console without screen; the
// other gets the terminal's (linking scanner_console_curses).
#include <memory>

#include "scanner-console/common/Console.h"
#ifndef CONSOLE_SANS_AFFICHAGE
#include "scanner-console/common/curses/ConsoleCurses.h"
#endif

namespace karvelon::console {
namespace {

#ifdef CONSOLE_SANS_AFFICHAGE
constexpr bool kAffichageProgramme = false;
std::unique_ptr<IConsole> CreeConsoleProgramme() { return std::make_unique<TConsoleNulle>(); }
#else
constexpr bool kAffichageProgramme = true;
std::unique_ptr<IConsole> CreeConsoleProgramme() { return CreeConsoleOuNulle(); }
#endif

}  // namespace
}  // namespace karvelon::console
