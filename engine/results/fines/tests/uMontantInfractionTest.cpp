// Belgian fine amounts by code group, table row and column, rounding and country.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/results/fines/uMontantInfraction.h"

namespace karvelon {
namespace {

constexpr double kMinute = 1.0 / 1440.0;

double HM(int heures, int minutes) { return (heures * 60 + minutes) * kMinute; }

struct Cas {
    std::string code;
    double valeur;
    double repos;
    std::int32_t montant;
    std::string pays = "BE";
};

void Verifie(const std::vector<Cas>& cas) {
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pays + " " + c.code + " " + std::to_string(c.valeur * 1440) + " " +
                     std::to_string(c.repos * 1440));
        EXPECT_EQ(GetMontantInfraction(c.pays, c.code, c.valeur, c.repos), c.montant);
    }
}

TEST(GetMontantInfraction, AmountsByCode) {
    const std::vector<Cas> cas = {
        // weekly driving over 56 h: 100 per started hour
        {"B7", HM(56, 0), 0, 0},
        {"B7", HM(56, 1), 0, 100},
        {"B8", HM(57, 0), 0, 100},
        {"B9", HM(57, 1), 0, 200},
        // fortnight driving over 90 h: 50 whatever the excess
        {"B10", HM(90, 0), 0, 0},
        {"B11", HM(90, 1), 0, 50},
        {"B12", HM(200, 0), 0, 50},
        // continuous driving over 4 h 30: table C
        {"C1", HM(4, 30), 0, 0},
        {"C1", HM(4, 45), HM(0, 20), 30},
        {"C1", HM(4, 46), HM(0, 20), 60},
        {"C2", HM(4, 31), HM(0, 14), 40},
        {"C3", HM(4, 31), HM(0, 30), 20},
        {"C1", HM(12, 31), 0, 2000},
        {"C2", HM(12, 30), HM(1, 0), 600},
        // daily driving over 9 h (B1-B3) or 10 h (B4-B6): table B
        {"B1", HM(9, 0), 0, 0},
        {"B2", HM(9, 1), 0, 120},
        {"B3", HM(10, 0), HM(2, 59), 120},
        {"B1", HM(10, 0), HM(3, 0), 100},
        {"B4", HM(10, 0), HM(6, 0), 0},
        {"B4", HM(12, 0), HM(6, 0), 130},
        {"B5", HM(12, 1), HM(9, 0), 140},
        {"B6", HM(22, 1), HM(8, 59), 910},
        {"B6", HM(30, 0), HM(20, 0), 700},
        // weekly rest under 45 h / 24 h: 100 per started hour missing
        {"D16", HM(45, 0), 0, 0},
        {"D17", HM(44, 59), 0, 100},
        {"D18", HM(43, 0), 0, 200},
        {"D13", HM(24, 0), 0, 0},
        {"D14", HM(22, 59), 0, 200},
        {"D15", HM(30, 0), 0, 0},
        // daily rest under 11 h / 9 h: 50 per started half hour missing
        {"D1", HM(10, 31), 0, 50},
        {"D2", HM(10, 29), 0, 100},
        {"D3", HM(11, 0), 0, 0},
        {"D4", 0, 0, 900},
        {"D8", HM(8, 30), 0, 50},
        {"D12", HM(8, 29), 0, 100},
        // codes without a fine, compared exactly
        {"b7", HM(60, 0), 0, 0},
        {"B7 ", HM(60, 0), 0, 0},
        {"D19", 0, 0, 0},
        {"E1", HM(60, 0), 0, 0},
        {"", HM(60, 0), 0, 0},
        // only Belgium has amounts
        {"D4", 0, 0, 0, "FR"},
        {"D4", 0, 0, 0, "be"},
        {"D4", 0, 0, 0, ""},
        {"D4", 0, 0, 0, "BEL"},
        {"B7", HM(60, 0), 0, 0, "CH"},
    };
    Verifie(cas);
}

TEST(GetMontantInfraction, MinutesRoundedHalfToEven) {
    const auto minutes = [](double m) { return m / 1440.0; };
    // Values whose half minute survives the conversion to days and back.
    const std::vector<Cas> cas = {
        {"B7", minutes(3360.5), 0, 0},    // 56 h 00.5 is 56 h 00
        {"B7", minutes(3361.5), 0, 100},  // 56 h 01.5 is 56 h 02
        {"B7", minutes(3360.6), 0, 100},
        {"B7", minutes(3421.5), 0, 200},
        {"B4", minutes(600.5), 0, 0},     // 10 h 00.5 is 10 h 00: no excess
        {"B4", minutes(601.5), 0, 120},
        {"B4", minutes(660), minutes(179.5), 100},  // a rest of 179.5 min is 180 (column 2)
        {"D1", minutes(659.5), 0, 0},     // 10 h 59.5 is 11 h 00
        {"D1", minutes(658.5), 0, 50},    // 10 h 58.5 is 10 h 58
        {"C1", HM(4, 45), minutes(29.5), 20},  // a break of 29.5 min is 30 (column 3)
        {"C1", HM(4, 45), minutes(28.5), 30},  // 28.5 is 28 (column 2)
        {"C1", HM(4, 45), minutes(0.5), 40},   // half a minute is none
        {"D4", minutes(0.5), 0, 900},
        {"D4", minutes(29.5), 0, 850},         // 30 min: 510 missing, 17 half hours
    };
    Verifie(cas);
}

TEST(GetMontantInfraction, DamagedValuesGiveDefinedAmounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    EXPECT_EQ(GetMontantInfraction("BE", "B7", nan, nan), 0);
    EXPECT_EQ(GetMontantInfraction("BE", "B7", huge, 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(GetMontantInfraction("BE", "D4", -huge, 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(GetMontantInfraction("BE", "D4", huge, 0), 0);
    EXPECT_EQ(GetMontantInfraction("BE", "C1", huge, -huge), 2000);
    EXPECT_EQ(GetMontantInfraction("BE", "B1", huge, huge), 700);
}

TEST(MontantTables, UnlistedCellsAreZero) {
    const TTableMontants c = InitTableMontantsC();
    const TTableMontants b = InitTableMontantsB();
    for (const auto& ligne : c) EXPECT_EQ(ligne[3] + ligne[4], 0);
    for (const std::int32_t cellule : b[7]) EXPECT_EQ(cellule, 0);
    EXPECT_EQ(c[7][2], 1000);
    EXPECT_EQ(b[6][0], 1600);
}

}  // namespace
}  // namespace karvelon
