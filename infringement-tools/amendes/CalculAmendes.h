#pragma once
// What the fines calculator computes, apart from its window.
#include <array>
#include <string>
#include <string_view>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The items of the infringement and country lists, as shown (UTF-8).
extern const std::array<const char*, 33> kTypesInfraction;
extern const std::array<const char*, 18> kPaysAmendes;

// The code of a list item: the text before the first "-" (all of it when there is none).
std::string CodeElement(std::string_view element);

// A duration field's text ("hhh:mm", blanks for empty positions) in days; hours or minutes that
// are blank or not a whole number count as 0.
TDateTime DureeEnJours(std::string_view texte);

// The field's text with its hours (its first three characters) moved by delta, kept within 0..999
// and written three wide with leading zeros; the minutes (fifth and sixth characters) stay.
std::string DecaleHeures(std::string_view texte, int delta);

// The fine of one case: country and infringement items as listed, durations as in the fields.
int MontantAmende(std::string_view pays, std::string_view type, std::string_view duree,
                  std::string_view repos);

}  // namespace karvelon
