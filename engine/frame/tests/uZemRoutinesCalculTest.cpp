/*
 * Checks the small calculation routines one by one: points for exceeding or missing a norm,
 * duration text, date truncation, week and weekday arithmetic, what counts as service, and
 * conversion between durations and whole minutes. The routines are called directly and share no
 * state here; points and service rules run from tables of cases. Dates and durations are fractions
 * of a day, which is why most comparisons allow for floating-point error.
 */
#include "engine/frame/uZemRoutinesCalcul.h"

#include <gtest/gtest.h>

#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemRoutinesCalcul {
namespace {

using testing::Hours;

struct PointsCase {
    int genre;
    TDateTime valeur;
    TDateTime norme;
    int points;
};

class CalculNbPointTest : public ::testing::TestWithParam<PointsCase> {};

// Genres 1 to 3 score an excess in half-hour steps whose upper limit belongs to the step: 10:00
// against 9:00 gives 2 points, 10:01 gives 4. Genre 4 uses hour steps and genres 5 and 6 score a
// shortfall, where a full hour gives 4 rather than 2. Other genres give 0.
TEST_P(CalculNbPointTest, GivesThePointsOfTheExcessOrShortfall) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(CalculNbPoint(c.genre, c.valeur, c.norme), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculNbPointTest,
    ::testing::Values(
        // half-hour steps of an excess: 1, 2, 4, 7, 11 ... up to 37
        PointsCase{1, Hours(9), Hours(9), 1}, PointsCase{1, Hours(9, 30), Hours(9), 1},
        PointsCase{1, Hours(10), Hours(9), 2}, PointsCase{1, Hours(10, 1), Hours(9), 4},
        PointsCase{2, Hours(11), Hours(9), 7}, PointsCase{3, Hours(11, 1), Hours(9), 11},
        PointsCase{1, Hours(500), Hours(9), 37},
        // hour steps: 7, 9, 13, 19, 27 ... up to 79
        PointsCase{4, Hours(91), Hours(90), 7}, PointsCase{4, Hours(94), Hours(90), 19},
        PointsCase{4, Hours(100), Hours(90), 79}, PointsCase{4, 1e9, Hours(90), 79},
        // shortfalls
        PointsCase{5, Hours(8, 59), Hours(9), 1}, PointsCase{5, Hours(8), Hours(9), 4},
        PointsCase{6, 0, Hours(1000), 37},
        // other genres
        PointsCase{0, Hours(20), Hours(9), 0}, PointsCase{7, Hours(20), Hours(9), 0}));

TEST(DureeToHHMM, WritesHoursOnAtLeastTwoDigitsAndRoundsToTheMinute) {
    // 0.3 of a day is 7.2 h, which is 7 h 12.
    EXPECT_EQ(DureeToHHMM(0.3), "07:12");
    EXPECT_EQ(DureeToHHMM(Hours(7, 5)), "07:05");
    // Hours run on past 24 instead of wrapping into days.
    EXPECT_EQ(DureeToHHMM(Hours(123, 40)), "123:40");
    EXPECT_EQ(DureeToHHMM(0), "00:00");
    EXPECT_EQ(DureeToHHMM(Hours(9, 29) + 40.0 / 86400), "09:30");
}

TEST(TronqueDate, DropsSecondsOrMillisecondsByGenre) {
    const TDateTime date = EncodeDateTime(2024, 3, 5, 12, 34, 56, 789);
    // The seconds are cut, not rounded: 12:34:56 rounded to the minute would be 12:35.
    EXPECT_DOUBLE_EQ(TronqueDate(0, date), EncodeDateTime(2024, 3, 5, 12, 34, 0));
    EXPECT_DOUBLE_EQ(TronqueDate(1, date), EncodeDateTime(2024, 3, 5, 12, 34, 56));
    EXPECT_DOUBLE_EQ(TronqueDate(2, date), date);
}

TEST(LundiDeLaSemaine, GoesBackToMondayMidnight) {
    const TDateTime lundi = EncodeDate(2024, 1, 1);
    EXPECT_DOUBLE_EQ(LundiDeLaSemaine(lundi), lundi);
    // 7 January 2024 is a Sunday, so its last minute still belongs to the week of the 1st.
    EXPECT_DOUBLE_EQ(LundiDeLaSemaine(EncodeDateTime(2024, 1, 7, 23, 59)), lundi);
    EXPECT_DOUBLE_EQ(LundiDeLaSemaine(EncodeDateTime(2024, 1, 8, 0, 1)), lundi + 7);
    // With the flag on, the third argument comes back as it is, even with a time part; with it
    // off, the Monday is worked out from the second argument.
    EXPECT_DOUBLE_EQ(ChoixDebutSemaine(true, lundi + 3, 12345.5), 12345.5);
    EXPECT_DOUBLE_EQ(ChoixDebutSemaine(false, lundi + 3.5, 12345.5), lundi);
}

TEST(JourSemaine, NearestDayOfWeekKeepsTheTime) {
    const TDateTime mercredi = EncodeDateTime(2024, 1, 3, 22, 15);  // a Wednesday
    // Days are numbered from 1 for Monday to 7 for Sunday, and a date already on the wanted day is
    // its own answer in both directions.
    EXPECT_DOUBLE_EQ(JourSemaineAvant(mercredi, 3), mercredi);
    EXPECT_DOUBLE_EQ(JourSemaineApres(mercredi, 3), mercredi);
    EXPECT_DOUBLE_EQ(JourSemaineAvant(mercredi, 6), mercredi - 4);  // Saturday before
    EXPECT_DOUBLE_EQ(JourSemaineAvant(mercredi, 7), mercredi - 3);  // Sunday before
    EXPECT_DOUBLE_EQ(JourSemaineApres(mercredi, 7), mercredi + 4);  // Sunday after
    EXPECT_DOUBLE_EQ(JourSemaineApres(mercredi, 1), mercredi + 5);  // Monday after
    const TDateTime dimanche = EncodeDate(2024, 1, 7);
    EXPECT_DOUBLE_EQ(JourSemaineAvant(dimanche, 6), dimanche - 1);
    // From Sunday the 7th the next Saturday is the 13th, six days on.
    EXPECT_DOUBLE_EQ(JourSemaineApres(dimanche, 6), dimanche + 6);
}

struct ServiceCase {
    TActivite activite;
    bool equipage;
    bool dispoDansS;
    bool ddDansService;
    bool dansService;
};

// Driving and work count whatever the switches. Availability without a crew follows dispoDansS;
// with a crew, dispoDansS alone is not enough and ddDansService off keeps it out. Rest and unknown
// stay out even with both switches on.
TEST(IsActiviteDansService, CountsAvailabilityOnlyAsTheSwitchesSay) {
    const ServiceCase cases[] = {
        {aConduite, true, false, false, true}, {aTravail, false, false, false, true},
        {aDispo, false, true, false, true},    {aDispo, true, true, false, false},
        {aDispo, true, true, true, true},      {aDispo, false, false, true, false},
        {aRepos, false, true, true, false},    {aInconnue, false, true, true, false},
    };
    for (const ServiceCase& c : cases)
        EXPECT_EQ(IsActiviteDansService(c.activite, c.equipage, c.dispoDansS, c.ddDansService),
                  c.dansService)
            << int(c.activite) << c.equipage << c.dispoDansS << c.ddDansService;
}

TEST(SmallRoutines, MinMaxAndReferencePeriod) {
    EXPECT_EQ(MinInteger(3, -2), -2);
    EXPECT_DOUBLE_EQ(MinDate(2.0, 1.0), 1.0);
    const TDateTime b = 45000.5;
    // The first date wins only when it is later by more than the tolerance: 2 ms is enough, half a
    // millisecond is not.
    EXPECT_DOUBLE_EQ(MaxDateTolerance(b + 2 * kOneMilliSecond, b), b + 2 * kOneMilliSecond);
    EXPECT_DOUBLE_EQ(MaxDateTolerance(b + 0.5 * kOneMilliSecond, b), b);
    EXPECT_DOUBLE_EQ(MaxDateTolerance(b - 1, b), b);
    // 1.25 days is a period of 30 h, against 24 h without the flag.
    EXPECT_DOUBLE_EQ(DureePeriodeReference(true), 1.25);
    EXPECT_DOUBLE_EQ(DureePeriodeReference(false), 1.0);
}

TEST(Minutes, RoundKeepingTheSignAndSumMinuteByMinute) {
    // 0.3 × 1440 = 432 minutes.
    EXPECT_EQ(MinutesDe(0.3), 432);
    EXPECT_EQ(MinutesDe(-0.3), -432);
    // 29 s rounds down to 0 and 31 s rounds up to 1.
    EXPECT_EQ(MinutesDe(29.0 / 86400), 0);
    EXPECT_EQ(MinutesDe(31.0 / 86400), 1);
    EXPECT_EQ(MinutesDe(1e300), 1'000'000'000'000'000);  // bounded, no overflow
    EXPECT_NEAR(MinutesEnDuree(75), 75.0 / 1440, 1e-12);
    EXPECT_NEAR(MinutesEnDuree(-3), -3.0 / 1440, 1e-15);
    EXPECT_DOUBLE_EQ(MinutesEnDuree(0), 0);
}

}  // namespace
}  // namespace karvelon::test_uZemRoutinesCalcul
