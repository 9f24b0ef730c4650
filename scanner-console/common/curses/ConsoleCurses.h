#pragma once
// The console on the terminal through ncursesw, in UTF-8: the 80 x 25 cells drawn in the
// terminal's top-left corner, the keys read with their extended codes. Only the programs built
// with a display link it.
#include <memory>

#include "scanner-console/common/Console.h"

namespace karvelon::console {

// The terminal's console; nullptr when the program has no terminal to draw on. The terminal is
// given back as it was when the console goes.
std::unique_ptr<IConsole> CreeConsoleCurses();
// The terminal's console, or without a terminal the console without screen: the program then runs
// as its build without display would show it, not at all.
std::unique_ptr<IConsole> CreeConsoleOuNulle();

}  // namespace karvelon::console
