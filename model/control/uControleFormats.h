#pragma once
// Text helpers of the control model: dates, times and durations as the control's texts show
// them, characters of UTF-8 texts counted as the model's 8-bit texts counted them, and text
// comparison without regard to case.
#include <cstdint>
#include <string>
#include <string_view>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The date in the short date format of the installed format settings.
std::string DateText(TDateTime date);
// The date in the short date format, a blank and the time in the long time format.
std::string DateTimeText(TDateTime date);
// A duration of days as the reports write it: the minutes rounded, "h:mm" at least four
// characters wide ("0:01"); "-" for a duration that is zero to the millisecond.
std::string DureeText(TDateTime duree);

// Number of characters of a UTF-8 text (a malformed byte counts as one).
std::size_t Utf8Length(std::string_view text);
// count characters from the position (from 1) of a UTF-8 text; positions outside the text give
// what lies inside it.
std::string Utf8Copy(std::string_view text, std::int64_t position, std::int64_t count);

// True when the two texts are equal without regard to case: Latin, Greek and Cyrillic letters.
bool SameTextNoCase(std::string_view a, std::string_view b);
// The text with its upper-case Latin, Greek and Cyrillic letters lowered as SameTextNoCase folds
// them; other characters and malformed bytes stay as they are.
std::string LowerTextNoCase(std::string_view text);

// The whole part of a number of days, kept to the 32-bit range (NaN gives 0).
std::int32_t TruncToInt32(double value);

// A decimal integer with an optional sign, after optional leading blanks; 0 for any other text
// and for a number outside the 32-bit range.
std::int32_t StrToIntOrZero(std::string_view text);

}  // namespace karvelon
