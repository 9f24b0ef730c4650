#pragma once
// The activities of one analog disc in the table QXMEM.DBF: the reader that turns the table into
// the disc's periods, gaps filled, and the writer of a table from exported periods.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/disc/QxMemDbf.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

// A table that cannot be read whole or cannot be written.
class EInOutError : public EZEMException {
public:
    using EZEMException::EZEMException;
};

constexpr std::int32_t kMinutesJour = 1440;

// One period of a disc, in minutes after midnight of its day.
struct TPeriodeDisque {
    char TypeActivite = ' ';  // "C", "T", "D", "R", ... as read; "-" rest gap and "_" outside the disc
    char TypeLu = ' ';        // the same letter again
    std::uint8_t Jour = 0;    // 0 the day the disc starts, 1 the next day
    std::int32_t Debut = 0;
    std::int32_t Fin = 0;
    std::int32_t Km = 0;
    std::int32_t Reserve1 = 0;
    std::int32_t Reserve2 = 0;
    std::string Texte;  // DS_REF, DS_LIB and DS_VAL of the record; blanks for generated periods
};

// One period handed to the writer.
struct TPeriodeExport {
    char TypeActivite = ' ';  // "C" driving, "T" work, "D" availability get a duration
    char Jour = '0';          // set by the writer: "1" for a negative start, else "0"
    std::int32_t Debut = 0;
    std::int32_t Fin = 0;  // earlier than the start: the next day (the writer adds a day)
    std::int32_t Km = 0;
    std::int32_t Valeur4SE = 0;
    std::int32_t Valeur4SI = 0;
};

// The digits among the length characters of the record from the 1-based position (the deletion
// mark being 1), read as one decimal number; other characters are skipped; none gives 0.
std::int32_t GetNumberFromDbfField(std::string_view enregistrement, std::size_t position, std::size_t longueur);

// The periods of the table, from minute 0 of the first day to the end of the last period's day:
// "_" before the first record and after the last, a rest gap "-" wherever two records do not
// meet. The record count is the header's 32 bits. Empty when the file cannot be opened or holds no
// live record; EInOutError, saying what is wrong (and naming the file), when the table is shorter
// than its counted records.
std::vector<TPeriodeDisque> LoadActivitesDBF(const std::string& fileName);
std::vector<TPeriodeDisque> LitActivitesDBF(std::istream& table);

// Two characters: the number with leading zeros (of a longer number the first two characters).
std::string Format2Chiffres(std::int32_t nombre);
// Ends earlier than their start move to the next day; day characters from the starts.
void PrepareJoursExport(std::vector<TPeriodeExport>& periodes);
TEnregistrementDbf EcritEnregistrementDBF(const TPeriodeExport& periode);

// Writes the periods as a table, creating or replacing the file whole. The periods are prepared
// in place first (PrepareJoursExport). EInOutError when the file cannot be written.
void SaveActivitesDBF(const std::string& fileName, std::vector<TPeriodeExport>& periodes);

}  // namespace karvelon
