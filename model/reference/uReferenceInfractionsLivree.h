#pragma once
// The infringement reference the program ships (infringement-tools/donnees, built by the
// reference-file builder at build time): the gravities, groups and sub-groups of the French 2010
// format and one infringement type per national code the engine's internal codes go with, then a
// type without national code for every other internal code the rule modules report.
#include <string_view>

namespace karvelon {

// The reference file's bytes (Windows-1252, lines ended by CR LF).
std::string_view ReferenceInfractionsLivree();

}  // namespace karvelon
