#pragma once
// The infringement reference the program ships, made by the builder from the project's list
// (donnees/, UTF-8). The list has the French 2010 format's columns (code 1, short name 2, finding
// 3, gravity 7, sub-group 11, regulation 13, EU code 14) and three of its own: the label 4, the
// internal code 5 and, for a type without a national code, its reference 6. The types whose
// national code the builder excludes, and those without one, make the internal-infringements
// file; the builder then writes the header, its fixed block, that file and what it converts of
// the list.
#include <filesystem>
#include <string_view>

#include "infringement-tools/ConstructeurInfractions.h"
#include "infringement-tools/FichierReference.h"

namespace karvelon {

inline constexpr const char* kListeLivree = "Infractions2010.csv";

// The I lines of the list's types that the builder does not convert (an excluded national code,
// or none and a reference), in list order; the list's bytes as the builder reads them. A line
// whose internal code is not an integer is a heading.
TEcrivainReference InfractionsInternes(std::string_view liste);

// Writes to `travail` the Windows-1252 forms of the list and header of `donnees` and the
// internal-infringements file, then builds from them (French 2010 format) the file `sortie`.
TIssueConstruction ConstruitReferenceLivree(const std::filesystem::path& donnees, const std::filesystem::path& travail,
                                            const std::filesystem::path& sortie);

}  // namespace karvelon
