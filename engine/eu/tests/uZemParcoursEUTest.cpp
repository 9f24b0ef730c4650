#include <gtest/gtest.h>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemParcoursEU.h"

namespace karvelon::test_uZemParcoursEU {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

const std::string kFin = "J14:00 C4:30 R0:45 C4:30 H50:00";

TEST(Parcours, DrivingAloneJoinsWorkBetweenRests) {
    for (bool seule : {false, true}) {
        EURun run;
        run.Answers.Answers["CONDUITE_SEULE"] = TVariant(seule);
        // Two 20-min breaks around 10 min of work: one 50-min break when only driving counts.
        run.Script("R6:00 C4:00 R0:20 T0:10 R0:20 C4:00 " + kFin);
        run.Run(kLundi, kLundi + 2);
        EXPECT_EQ(run.OfCode(1).size(), seule ? 0u : 1u) << seule;
    }
}

TEST(Parcours, TableEndingWithoutRestClosesItsLastDay) {
    EURun run;
    run.Script("R6:00 C4:00 R0:45 C4:00 R0:45 C3:00");
    EXPECT_EQ(run.Run(kLundi, kLundi), 1);
    const auto rows = run.OfCode(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Duree, "11:00");
}

// Work opening the data opens the first day, even with a week cut stored on it: the day is
// judged on the rest after its work.
TEST(Parcours, WorkOpeningTheDataNeverClosesADay) {
    for (const char* repos : {"J30:00", "J8:00"}) {
        EURun run;
        run.Activities.Activities.clear();  // nothing before the data
        run.Script(std::string("T0:11 C4:00 R0:45 C4:00 T0:41 ") + repos + " C4:00 H50:00");
        run.Activities.Activities[0].Decoupage = "H1";
        run.Run(kLundi, kLundi + 3);
        const auto rows = run.OfCode(6);
        ASSERT_EQ(rows.size(), std::string(repos) == "J8:00" ? 1u : 0u) << repos;
        if (!rows.empty()) {
            EXPECT_EQ(rows[0].Duree, "08:00");
        }
    }
}

TEST(Parcours, CrewFromCoDriverCodesWithOptionOne) {
    for (int option : {0, 1}) {
        EURun run;
        run.Script("R6:00 C4:30 R0:45 C4:30 K8:00 C4:30 R0:45 C4:30 H50:00");
        run.Run(kLundi, kLundi + 2, 0, option);
        const auto rows = run.OfCode(6);
        ASSERT_EQ(rows.size(), 1u) << option;
        // The cut code says crew; the empty co-driver codes say single driver.
        EXPECT_EQ(rows[0].CodeInf_EU, option == 1 ? "D4" : "D10") << option;
    }
}

TEST(Parcours, CoDriverCodesMakeACrewDayWithOptionOne) {
    EURun run;
    run.Script("R6:00 C4:30 R0:45 C4:30 J8:00 C4:30 R0:45 C4:30 H50:00");
    run.Activities.Activities[2].Equipier = "X";  // both drivings of the first day
    run.Activities.Activities[4].Equipier = "X";
    run.Run(kLundi, kLundi + 2, 0, 1);
    const auto rows = run.OfCode(6);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].CodeInf_EU, "D10");
}

TEST(Parcours, RestPastTheReferencePeriodCountsForItsPartInside) {
    EURun run;
    // 06:00 to 20:00, then 13 h of rest of which 10 h lie within 24 h of the day start.
    const std::string jour = "C4:30 R0:45 C4:30 T4:15 J13:00 ";
    run.Answers.Answers["Gestion_RJ_OrdreCroissant"] = TVariant(false);
    run.Script("R6:00 " + jour + jour + jour + jour + "C4:30 R0:45 C4:30 H50:00");
    run.Run(kLundi, kLundi + 5);
    const auto rows = run.OfCode(7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Duree, "10:00");
}

}  // namespace
}  // namespace karvelon::test_uZemParcoursEU
