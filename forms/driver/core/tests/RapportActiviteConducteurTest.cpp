// The days and weeks of the driver activity report, from plain activities over the control period.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "forms/driver/core/uRapportActiviteConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventList.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_RapportActiviteConducteurTest {
namespace {

// A TDateTime counts days, so a second is 1/86400 of a day. These fractions are not exact in
// binary, which is why computed lengths are compared with a tolerance.
constexpr TDateTime kSeconde = 1.0 / 86400;
constexpr TDateTime kMinute = 1.0 / 1440;
constexpr TDateTime kHeure = 1.0 / 24;

// Monday 27 November 2006 plus days, hours, minutes and seconds (local time).
TDateTime T(int jour, int heure = 0, int minute = 0, int seconde = 0) {
    return EncodeDate(2006, 11, 27) + jour + heure * kHeure + minute * kMinute + seconde * kSeconde;
}

// The second field is the rest kind, 0 for none. The two lengths are the activity's own and that
// of the run it belongs to, equal here.
TActiviteRapport A(TActiviteType type, TDateTime debut, TDateTime fin, std::int32_t kms = 0) {
    return {type, 0, debut, fin, fin - debut, fin - debut, kms};
}
// A rest with its rest kind (daily unless told), its run as long as itself unless told.
TActiviteRapport Repos(TDateTime debut, TDateTime fin, std::optional<TDateTime> bloc = std::nullopt) {
    // Rest kind 1 is what makes this rest open and close days; bloc stands for a run longer than
    // the rest itself.
    return {atRepos, 1, debut, fin, fin - debut, bloc.value_or(fin - debut), 0};
}
// A break without rest kind.
TActiviteRapport Pause(TDateTime debut, TDateTime fin) { return A(atRepos, debut, fin); }

// The night bounds are times of day, as fractions of a day. The night crosses midnight because its
// start, 21:00, is later than its end, 05:00.
TPeriodeRapportActivite Periode(TDateTime debut, TDateTime fin, int edition = 0) {
    return {debut, fin, 21 * kHeure, 5 * kHeure, edition};
}

// Throws when no report comes back, so a test that expects one fails at once instead of reading an
// empty optional. The test for a refused period calls ConstruitRapportActivite directly.
TRapportActivite Construit(const std::vector<TActiviteRapport>& activites, const TPeriodeRapportActivite& periode) {
    const std::optional<TRapportActivite> rapport = ConstruitRapportActivite(activites, periode);
    if (!rapport)
        throw std::logic_error("no report");
    return *rapport;
}

// The day that starts at that instant.
const TJourRapport& Jour(const TRapportActivite& rapport, TDateTime dd) {
    for (const TJourRapport& jour : rapport.Jours)
        if (std::abs(jour.DD - dd) < 1e-9)
            return jour;
    throw std::logic_error("no day");
}

// Compares two lengths in days with the same tolerance of 1e-9.
MATCHER_P(Duree, attendue, "") { return std::abs(arg - attendue) < 1e-9; }

// ---- days and weeks of a period ----

struct CasPeriode {
    const char* Nom;
    TDateTime Debut;
    TDateTime Fin;
    // The number of days in each week touched by the period, in order; weeks start on Monday.
    std::vector<std::size_t> JoursParSemaine;
};

class PeriodeTest : public ::testing::TestWithParam<CasPeriode> {};

TEST_P(PeriodeTest, AnEmptyPeriodGivesOneEmptyDayADayInTheWeeksThatHoldThem) {
    const CasPeriode& cas = GetParam();
    const TRapportActivite rapport = Construit({}, Periode(cas.Debut, cas.Fin));
    const TDateTime premier = DateOf(cas.Debut);
    // Both end days count, whatever their hours: Wednesday T(2) to Wednesday T(9) is 7 days apart
    // and gives 8. Rounding absorbs any tiny error in the difference.
    ASSERT_EQ(rapport.Jours.size(), static_cast<std::size_t>(std::lround(DateOf(cas.Fin) - premier)) + 1);
    for (std::size_t i = 0; i < rapport.Jours.size(); ++i) {
        EXPECT_EQ(rapport.Jours[i].DD, premier + static_cast<double>(i));
        // An empty day is marked by an end equal to its start, at midnight.
        EXPECT_EQ(rapport.Jours[i].DF, rapport.Jours[i].DD);
    }
    std::vector<std::size_t> jours;
    for (const TSemaineRapport& semaine : rapport.Semaines) {
        jours.push_back(semaine.Jours.size());
        // A week holds indexes into rapport.Jours, not copies of the days, so the order of that
        // vector must not change once the weeks are built.
        for (const std::size_t i : semaine.Jours)
            EXPECT_EQ(CleSemaine(rapport.Jours[i].DD), semaine.NumeroSemaine);
    }
    EXPECT_EQ(jours, cas.JoursParSemaine);
}

// T(0) is a Monday, so T(2) to T(9) gives Wednesday to Sunday, 5 days, then Monday to Wednesday, 3
// days. The last case starts and ends on the same date and still gives one day.
INSTANTIATE_TEST_SUITE_P(Periodes, PeriodeTest,
                         ::testing::Values(CasPeriode{"WednesdayToNextWednesday", T(2), T(9), {5, 3}},
                                           CasPeriode{"SaturdaySunday", T(5), T(6), {2}},
                                           CasPeriode{"TuesdayFriday", T(1), T(4), {4}},
                                           CasPeriode{"OneDay", T(3, 8), T(3, 20), {1}}),
                         [](const auto& info) { return std::string(info.param.Nom); });

TEST(RapportActivite, APeriodEndingOnADayBeforeItsStartGivesNoReport) {
    // The start is Thursday at midnight and the end Wednesday at 23:00. The end falls on an
    // earlier date, so the result is an empty optional and not a report without days.
    EXPECT_FALSE(ConstruitRapportActivite({}, Periode(T(3), T(2, 23))).has_value());
}

TEST(RapportActivite, DaysOutsideThePeriodGoAndItsLastDayIsAlwaysEmpty) {
    const std::vector<TActiviteRapport> activites = {
        Repos(T(-2, 18), T(-1, 6)), A(atConduite, T(-1, 6), T(-1, 9)),   // Sunday: before the period
        Repos(T(-1, 9), T(1, 6)),   A(atConduite, T(1, 6), T(1, 8)),     // Tuesday
        Repos(T(1, 8), T(2, 6)),    A(atConduite, T(2, 6), T(2, 7)),     // Wednesday: the control's day
        Repos(T(2, 7), T(2, 9))};
    const TRapportActivite rapport = Construit(activites, Periode(T(0), T(2, 10)));
    ASSERT_EQ(rapport.Jours.size(), 3u);
    // Monday has no work, as the rest runs from Sunday 09:00 to Tuesday 06:00. It gets a
    // placeholder at midnight, so the report keeps one entry per date.
    EXPECT_EQ(rapport.Jours[0].DD, T(0));
    EXPECT_EQ(rapport.Jours[0].DF, T(0));
    // A worked day starts when the rest before it ends, here at 06:00, and not at midnight.
    EXPECT_EQ(rapport.Jours[1].DD, T(1, 6));
    EXPECT_THAT(rapport.Jours[1].Conduite, Duree(2 * kHeure));
    // Wednesday's hour of driving is dropped and the day is replaced by an empty one starting at
    // midnight, because the control takes place during it.
    EXPECT_EQ(rapport.Jours[2].DD, T(2));
    EXPECT_EQ(rapport.Jours[2].Conduite, 0);
}

// ---- the walk of the activities ----

TEST(RapportActivite, ActivitiesBeforeTheFirstRestWithARestKindBelongToNoDay) {
    // The rest from 05:00 to 06:00 is the first with a rest kind, so the day opens at 06:00. What
    // precedes it is ignored, the break at 03:00 included, since a break opens no day.
    const std::vector<TActiviteRapport> activites = {
        A(atConduite, T(0, 1), T(0, 3), 120), Pause(T(0, 3), T(0, 4)), A(atTravail, T(0, 4), T(0, 5)),
        Repos(T(0, 5), T(0, 6)),
        A(atConduite, T(0, 6), T(0, 8), 150), A(atTravail, T(0, 8), T(0, 9)), A(atDispo, T(0, 9), T(0, 9, 30), 0),
        A(atConduite, T(0, 9, 30), T(0, 10), 40), Pause(T(0, 10), T(0, 11))};
    const TRapportActivite rapport = Construit(activites, Periode(T(0), T(1)));
    ASSERT_EQ(rapport.Jours.size(), 2u);
    const TJourRapport& jour = rapport.Jours[0];
    EXPECT_EQ(jour.DD, T(0, 6));
    EXPECT_EQ(jour.DF, T(0, 10));  // a break ends no day
    // 2 h from 06:00 plus half an hour from 09:30; the 2 h driven from 01:00 are not counted.
    EXPECT_THAT(jour.Conduite, Duree(2.5 * kHeure));
    EXPECT_THAT(jour.Travail, Duree(kHeure));
    EXPECT_THAT(jour.Dispo, Duree(0.5 * kHeure));
    // 150 + 0 + 40, without the 120 km driven before the day opened.
    EXPECT_EQ(jour.Kms, 190);
}

struct CasNuit {
    TDateTime Debut;
    TDateTime Fin;
    TDateTime Nuit;
};

class NuitTest : public ::testing::TestWithParam<CasNuit> {};

TEST_P(NuitTest, TheNightFrom21To5CountsTheWorkInsideIt) {
    const CasNuit& cas = GetParam();
    const TRapportActivite rapport =
        Construit({Repos(T(-1, 12), T(0)), A(atTravail, cas.Debut, cas.Fin)}, Periode(T(0), T(1)));
    // The day is looked up at midnight, where the rest ends, although the work begins later.
    EXPECT_THAT(Jour(rapport, T(0)).HeuresNuit, Duree(cas.Nuit));
}

// Work from 04:00 to 06:00 meets the night for 1 h, and from 20:00 to 23:00 for 2 h. The last case
// runs from 02:00 to 03:00 the next day: 3 h up to 05:00 plus 6 h from 21:00, counted whole on the
// day that opened at midnight.
INSTANTIATE_TEST_SUITE_P(Nuits, NuitTest,
                         ::testing::Values(CasNuit{T(0, 4), T(0, 6), kHeure}, CasNuit{T(0, 20), T(0, 23), 2 * kHeure},
                                           CasNuit{T(0, 6), T(0, 20), 0},
                                           CasNuit{T(0, 2), T(1, 3), 3 * kHeure + 6 * kHeure}));

struct CasPause {
    int Edition;
    int Secondes;
    TDateTime Travail;
};

class PauseTest : public ::testing::TestWithParam<CasPause> {};

// The break's length is the difference of two instants: 08:00 to 08:15 comes out a hair under
// 15 minutes and still counts as 15.
TEST_P(PauseTest, InTheSwissEditionABreakUnder15MinutesIsWork) {
    const CasPause& cas = GetParam();
    // Splits the seconds into minutes and seconds: 899 gives 08:14:59 and 900 gives 08:15:00.
    const TDateTime reprise = T(0, 8, cas.Secondes / 60, cas.Secondes % 60);
    const std::vector<TActiviteRapport> activites = {Repos(T(-1, 20), T(0, 6)), A(atConduite, T(0, 6), T(0, 8)),
                                                     Pause(T(0, 8), reprise), A(atConduite, reprise, T(0, 10))};
    const TRapportActivite rapport = Construit(activites, Periode(T(0), T(1), cas.Edition));
    EXPECT_THAT(rapport.Jours[0].Travail, Duree(cas.Travail));
    // Two stretches of 2 h, the second shortened by the break. A short break is added to the work
    // and never to the driving.
    EXPECT_THAT(rapport.Jours[0].Conduite, Duree(4 * kHeure - cas.Secondes * kSeconde));
}

// Edition 2 turns a break of 899 s wholly into work and one of 900 s not at all: the limit itself
// is already a break. In edition 0 even 600 s add no work.
INSTANTIATE_TEST_SUITE_P(Pauses, PauseTest,
                         ::testing::Values(CasPause{2, 600, 10 * kMinute}, CasPause{2, 899, 899 * kSeconde},
                                           CasPause{2, 900, 0}, CasPause{2, 901, 0}, CasPause{2, 1200, 0},
                                           CasPause{0, 600, 0}));

struct CasRepos {
    const char* Nom;
    TDateTime FinTravail;
    TDateTime FinRepos;
    // The length of the run the rest belongs to; without a value, the rest's own length is used.
    std::optional<TDateTime> Bloc;
    TDateTime RJ;
    TDateTime RJ24;
};

class ReposTest : public ::testing::TestWithParam<CasRepos> {};

// The day opens at 06:00 on Monday; its work ends, then the daily rest closes it.
TEST_P(ReposTest, TheDailyRestAndTheRestWithin24HoursOfTheDay) {
    const CasRepos& cas = GetParam();
    const std::vector<TActiviteRapport> activites = {Repos(T(-1, 18), T(0, 6)), A(atTravail, T(0, 6), cas.FinTravail),
                                                     Repos(cas.FinTravail, cas.FinRepos, cas.Bloc)};
    const TRapportActivite rapport = Construit(activites, Periode(T(0), T(1)));
    // The day opens at 06:00, when the first rest ends, so its 24 hours close at T(1, 6).
    const TJourRapport& jour = Jour(rapport, T(0, 6));
    EXPECT_THAT(jour.RJ, Duree(cas.RJ));
    EXPECT_THAT(jour.RJ24, Duree(cas.RJ24));
}

// RJ takes the length of the run and RJ24 the part of the rest before 06:00 the next day. A rest
// from 16:00 to 09:00 gives 17 h and 14 h. A run of 20 h changes RJ alone. A run reaching 1
// January 2500 counts as 0 in RJ, while RJ24 keeps its 14 h. When work goes on until 08:00 the
// next day, the 24 hours are already over and RJ24 is 0.
INSTANTIATE_TEST_SUITE_P(
    Repos, ReposTest,
    ::testing::Values(CasRepos{"EndingInsideThe24Hours", T(0, 16), T(1, 5), std::nullopt, 13 * kHeure, 13 * kHeure},
                      CasRepos{"EndingAfterThe24Hours", T(0, 16), T(1, 9), std::nullopt, 17 * kHeure, 14 * kHeure},
                      CasRepos{"ARunLongerThanTheRest", T(0, 16), T(1, 5), 20 * kHeure, 20 * kHeure, 13 * kHeure},
                      CasRepos{"ReachingTheYear2500", T(0, 16), T(1, 9), EncodeDate(2500, 1, 1) - T(0, 16), 0,
                               14 * kHeure},
                      CasRepos{"WorkBeyondThe24Hours", T(1, 8), T(1, 18), std::nullopt, 10 * kHeure, 0}),
    [](const auto& info) { return std::string(info.param.Nom); });

TEST(RapportActivite, EachWeekAddsThePreviousWeeksDrivingOverTwoWeeks) {
    const std::vector<TActiviteRapport> activites = {
        Repos(T(-1, 18), T(0, 6)),  A(atConduite, T(0, 6), T(0, 8)),    // week 1: 2 h
        Repos(T(0, 8), T(7, 6)),    A(atConduite, T(7, 6), T(7, 9)),    // week 2: 3 h
        Repos(T(7, 9), T(15, 6)),   A(atConduite, T(15, 6), T(15, 7)),  // week 3: 1 h
        Repos(T(15, 7), T(16, 6))};
    // T(20) is a Sunday, so the period covers exactly three full weeks.
    const TRapportActivite rapport = Construit(activites, Periode(T(0), T(20)));
    ASSERT_EQ(rapport.Semaines.size(), 3u);
    const TDateTime conduite[] = {2 * kHeure, 3 * kHeure, kHeure};
    // The sum covers a week and the one before it only: the third gives 3 + 1 = 4 h and not 6 h.
    // The first has no earlier week in the report and stands alone.
    const TDateTime deuxSemaines[] = {2 * kHeure, 5 * kHeure, 4 * kHeure};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(rapport.Semaines[k].NumeroSemaine, CleSemaine(T(0)) + static_cast<int>(k));
        EXPECT_THAT(rapport.Semaines[k].Conduite, Duree(conduite[k])) << k;
        EXPECT_THAT(rapport.Semaines[k].ConduiteSur2Semaines, Duree(deuxSemaines[k])) << k;
    }
}

