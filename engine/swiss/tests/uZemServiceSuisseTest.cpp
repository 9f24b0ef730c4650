// Service limits, breaks in service, OTR service periods, Sunday driving and speed.
#include <gtest/gtest.h>

#include "SwissTestSupport.h"

namespace karvelon::test_uZemServiceSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

// Lays the steps end to end from kLundi, each lasting its number of minutes, then adds an 11 h
// rest marked "J1" so that the day closes and a period still open at its end is judged too. The
// regulation is set as the answer to REGLEMENTATION and must be in place before Run.
SwissResult Joue(const char* reglementation, const std::vector<Pas>& pas) {
    SwissScenario s(kLundi);
    for (const Pas& p : pas) s.Activities.Add(De(p.lettre), Hours(0, p.minutes));
    s.Activities.Repos(Hours(11), "J1");
    s.Parameters.Answers["REGLEMENTATION"] = TVariant(reglementation);
    return s.Run();
}

// Runs a table of short days and checks the findings of one code per case. Some cases repeat the
// same steps under another code, because the interval check (35) and the service period (32) can
// give different results for one day: 6 h, 15 min rest, 2 h gives 06:00 under 35 but 08:00 under
// 32.
TEST(SwissService, ServicePeriodsAndBreaks) {
    struct Case {
        const char* nom;
        const char* reglementation;
        std::vector<Pas> pas;
        int code;
        // Expected durations as hh:mm, in the order of the findings. An empty list asserts that
        // the code does not appear.
        std::vector<std::string> valeurs;
        // May be null when valeurs is empty, because it is then not compared. With at least one
        // expected value it must be a real string.
        const char* norme;
    };
    // The expected value adds the 'T' minutes of a period and leaves out the rests that did not
    // close it: 120 + 120 + 140 = 380 min gives 06:20 against 06:00, although two rests of 10 min
    // lie between. In the same way 300 + 60 min around a 20 min rest gives 06:00.
    const std::vector<Case> cas = {
        {"OTR1 5 h 40 + 45 min stays open, + 1 h closes",
         "OTR1",
         {{'T', 340}, {'R', 45}, {'I', 10}, {'R', 60}, {'T', 60}},
         31,
         {"05:40"},
         "05:30"},
        {"OTR1 5 h 40 + 45 min only: reported at the day end",
         "OTR1",
         {{'T', 340}, {'R', 45}, {'T', 60}},
         31,
         {"06:40"},
         "05:30"},
        {"OTR1 5 h + 30 min closes silently",
         "OTR1",
         {{'T', 300}, {'R', 30}, {'T', 120}},
         31,
         {},
         nullptr},
        {"OTR1 5 h + 20 min does not close",
         "OTR1",
         {{'T', 300}, {'R', 20}, {'T', 60}},
         31,
         {"06:00"},
         "05:30"},
        {"UE 6 h 20 with 10 min breaks",
         "UE",
         {{'T', 120}, {'R', 10}, {'T', 120}, {'R', 10}, {'T', 140}, {'R', 30}, {'T', 60}},
         31,
         {"06:20"},
         "06:00"},
        {"UE 6 h then 30 min", "UE", {{'T', 360}, {'R', 30}, {'T', 60}}, 31, {}, nullptr},
        {"UE 9 h 30 with 30 min breaks",
         "UE",
         {{'T', 300}, {'R', 30}, {'T', 270}, {'R', 15}, {'T', 30}},
         32,
         {"09:30"},
         "09:00"},
        {"OTR2 blocks 3/3/2",
         "OTR2",
         {{'T', 180}, {'R', 25}, {'T', 180}, {'R', 25}, {'T', 120}},
         35,
         {},
         nullptr},
        {"OTR2 blocks 6/1/1",
         "OTR2",
         {{'T', 360}, {'R', 25}, {'T', 60}, {'R', 25}, {'T', 60}},
         35,
         {"06:00"},
         "05:30"},
        {"OTR2 blocks 1/1/6",
         "OTR2",
         {{'T', 60}, {'R', 25}, {'T', 60}, {'R', 25}, {'T', 360}},
         35,
         {"06:00"},
         "05:30"},
        {"OTR2 6 h 30 without a 20 min break",
         "OTR2",
         {{'T', 200}, {'R', 15}, {'T', 190}},
         32,
         {"06:30"},
         "05:30"},
        {"OTR2 9 h 30 with 1 h break",
         "OTR2",
         {{'T', 270}, {'R', 60}, {'T', 300}},
         35,
         {},
         nullptr},
        {"OTR2 9 h 30 with 1 h break, long tail",
         "OTR2",
         {{'T', 200}, {'R', 60}, {'T', 370}},
         35,
         {"06:10"},
         "05:30"},
        // One case per branch of the break-interval rule (announced service S, limit 5 h 30).
        {"OTR2 S 5 h: nothing", "OTR2", {{'T', 300}}, 32, {}, nullptr},
        {"OTR2 S 6 h 30, 20 min rest: 20 min pattern",
         "OTR2",
         {{'T', 360}, {'R', 20}, {'T', 30}},
         35,
         {"06:00"},
         "05:30"},
        {"OTR2 S 8 h, one 30 min rest: 30 min pattern",
         "OTR2",
         {{'T', 360}, {'R', 30}, {'T', 120}},
         35,
         {"06:00"},
         "05:30"},
        {"OTR2 S 8 h, 15 min rest: interval check",
         "OTR2",
         {{'T', 360}, {'R', 15}, {'T', 120}},
         35,
         {"06:00"},
         "05:30"},
        {"OTR2 S 8 h, 15 min rest: service period",
         "OTR2",
         {{'T', 360}, {'R', 15}, {'T', 120}},
         32,
         {"08:00"},
         "05:30"},
        {"OTR2 S 10 h, three 20 min rests",
         "OTR2",
         {{'T', 200}, {'R', 20}, {'T', 200}, {'R', 20}, {'T', 100}, {'R', 20}, {'T', 100}},
         35,
         {},
         nullptr},
        {"OTR2 S 10 h, two 30 min rests",
         "OTR2",
         {{'T', 300}, {'R', 30}, {'T', 200}, {'R', 30}, {'T', 100}},
         35,
         {},
         nullptr},
        {"OTR2 S 10 h, two 30 min rests: no service period",
         "OTR2",
         {{'T', 300}, {'R', 30}, {'T', 200}, {'R', 30}, {'T', 100}},
         32,
         {},
         nullptr},
        {"OTR2 S 10 h, one 25 min rest: interval check",
         "OTR2",
         {{'T', 300}, {'R', 25}, {'T', 300}},
         35,
         {},
         nullptr},
        {"OTR2 S 10 h, one 25 min rest: service period",
         "OTR2",
         {{'T', 300}, {'R', 25}, {'T', 300}},
         32,
         {"10:00"},
         "05:30"},
    };
    for (const Case& c : cas) {
        const auto r = Joue(c.reglementation, c.pas).OfCode(c.code);
        // A wrong count ends the whole test here, since the loop below indexes valeurs by the
        // position of the finding. Later cases then do not run, and nom tells which case failed.
        ASSERT_EQ(r.size(), c.valeurs.size()) << c.nom;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].Duree, c.valeurs[i]) << c.nom;
            EXPECT_EQ(r[i].Norme, c.norme) << c.nom;
            EXPECT_EQ(r[i].Infrac, "O") << c.nom;
        }
    }
}

