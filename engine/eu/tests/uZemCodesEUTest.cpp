/*
 * Checks how an infringement is graded: a duration and its norm select an EU code, and that code
 * alone then gives the severity. A table of cases covers the bands, while separate tests cover the
 * steps around them: tolerances on the thresholds, rounding to the minute, the class of a value
 * lying on a threshold, and the lookup of severities. The last test covers the choice between two
 * findings that start at the same moment. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/eu/uZemCodesEU.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemCodesEU {
namespace {

using testing::Hours;

// One value to grade and the result expected. The crew flag and the second-column text matter for
// daily rest: 7 h 30 against 9 h gives D5 alone, D8 with "3.00" and D11 for a crew.
struct CodeCase {
    const char* name;
    int code;
    bool equipage;
    const char* col2;
    TDateTime duree;
    TDateTime norme;
    const char* codeEU;
    const char* gravite;
};

class CodeInfractionEUTest : public ::testing::TestWithParam<CodeCase> {};

// The zeros and the final false leave tolerances out. The severity is looked up from the code just
// computed, not from the expected one, so both steps are tested as a chain.
TEST_P(CodeInfractionEUTest, GivesTheBandOfTheValue) {
    const CodeCase& c = GetParam();
    const std::string code =
        CodeInfractionEU(c.code, c.equipage, c.col2, c.duree, c.norme, 0, 0, 0, false);
    EXPECT_EQ(code, c.codeEU) << c.name;
    EXPECT_EQ(GraviteCodeEU(code), c.gravite) << c.name;
}

// Exact limits matter here: 4:30 of driving gives no code, 5:00 still belongs to C1 and 5:01 moves
// to C2. An empty severity does not imply an empty code: extended days give ATN1 without a
// severity, while code 5 gives neither.
INSTANTIATE_TEST_SUITE_P(
    Bands, CodeInfractionEUTest,
    ::testing::Values(
        CodeCase{"driving 4h45", 1, false, "", Hours(4, 45), Hours(4, 30), "C1", "IM"},
        CodeCase{"driving 5h exactly", 1, false, "", Hours(5), Hours(4, 30), "C1", "IM"},
        CodeCase{"driving 5h01", 1, false, "", Hours(5, 1), Hours(4, 30), "C2", "IG"},
        CodeCase{"driving 6h30", 1, false, "", Hours(6, 30), Hours(4, 30), "C3", "ITG"},
        CodeCase{"driving 4h30: no band", 1, false, "", Hours(4, 30), Hours(4, 30), "", ""},
        CodeCase{"daily 11h30 norm 10h", 2, false, "", Hours(11, 30), Hours(10), "B5", "IG"},
        CodeCase{"daily 10h30 norm 9h30", 2, false, "", Hours(10, 30), Hours(9, 30), "B2", "IG"},
        CodeCase{"weekly rest 21h norm 36h", 41, false, "", Hours(21), Hours(36), "D14", "IG"},
        CodeCase{"weekly rest 40h norm 45h", 41, false, "", Hours(40), Hours(45), "D17", "IG"},
        CodeCase{"daily rest crew", 6, true, "", Hours(7, 30), Hours(9), "D11", "IG"},
        CodeCase{"daily rest split", 6, false, "3.00", Hours(7, 30), Hours(9), "D8", "IG"},
        CodeCase{"daily rest", 6, false, "", Hours(7, 30), Hours(9), "D5", "IG"},
        CodeCase{"extended days", 3, false, "", Hours(12), Hours(9), "ATN1", ""},
        CodeCase{"no EU code", 5, false, "", Hours(2), Hours(12), "", ""},
        CodeCase{"fortnight 94h", 4, false, "", Hours(94), Hours(90), "B10", "IM"},
        CodeCase{"weekly driving 61h", 33, false, "", Hours(61), Hours(56), "B8", "IG"},
        CodeCase{"reduced rest 8h", 7, false, "", Hours(8), Hours(11), "D3", "ITG"}));

TEST(CodeInfractionEU, TolerancesWidenTheBands) {
    TDateTime t1, t2, t3;
    SeuilsGravite(1, t1, t2, t3, Hours(4, 30));
    // Replaces the second and third thresholds by the norm plus 10 and 20 percent: 4:30 x 1.1 =
    // 4:57 and 4:30 x 1.2 = 5:24.
    AppliqueToleranceGravite(t2, t3, 0, t1, 10, 20, 1);
    EXPECT_NEAR(t2, Hours(4, 57), 1e-9);
    EXPECT_NEAR(t3, Hours(5, 24), 1e-9);
    // With tolerances, a value equal to the threshold already takes the higher band, whereas
    // without them exactly 5:00 stays in C1.
    EXPECT_EQ(CodeInfractionEU(1, false, "", Hours(4, 57), Hours(4, 30), 0, 10, 20, true), "C2");

    // The thresholds must be filled again, as the call above overwrote them. For a rest the sign
    // is -1 and the percentages are taken off: 9:00 x 0.9 = 8:06 and 9:00 x 0.8 = 7:12.
    SeuilsGravite(6, t1, t2, t3, Hours(9));
    AppliqueToleranceGravite(t2, t3, 0, t1, 10, 20, -1);
    EXPECT_NEAR(t2, Hours(8, 6), 1e-9);
    EXPECT_NEAR(t3, Hours(7, 12), 1e-9);
}

TEST(ArrondiMinute, RoundsUpOrDownOnlyWhenSecondsRemain) {
    const TDateTime v = EncodeTime(10, 15, 30);
    EXPECT_NEAR(ArrondiMinute(1, v), EncodeTime(10, 16, 0), 1e-9);
    EXPECT_NEAR(ArrondiMinute(-1, v), EncodeTime(10, 15, 0), 1e-9);
    // Compared exactly, not within a margin: a value without seconds must come back unchanged.
    EXPECT_EQ(ArrondiMinute(1, EncodeTime(10, 15, 0)), EncodeTime(10, 15, 0));
}

// Every value here equals the middle threshold, so the first argument decides the class. With
// rising thresholds 1 keeps the lower class and 3 takes the higher; with falling ones, as for
// rests, 2 and 4 do the same. 5 gives class 0.
TEST(ClasseGravite, LaterTestsOverrideEarlierOnes) {
    EXPECT_EQ(ClasseGravite(1, Hours(5), Hours(4, 30), Hours(5), Hours(6)), 1);
    EXPECT_EQ(ClasseGravite(3, Hours(5), Hours(4, 30), Hours(5), Hours(6)), 2);
    EXPECT_EQ(ClasseGravite(2, Hours(8), Hours(9), Hours(8), Hours(7)), 1);
    EXPECT_EQ(ClasseGravite(4, Hours(8), Hours(9), Hours(8), Hours(7)), 2);
    EXPECT_EQ(ClasseGravite(5, Hours(8), Hours(9), Hours(8), Hours(7)), 0);
}

// Case is ignored ("d14" reads as D14), but the number must be written as in the table: "B01" is
// not B1 and has no severity.
TEST(GraviteCodeEU, FollowsTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"d14", "IG"}, {"B1", "IM"},  {"B3", "ITG"}, {"D18", "ITG"}, {"A1", "IG"},
        {"G5", "IM"},  {"G13", "IG"}, {"H4", "IM"},  {"K2", "IG"},   {"L3", "IG"},
        {"ATN1", ""},  {"B13", ""},   {"C4", ""},    {"", ""},       {"B01", ""},
    };
    for (const auto& [code, gravite] : cases) EXPECT_EQ(GraviteCodeEU(code), gravite) << code;
}

// Sets just the code and the start, the fields by which the test below tells its rows apart.
TLigneInfraction Ligne(int code, TDateTime debut) {
    TLigneInfraction l;
    l.InR_CodeInf = code;
    l.InR_DateDeb = debut;
    return l;
}

// Codes 20 and 28 with the same start form a pair, of which one row survives. With 12:30 against
// 10:00 it is 28; the code 20 a day later has no partner and stays.
TEST(PrioriteServiceJourNuit, RemovesTheDuplicateOfThePair) {
    const TDateTime d = EncodeDate(2024, 3, 4) + Hours(6);
    TTableInfractions t;
    t.Ajoute(Ligne(20, d));
    t.Ajoute(Ligne(28, d));
    t.Ajoute(Ligne(20, d + 1));
    PrioriteServiceJourNuit(t, Hours(12, 30), Hours(10));
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t[0].InR_CodeInf, 28);
    EXPECT_EQ(t[1].InR_CodeInf, 20);  // no night finding at its start

    TTableInfractions u;
    u.Ajoute(Ligne(20, d));
    u.Ajoute(Ligne(28, d));
    // The same pair with 9:00 against 10:00: the first duration is now the smaller one, and 20
    // survives instead.
    PrioriteServiceJourNuit(u, Hours(9), Hours(10));
    ASSERT_EQ(u.Count(), 1);
    EXPECT_EQ(u[0].InR_CodeInf, 20);
}

}  // namespace
}  // namespace karvelon::test_uZemCodesEU