// ---- the activities of a merged list ----

TEST(RapportActivite, TheListGivesItsCurrentActivitiesOnly) {
    TEventList liste;
    // Two activities share 08:00 to 09:00; the one with the higher brut takes the place of the
    // other, so four lines give three activities.
    karvelon::testing::ParseEvents("base 2006-11-27\n"
                                   "Activite 06:00 08:00 C 1 0 kms=120\n"
                                   "Activite 08:00 09:00 T 1 0 brut=1\n"   // replaced by a modification
                                   "Activite 08:00 09:00 D 1 0 brut=2\n"   // the modification
                                   "Activite 09:00 10:00 R 1 0\n",
                                   liste);
    const std::vector<TActiviteRapport> activites = ActivitesRapport(liste);
    ASSERT_EQ(activites.size(), 3u);
    EXPECT_EQ(activites[0].Type, atConduite);
    EXPECT_EQ(activites[0].Kms, 120);
    EXPECT_THAT(activites[0].Duree, Duree(2 * kHeure));
    EXPECT_EQ(activites[1].Type, atDispo);
    EXPECT_EQ(activites[2].Type, atRepos);
    // The script's base date is the same Monday as T, so its 09:00 reads as T(0, 9).
    EXPECT_EQ(activites[2].DebutLocal, T(0, 9));
}

}  // namespace
}  // namespace karvelon::test_RapportActiviteConducteurTest
