#pragma once
// What the disc-reading program asks on the console: a line typed with its echo, a name asked
// until it is short enough.
#include <optional>
#include <string>
#include <string_view>

#include "scanner-console/common/Console.h"


namespace karvelon::lecture {

// The characters typed up to Enter (at most longueurMax, printable ASCII; Backspace takes the
// last one back); Escape gives an empty line.
std::string LitLigne(console::IConsole& console, int longueurMax);

// Clears line 24, writes the question there and reads a name of up to 15 characters, asking
// again while it has 9 or more.
std::string DemandeNom(console::IConsole& console, std::string_view question);

// A whole number typed as a line; none when it is not one.
std::optional<int> LitEntier(console::IConsole& console);

}  // namespace karvelon::lecture
