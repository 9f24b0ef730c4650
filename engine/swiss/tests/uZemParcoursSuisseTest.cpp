// Walk of the Swiss module: segments, day-end marks and the crew state of a day.
#include <gtest/gtest.h>

#include "SwissTestSupport.h"

namespace karvelon::test_uZemParcoursSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

// Prepares a run over the scenario's activities and returns its segments.
std::vector<TZemModuleInfractionSuisseTest::Segment> SegmentsDe(SwissScenario& s) {
    // Wire must come before Prepare, which walks the connected rows. The one-day period does not
    // shorten the segment list: callers below still get a 40 h rest and the driving after it.
    TZemModuleInfractionSuisse module;
    testing::SwissResult result;
    s.Wire(module, result);
    TZemModuleInfractionSuisseTest t(module);
    t.Prepare(kLundi, kLundi);
    return t.Segments();
}

// Adjacent rows of one letter merge, and the duration is the difference of the rounded ends.
// Driving runs from 00:00:20 to 02:00:40 after kLundi, so the ends become 00:00 and 02:01 and the
// duration 2:01, whereas the raw 2:00:20 would round to 2:00.
TEST(SwissWalk, RowsOfOneLetterFormOneSegmentRoundedToTheMinute) {
    SwissScenario s(kLundi + 20 * kOneSecond);
    auto& a = s.Activities.Conduite(Hours(1) - 20 * kOneSecond);
    a.Km = 40;
    auto& b = s.Activities.Conduite(Hours(1) + 40 * kOneSecond);
    b.Km = -5;  // negative distances are not counted
    auto& r1 = s.Activities.Repos(Hours(1));
    r1.LieuRepos = 1;
    auto& r2 = s.Activities.Repos(Hours(10), "J1");
    r2.LieuRepos = 2;
    r2.Km = 7;  // a rest carries no distance
    const auto seg = SegmentsDe(s);
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_DOUBLE_EQ(seg[0].Debut, kLundi);
    EXPECT_DOUBLE_EQ(seg[0].Fin, kLundi + Hours(2, 1));
    EXPECT_DOUBLE_EQ(seg[0].Duree, Hours(2, 1));
    EXPECT_EQ(seg[0].Distance, 40);
    EXPECT_EQ(seg[0].MarqueFin, 0);
    EXPECT_EQ(seg[1].Code, 4);
    EXPECT_EQ(seg[1].Lieu, 2);  // the last row decides
    EXPECT_EQ(seg[1].Distance, 0);
    EXPECT_DOUBLE_EQ(seg[1].Duree, Hours(11));
}

// Mark 1 stands for a J cut and 2 for an H cut. The two 20 h rests merge into seg[1], whose mark
// comes from the last row with a cut code. X does not erase an earlier mark, so H2 then X still
// gives 2, and X twice leaves 0.
TEST(SwissWalk, LastMarkedRowDecidesTheDayEndMark) {
    struct Case {
        const char* premier;
        const char* second;
        int marque;
    };
    for (const Case c : {Case{"H1", "J1", 1}, Case{"J1", "H1", 2}, Case{"H2", "X", 2},
                         Case{"X", "J2", 1}, Case{"X", "X", 0}}) {
        SwissScenario s(kLundi);
        s.Activities.Conduite(Hours(2));
        s.Activities.Repos(Hours(20), c.premier);
        s.Activities.Repos(Hours(20), c.second);
        s.Activities.Conduite(Hours(2));
        s.Activities.Repos(Hours(11), "J1");
        const auto seg = SegmentsDe(s);
        ASSERT_EQ(seg.size(), 4u);
        EXPECT_EQ(seg[1].MarqueFin, c.marque) << c.premier << " " << c.second;
    }
}

