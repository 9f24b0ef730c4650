/*
 * Tests the records that the calculations share: weekly totals, day codes, compensation deadlines
 * and lists of rests. The Ajoute functions take a span or a date, find or create the week it falls
 * in and add to that week's totals, so the tests pass dates and look at the weeks that result.
 * Deadlines are worked out when a TRecup is constructed. Sorts of rests treat times within a
 * millisecond as equal and keep such items in order, which the last test checks against a
 * reference sort on generated lists.
 */
#include "engine/frame/uZemEnregistrements.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemEnregistrements {
namespace {

using testing::Hours;

const TDateTime kLundi = EncodeDate(2024, 1, 1);  // a Monday

// The span runs from Sunday 23:00 to Monday 01:00, so one hour goes to each week. Driving adds to
// Service as well as Conduite, and the one span counts once in NbConduite on both sides.
TEST(TListeSemaine, ADrivingSpanOverSundayMidnightIsSplitBetweenTheTwoWeeks) {
    TListeSemaine semaines;
    AjouteConduite(semaines, kLundi + 6 + Hours(23), kLundi + 7 + Hours(1));
    ASSERT_EQ(semaines.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(semaines[i].Debut, kLundi + 7 * i);
        EXPECT_DOUBLE_EQ(semaines[i].Fin, kLundi + 7 * (i + 1) - kOneMilliSecond);
        EXPECT_NEAR(semaines[i].Conduite, Hours(1), 1e-9);
        EXPECT_NEAR(semaines[i].Service, Hours(1), 1e-9);
        EXPECT_EQ(semaines[i].NbConduite, 1);
    }
}

// The 3 h of service come from AjouteService alone. If work and availability also added to it, the
// total would be 6 h.
TEST(TListeSemaine, WorkAndAvailabilityDoNotAddService) {
    TListeSemaine semaines;
    AjouteTravail(semaines, kLundi + Hours(8), kLundi + Hours(10));
    AjouteDispo(semaines, kLundi + Hours(10), kLundi + Hours(11));
    AjouteService(semaines, kLundi + Hours(8), kLundi + Hours(11));
    ASSERT_EQ(semaines.Count(), 1);
    EXPECT_NEAR(semaines[0].Travail, Hours(2), 1e-9);
    EXPECT_NEAR(semaines[0].Dispo, Hours(1), 1e-9);
    EXPECT_NEAR(semaines[0].Service, Hours(3), 1e-9);
    EXPECT_EQ(semaines[0].NbConduite, 0);
}

// The cut is made at the Monday of the week in which the span ends, kLundi + 14. The first week
// receives all that comes before, 14 - 0.5 = 13.5 days, and the second the remaining day; no
// record is made for the week between.
TEST(TListeSemaine, ASpanOfMoreThanAWeekCrossesOnlyOneBoundary) {
    TListeSemaine semaines;
    AjouteService(semaines, kLundi + Hours(12), kLundi + 15);  // ends on the third Monday
    ASSERT_EQ(semaines.Count(), 2);
    EXPECT_DOUBLE_EQ(semaines[0].Debut, kLundi);
    EXPECT_NEAR(semaines[0].Service, 14 - Hours(12), 1e-9);
    EXPECT_DOUBLE_EQ(semaines[1].Debut, kLundi + 14);
    EXPECT_NEAR(semaines[1].Service, 1, 1e-9);
}

// With false, IndexSemaine only searches and gives -1 when the week is missing; with true it adds
// the week. The increment functions create it on demand, here for kLundi + 8, and
// IncrementeCompteurReposSemaine returns the new count.
TEST(TListeSemaine, IndexAndCountersOfTheWeekOfADate) {
    TListeSemaine semaines;
    EXPECT_EQ(IndexSemaine(semaines, false, kLundi), -1);
    EXPECT_EQ(IndexSemaine(semaines, true, kLundi), 0);
    EXPECT_EQ(IndexSemaine(semaines, false, kLundi), 0);
    IncrementeCompteurSemaine(semaines, kLundi + 3.5);
    EXPECT_EQ(IncrementeCompteurReposSemaine(semaines, kLundi + 8), 1);
    EXPECT_EQ(IncrementeCompteurReposSemaine(semaines, kLundi + 9), 2);
    ASSERT_EQ(semaines.Count(), 2);
    EXPECT_EQ(semaines[0].Compteur, 1);
    EXPECT_EQ(semaines[0].CompteurRepos, 0);
    EXPECT_EQ(semaines[1].CompteurRepos, 2);
}

// The codes at 08:00 and 20:00 fall on the first entry's day and add up to 1 + 2 = 3 h. The two
// codes of the next day stay apart, giving three entries.
TEST(TListCJ, CodesOfTheFirstEntrysDayAreSummed) {
    TListCJ codes;
    EXPECT_EQ(AjouteCodeJournee(codes, kLundi + Hours(8), Hours(1)), 0);
    EXPECT_EQ(AjouteCodeJournee(codes, kLundi + Hours(20), Hours(2)), 0);
    EXPECT_EQ(AjouteCodeJournee(codes, kLundi + 1, Hours(1)), 0);
    // Only the first entry is compared: a later code of the second day makes a new entry.
    EXPECT_EQ(AjouteCodeJournee(codes, kLundi + 1 + Hours(5), Hours(1)), 0);
    ASSERT_EQ(codes.Count(), 3);
    EXPECT_NEAR(codes[0].Duree, Hours(3), 1e-9);
}

struct RecupCase {
    const char* typeRepos;
    bool hebdomadaire;
    int option;
    TDateTime echeance;
};

// The rest ends on Thursday 4 January. Kind "J" adds 21 days to that day, giving the 25th. Kinds
// "R" and "H" run on to a Sunday, and their result is the same for both settings of the weekly
// flag and option tried here.
TEST(TRecup, DeadlineByKindWeeklyFlagAndOption) {
    const TDateTime debut = kLundi + 2 + Hours(20);  // Wednesday 3 January 2024
    const TDateTime fin = kLundi + 3 + Hours(10);    // Thursday 4 January
    // 23:59 as a fraction of a day, to be added to a date at midnight.
    const TDateTime a2359 = 1 - kOneMinute;
    const RecupCase cases[] = {
        // day of the end at 23:59 + 7 days (Thursday 11) then on to Sunday 14
        {"R", false, 1, EncodeDate(2024, 1, 14) + a2359},
        {"R", true, 0, EncodeDate(2024, 1, 14) + a2359},
        // Sunday 23:59 that ends the third week after the rest's week
        {"H", true, 1, EncodeDate(2024, 1, 28) + a2359},
        {"H", false, 0, EncodeDate(2024, 1, 28) + a2359},
        {"J", false, 1, EncodeDate(2024, 1, 25) + a2359},
    };
    for (const RecupCase& c : cases) {
        const TRecup recup(c.typeRepos, 1, debut, fin, Hours(5), c.hebdomadaire, c.option);
        EXPECT_NEAR(recup.Echeance, c.echeance, 1e-9) << c.typeRepos << c.hebdomadaire << c.option;
    }
}

// Sunday 7 January plus 7 days is already Sunday the 14th. Moving on to the next Sunday regardless
// would give the 21st.
TEST(TRecup, ARestDeadlineOnASundayStaysThere) {
    const TDateTime dimanche = EncodeDateTime(2024, 1, 7, 10, 0);
    const TRecup recup("R", 1, dimanche - 0.5, dimanche, Hours(2), false, 0);
    EXPECT_NEAR(recup.Echeance, EncodeDate(2024, 1, 14) + 1 - kOneMinute, 1e-9);
}

// AAjouter counts in the effective duration, 9 + 1 = 10 h, and must survive a copy. Libere makes a
// TReposCoup free again and puts Ordre back to 0, so a reused record keeps no old rank.
TEST(RestRecords, EffectiveDurationAndCopies) {
    TPGRepos repos(kLundi, kLundi + Hours(9), 1, 0);
    repos.AAjouter = Hours(1);
    EXPECT_NEAR(repos.DureeEffective(), Hours(10), 1e-9);
    const auto copie = repos.Copie();
    EXPECT_DOUBLE_EQ(copie->AAjouter, Hours(1));
    EXPECT_EQ(copie->Genre, 1);

    TReposCoup coup;
    EXPECT_TRUE(coup.EstLibre());
    coup.Duree = Hours(0, 45);
    coup.Ordre = 3;
    EXPECT_EQ(coup.Copie()->Ordre, 3);
    coup.Libere();
    EXPECT_TRUE(coup.EstLibre());
    EXPECT_EQ(coup.Ordre, 0);
}

TEST(TReposList, SortsCompareWithAMillisecondTolerance) {
    TReposList liste;
    liste.Emplace(kLundi + Hours(5), kLundi + Hours(6), Hours(1));
    // Starts 0.4 ms before the previous rest, so an exact comparison would place it first. Within
    // the tolerance the two are equal and stay in the order of insertion.
    liste.Emplace(kLundi + Hours(5) - 0.4 * kOneMilliSecond, kLundi + Hours(9), Hours(4));
    liste.Emplace(kLundi, kLundi + Hours(2), Hours(2));
    liste.TriParDebut();
    EXPECT_DOUBLE_EQ(liste[0].Debut, kLundi);
    EXPECT_DOUBLE_EQ(liste[1].Duree, Hours(1));  // equal starts within 1 ms keep their order
    EXPECT_DOUBLE_EQ(liste[2].Duree, Hours(4));

    TrieParDureeDecroissante(liste);
    EXPECT_DOUBLE_EQ(liste[0].Duree, Hours(4));
    EXPECT_DOUBLE_EQ(liste[1].Duree, Hours(2));
    EXPECT_DOUBLE_EQ(liste[2].Duree, Hours(1));
}

// Long lists sort in n log n; the order is the tolerant insertion sort's, also when some starts lie
// within 1 ms of each other.
TEST(TReposList, LongListsSortAsTheTolerantInsertionSort) {
    // A fixed seed gives the same lists on every run, so a failure can be reproduced.
    std::mt19937 aleas(7);
    for (const bool proches : {false, true}) {
        for (int essai = 0; essai < 20; ++essai) {
            TReposList liste, attendu;
            for (int i = 0; i < 200; ++i) {
                // 200 starts are drawn from 300 possible minutes, which makes equal starts
                // frequent and puts the order of ties to the test.
                TDateTime debut = kLundi + Hours(0, static_cast<int>(aleas() % 300));
                // About a quarter of the starts move by 0, 0.4 or 0.8 ms. Starts of the same
                // minute then differ in value but still compare as equal.
                if (proches && aleas() % 4 == 0) debut += (aleas() % 3) * 0.4 * kOneMilliSecond;
                const TDateTime duree = Hours(0, static_cast<int>(aleas() % 120));
                liste.Emplace(debut, debut + duree, duree);
                attendu.Emplace(debut, debut + duree, duree);
            }
            // The reference order, made with the list's own Sort and the same tolerant comparison.
            attendu.Sort([](const TRep_J& a, const TRep_J& b) {
                return CompareDateTime(a.Debut, b.Debut) < 0;
            });
            liste.TriParDebut();
            for (int i = 0; i < liste.Count(); ++i) {
                // Compared exactly, without tolerance: two near-equal starts that changed places
                // must be noticed. Duree tells apart rests whose starts are identical.
                ASSERT_EQ(liste[i].Debut, attendu[i].Debut) << proches << " " << i;
                ASSERT_EQ(liste[i].Duree, attendu[i].Duree) << proches << " " << i;
            }
            // Both lists are already in order of start here, so rests of equal duration must keep
            // that order after the second sort.
            attendu.Sort([](const TRep_J& a, const TRep_J& b) {
                return CompareDateTime(a.Duree, b.Duree) > 0;
            });
            TrieParDureeDecroissante(liste);
            for (int i = 0; i < liste.Count(); ++i) {
                ASSERT_EQ(liste[i].Debut, attendu[i].Debut) << proches << " " << i;
                ASSERT_EQ(liste[i].Duree, attendu[i].Duree) << proches << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace karvelon::test_uZemEnregistrements
