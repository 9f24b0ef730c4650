/*
 * Checks the object that stores service per calendar day and averages it over a number of whole
 * weeks ending on a Sunday. Periods or day amounts go in first, Calcule26Semaines then compares
 * the weekly average with a threshold, and Resultats holds the window when the average is above
 * it. The last test uses the two process-wide instances, which ResetEngineState empties.
 */
#include "engine/frame/uZemService26Semaines.h"

#include <gtest/gtest.h>

#include "engine/frame/uZemEngineState.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemService26Semaines {
namespace {

using testing::Hours;

// 1 January 2024 is a Monday, so day 13 is the Sunday that closes the second week.
const TDateTime kLundi = EncodeDate(2024, 1, 1);
const TDateTime kDimanche2 = kLundi + 13;  // end of the second week

TEST(TZemInfractionService26Semaines, APeriodIsSplitAtMidnight) {
    TZemInfractionService26Semaines service;
    // 22:00 to 03:00 leaves 2 h on the Monday and 3 h on the Tuesday.
    service.AjoutePeriodeService(kLundi + Hours(22), kLundi + 1 + Hours(3));
    ASSERT_EQ(service.Jours().Count(), 2);
    EXPECT_DOUBLE_EQ(service.Jours()[0].Jour, kLundi);
    EXPECT_NEAR(service.Jours()[0].Service, Hours(2), 1e-9);
    EXPECT_DOUBLE_EQ(service.Jours()[1].Jour, kLundi + 1);
    EXPECT_NEAR(service.Jours()[1].Service, Hours(3), 1e-9);
}

TEST(TZemInfractionService26Semaines, DaysAddUpAndNegativeSpansAreIgnored) {
    TZemInfractionService26Semaines service;
    service.AjouteServiceJour(kLundi + Hours(8), Hours(2));
    service.AjouteServiceJour(kLundi + Hours(20), Hours(1));
    // A negative amount does not even create an entry for its day, which is why only one day is
    // listed below.
    service.AjouteServiceJour(kLundi + 2, -Hours(1));
    service.AjoutePeriodeService(kLundi + Hours(23), kLundi + Hours(22));  // ends before it starts
    ASSERT_EQ(service.Jours().Count(), 1);
    EXPECT_NEAR(service.Jours()[0].Service, Hours(3), 1e-9);
    // The lookup ignores the time of day: 0.999 still finds the Monday, while 1 is already the
    // Tuesday.
    ASSERT_NE(service.ChercheJour(kLundi + 0.999), nullptr);
    EXPECT_EQ(service.ChercheJour(kLundi + 1), nullptr);
    service.Vider();
    EXPECT_EQ(service.Jours().Count(), 0);
}

// Service of the given length every day from first to last (included).
void ServiceQuotidien(TZemInfractionService26Semaines& service, TDateTime first, TDateTime last,
                      TDateTime duree) {
    // The dates are whole days, so adding 1 stays exact and the last day is reached.
    for (TDateTime jour = first; jour <= last; jour += 1)
        service.AjouteServiceJour(jour + Hours(8), duree);
}

TEST(Calcule26Semaines, AnAverageAboveTheThresholdGivesTheWindowEndingOnSunday) {
    TZemInfractionService26Semaines service;
    ServiceQuotidien(service, kLundi, kDimanche2 + 2, Hours(8));  // 56 h a week
    service.AjouteServiceJour(kDimanche2 + 1, Hours(100));        // after the Sunday: not counted
    // Run from the Tuesday, the window steps back to the Sunday before: 14 days of 8 h make 112 h,
    // or 56 h a week. The 100 h of the Monday after it would raise the average if they were
    // counted.
    service.Calcule26Semaines(2, Hours(48), kDimanche2 + 2.5);
    ASSERT_EQ(service.Resultats().Count(), 1);
    EXPECT_DOUBLE_EQ(service.Resultats()[0].Debut, kLundi);
    EXPECT_DOUBLE_EQ(service.Resultats()[0].Fin, kDimanche2);
    EXPECT_NEAR(service.Resultats()[0].Moyenne, Hours(56), 1e-9);
}

TEST(Calcule26Semaines, AnAverageEqualToTheThresholdGivesNothing) {
    TZemInfractionService26Semaines service;
    // 14 days of 48/7 h make 96 h, exactly 48 h a week; the threshold has to be exceeded.
    ServiceQuotidien(service, kLundi, kDimanche2, Hours(48) / 7);
    service.Calcule26Semaines(2, Hours(48), kDimanche2);
    EXPECT_EQ(service.Resultats().Count(), 0);
}

TEST(Calcule26Semaines, NeedsMoreThanNMinusOneWeeksOfHistory) {
    const TDateTime dimanche = EncodeDate(2024, 6, 30);
    struct Case {
        TDateTime premier;
        int resultats;
    };
    // 175 days are exactly 25 weeks and give nothing; one day more is enough. The 2000 h come to
    // about 77 h a week over 26 weeks, so only the length of the history decides.
    const Case cases[] = {{dimanche - 175, 0}, {dimanche - 176, 1}};
    for (const Case& c : cases) {
        TZemInfractionService26Semaines service;
        service.AjouteServiceJour(c.premier, Hours(1));
        service.AjouteServiceJour(dimanche - 1, Hours(2000));
        service.Calcule26Semaines(26, Hours(48), dimanche + 0.5);
        EXPECT_EQ(service.Resultats().Count(), c.resultats) << dimanche - c.premier;
    }
}

TEST(Calcule26Semaines, NothingWithoutDaysOrWeeks) {
    TZemInfractionService26Semaines service;
    service.Calcule26Semaines(26, 0, kDimanche2);
    service.AjouteServiceJour(kLundi, Hours(10));
    // With a threshold of 0 the 10 h would exceed it, so the result stays empty because of the
    // week count of 0.
    service.Calcule26Semaines(0, 0, kDimanche2);
    EXPECT_EQ(service.Resultats().Count(), 0);
}

TEST(EngineState, ResetEmptiesBothProcessWideInstances) {
    Service26Semaines().AjouteServiceJour(kLundi, Hours(1));
    Service26SemainesHebdo().AjouteServiceJour(kLundi, Hours(1));
    EXPECT_NE(&Service26Semaines(), &Service26SemainesHebdo());
    ResetEngineState();
    EXPECT_EQ(Service26Semaines().Jours().Count(), 0);
    EXPECT_EQ(Service26SemainesHebdo().Jours().Count(), 0);
}

}  // namespace
}  // namespace karvelon::test_uZemService26Semaines
