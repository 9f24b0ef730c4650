/*
 * Checks the daily rest rules, under both values of TYPEREGLEMENTATION, by running the module on
 * scripted days and reading the rows by code. The day under test comes first and is followed by
 * ordinary days. Reduced rests can be held back during a run and judged together later, so the
 * test for them also looks at the global list after the run.
 */
#include <gtest/gtest.h>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemReglesReposEU.h"
#include "engine/frame/uZemReposReduits.h"

namespace karvelon::test_uZemReglesReposEU {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

// Two ordinary days and a 50-h weekly rest, appended so that the data go on past the rest being
// judged.
const char* const kSemaineFin = "C4:30 R0:45 C4:30 J14:15 C4:30 R0:45 C4:30 H50:00";

TEST(ReposJournalierType1, TenHourRestIsReducedAndOwesOneHour) {
    EURun run;
    run.Answers.Answers["TYPEREGLEMENTATION"] = TVariant(1);
    run.Script(std::string("R6:00 C4:30 R0:45 C4:30 T4:15 J10:00 ") + kSemaineFin);
    run.Run(kLundi, kLundi + 3);
    EXPECT_TRUE(run.OfCode(6).empty());
    EXPECT_TRUE(run.OfCode(5).empty());
    bool dette = false;
    // Other rows may carry code 30 too, so the debt is searched for: 11 h - 10 h = 1 h, dated at
    // the start of the rest, 20:00.
    for (const auto& f : run.OfCode(30))
        dette =
            dette || (f.Norme == "- R" && f.Duree == "01:00" && f.DHDebut == kLundi + Hours(20));
    EXPECT_TRUE(dette);
}

TEST(ReposJournalierType1, ShortRestAndShortSplitRest) {
    EURun run;
    run.Answers.Answers["TYPEREGLEMENTATION"] = TVariant(1);
    // 3 h during the day, 8 h to close it: 8 h < 9 h and 11 h < 12 h.
    run.Script(std::string("R6:00 C4:00 R3:00 C4:00 T1:00 J8:00 ") + kSemaineFin);
    run.Run(kLundi, kLundi + 3);
    const auto six = run.OfCode(6);
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0].Duree, "08:00");
    EXPECT_EQ(six[0].Norme, "09:00");
    EXPECT_EQ(six[0].CodeInf_EU, "D4");
    const auto cinq = run.OfCode(5);
    // The same day gives both rows: code 6 judges the closing 8 h alone, code 5 the sum of 3 h + 8
    // h.
    ASSERT_EQ(cinq.size(), 1u);
    EXPECT_EQ(cinq[0].Duree, "11:00");
    EXPECT_EQ(cinq[0].Norme, "12:00");
    EXPECT_EQ(cinq[0].Commentaire, "2" + std::string(" parties : ") + "03:00, 08:00");
}

TEST(ReposJournalierType2, FerryInterruptionGivesNoDailyRestFinding) {
    EURun run;
    // 5 h rest, 30 min boarding, 6 h rest close the day.
    run.Script(std::string("R6:00 C4:00 R0:45 C4:00 T2:45 R5:00 F0:30 J6:00 ") + kSemaineFin);
    EXPECT_EQ(run.Run(kLundi, kLundi + 3), 1);
    for (int code : {5, 6, 7, 17, 19}) EXPECT_TRUE(run.OfCode(code).empty()) << code;
}

TEST(ReposJournalierType2, ShortRestWithoutFerryIsFound) {
    EURun run;
    run.Script(std::string("R6:00 C4:00 R0:45 C4:00 T2:45 R5:00 T0:30 J6:00 ") + kSemaineFin);
    run.Run(kLundi, kLundi + 3);
    // Same times as the ferry case, with work in place of the boarding. The 5 h and 6 h are then
    // no longer joined, and the closing rest is too short.
    EXPECT_EQ(run.OfCode(6).size(), 1u);
}

TEST(ReposJournalierType2, HeldBackReducedRestsAreReportedAtTheWeeklyCut) {
    // The same when the data end before the next weekly rest: what passes three is certain, and
    // the held-back list is left empty.
    for (const char* fin : {kSemaineFin, "C4:30 R0:45 C4:30 J14:15"}) {
        SCOPED_TRACE(fin);
        EURun run;
        run.Answers.Answers["Gestion_RJ_OrdreCroissant"] = TVariant(true);
        // 14 h from 06:00 to 20:00. The short R rests before some of the cuts fill the day up to
        // 24 h, so every day starts at 06:00.
        const std::string reduit = "C4:30 R0:45 C4:30 T4:15 ";
        // Five reduced rests: 10 h, 9 h 30, 9 h, 10 h 30, 9 h 15.
        run.Script("R6:00 " + reduit + "J10:00 " + reduit + "R0:30 J9:30 " + reduit +
                   "R1:00 J9:00 " + "C4:30 R0:45 C4:30 T3:45 J10:30 " + reduit + "R0:45 J9:15 " +
                   fin);
        run.Run(kLundi, kLundi + 7);
        const auto sept = run.OfCode(7);
        // 9 h, 9 h 15 and 9 h 30 use up the three allowed reductions, which leaves 10 h and 10 h
        // 30 to report.
        ASSERT_EQ(sept.size(), 2u);         // the three shortest go
        EXPECT_EQ(sept[0].Duree, "10:00");  // delivered by start: Monday, then Thursday
        EXPECT_EQ(sept[1].Duree, "10:30");
        const auto dixNeuf = run.OfCode(19);
        ASSERT_EQ(dixNeuf.size(), 1u);
        EXPECT_EQ(dixNeuf[0].Duree, "5");
        EXPECT_EQ(dixNeuf[0].Infrac, "N");
        // The list is global: rests left in it would be counted in the next run, here the second
        // turn of the loop.
        EXPECT_TRUE(ListeReposReduits().Empty());
    }
}

TEST(ReposJournalierType2, CrewShortRestBecomesCode17) {
    EURun run;
    run.Answers.Answers["ReplaceCodInf6_17"] = TVariant(true);
    run.Script(std::string("R6:00 C4:30 R0:45 C4:30 K8:00 ") + kSemaineFin);
    run.Run(kLundi, kLundi + 3);
    EXPECT_TRUE(run.OfCode(6).empty());
    // The finding moves to code 17 but keeps the title of code 6, so a search by title still meets
    // it.
    const auto rows = run.OfCode(17);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Titre, "Repos journalier insuffisant");
}

}  // namespace
}  // namespace karvelon::test_uZemReglesReposEU