// With CONDUITE_SEULE on, work and availability are read as rest, so five rows give four segments,
// the second being a rest of 30 + 20 = 50 min.
TEST(SwissWalk, DrivingOnlyTurnsEverythingElseIntoOneRest) {
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(2, 30));
    s.Activities.Travail(Hours(0, 30));
    s.Activities.Dispo(Hours(0, 20));
    s.Activities.Conduite(Hours(2, 30));
    s.Activities.Repos(Hours(11), "J1");
    s.Parameters.Answers["CONDUITE_SEULE"] = TVariant(true);
    const auto seg = SegmentsDe(s);
    ASSERT_EQ(seg.size(), 4u);
    EXPECT_EQ(seg[1].Code, 4);
    EXPECT_DOUBLE_EQ(seg[1].Duree, Hours(0, 50));
    EXPECT_EQ(seg[2].Code, 1);
    // The 50 min of work and availability are a break: no continuous driving.
    EXPECT_TRUE(s.Run().OfCode(1).empty());
    // With the option off, work and availability no longer interrupt the driving: 2:30 + 2:30 make
    // 5 h, above the 4:30 norm of code 1. The same scenario can be run again after an answer
    // changes.
    s.Parameters.Answers["CONDUITE_SEULE"] = TVariant(false);
    EXPECT_EQ(s.Run().OfCode(1).size(), 1u);
}

TEST(SwissWalk, DataEndingWithoutCut) {
    struct Case {
        bool decoupEnreg;
        int marque;
        std::size_t codes1;
    };
    // With the option off, the end of the data gets mark 2, the same as an H cut, and the 5 h are
    // reported. With it on, the mark stays 0 and the open day yields no code 1.
    for (const Case c : {Case{false, 2, 1}, Case{true, 0, 0}}) {
        SwissScenario s(kLundi);
        s.Activities.Conduite(Hours(5));
        s.Activities.Repos(Hours(0, 10));  // too short to close the driving period
        s.Parameters.Answers["USE_DECOUP_ENREG"] = TVariant(c.decoupEnreg);
        const auto seg = SegmentsDe(s);
        ASSERT_EQ(seg.size(), 2u);
        EXPECT_EQ(seg[1].MarqueFin, c.marque);
        // The day ends there (case 7 reports the 5 h) only when the end counts as a cut.
        EXPECT_EQ(s.Run().OfCode(1).size(), c.codes1);
    }
    // Without any parameter handler the built-in value is off.
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(5));
    s.Activities.Repos(Hours(0, 10));
    s.AnswerParameters = false;
    EXPECT_EQ(s.Run().OfCode(1).size(), 1u);
}

// The third argument of Prepare chooses how the crew state is settled. With option 0 the cut code
// decides: J2 gives 1, J1 gives 0. With option 1 the cut code is ignored and driving or work rows
// longer than 1 h are examined: 1 when they were shared with a co-driver, 0 as soon as one was
// not, -1 when no row is long enough.
TEST(SwissWalk, CrewStateOfTheDay) {
    struct Ligne {
        char lettre;
        int minutes;
        bool equipier;
    };
    struct Case {
        const char* nom;
        int option;
        std::vector<Ligne> lignes;
        const char* coupure;
        int equipage;
    };
    const std::vector<Case> cas = {
        {"cut code J2", 0, {{'C', 120, true}}, "J2", 1},
        {"cut code J1 even with co-driver codes", 0, {{'C', 120, true}}, "J1", 0},
        {"option 1: all long rows in crew", 1, {{'C', 120, true}, {'T', 90, true}}, "J1", 1},
        {"option 1: one long row alone",
         1,
         {{'C', 120, true}, {'C', 90, false}, {'T', 90, true}},
         "J2",
         0},
        {"option 1: a short row alone does not count",
         1,
         {{'C', 120, true}, {'T', 50, false}, {'C', 60, true}},
         "J1",
         1},
        {"option 1: exactly 1 h does not count", 1, {{'T', 60, false}, {'C', 120, true}}, "J1", 1},
        {"option 1: rests do not count", 1, {{'C', 120, true}, {'R', 120, false}}, "J1", 1},
        {"option 1: nothing long", 1, {{'C', 30, true}}, "J2", -1},
    };
    for (const Case& c : cas) {
        SwissScenario s(kLundi);
        for (const Ligne& l : c.lignes) {
            auto& a = s.Activities.Add(l.lettre == 'C'   ? aConduite
                                       : l.lettre == 'T' ? aTravail
                                                         : aRepos,
                                       Hours(0, l.minutes));
            if (l.equipier) a.Equipier = "000000";
        }
        // This long rest has no co-driver, yet it does not pull the state to 0, because option 1
        // leaves rests out.
        s.Activities.Repos(Hours(11), c.coupure);
        TZemModuleInfractionSuisse module;
        testing::SwissResult result;
        s.Wire(module, result);
        TZemModuleInfractionSuisseTest t(module);
        t.Prepare(kLundi, kLundi, c.option);
        EXPECT_EQ(t.CrewState(), c.equipage) << c.nom;
    }
}

