#pragma once
// The lock of the main program, also taken by the backup program started alone, so that the two
// never run side by side.
namespace karvelon {

inline constexpr const char* kNomVerrou = "_TORVA_";

}  // namespace karvelon