// Checks that the finding covers the faulty block and not the whole day: with 6 h, 1 h and 1 h of
// work it runs from the start to hour 6. The two 25 min rests must also keep code 32 away.
TEST(SwissService, Otr2BlockDates) {
    const auto r = Joue("OTR2", {{'T', 360}, {'R', 25}, {'T', 60}, {'R', 25}, {'T', 60}});
    const auto c35 = r.OfCode(35);
    ASSERT_EQ(c35.size(), 1u);
    EXPECT_DOUBLE_EQ(c35[0].DHDebut, kLundi);
    EXPECT_DOUBLE_EQ(c35[0].DHFin, kLundi + Hours(6));
    EXPECT_EQ(c35[0].Titre, "Intervalle des pauses incorrect");
    EXPECT_TRUE(r.OfCode(32).empty());
}

TEST(SwissService, SpeedOfADrivingSegment) {
    struct Case {
        TDateTime duree;
        int km;
        const char* vitesse;  // nullptr: no code 50
    };
    // Speed is distance over duration: 50 km in 0.5 h is 100 and is reported, while 45 km in 0.5 h
    // is exactly the norm of 90 and is not. The last two segments last 20 s and 24 s and must stay
    // silent, although 5 km in 20 s would work out at 900 km/h.
    for (const Case c :
         {Case{Hours(0, 30), 50, "100"}, Case{Hours(0, 30), 45, nullptr}, Case{Hours(1), 91, "91"},
          Case{20 * kOneSecond, 5, nullptr}, Case{0.4 * kOneMinute, 200, nullptr}}) {
        SwissScenario s(kLundi);
        s.Activities.Conduite(c.duree).Km = c.km;
        s.Activities.Repos(Hours(11), "J1");
        const auto r = s.Run().OfCode(50);
        ASSERT_EQ(r.size(), c.vitesse ? 1u : 0u) << c.km;
        // Skips the cases that expect nothing, where r is empty and r[0] would not exist.
        if (!c.vitesse) continue;
        EXPECT_EQ(r[0].Duree, c.vitesse);
        EXPECT_EQ(r[0].Norme, "90");
        // Differs from the service findings, which are expected with "O".
        EXPECT_EQ(r[0].Infrac, "N");
        EXPECT_EQ(r[0].TypeData, 1);
    }
}

