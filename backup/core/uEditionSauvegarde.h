#pragma once
// The backup program's edition and title, chosen by its own name, and the lock it takes.
#include <cstdint>
#include <string>

namespace karvelon {

inline constexpr const char* kNomVerrouSauvegarde = "_TORVABACKUP_";

// Started by the main program (with an argument): its own lock, one such copy at a time. Started
// alone: the main program's, so that it never runs beside the main program.
std::string NomVerrouSauvegarde(bool avecArgument);

// By the upper-cased base name: "TORVA-BBACKUP" 1, "VUVUREDEBACKUP" 2, "VIDEDUZAVIZUZE" and
// "KARVELONBACKUP" the edition stored in the user's settings, any other 0.
std::uint8_t GetModeApplicationSauvegarde();
// "T.O.R.V.A. (V<version>)" for the editions 0 and 1, "Rux-Swiss (V<version>)" for 2, empty for
// another.
std::string GetTitreApplicationSauvegarde();

}  // namespace karvelon
