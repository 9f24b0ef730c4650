#pragma once
// Belgian fine amounts of infringements, in whole currency units.
#include <array>
#include <cstdint>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

// An amount table: 8 rows (by the excess) of 5 columns (by the rest taken), read [row - 1][column - 1].
using TTableMontants = std::array<std::array<std::int32_t, 5>, 8>;

// Continuous driving: rows by the excess over 4 h 30, columns by the break (3 columns used).
TTableMontants InitTableMontantsC();
// Daily driving: rows by the excess over 9 h or 10 h, columns by the rest (7 rows used).
TTableMontants InitTableMontantsB();

// The fine of an infringement: pays is the country code of the workstation's profile (only "BE"
// gives amounts), code its EU code (compared exactly), valeur the measured driving or rest time
// and repos the rest it contains. Both spans are taken in whole minutes, halves to the even
// minute. 0 for another country or a code without a fine.
std::int32_t GetMontantInfraction(const std::string& pays, const std::string& code,
                                  TDateTime valeur, TDateTime repos);

}  // namespace karvelon