// Driving runs from 21:00 to 21:30 and from 21:45 to 23:00. The 15 min rest must not split it in
// two, and the hour of work that follows must not extend the end beyond 23:00.
TEST(SwissService, SundayDrivingIsOneFinding) {
    SwissScenario s(At(2024, 3, 10, 21));  // a Sunday
    s.Activities.Conduite(Hours(0, 30));
    s.Activities.Repos(Hours(0, 15));
    s.Activities.Conduite(Hours(1, 15));
    s.Activities.Travail(Hours(1));
    s.Activities.Repos(Hours(11), "J1");
    const auto r = s.Run().OfCode(12);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].DHDebut, At(2024, 3, 10, 21));
    EXPECT_DOUBLE_EQ(r[0].DHFin, At(2024, 3, 10, 23));
    // This finding has no measured value and no limit, so both texts stay empty.
    EXPECT_EQ(r[0].Duree, "");
    EXPECT_EQ(r[0].Norme, "");
    EXPECT_EQ(r[0].Titre, "Conduite le dimanche");
}

// The day is left without a rest marked "J1", so the Sunday finding is still pending when the
// activities run out and must be written all the same. The same scenario is then run again with
// TYPEACTIVITE "02", which must give no code 12.
TEST(SwissService, SundayDrivingPendingAtTheEndAndOtherGroups) {
    SwissScenario s(At(2024, 3, 10, 10));
    s.Activities.Conduite(Hours(2));
    s.Activities.Repos(Hours(3));
    EXPECT_EQ(s.Run().OfCode(12).size(), 1u);
    s.Parameters.Answers["TYPEACTIVITE"] = TVariant("02");
    EXPECT_TRUE(s.Run().OfCode(12).empty());
}

