/*
 * Checks how continuous driving above 4 h 30 is found and reported as code 1, from two sides. The
 * scenario table runs the whole calculation on synthetic days and compares the rows that come out.
 * The fixture after it leaves the calculation aside and calls the break table functions on a state
 * built by hand, so that order, merging and clearing can be seen entry by entry. One rule is
 * behind both: driving adds up until a break of 45 min, or a 15 min part followed later by a 30
 * min part, closes the sequence.
 */
#include <gtest/gtest.h>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011ConduiteContinue.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011ConduiteContinue {
namespace {

using Remplissage = std::function<void(karvelon::testing::SyntheticActivities&)>;

// One code 1 row a scenario must give. segments counts the driving blocks read since the last
// report, which can be more than the blocks lying between debut and fin.
struct Attendu {
    std::string duree;  // "" when no code 1 row
    TDateTime debut = 0, fin = 0;
    std::string segments;
};

struct Cas {
    const char* nom;
    Remplissage remplit;
    std::vector<Attendu> attendus;
};

// Driving starts on Monday 06:00; the day ends with an 11 h rest carrying a daily-rest cut.
TEST(Suisse2011ConduiteContinue, Scenarios) {
    const Cas cas[] = {
        {"4 h 30 then a full break: nothing",
         [](auto& a) {
             // Exactly 4 h 30 is still within the limit, and the 45 min break resets the total.
             // The 1 h and 3 h that follow make only 4 h.
             a.Conduite(Hours(4, 30));
             a.Repos(Hours(0, 45));
             a.Conduite(Hours(1));
             a.Repos(Hours(0, 10));
             a.Conduite(Hours(3));
         },
         {}},
        {"5 h, 15, 30, 30, 30, 5: reported at the 5 min break up to the 30 min break",
         [](auto& a) {
             // The 15 and 30 min breaks together close the sequence at 11:45, after 5 h + 30 min.
             // The row is written once the next 30 min of driving is over, so the count takes in
             // that block as well and gives 3.
             a.Conduite(Hours(5));
             a.Repos(Hours(0, 15));
             a.Conduite(Hours(0, 30));
             a.Repos(Hours(0, 30));
             a.Conduite(Hours(0, 30));
             a.Repos(Hours(0, 5));
         },
         {{"05:30", Jour(0, 6), Jour(0, 11, 45), "3"}}},
        {"report at the cut without a later break",
         [](auto& a) {
             // 20 min is too short to break driving on its own, so 3 h and 2 h add up to 5 h,
             // ending at 11:20.
             a.Conduite(Hours(3));
             a.Repos(Hours(0, 20));
             a.Conduite(Hours(2));
         },
         {{"05:00", Jour(0, 6), Jour(0, 11, 20), "2"}}},
        {"availability then rest form one full break",
         [](auto& a) {
             // 20 and 25 min touch and are measured as one break of 45 min, so the 4 h and the 1 h
             // are not summed.
             a.Conduite(Hours(4));
             a.Dispo(Hours(0, 20));
             a.Repos(Hours(0, 25));
             a.Conduite(Hours(1));
             a.Repos(Hours(0, 5));
         },
         {}},
        {"work does not break driving",
         [](auto& a) {
             // The 45 min of work add nothing to the 5 h of driving but push its end to 11:45.
             a.Conduite(Hours(4));
             a.Travail(Hours(0, 45));
             a.Conduite(Hours(1));
         },
         {{"05:00", Jour(0, 6), Jour(0, 11, 45), "2"}}},
        {"two excesses in one day",
         [](auto& a) {
             // The first sequence ends at 11:00 but is reported at the 5 min break, hence its two
             // blocks. The second one comes out at the cut.
             a.Conduite(Hours(5));
             a.Repos(Hours(0, 45));
             a.Conduite(Hours(4, 40));
             a.Repos(Hours(0, 5));
         },
         // The block count restarts at the first report: the second row counts none.
         {{"05:00", Jour(0, 6), Jour(0, 11), "2"},
          {"04:40", Jour(0, 11, 45), Jour(0, 16, 25), "0"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        c.remplit(s.Activites);
        // This cut closes the service and brings out an excess that is still pending.
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(), 1);
        const auto lignes = s.DeCode(1);
        // Must stop the test on a wrong count, because the loop reads both lists with the same
        // index.
        ASSERT_EQ(lignes.size(), c.attendus.size());
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            EXPECT_EQ(lignes[i].Duree, c.attendus[i].duree);
            EXPECT_EQ(lignes[i].Norme, "04:30");
            EXPECT_DOUBLE_EQ(lignes[i].DHDebut, c.attendus[i].debut);
            EXPECT_NEAR(lignes[i].DHFin, c.attendus[i].fin, kOneMilliSecond);
            EXPECT_EQ(lignes[i].ListeCleValeur,
                      std::vector<std::string>{"NbSegmentConduite=" + c.attendus[i].segments});
        }
    }
}

// A table of breaks, positions from 1, with their driving totals.
class TableCoupures : public ::testing::Test {
protected:
    // The limits are set by hand, as no parameters are loaded here. The breaks start on Jour(1),
    // so findings fall inside the period.
    TableCoupures() {
        E.P.INTER_15 = Hours(0, 15);
        E.P.INTER_45 = Hours(0, 45);
        E.P.COND_CC = Hours(4, 30);
        E.DebutPeriode = Jour(0);
        E.FinPeriode = Jour(7);
        E.AjouteResultat = Lignes.Writer();
    }
    // Breaks that do not touch each other, one hour apart.
    void Ajoute(TDateTime longueur, TDateTime conduite) {
        // conduite is the driving total reached at the break, not the driving since the previous
        // one.
        fin_ += Hours(1);
        AjouteReposCoupure(E, longueur, fin_, conduite, fin_ - longueur);
    }
    int Occupees() const {
        int n = 0;
        for (int i = 1; i <= kTailleTabSommeCoup; ++i) n += E.TabSommeCoup[i].EstLibre() ? 0 : 1;
        return n;
    }

    TEtatSuisse2011 E;
    karvelon::testing::RecordingRowWriter Lignes;
    TDateTime fin_ = Jour(1);
};

// The length is cut to whole minutes before 30 s are added: 44 min 40 s becomes 44:30 and misses
// 45, while 45 min becomes 45:30.
TEST_F(TableCoupures, ABreakIsComparedInWholeMinutesPlusThirtySeconds) {
    Ajoute(Hours(0, 44) + 40 * kOneSecond, Hours(4));
    Ajoute(Hours(0, 5), Hours(5));
    EXPECT_FALSE(ChercheReposCoupure(E).has_value());  // 44:30 is no full break

    // The 15 min part has to come first, so 16 min after the 44 min break make no pair, though
    // both lengths would do.
    Ajoute(Hours(0, 16), Hours(5, 30));
    Ajoute(Hours(0, 5), Hours(6));
    // Walking back: 16 min, then the 44 min 40 s (a 30 min part), then nothing before it.
    EXPECT_FALSE(ChercheReposCoupure(E).has_value());
    E.TabSommeCoup[1].Duree = Hours(0, 45);
    const auto entree = ChercheReposCoupure(E);
    ASSERT_TRUE(entree.has_value());
    EXPECT_EQ(entree->Ordre, 1);
}

TEST_F(TableCoupures, TheFiftyFirstBreakIsNotStored) {
    for (int i = 0; i < 51; ++i) Ajoute(Hours(0, 10), Hours(1));
    EXPECT_EQ(Occupees(), 50);
    // The last place still ends at 50 h: the extra break was dropped and did not overwrite it.
    EXPECT_NEAR(E.TabSommeCoup[50].Fin, Jour(1) + Hours(50), kOneMilliSecond);
}

TEST_F(TableCoupures, AContiguousBreakExtendsTheLastEntry) {
    Ajoute(Hours(0, 10), Hours(1));
    // The length passed is that of the added 20 min alone, while the start is that of the first
    // break, 10 min before fin_.
    AjouteReposCoupure(E, Hours(0, 20), fin_ + Hours(0, 20), Hours(1), fin_ - Hours(0, 10));
    EXPECT_EQ(Occupees(), 1);
    EXPECT_DOUBLE_EQ(E.TabSommeCoup[1].Duree, Hours(0, 30));
}

TEST_F(TableCoupures, AfterAQualifyingBreakAMovedEmptyEntryHoldsTheHighestOrder) {
    // 15 min, 30 min, then 10 min: the 30 min break with the 15 min before it qualifies.
    E.Sequence = {Hours(6), Jour(1, 0), Jour(1, 3), 3};
    Ajoute(Hours(0, 15), Hours(5));
    Ajoute(Hours(0, 30), Hours(5, 30));
    Ajoute(Hours(0, 10), Hours(6));
    const auto entree = ChercheReposCoupure(E);
    ASSERT_TRUE(entree.has_value());
    EXPECT_EQ(entree->Ordre, 2);
    // The report takes the 5 h 30 reached at entry 2 out of the running 6 h, which leaves 30 min,
    // and the new sequence starts where that break ends, at 02:00. The 10 min break moves to
    // position 1 and its total drops by the same 5 h 30.
    GereConduiteContinueSuisse2011(E, entree);
    ASSERT_EQ(Lignes.Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(Lignes.Rows[0].Duree, Hours(5, 30));
    EXPECT_DOUBLE_EQ(E.Sequence.Total, Hours(0, 30));
    EXPECT_DOUBLE_EQ(E.Sequence.Debut, Jour(1, 2));
    ASSERT_FALSE(E.TabSommeCoup[1].EstLibre());
    EXPECT_DOUBLE_EQ(E.TabSommeCoup[1].Conduite, Hours(0, 30));
    EXPECT_EQ(E.TabSommeCoup[48].Ordre, 48);  // moved empty entry

    // A break right after the 10 min one is stored as a new entry, not added to it.
    AjouteReposCoupure(E, Hours(0, 5), fin_ + Hours(0, 5), Hours(0, 30), fin_ - Hours(0, 10));
    EXPECT_EQ(Occupees(), 2);
    EXPECT_DOUBLE_EQ(E.TabSommeCoup[1].Duree, Hours(0, 10));
    EXPECT_DOUBLE_EQ(E.TabSommeCoup[2].Duree, Hours(0, 5));

    // Once the table is emptied, contiguous breaks merge again.
    RazTabSommeCoup(E);
    Ajoute(Hours(0, 10), Hours(1));
    AjouteReposCoupure(E, Hours(0, 5), fin_ + Hours(0, 5), Hours(1), fin_ - Hours(0, 10));
    EXPECT_EQ(Occupees(), 1);
}

// Ajoute fills only the table, so E.Sequence has no driving yet. A break recorded in that state
// clears the earlier 30 min entry and is not stored itself.
TEST_F(TableCoupures, ABreakBeforeAnyDrivingEmptiesTheTable) {
    Ajoute(Hours(0, 30), Hours(2));
    TBloc repos;
    repos.Type = aRepos;
    repos.Debut = Jour(2);
    repos.Fin = Jour(2, 0, 20);
    repos.Duree = Hours(0, 20);
    EnregistreCoupure(E, repos);
    EXPECT_EQ(Occupees(), 0);
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011ConduiteContinue
