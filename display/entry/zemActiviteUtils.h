#pragma once
// "HH:MM" time texts typed in the manual activity entry.
#include <optional>
#include <string>
#include <string_view>

#include "tacho/model/zemDates.h"

namespace karvelon {

inline constexpr std::string_view kHeureVide = "  :  ";

bool EstChiffre(char c);
// Exactly "HH:MM", hours below 24, minutes below 60.
bool EstHeureValide(std::string_view texte);
// The time as a fraction of a day; 0 when the text is not a valid time.
TDateTime HeureTexteVersTemps(std::string_view texte);
// The time of day "hh:nn" (wraps at 24 hours; rounded to the minute).
std::string TempsVersHeureTexte(TDateTime temps);

}  // namespace karvelon
