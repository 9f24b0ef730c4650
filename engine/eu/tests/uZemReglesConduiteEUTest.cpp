/*
 * Checks the driving rules by running the whole module on scripted activities and picking the
 * resulting rows by code: Sunday driving, speed, continuous driving, daily driving, and the limit
 * to the analysed period. Scripts start at midnight of kLundi, and durations are chosen to fall
 * just on one side of a limit. Parameter answers must be set before Run.
 */
#include <gtest/gtest.h>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemReglesConduiteEU.h"

namespace karvelon::test_uZemReglesConduiteEU {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

TEST(ConduiteDimanche, OneFindingOverTheWeekendWindow) {
    EURun run;
    // Saturday 13 January: rest to 23:00, drive to Sunday 01:00, rest, drive 20:00 to 23:00.
    run.Script("R6:00 C4:00 J133:00 C2:00 R19:00 C3:00 J20:00");
    run.Run(kLundi, kLundi + 7);
    const auto rows = run.OfCode(12);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].DHDebut, kLundi + 5 + Hours(23), kOneSecond);
    // The second driving lasts until 23:00, but the finding stops at 22:00, where the window
    // closes. Both drivings share this one row.
    EXPECT_NEAR(rows[0].DHFin, kLundi + 6 + Hours(22), kOneSecond);
    EXPECT_EQ(rows[0].Duree, "");
    EXPECT_EQ(rows[0].Norme, "");
    EXPECT_EQ(rows[0].Titre, "Conduite le dimanche");
}

TEST(Vitesse, AboveTheMaximumIsInformation) {
    EURun run;
    run.Script("R6:00 C1:00/100 R0:45 C1:00/0 R0:45 C1:00/200 J20:00");
    run.Run(kLundi, kLundi);
    const auto rows = run.OfCode(50);
    // The driving at 0 gives no row, so the second row belongs to the one at 200.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Duree, "100");
    EXPECT_EQ(rows[0].Norme, "90");
    EXPECT_EQ(rows[0].Infrac, "N");
    EXPECT_EQ(rows[0].TypeData, 1);
    EXPECT_EQ(rows[1].Duree, "130");  // capped
}

TEST(ConduiteContinue, PassengerNightStretchHasAFourHourLimit) {
    for (const char* groupe : {"02", "00"}) {
        EURun run;
        run.Answers.Answers["TYPEACTIVITE"] = TVariant(groupe);
        // From 22:00 to 02:20. The 4 h 20 lie between the 4 h night limit and the usual 4 h 30, so
        // only the group with the night limit gives a row.
        run.Script("R22:00 C4:20 R0:45 C2:00 J20:00");
        run.Run(kLundi, kLundi);
        const auto rows = run.OfCode(1);
        if (std::string(groupe) == "02") {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Norme, "04:00");
            EXPECT_EQ(rows[0].Duree, "04:20");
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(ConduiteContinue, BreakPatternOfATooLongStretch) {
    EURun run;
    run.Answers.Answers["CContinueMethodID"] = TVariant(1);
    // The 20-min break does not end the stretch: 2 h + 3 h = 5 h, over 4 h 30. The 45-min break
    // does.
    run.Script("R6:00 C2:00 R0:20 C3:00 R0:45 C3:00 J15:00");
    run.Run(kLundi, kLundi);
    ASSERT_EQ(run.OfCode(1).size(), 1u);
    const auto rows = run.OfCode(39);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Duree, "00:20");
    EXPECT_EQ(rows[0].Norme, "00:25");
    EXPECT_EQ(rows[0].Commentaire.substr(0, 4), "0:20");
    // The code-1 comment lists the short break, in time order, then the segment count.
    EXPECT_EQ(run.OfCode(1)[0].Commentaire, "Pauses : 0:20 (2 périodes de conduite)");
}

TEST(ConduiteJournaliere, ThirdExtendedDayIsCodeTwoInSwissMode) {
    EURun run;
    run.Answers.Answers["MODE_SUISSE"] = TVariant(true);
    // 9 h 30 of driving in a day of exactly 24 h, so each day starts at 06:00.
    const std::string jour = "C4:00 R0:45 C4:00 R0:45 C1:30 J13:00 ";
    run.Script("R6:00 " + jour + jour + jour);
    run.Run(kLundi, kLundi + 2);
    // The week check counts the extended days instead (a week row with whole numbers).
    const auto semaine = run.OfCode(3);
    ASSERT_EQ(semaine.size(), 1u);
    EXPECT_NEAR(semaine[0].DHDebut, kLundi, kOneSecond);
    EXPECT_EQ(semaine[0].Duree, "3");
    EXPECT_EQ(semaine[0].Norme, "2");
    EXPECT_EQ(semaine[0].TypeData, 1);
    const auto rows = run.OfCode(2);
    ASSERT_EQ(rows.size(), 1u);
    // The first two days may pass 9 h and give no row. The third has used up the two extensions
    // and is held to 9 h, although it drives no longer than the others.
    EXPECT_EQ(rows[0].Norme, "09:00");
    EXPECT_NEAR(rows[0].DHDebut, kLundi + 2 + Hours(6), kOneSecond);
}

TEST(ConduiteJournaliere, LongRestClosesTheDailyDrivingCount) {
    for (bool actif : {false, true}) {
        EURun run;
        run.Answers.Answers["COND_J_ININT_ACTIF"] = TVariant(actif);
        // 6 h + 5 h of driving split by a 7-h rest without a cut.
        run.Script("R0:00 C3:00 R0:45 C3:00 R7:00 C2:30 R0:45 C2:30 J6:00");
        run.Run(kLundi, kLundi);
        // When active, the 7-h rest splits the count into 6 h and 5 h, both below the limit;
        // otherwise the day adds up to 11 h.
        EXPECT_EQ(run.OfCode(2).size(), actif ? 0u : 1u) << actif;
    }
}

TEST(PeriodeInfractions, FindingsStartingBeforeThePeriodAreDropped) {
    EURun run;
    // Both days hold the same 5 h 30 stretch at 06:00, so only the start date can explain why a
    // single row is left.
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45 C5:30 R0:45 C3:00 J14:45");
    run.Run(kLundi + 1, kLundi + 1);
    const auto rows = run.OfCode(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].DHDebut, kLundi + 1 + Hours(6), kOneSecond);
}

}  // namespace
}  // namespace karvelon::test_uZemReglesConduiteEU
