/*
 * Covers three routines on daily rests: trimming the list of reduced rests, recognising a rest
 * taken in parts, and finding a qualifying break in a time window. The list of reduced rests is
 * process-wide and is emptied by ResetEngineState, so the trimming test resets it before adding
 * its own entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemReposReduits.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemReposReduits {
namespace {

using testing::Hours;

TEST(RetireReposReduitsCourts, KeepsTheLongestOnes) {
    ResetEngineState();
    TRepoListReposReduitDansSemaine& l = ListeReposReduits();
    for (TDateTime d : {Hours(10), Hours(9, 30), Hours(9), Hours(10, 30), Hours(9, 15)})
        AjouteReposReduit(l, false, 0, 1, d, Hours(11), 0, 0);
    // Removes the three shortest (9 h, 9 h 15, 9 h 30) and leaves the others longest first,
    // although 10 h was added before 10 h 30.
    RetireReposReduitsCourts(l, 3);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0].Duree, Hours(10, 30));
    EXPECT_EQ(l[1].Duree, Hours(10));

    // Asking for more removals than there are entries empties the list, and an empty list is
    // accepted.
    RetireReposReduitsCourts(l, 3);
    EXPECT_TRUE(l.Empty());
    RetireReposReduitsCourts(l, 3);
    EXPECT_TRUE(l.Empty());
}

TEST(ListeReposReduits, EmptiedWithTheEngineState) {
    AjouteReposReduit(ListeReposReduits(), true, 0, 1, Hours(9), Hours(11), 0, 0);
    ResetEngineState();
    EXPECT_TRUE(ListeReposReduits().Empty());
}

bool Fractionne(std::vector<TDateTime> durees, int methode) {
    std::vector<TRep_J> slots;
    for (TDateTime d : durees) slots.emplace_back(0, d, d);
    return TestReposFractionnes(static_cast<int>(slots.size()), slots.data(), methode, Hours(3),
                                Hours(9), Hours(11, 24), Hours(2, 24));
}

TEST(TestReposFractionnes, BothMethods) {
    EXPECT_TRUE(Fractionne({Hours(3), Hours(9)}, 0));
    // Method 0 depends on order: 3 h then 9 h passes, the reverse does not.
    EXPECT_FALSE(Fractionne({Hours(9), Hours(3)}, 0));
    EXPECT_FALSE(Fractionne({Hours(12)}, 0));
    EXPECT_TRUE(Fractionne({Hours(9), Hours(2, 30)}, 1));
    // 9 h + 2 h 24 only equals the 11 h 24 limit, which is not enough; 2 h 30 passes.
    EXPECT_FALSE(Fractionne({Hours(9), Hours(2, 24)}, 1));
    EXPECT_FALSE(Fractionne({Hours(3), Hours(9)}, 2));
}

TEST(ReposCoupDansFenetre, LongestQualifyingBreak) {
    const TDateTime t = EncodeDate(2024, 5, 13);
    TReposCoup table[4];
    table[0].Duree = Hours(0, 45);
    table[0].Fin = t + Hours(10);
    table[1].Duree = Hours(1);
    table[1].Fin = t + Hours(12);  // at the window end
    table[2].Duree = Hours(2);
    table[2].Fin = t + Hours(13);  // after the window
    // The 3 is the last index, not a count: table[3] is returned further down.
    EXPECT_EQ(ReposCoupDansFenetre(table, 3, t, t + Hours(12), Hours(0, 45)), &table[1]);
    // Half a millisecond under 45 minutes still qualifies, but the full 45 minutes of table[0] is
    // preferred while its end lies in the window.
    table[3].Duree = Hours(0, 45) - 0.0005 / 86400;
    table[3].Fin = t + Hours(11);
    EXPECT_EQ(ReposCoupDansFenetre(table, 3, t, t + Hours(11), Hours(0, 45)), &table[0]);
    EXPECT_EQ(ReposCoupDansFenetre(table, 3, t + Hours(10, 30), t + Hours(11), Hours(0, 45)),
              &table[3]);
    EXPECT_EQ(ReposCoupDansFenetre(table, 3, t, t + Hours(9), 0), nullptr);
}

}  // namespace
}  // namespace karvelon::test_uZemReposReduits
