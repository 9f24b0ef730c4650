// Continuous driving of the Swiss module: activity rows in, code 1 findings out.
#include <gtest/gtest.h>

#include "SwissTestSupport.h"

namespace karvelon::test_uZemConduiteContinueSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

// valeurs, points and segments run in parallel, one entry per expected finding. The test compares
// only the size of valeurs with the number of findings and indexes the other two with the same i,
// so all three need the same length.
struct Cas {
    const char* nom;
    const char* reglementation;
    int typeReglementation;
    std::vector<Pas> pas;
    std::vector<std::string> valeurs;  // the code 1 values, in order
    std::vector<int> points;
    std::vector<std::string> segments;  // "NbSegmentConduite=" values
};

testing::SwissResult Joue(const Cas& c) {
    SwissScenario s(kLundi);
    for (const Pas& p : c.pas) s.Activities.Add(De(p.lettre), Hours(0, p.minutes));
    // The 11 h rest marked J1 ends the day after each pattern, so a case need not bring its own
    // closing rest.
    s.Activities.Repos(Hours(11), "J1");
    s.Parameters.Answers["REGLEMENTATION"] = TVariant(c.reglementation);
    s.Parameters.Answers["TYPEREGLEMENTATION"] = TVariant(c.typeReglementation);
    return s.Run();
}

TEST(SwissContinuousDriving, BreakPatternsByRegulation) {
    // The expected value is the driving summed since the last break that closed a period, and the
    // segment count is the number of driving stretches in it. Under OTR2, 120 + 60 + 120 min with
    // breaks of 20 and 15 min give 05:00 in 3 segments; two breaks of 20 min close the period at
    // 180 min. Under UE, 10 min rest and 5 min availability make 15, which with the later 30 reach
    // 45 and close at 240 min; with work in between, the sum runs on to 300.
    const std::vector<Cas> cas = {
        {"OTR2 35 min closes a period below the limit",
         "OTR2",
         1,
         {{'C', 240}, {'R', 35}, {'C', 60}},
         {},
         {},
         {}},
        {"OTR2 4 h 40 then 30 min", "OTR2", 1, {{'C', 280}, {'R', 30}}, {"04:40"}, {1}, {"1"}},
        {"OTR2 exactly COND_CC stays open over 30 min",
         "OTR2",
         1,
         {{'C', 270}, {'R', 30}, {'C', 30}},
         {"05:00"},
         {1},
         {"2"}},
        {"OTR2 two 20 min breaks close",
         "OTR2",
         1,
         {{'C', 120}, {'R', 20}, {'C', 60}, {'R', 20}, {'C', 120}},
         {},
         {},
         {}},
        {"OTR2 one 20 min break does not",
         "OTR2",
         1,
         {{'C', 120}, {'R', 20}, {'C', 60}, {'R', 15}, {'C', 120}},
         {"05:00"},
         {1},
         {"3"}},
        {"OTR2 45 min closes above the limit",
         "OTR2",
         1,
         {{'C', 300}, {'R', 45}, {'C', 60}},
         {"05:00"},
         {1},
         {"1"}},
        {"UE 10 min breaks never count",
         "UE",
         1,
         {{'C', 120}, {'R', 10}, {'C', 120}, {'R', 10}, {'C', 60}},
         {"05:00"},
         {1},
         {"3"}},
        {"UE 10 min rest + 5 min availability is one series",
         "UE",
         1,
         {{'C', 180}, {'R', 10}, {'D', 5}, {'C', 60}, {'R', 30}, {'C', 60}},
         {},
         {},
         {}},
        {"UE 10 min rest + 5 min work is not",
         "UE",
         1,
         {{'C', 180}, {'R', 10}, {'T', 5}, {'C', 60}, {'R', 30}, {'C', 60}},
         {"05:00"},
         {1},
         {"3"}},
        {"UE 45 min in one closes", "UE", 1, {{'C', 240}, {'R', 45}, {'C', 240}}, {}, {}, {}},
        {"UE breaks before driving never count",
         "UE",
         1,
         {{'R', 30}, {'C', 200}, {'R', 15}, {'C', 100}},
         {"05:00"},
         {1},
         {"2"}},
        {"type 2: 30 then 15 does not close",
         "UE",
         2,
         {{'C', 120}, {'R', 30}, {'C', 60}, {'R', 15}, {'C', 120}},
         {"05:00"},
         {1},
         {"3"}},
        {"type 2: 15 then 30 closes",
         "UE",
         2,
         {{'C', 120}, {'R', 15}, {'C', 60}, {'R', 30}, {'C', 120}},
         {},
         {},
         {}},
        {"type 2: 45 in one closes", "UE", 2, {{'C', 200}, {'R', 45}, {'C', 200}}, {}, {}, {}},
    };
    for (const Cas& c : cas) {
        const auto r = Joue(c);
        const auto codes1 = r.OfCode(1);
        // Stops here on a wrong count, since the loop below indexes the expected lists by finding.
        ASSERT_EQ(codes1.size(), c.valeurs.size()) << c.nom;
        for (std::size_t i = 0; i < codes1.size(); ++i) {
            EXPECT_EQ(codes1[i].Duree, c.valeurs[i]) << c.nom;
            EXPECT_EQ(codes1[i].Norme, "04:30") << c.nom;
            EXPECT_EQ(codes1[i].NbPoint, c.points[i]) << c.nom;
            EXPECT_EQ(codes1[i].Infrac, "O") << c.nom;
            ASSERT_EQ(codes1[i].ListeCleValeur.size(), 1u) << c.nom;
            EXPECT_EQ(codes1[i].ListeCleValeur[0], "NbSegmentConduite=" + c.segments[i]) << c.nom;
        }
    }
}

