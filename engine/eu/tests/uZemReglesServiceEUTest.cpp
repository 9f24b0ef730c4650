/*
 * Checks the service-time rules: the bounds of a service period, amplitude, daily and night
 * service, breaks within work, period totals and the OTR variants. Apart from the direct calls on
 * the period bounds, each test scripts a day, appends kFin, runs the module and reads the rows by
 * code. Durations fall just beyond or just inside a limit, so changing a script by a few minutes
 * can turn its result.
 */
#include <gtest/gtest.h>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemReglesServiceEU.h"

namespace karvelon::test_uZemReglesServiceEU {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

// Two ordinary days with 9 h of driving each, then a 50-h weekly rest. These hours also count in
// period totals.
const std::string kFin = "C4:30 R0:45 C4:30 J14:15 C4:30 R0:45 C4:30 H50:00";

TEST(PeriodeService, QuarterHoldingTheDay) {
    // Periods are counted in blocks from January, so May falls in the block starting 1 April; the
    // time of day is dropped.
    EXPECT_EQ(DebutPeriodeService(3, EncodeDate(2024, 5, 17) + Hours(8)), EncodeDate(2024, 4, 1));
    // The end is the first day after the period, not its last day. The second argument is the
    // period's start.
    EXPECT_EQ(FinPeriodeService(3, EncodeDate(2024, 4, 1)), EncodeDate(2024, 7, 1));
    EXPECT_EQ(DebutPeriodeService(3, EncodeDate(2024, 1, 3)), EncodeDate(2024, 1, 1));
    EXPECT_EQ(DebutPeriodeService(1, EncodeDate(2024, 5, 17)), EncodeDate(2024, 5, 1));
    // With 0 months the period starts on the day itself.
    EXPECT_EQ(DebutPeriodeService(0, EncodeDate(2024, 5, 17) + Hours(8)), EncodeDate(2024, 5, 17));
    EXPECT_EQ(FinPeriodeService(4, EncodeDate(2024, 9, 1)), EncodeDate(2025, 1, 1));
}

TEST(Amplitude, PassengerDayWithLongBreaksMayLast14Hours) {
    for (const char* groupe : {"02", "00"}) {
        EURun run;
        run.Answers.Answers["TYPEACTIVITE"] = TVariant(groupe);
        // Service 8 h, breaks of 3 h and 2 h: amplitude 13 h.
        run.Script("R6:00 C4:00 R3:00 C2:00 R2:00 C2:00 J11:00 " + kFin);
        run.Run(kLundi, kLundi + 3);
        const auto rows = run.OfCode(16);
        if (std::string(groupe) == "02") {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Duree, "13:00");
            EXPECT_EQ(rows[0].Norme, "12:00");
            EXPECT_EQ(rows[0].Infrac, "N");
            // The amplitude runs from 06:00 to the end of the last driving at 19:00; the closing
            // rest is not part of it.
            EXPECT_NEAR(rows[0].DHFin, kLundi + Hours(19), kOneSecond);
        }
    }
}

TEST(ServiceJournalier, LongServiceDay) {
    EURun run;
    run.Script("R6:00 C4:00 R0:45 C4:00 T5:00 J10:15 " + kFin);
    run.Run(kLundi, kLundi + 3);
    const auto rows = run.OfCode(20);
    ASSERT_EQ(rows.size(), 1u);
    // 4 h + 4 h + 5 h; the 45-min break is left out of the service.
    EXPECT_EQ(rows[0].Duree, "13:00");
    EXPECT_EQ(rows[0].Norme, "12:30");
    EXPECT_EQ(rows[0].Titre, "Temps de service journalier dépassé");
}

TEST(PausesTravail, SixHoursWithATwentyMinuteBreak) {
    for (bool parJour : {true, false}) {
        EURun run;
        run.Answers.Answers["INF_SS69_JOUR"] = TVariant(parJour);
        run.Script("R6:00 T3:00 R0:20 T3:30 J17:10 " + kFin);
        run.Run(kLundi, kLundi + 3);
        const auto rows = run.OfCode(31);
        ASSERT_EQ(rows.size(), 1u) << parJour;
        // Work on both sides of the break is added, 3 h + 3 h 30, and 20 min are too little for
        // more than 6 h. Either way of counting must give this one row.
        EXPECT_EQ(rows[0].Duree, "06:30");
        EXPECT_EQ(rows[0].Norme, "06:00");
        EXPECT_EQ(rows[0].Titre, "Temps de pause insuffisant dans le temps de travail");
    }
}

