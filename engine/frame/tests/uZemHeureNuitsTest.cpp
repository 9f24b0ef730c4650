/*
 * Checks how a night counter adds up the part of a work span that falls inside a daily band, and
 * how it is reset. The parameterised cases build a counter from the band, add one span and compare
 * `Nuit`; the last test keeps one counter through several calls. Band ends are fractions of a day,
 * spans are full date-times and the total is in days.
 */
#include "engine/frame/uZemHeureNuits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemHeureNuits {
namespace {

using testing::Hours;

const TDateTime kJour = EncodeDate(2024, 5, 14);

// A band whose end is earlier than its start runs over midnight: with 21:00 to 06:00, work from
// 05:00 to 07:00 counts 60 minutes. Equal ends make an empty band.
struct NightCase {
    const char* name;
    TDateTime debutPlage;
    TDateTime finPlage;
    TDateTime debut;
    TDateTime fin;
    int minutes;
};

class AjouteNuitTest : public ::testing::TestWithParam<NightCase> {};

TEST_P(AjouteNuitTest, CountsTheMinutesInsideTheBand) {
    const NightCase& c = GetParam();
    THeureNuitsV2 compteur(c.debutPlage, c.finPlage);
    AjouteNuit(&compteur, c.debut, c.fin);
    // 75 minutes is 75 / 1440 of a day. The span from 00:00:29 to 00:10:31 counts 11 minutes,
    // since its ends round to 00:00 and 00:11.
    EXPECT_NEAR(compteur.Nuit, c.minutes / 1440.0, 1e-12) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AjouteNuitTest,
    ::testing::Values(
        NightCase{"over midnight into the band", 0, Hours(5), kJour + Hours(23, 30),
                  kJour + 1 + Hours(1, 15), 75},
        NightCase{"band over midnight", Hours(21), Hours(6), kJour + Hours(20), kJour + Hours(22),
                  60},
        NightCase{"band over midnight, early part", Hours(21), Hours(6), kJour + Hours(5),
                  kJour + Hours(7), 60},
        NightCase{"empty band", Hours(3), Hours(3), kJour, kJour + 2, 0},
        NightCase{"zero length", 0, Hours(5), kJour + Hours(1), kJour + Hours(1), 0},
        NightCase{"ends before it starts", 0, Hours(5), kJour + Hours(2), kJour + Hours(1), 0},
        NightCase{"seconds rounded", 0, Hours(5), kJour + 29.0 / 86400,
                  kJour + Hours(0, 10) + 31.0 / 86400, 11},
        NightCase{"three days", 0, Hours(5), kJour + Hours(12), kJour + 3 + Hours(12), 900},
        NightCase{"outside the band", 0, Hours(5), kJour + Hours(8), kJour + Hours(18), 0}),
    [](const auto& info) {
        // GoogleTest allows just letters, digits and underscores in a parameter name. The cast
        // below matters because isalnum is undefined for a negative char.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(THeureNuitsV2, AddsUpAndResetsOnlyWhenActive) {
    THeureNuitsV2 compteur(0, Hours(5));
    AjouteNuit(&compteur, kJour + Hours(1), kJour + Hours(2));
    AjouteNuit(&compteur, kJour + 1 + Hours(4), kJour + 1 + Hours(6));
    // One hour from the first span plus 04:00 to 05:00 of the second, which runs past the band.
    EXPECT_NEAR(compteur.Nuit, Hours(2), 1e-12);
    compteur.Nuit2 = 1;
    RemiseAZero(&compteur);
    EXPECT_DOUBLE_EQ(compteur.Nuit, 0);
    EXPECT_DOUBLE_EQ(compteur.Nuit2, 0);

    // An inactive counter ignores both calls, so the 1 set by hand survives the reset.
    compteur.Actif = false;
    AjouteNuit(&compteur, kJour, kJour + Hours(5));
    EXPECT_DOUBLE_EQ(compteur.Nuit, 0);
    compteur.Nuit = 1;
    RemiseAZero(&compteur);
    EXPECT_DOUBLE_EQ(compteur.Nuit, 1);

    AjouteNuit(nullptr, kJour, kJour + 1);  // no counter: nothing
    RemiseAZero(nullptr);
}

}  // namespace
}  // namespace karvelon::test_uZemHeureNuits