TEST(SwissContinuousDriving, BreakTableMergesContiguousBreaksAndKeepsOrder) {
    TZemModuleInfractionSuisse module;
    testing::ParameterAnswers answers;
    testing::UseEngineTexts(module, answers);
    TZemModuleInfractionSuisseTest t(module);
    // No activity callbacks are wired, so no rows are fetched and the breaks are put in by hand.
    t.Prepare(kLundi, kLundi);
    // Must follow Prepare, whose InitParametres call loads the parameters.
    t.Params().TypeReglementation = 2;
    // A rest directly followed by availability: one entry of their sum.
    t.AddBreak(kLundi + Hours(1), Hours(0, 10));
    // AddBreak takes the end and the length: this one ends at 07:05 and lasts 5 min, so it begins
    // at 07:00, just where the 10 min entry ended, and the two become 0:15.
    t.AddBreak(kLundi + Hours(1, 5), Hours(0, 5));
    t.AddBreak(kLundi + Hours(3), Hours(0, 12));
    t.AddBreak(kLundi + Hours(4), Hours(0, 12));  // equal: after the earlier one
    t.AddBreak(kLundi + Hours(5), Hours(0, 8));   // 9 min or less: not listed under type 2
    TLigneResultat l = t.Line(1, kLundi, kLundi + Hours(6), Hours(5), Hours(4, 30));
    t.Add(l);
    ASSERT_EQ(t.Rows().size(), 1u);
    EXPECT_EQ(t.Rows()[0].InR_Comment, "Pauses : 0:15 - 0:12 - 0:12");
}

TEST(SwissContinuousDriving, PeriodEndingBeforeTheAnalysedPeriodIsNotReported) {
    // Day 1: 5 h driving; the period is day 2 only.
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(5));
    s.Activities.Repos(Hours(19), "J1");
    s.Activities.Conduite(Hours(2));
    s.Activities.Repos(Hours(11), "J1");
    // The 5 h of day 1 are above 04:30, but that driving ended at 11:00 on day 1, before the
    // period opens.
    EXPECT_TRUE(s.Run(DateOf(kLundi) + 1, DateOf(kLundi) + 1).OfCode(1).empty());
    // A driving period from 22:00 to 03:00 is reported for the day it ends in.
    SwissScenario n(At(2024, 3, 4, 22));
    n.Activities.Conduite(Hours(5));
    n.Activities.Repos(Hours(11), "J1");
    n.Activities.Conduite(Hours(1));
    n.Activities.Repos(Hours(11), "J1");
    const auto r = n.Run(At(2024, 3, 5), At(2024, 3, 5));
    ASSERT_EQ(r.OfCode(1).size(), 1u);
    // The start stays at 22:00 on the day before and is not cut to the start of the period.
    EXPECT_DOUBLE_EQ(r.OfCode(1)[0].DHDebut, At(2024, 3, 4, 22));
}

}  // namespace
}  // namespace karvelon::test_uZemConduiteContinueSuisse
