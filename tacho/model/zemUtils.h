#pragma once
// Small text, date and file-name routines.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// Reads a date laid out as DD?MM?YYYY (day at characters 1-2, month at 4-5, year at 7-10; the
// separators are not looked at). False for an empty text, a part that is not a number or a date
// that does not exist; date is set only on success.
bool StrToDateJJMMAAAA(const std::string& text, TDateTime& date);

// Time of day in the long time format of the installed format settings (else of the current
// C library locale).
std::string ZemTimeToStr(TDateTime date);

// The date in the short date format of the installed format settings when it is greater than 0,
// else a single space.
std::string DateToStrOuEspace(TDateTime date);

// A to Z turned into a to z; every other character unchanged.
char LowerChar(char c);
// The text with LowerChar applied to every character.
std::string LowerAscii(std::string_view text);
// The text with a to z turned into A to Z; every other character unchanged.
std::string UpperAscii(std::string_view text);

// The value in upper-case hexadecimal, zero-padded to at least digits digits.
std::string HexText(std::uint64_t value, int digits);
// Upper-case hexadecimal text of the bytes, two digits each.
std::string BytesToHexText(std::span<const std::uint8_t> bytes);
// Bytes of a hexadecimal text (either case). False, with bytes cleared, when the text has an odd
// length or a character that is not a hexadecimal digit.
bool HexTextToBytes(const std::string& text, std::vector<std::uint8_t>& bytes);

// The text with its first occurrence of what replaced by by (unchanged when there is none).
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view by);
// The text with every occurrence of what replaced by by, from left to right; a replacement is
// never searched again. An empty what changes nothing.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view by);

// count decimal digits drawn uniformly; empty for a count of 0 or less.
std::string RandomDigits(std::int32_t count);

// Name (without folder) of a file that did not exist in the folder: "Pyx" and hexadecimal digits
// with the extension ".XML". A unique file is created there and deleted again. EZEMException when
// the folder does not allow it.
std::string GetTempXMLFileName(const std::string& folder);

}  // namespace karvelon