// Driving 2 h, work 1 h and availability 20 min make 3:20 for an employed driver. Counting short
// rests as work adds the 10 min rest but not the 30 min one, hence 3:30. For an independent driver
// the total equals the 2 h of driving.
TEST(SwissWalk, AnnouncedServiceOfAnOtr2Day) {
    struct Case {
        const char* nom;
        int indep;
        bool transformation;
        TDateTime attendu;
    };
    for (const Case c : {Case{"employed", 0, false, Hours(3, 20)},
                         Case{"short rests as work", 0, true, Hours(3, 30)},
                         Case{"independent", 1, false, Hours(2)}}) {
        SwissScenario s(kLundi);
        s.Activities.Conduite(Hours(2));
        s.Activities.Repos(Hours(0, 30));
        s.Activities.Travail(Hours(1));
        s.Activities.Repos(Hours(0, 10));
        s.Activities.Dispo(Hours(0, 20));
        s.Activities.Repos(Hours(11), "J1");
        s.Activities.Conduite(Hours(4));  // next day: not announced
        s.Parameters.Answers["REGLEMENTATION"] = TVariant("OTR2");
        s.Parameters.Answers["TYPECONDUCTEURINDEP"] = TVariant(c.indep);
        s.Parameters.Answers["TRANSFORMATIONREPOSTRAVAIL"] = TVariant(c.transformation);
        TZemModuleInfractionSuisse module;
        testing::SwissResult result;
        s.Wire(module, result);
        TZemModuleInfractionSuisseTest t(module);
        t.Prepare(kLundi, kLundi);
        t.CrewState();
        EXPECT_NEAR(t.AnnouncedService(), c.attendu, kOneSecond) << c.nom;
    }
}

TEST(SwissWalk, RunsOfTwoDriversInOneProcessAreIndependent) {
    const auto joue = [](TDateTime debut, int heures) {
        SwissScenario s(debut);
        s.Activities.Conduite(Hours(heures));
        s.Activities.Repos(Hours(11), "J1");
        return s.Run().Codes();
    };
    // The order A, B, A, B matters: the second A runs after B, so anything B left behind in the
    // process could show up as a different list of codes. TDateTime counts days, so + 7 places B
    // one week later.
    const auto seulA = joue(kLundi, 5);
    const auto seulB = joue(kLundi + 7, 3);
    EXPECT_EQ(joue(kLundi, 5), seulA);
    EXPECT_EQ(joue(kLundi + 7, 3), seulB);
    // One module run twice gives the same findings.
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(5));
    s.Activities.Repos(Hours(11), "J1");
    TZemModuleInfractionSuisse module;
    testing::SwissResult premier, second;
    s.Wire(module, premier);
    module.CalculInfractionSuisse(0, 1, DateOf(kLundi), DateOf(kLundi), 0);
    // Wiring again sends the second run's findings to a new result, so the two lists can be
    // compared. The module object is kept, so state left in it by the first run could change the
    // second.
    s.Wire(module, second);
    module.CalculInfractionSuisse(0, 1, DateOf(kLundi), DateOf(kLundi), 0);
    EXPECT_EQ(premier.Codes(), second.Codes());
    EXPECT_EQ(premier.Codes(), seulA);
}

}  // namespace
}  // namespace karvelon::test_uZemParcoursSuisse