TEST(SwissService, SundayIsJudgedOnLocalTime) {
    DateSettingsGuard guard;
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().EnableSummerTime = true;
    GetDateSettings().OffsetHours = 1;
    struct Case {
        const char* nom;
        TDateTime debutUtc;
        std::size_t codes12;
    };
    // Local time is UTC + 1 h in winter and + 2 h in summer: 13 January 23:00 UTC is Sunday 00:00,
    // and 14 July 22:30 UTC is already Monday 00:30. Driving that starts at 21:00 on Sunday
    // counts, driving that starts at 22:30 does not.
    for (const Case c : {
             Case{"winter Sunday 22:30 local", At(2024, 1, 14, 21, 30), 0},
             Case{"winter Sunday 00:00 local", At(2024, 1, 13, 23), 1},
             Case{"winter Sunday 21:00 local", At(2024, 1, 14, 20), 1},
             Case{"summer Sunday 22:30 local", At(2024, 7, 14, 20, 30), 0},
             Case{"summer Sunday 00:00 local", At(2024, 7, 13, 22), 1},
             Case{"summer Monday 00:30 local", At(2024, 7, 14, 22, 30), 0},
         }) {
        SwissScenario s(c.debutUtc);
        // Short enough that the case starting at 21:00 local ends at 21:50, well before the 22:30
        // of the silent cases.
        s.Activities.Conduite(Hours(0, 50));
        s.Activities.Travail(Hours(2));
        s.Activities.Repos(Hours(11), "J1");
        s.UtcToLocal = [](TDateTime d) { return DateGMTToLocal(d); };
        const auto r = s.Run();
        ASSERT_EQ(r.OfCode(12).size(), c.codes12) << c.nom;
        if (c.codes12 == 1) {
            // Local time decides whether the driving falls on a Sunday, but the date in the
            // finding stays in UTC.
            EXPECT_DOUBLE_EQ(r.OfCode(12)[0].DHDebut, c.debutUtc) << c.nom;
        }
    }
}

// Guards against state leaking from one run into the next. Each driver is calculated after himself
// or the other, and his findings must come out identical every time.
TEST(SwissService, TwoDriversOneAfterTheOtherGiveTheirOwnFindings) {
    const auto premier = [] {
        SwissScenario s(kLundi);
        for (int i = 0; i < 8; ++i) {
            // 500 km in 5 h is 100 km/h, above the 90 of the speed test, so these segments are
            // meant to give findings as well.
            s.Activities.Conduite(Hours(5)).Km = 500;
            s.Activities.Travail(Hours(8));
            s.Activities.Repos(Hours(i == 4 ? 30 : 9), i == 4 ? "H1" : "J1");
        }
        s.Parameters.Answers["DOUZE_SEMAINES"] = TVariant(1);
        return s.Run();
    };
    const auto second = [] {
        SwissScenario s(At(2024, 3, 10, 20));
        for (int i = 0; i < 5; ++i) {
            s.Activities.Travail(Hours(6));
            s.Activities.Repos(Hours(0, 25));
            s.Activities.Travail(Hours(3));
            s.Activities.Repos(Hours(10), "J1");
        }
        s.Parameters.Answers["REGLEMENTATION"] = TVariant("OTR2");
        return s.Run();
    };
    // Reduces each finding to values that compare with ==. Comparing the vectors also checks the
    // order and the number of findings.
    const auto cle = [](const SwissResult& r) {
        std::vector<std::tuple<int, TDateTime, std::string, std::string>> out;
        for (const auto& i : r.Infractions)
            out.emplace_back(i.CodeInfraction, i.DHDebut, i.Duree, i.Norme);
        return out;
    };
    const auto a = cle(premier());
    const auto b = cle(second());
    // Without a minimum number of findings, the comparisons below would also pass on two empty
    // lists.
    EXPECT_GT(a.size(), 5u);
    EXPECT_GT(b.size(), 3u);
    // The runs alternate, so the first driver is recalculated after the second and the second
    // after the first.
    EXPECT_EQ(cle(premier()), a);
    EXPECT_EQ(cle(second()), b);
    EXPECT_EQ(cle(premier()), a);
}

}  // namespace
}  // namespace karvelon::test_uZemServiceSuisse
