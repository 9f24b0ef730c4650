/*
 * Tests how rests around a ferry or train crossing are judged, merged and selected.
 * VerifieReposFerryTrain gives a result from 1 to 5 with a duration and a flag, and it changes the
 * list it is given, so the tests build a new list for each call. FusionneRepos joins rests that
 * touch, over the whole list or from a given index. The last test uses the engine's shared
 * crossing list, which it resets first and empties at the end.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemFerryTrain.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemFerryTrain {
namespace {

using testing::Hours;

// Midnight of the test day. Offsets beyond 24 h fall on the next day, so Hours(30) is 06:00 the
// day after.
const TDateTime kJour = EncodeDate(2024, 5, 13);

TPGRepos& Repos(TListePGRepos& l, TDateTime debut, TDateTime fin) {
    return l.Emplace(kJour + debut, kJour + fin, 1, 0);
}

// The return value of VerifieReposFerryTrain with its two output arguments, gathered so that a
// test can read them together.
struct Verification {
    int result;
    TDateTime duree;
    bool morceau;
};

// Rests of the day starting at 06:00; the rest after boarding starts at DebutRj.
Verification Verifie(TListePGRepos& rests, TDateTime debutRj, TDateTime limite) {
    // Zeroed first, so the duration and the flag have a known value before the call receives them
    // by reference.
    Verification v{};
    v.result =
        VerifieReposFerryTrain(rests, v.duree, v.morceau, false, kJour + debutRj, kJour + limite,
                               kJour + Hours(6), Hours(3), Hours(9), Hours(11));
    return v;
}

// A single rest of 12 h reaches the 11 h passed as the full rest, which gives 1.
TEST(VerifieReposFerryTrain, OneLongRestAfterBoarding) {
    TListePGRepos rests;
    Repos(rests, Hours(18), Hours(30));
    const Verification v = Verifie(rests, Hours(18), Hours(30));
    EXPECT_EQ(v.result, 1);
    EXPECT_NEAR(v.duree, Hours(12), 1e-9);
}

// Neither rest reaches 9 h alone, but 5 + 6 = 11 h over the two gives 3.
TEST(VerifieReposFerryTrain, TwoRestsAfterBoardingAddUp) {
    TListePGRepos rests;
    Repos(rests, Hours(18, 30), Hours(23, 30));  // 5 h, then boarding
    Repos(rests, Hours(24), Hours(30));          // 6 h
    const Verification v = Verifie(rests, Hours(18, 30), Hours(30));
    EXPECT_EQ(v.result, 3);
    EXPECT_NEAR(v.duree, Hours(11), 1e-9);
}

// The rest after boarding is 9 h, enough for the shorter norm but not for 11 h. An earlier rest of
// 3 h makes it a split rest with result 2 and the flag set; without that piece the result is 4.
TEST(VerifieReposFerryTrain, NineHoursWithOrWithoutAnEarlierPiece) {
    TListePGRepos avec;
    Repos(avec, Hours(10), Hours(13));  // 3 h before boarding
    Repos(avec, Hours(20), Hours(29));  // 9 h after
    const Verification v = Verifie(avec, Hours(20), Hours(29));
    EXPECT_EQ(v.result, 2);
    EXPECT_TRUE(v.morceau);

    TListePGRepos sans;
    Repos(sans, Hours(20), Hours(29));
    const Verification w = Verifie(sans, Hours(20), Hours(29));
    EXPECT_EQ(w.result, 4);
    EXPECT_FALSE(w.morceau);
}

// With the limit at 09:00 the rest from 08:00 to 10:00 is cut to one hour, and the other rest
// lasts an hour too.
TEST(VerifieReposFerryTrain, NoRestInTheDayGivesTheLongestLeft) {
    TListePGRepos rests;
    Repos(rests, Hours(8), Hours(10));
    Repos(rests, Hours(12), Hours(13));
    // The limit lies before both rests end: none qualifies.
    const Verification v = Verifie(rests, Hours(7), Hours(9));
    EXPECT_EQ(v.result, 5);
    EXPECT_NEAR(v.duree, Hours(1), 1e-9);  // the first rest was cut at the limit
}

// The rest from 01:00 to 05:00 ends before the day starts at 06:00 and is removed. The one from 25
// h to 34 h is shortened to 30 h, the end of the 24 hours. A caller that still needs its rests
// unchanged must pass a copy.
TEST(VerifieReposFerryTrain, RemovesAndCutsTheCallersRests) {
    TListePGRepos rests;
    Repos(rests, Hours(1), Hours(5));    // before the day
    Repos(rests, Hours(25), Hours(34));  // cut at 06:00 + 24 h
    Verifie(rests, Hours(25), Hours(34));
    ASSERT_EQ(rests.Count(), 1);
    EXPECT_NEAR(rests[0].Fin, kJour + Hours(30), 1e-9);
}

TEST(FusionneRepos, TouchingRestsBecomeOne) {
    TListePGRepos rests;
    Repos(rests, Hours(8), Hours(10));
    Repos(rests, Hours(10), Hours(12));
    FusionneRepos(rests);
    ASSERT_EQ(rests.Count(), 1);
    EXPECT_EQ(rests[0].Debut, kJour + Hours(8));
    EXPECT_EQ(rests[0].Fin, kJour + Hours(12));

    TListePGRepos avecAjout;
    // An amount to add is carried by the first rest. Removing that rest in the merge would lose
    // the hour, so two entries remain.
    Repos(avecAjout, Hours(8), Hours(10)).AAjouter = Hours(1);
    Repos(avecAjout, Hours(10), Hours(12));
    FusionneRepos(avecAjout);
    EXPECT_EQ(avecAjout.Count(), 2);  // the first keeps its amount with zero length
}

// Rests appended a few at a time and merged from where the appending began give what a merge of
// the whole list gives.
TEST(FusionneRepos, MergingFromTheAppendedRestsIsTheWholeMerge) {
    std::mt19937 aleas(11);
    for (int essai = 0; essai < 50; ++essai) {
        TListePGRepos partiel, entier;
        TDateTime t = kJour;
        for (int lot = 0; lot < 30; ++lot) {
            // Index of the first rest appended in this round. When the round draws none it equals
            // the count, and the merge must accept that as well.
            const int avant = partiel.Count();
            for (int n = static_cast<int>(aleas() % 4); n > 0; --n) {
                // One time in three a gap of 1 to 90 minutes is left; otherwise the rest starts
                // exactly where the previous one ended. The first appended rest can thus touch one
                // from before avant, and the partial merge has to join them too.
                if (aleas() % 3 == 0) t += Hours(0, static_cast<int>(aleas() % 90) + 1);  // a gap
                const TDateTime fin = t + Hours(0, static_cast<int>(aleas() % 120) + 1);
                partiel.Emplace(t, fin, static_cast<int>(aleas() % 3), 0);
                // Takes the kind just drawn instead of drawing again, so both lists receive
                // identical rests.
                entier.Emplace(t, fin, partiel.Last().Genre, 0);
                t = fin;
            }
            FusionneRepos(partiel, avant);
            FusionneRepos(entier);
            ASSERT_EQ(partiel.Count(), entier.Count());
            for (int i = 0; i < partiel.Count(); ++i) {
                ASSERT_EQ(partiel[i].Debut, entier[i].Debut);
                ASSERT_EQ(partiel[i].Fin, entier[i].Fin);
                // Rests of different kinds may touch, so the kind kept by a merged rest must agree
                // as well.
                ASSERT_EQ(partiel[i].Genre, entier[i].Genre);
            }
        }
    }
}

TEST(ActivitesFerryTrain, PeriodCopiesAndDuration) {
    // ListeFerryTrain is shared by the whole engine, so activities left by another test would
    // change the counts.
    ResetEngineState();
    TListeFerryTrain& liste = ListeFerryTrain();
    liste.Emplace(aTravail, kJour + Hours(20), kJour + Hours(20, 30));
    liste.Emplace(aRepos, kJour + Hours(21), kJour + Hours(22));
    liste.Emplace(aDispo, kJour + Hours(40), kJour + Hours(41));
    EXPECT_EQ(ActivitesFerryTrainPeriode(nullptr, kJour, kJour + 1), nullptr);
    // From one day, the half hour of work is copied. The rest at 21:00 lies inside the window but
    // is left out, and the availability at 40 h belongs to the next day. A null list gives null,
    // and a null result counts as a duration of 0.
    const auto periode = ActivitesFerryTrainPeriode(&liste, kJour, kJour + 1);
    ASSERT_NE(periode, nullptr);
    EXPECT_EQ(periode->Count(), 1);
    EXPECT_NEAR(DureeActivitesFerryTrain(periode.get()), Hours(0, 30), 1e-9);
    EXPECT_EQ(DureeActivitesFerryTrain(nullptr), 0);
    ViderListeFerryTrain();
    EXPECT_TRUE(ListeFerryTrain().Empty());
    EXPECT_TRUE(IsCodeFerryTrain(17));
    EXPECT_FALSE(IsCodeFerryTrain(8));
}

}  // namespace
}  // namespace karvelon::test_uZemFerryTrain
