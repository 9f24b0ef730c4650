/*
 * Checks ChercheMinuteDebut against a table of day layouts, where P builds each period from its
 * letter, start and end in minutes, and a failed case prints its name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/common/Periodes.h"

namespace karvelon::console {
namespace {

TPeriodeActivite P(char lettre, std::int32_t debut, std::int32_t fin) {
    TPeriodeActivite p;
    p.Lettre = lettre;
    p.Debut = debut;
    p.Fin = fin;
    return p;
}

TEST(StartMinute, LargestGapOrEndOfTheLargestRun) {
    struct Case {
        std::string nom;
        std::vector<TPeriodeActivite> periodes;
        std::int32_t minute;
    };
    // A gap of 60 minutes or more gives the minute where the largest one ends: 1210 to 340 over
    // midnight lasts 570, hence 340. Failing that, the end of the largest run counts, and C
    // periods make no run: in the third case C lasts 430 minutes from 470, yet D's 390 win and
    // give 1300.
    const Case cases[] = {
        {"empty stretch over midnight, 20:10 to 05:40", {P('C', 340, 600), P('T', 600, 700), P('C', 800, 1210)}, 340},
        {"largest gap inside the day", {P('C', 0, 300), P('D', 300, 360), P('C', 600, 900), P('T', 900, 1440)}, 600},
        {"no gap of an hour: end of the largest run",
         {P('C', 0, 400), P('T', 400, 450), P('C', 470, 900), P('D', 910, 1300), P('C', 1300, 1440)}, 1300},
        {"first and last runs joined over midnight", {P('T', 0, 100), P('C', 130, 1300), P('D', 1320, 1440)}, 100},
        {"a gap of 59 minutes is not enough", {P('T', 59, 700), P('C', 700, 1440)}, 700},
        {"a gap of 60 minutes is", {P('T', 60, 700), P('C', 700, 1440)}, 60},
        {"a blank period keeps the end before it", {P('C', 60, 500), P(' ', 500, 900), P('C', 910, 1430)}, 910},
        {"only the semi-automatic entry's first period", {P('A', 0, 0)}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChercheMinuteDebut(c.periodes), c.minute) << c.nom;
}

}  // namespace
}  // namespace karvelon::console
