/*
 * Exercises GereReposHebdoSuede, which compares weekly rests with two norms and fills two output
 * lists, compensations due and breaches, and the helpers that keep rests ordered by length and
 * look one up by start. Hebdo fills the input list and Gere runs the rule on empty outputs with
 * norms of 45 h and 24 h. Only the test of an already listed rest calls the rule directly, because
 * it needs an output list that is filled beforehand.
 */
#include <gtest/gtest.h>

#include "engine/frame/uZemReposHebdo.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemReposHebdo {
namespace {

using testing::Hours;

// 13 May 2024 is a Monday and dates count in days, so kLundi + 5 and kLundi + 12 are the Saturdays
// of two successive weeks.
const TDateTime kLundi = EncodeDate(2024, 5, 13);

struct Resultat {
    TListePGRepos infractions;
    TListeRecup recups;
};

void Hebdo(TListePGRepos& rests, TDateTime debut, TDateTime duree) {
    rests.Emplace(debut, debut + duree, 2, 0);
}

Resultat Gere(const TListePGRepos& rests, TDateTime debut, TDateTime fin, bool verifie = true) {
    Resultat r;
    GereReposHebdoSuede(&rests, &r.infractions, &r.recups, debut, fin, Hours(45), Hours(24), false,
                        2, verifie);
    return r;
}

TEST(GereReposHebdoSuede, SurplusOfALongRestAlone) {
    TListePGRepos rests;
    Hebdo(rests, kLundi + 5, Hours(50));
    const Resultat r = Gere(rests, kLundi + 1, kLundi + 3);  // one window
    ASSERT_EQ(r.recups.Count(), 1);
    EXPECT_EQ(r.recups[0].Marque, 0);
    // 50 h of rest less the 45 h norm leaves 5 h.
    EXPECT_NEAR(r.recups[0].Montant, Hours(5), 1e-9);
    EXPECT_EQ(r.recups[0].TypeRepos, "H");
    EXPECT_TRUE(r.infractions.Empty());
}

TEST(GereReposHebdoSuede, TwoShortRests) {
    TListePGRepos rests;
    Hebdo(rests, kLundi + 5, Hours(30));
    Hebdo(rests, kLundi + 12, Hours(20));
    const Resultat r = Gere(rests, kLundi, kLundi);
    ASSERT_EQ(r.recups.Count(), 2);
    EXPECT_NEAR(r.recups[0].Montant, Hours(15), 1e-9);
    EXPECT_NEAR(r.recups[1].Montant, Hours(25), 1e-9);
    // The 30 h rest clears the 24 h norm, so one breach remains: the 20 h rest, held against 45 h.
    ASSERT_EQ(r.infractions.Count(), 1);
    EXPECT_EQ(r.infractions[0].Debut, kLundi + 12);
    EXPECT_NEAR(r.infractions[0].Norme, Hours(45), 1e-9);

    TListePGRepos courts;
    Hebdo(courts, kLundi + 5, Hours(20));
    Hebdo(courts, kLundi + 12, Hours(10));
    const Resultat s = Gere(courts, kLundi, kLundi);
    ASSERT_EQ(s.recups.Count(), 2);
    EXPECT_NEAR(s.recups[0].Montant, Hours(25), 1e-9);
    EXPECT_NEAR(s.recups[1].Montant, Hours(35), 1e-9);
    // Neither 20 h nor 10 h reaches 24 h, so both rests are breaches, one against each norm.
    ASSERT_EQ(s.infractions.Count(), 2);
    EXPECT_NEAR(s.infractions[0].Norme, Hours(45), 1e-9);
    EXPECT_NEAR(s.infractions[1].Norme, Hours(24), 1e-9);
}

TEST(GereReposHebdoSuede, AlreadyListedRestIsNotCountedAgain) {
    TListePGRepos rests;
    Hebdo(rests, kLundi + 5, Hours(20));
    Hebdo(rests, kLundi + 12, Hours(10));
    Resultat r;
    // Same start and end as the first rest, which then gives neither a compensation nor a second
    // breach.
    r.infractions.Emplace(kLundi + 5, kLundi + 5 + Hours(20), 2, 0);
    GereReposHebdoSuede(&rests, &r.infractions, &r.recups, kLundi, kLundi, Hours(45), Hours(24),
                        false, 2, true);
    EXPECT_EQ(r.recups.Count(), 1);       // only the 10 h rest
    EXPECT_EQ(r.infractions.Count(), 2);  // the 10 h rest joins the listed one
}

TEST(GereReposHebdoSuede, RestFromBeforeTheWindowIsVirtual) {
    TListePGRepos rests;
    Hebdo(rests, kLundi - Hours(50), Hours(96));  // 46 h into the window
    const Resultat r = Gere(rests, kLundi, kLundi);
    EXPECT_TRUE(r.recups.Empty());  // no surplus for a virtual rest
    EXPECT_TRUE(r.infractions.Empty());
}

TEST(GereReposHebdoSuede, OneWindowPerWeekOfThePeriod) {
    TListePGRepos rests;
    Hebdo(rests, kLundi + 5, Hours(50));
    // The rest of kLundi + 5 also falls in the window opened a week earlier, so windows run past
    // their own week and overlap.
    const Resultat r = Gere(rests, kLundi - 7, kLundi + 1);  // windows from the week before
    EXPECT_EQ(r.recups.Count(), 2);                          // the rest is in both windows
    TListePGRepos vide;
    EXPECT_TRUE(Gere(vide, kLundi, kLundi).recups.Empty());
}

TEST(InsereParDuree, KeepsDescendingOrderAndArrivalOrder) {
    TListePGRepos l;
    TPGRepos a(kLundi, kLundi + Hours(10), 2, 0);
    TPGRepos b(kLundi + 1, kLundi + 1 + Hours(20), 2, 0);
    TPGRepos c(kLundi + 2, kLundi + 2 + Hours(10), 2, 0);
    InsereParDuree(a, &l);
    InsereParDuree(b, &l);
    InsereParDuree(c, &l);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0].Debut, b.Debut);
    // a and c both last 10 h, so arrival decides between them; b, at 20 h, moves ahead of both.
    EXPECT_EQ(l[1].Debut, a.Debut);
    EXPECT_EQ(l[2].Debut, c.Debut);
    InsereParDuree(a, nullptr);
    // With the flag off the answer is false even though this start is in the list.
    EXPECT_FALSE(DejaDansListe(&l, false, a.Debut));
    EXPECT_TRUE(DejaDansListe(&l, true, a.Debut));
}

}  // namespace
}  // namespace karvelon::test_uZemReposHebdo
