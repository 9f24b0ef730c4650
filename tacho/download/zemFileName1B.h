#pragma once
// Legal names of downloaded card and vehicle-unit files, the download date they carry, company
// card file names and the cleaning of texts that go into file names.
// Positions and lengths count characters (UTF-8 code points), not bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The workstation's current local date and time.
TDateTime NowLocalDateTime();

// "YYYYMMDD_HHNN".
std::string FormatDateNomFichier(TDateTime date);
// "YYMMDDHHNN".
std::string FormatDateNomFichierCourt(TDateTime date);
// The text cut to n characters, or right-padded with "_" to n characters.
std::string PadField(const std::string& text, std::size_t n);
// Blanks, "?" and "*" become "_".
std::string CleanFileNamePart(const std::string& text);

// Legal card file name of the given style (1 to 4); any other style leaves name unchanged.
void NomFichierCarte(int style, std::uint8_t nation, std::string& name, TDateTime date,
                     const std::string& cardNumber, const std::string& firstNames,
                     const std::string& surname);
// Legal vehicle-unit file name of the given style (1 to 4); style 4 takes the VIN read from the
// file (vinFromFile), the others the VIN given. Any other style leaves name unchanged.
void NomFichierVU(int style, std::uint8_t nation, std::string& name, TDateTime date,
                  const std::string& vin, const std::string& registration,
                  const std::string& vinFromFile);

// The download date (local) carried by a file name without folder: 0 when the name of a known
// kind holds no valid date, the current date and time for an unknown extension. Never raises.
TDateTime GetDateFromFileName(const std::string& name);

// Where the fields of a download date lie in a file name: character positions (1 = first); a
// year of two digits is one of the 2000s.
struct FileNameDateFields {
    std::size_t year;
    std::size_t yearDigits;  // 4, or 2 for a year of the 2000s
    std::size_t month;
    std::size_t day;
    std::size_t hour;
    std::size_t minute;
};
// The date (seconds 0) those fields of name make; nothing when a field is not all decimal digits
// or lies outside the name, or the date or time does not exist.
std::optional<TDateTime> DateAtFields(const std::string& name, const FileNameDateFields& fields);
// Number of characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& text);

// Field index (0 = first) of the text split at separator, trimmed; empty when there are fewer.
std::string ExtractField(const std::string& text, char separator, std::size_t index);
// Character i (1 = first) as a text; empty when the text is shorter.
std::string CharAtStr(const std::string& text, std::size_t i);
std::size_t CountChar(const std::string& text, char c);

// Company card files: company + "_" + serial + "_" + card number + "_" + YYMMDDHHNN + ".E1B".
std::string BuildE1BFileName(const std::string& companyName, const std::string& cardSerialNumber,
                             const std::string& cardNumber, TDateTime date);
std::string GetE1BPrefix(const std::string& name);
// Field 2 when the name holds exactly three "_", else "CardNumber".
std::string GetE1BCardNumber(const std::string& name);
TDateTime GetE1BDate(const std::string& name);

// \ / : * ? < > | and " become replacement.
std::string SanitizeFileName(const std::string& text, const std::string& replacement);
// \ : * ? < > | and ^ become replacement, then / becomes "^", then " becomes replacement.
std::string SanitizeFileNameSlashToCaret(const std::string& text, const std::string& replacement);
// \ : * ? < > | ^ and " become replacement; / stays.
std::string SanitizeFileNameKeepSlash(const std::string& text, const std::string& replacement);

}  // namespace karvelon