TEST(PausesTravail, NineHoursNeedFortyFiveMinutes) {
    EURun run;
    run.Script("R6:00 T4:00 R0:30 T5:30 J14:00 " + kFin);
    run.Run(kLundi, kLundi + 3);
    // 4 h + 5 h 30 = 9 h 30 is over 9 h, and the single 30-min break falls short of 45 min.
    ASSERT_EQ(run.OfCode(32).size(), 1u);
    EXPECT_EQ(run.OfCode(32)[0].Duree, "09:30");
    EXPECT_TRUE(run.OfCode(31).empty());  // not after a code 32
}

TEST(ServiceNuit, TwoNightsToleratedThenFound) {
    EURun run;
    run.Answers.Answers["INF_SERVICENUIT_TOL_NB"] = TVariant(2);
    // 11 h of service from 02:00, four nights in a row.
    const std::string nuit = "C4:00 R0:45 C4:00 T3:00 J12:15 ";
    run.Script("R2:00 " + nuit + nuit + nuit + "C4:30 R0:45 C4:30 H50:00");
    run.Run(kLundi, kLundi + 4);
    const auto rows = run.OfCode(28);
    ASSERT_EQ(rows.size(), 1u);
    // The first two nights are tolerated, so the row starts on the third, Wednesday at 02:00. The
    // last night has 4 h 30 + 4 h 30 = 9 h, below the 10 h norm, and adds no row.
    EXPECT_NEAR(rows[0].DHDebut, kLundi + 2 + Hours(2), kOneSecond);
    EXPECT_EQ(rows[0].Duree, "11:00");
    EXPECT_EQ(rows[0].Norme, "10:00");
}

TEST(ServiceNuit, DayServiceGivesWayToNightService) {
    EURun run;
    run.Answers.Answers["SRV_JOUR_PRIO_JOURNUIT"] = TVariant(true);
    // 13 h of service would also pass the 12 h 30 day limit. Starting at 02:00 makes it night
    // service, and with the priority set only code 28 remains.
    run.Script("R2:00 C4:00 R0:45 C4:00 T5:00 J10:15 " + kFin);
    run.Run(kLundi, kLundi + 3);
    EXPECT_EQ(run.OfCode(28).size(), 1u);
    EXPECT_TRUE(run.OfCode(20).empty());
}

TEST(PeriodeService, QuarterTotalAboveTheMaximum) {
    EURun run;
    run.Answers.Answers["DOUZE_SEMAINES"] = TVariant(0);
    run.Answers.Answers["SERVICEPERIODEDUREEMAXI"] = TVariant(Hours(20));
    run.Script("R6:00 C4:30 R0:45 C4:30 J14:15 C4:30 R0:45 C4:30 J14:15 " + kFin);
    // The quarter must end within the period.
    run.Run(kLundi, EncodeDate(2024, 4, 2));
    const auto rows = run.OfCode(25);
    ASSERT_EQ(rows.size(), 1u);
    // Four days of 9 h, two written here and two from kFin, against the maximum of 20 h set above.
    EXPECT_EQ(rows[0].Duree, "36:00");
    EXPECT_EQ(rows[0].Titre, "Temps de service sur une période de 3 mois dépassé");
}

TEST(ServiceOTR, OTR1ServiceBeyondFiveHoursThirtyBeforeAnHourBreak) {
    EURun run;
    run.Answers.Answers["REGLEMENTATION"] = TVariant("OTR1");
    run.Script("R6:00 T6:00 R1:00 T2:00 J15:00 " + kFin);
    run.Run(kLundi, kLundi + 3);
    const auto rows = run.OfCode(31);
    ASSERT_EQ(rows.size(), 1u);
    // Only the 6 h before the one-hour break count; the 2 h after it start afresh.
    EXPECT_EQ(rows[0].Duree, "06:00");
    EXPECT_EQ(rows[0].Norme, "05:30");
    EXPECT_TRUE(run.OfCode(32).empty());
}

TEST(ServiceOTR, OTR2DayNeedsSpacedBreaks) {
    for (const char* jour : {"T4:00 R0:30 T4:00 J15:30 ", "T4:00 R0:20 T4:00 J15:40 "}) {
        EURun run;
        run.Answers.Answers["REGLEMENTATION"] = TVariant("OTR2");
        run.Script(std::string("R6:00 ") + jour + kFin);
        // The period is the Monday alone, so the days from kFin cannot add a code 32 row to the
        // count.
        run.Run(kLundi, kLundi);
        // 8 h of service (up to 9 h): one break of 30 min is enough, 20 min is not.
        EXPECT_EQ(run.OfCode(32).size(),
                  std::string(jour).find("0:20") == std::string::npos ? 0u : 1u)
            << jour;
    }
}

}  // namespace
}  // namespace karvelon::test_uZemReglesServiceEU
