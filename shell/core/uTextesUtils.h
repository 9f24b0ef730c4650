#pragma once
// Text helpers of the shell: Swedish values of disc and company data, delimited texts, two-letter
// and two-digit codes, periods, hours and minutes, and the French company identifier check.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/company-control/uArchivableMetadata.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// TypeTransportSuedois and ModeTransportSuedois are the company-control metadata's own.

// Empties the list and splits the text into it: items end at the delimiter or at a blank (any
// character up to the space); an item that begins with a double quote runs to the closing quote,
// blanks and delimiters included, a doubled quote inside standing for one. Blanks around items
// are dropped; a delimiter at the very end adds an empty item.
void DecoupeTexte(char delimiter, std::string_view text, std::vector<std::string>& list);

// False unless both codes have exactly two characters; then true when b with its two characters
// swapped is greater (byte order) than a with its two characters swapped.
bool CompareCodesInverses(std::string_view a, std::string_view b);

// True when one of the two-digit groups of the value, from the right (value mod 100, then value
// div 100 mod 100, ...), equals the code; false for a value of 0 or below.
bool ContientCodeDeuxChiffres(std::int32_t valeur, std::int32_t code);

// True when the periods overlap, touching periods included.
bool PeriodesSeChevauchent(TDateTime debut1, TDateTime fin1, TDateTime debut2, TDateTime fin2);

// Hours from characters 1-2 and minutes from characters 4-5. False, heures and minutes unchanged,
// when the text is empty or they do not make a time of day.
bool LitHeureMinute(std::string_view text, std::int32_t& heures, std::int32_t& minutes);
// The same as a time of day; time is set only on success.
bool StrToHeureMinute(std::string_view text, TDateTime& time);

// The Luhn check of a SIREN (9 digits) or a SIRET (14 digits); false for any other text.
bool SirenSiretValide(std::string_view identifiant);

}  // namespace karvelon
