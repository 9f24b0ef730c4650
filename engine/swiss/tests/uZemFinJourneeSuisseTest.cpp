// End of a day in the Swiss module: daily driving, consecutive days, daily rest, reference period.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "SwissTestSupport.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon::test_uZemFinJourneeSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

// Codes without an entry are not checked at all, so a case that must not give a code lists it with
// nombre 0. norme is compared together with duree and must be set whenever duree is.
struct Attendu {
    int code;
    std::size_t nombre;
    const char* duree;  // of the first one; nullptr: not checked
    const char* norme;
};

struct Cas {
    const char* nom;
    std::map<std::string, TVariant> parametres;
    std::function<void(testing::SyntheticActivities&)> jours;
    std::vector<Attendu> attendus;
};

SwissResult Joue(const Cas& c) {
    SwissScenario s(kLundi);
    c.jours(s.Activities);
    for (const auto& [cle, valeur] : c.parametres) s.Parameters.Answers[cle] = valeur;
    return s.Run();
}

void Verifie(const Cas& c, const SwissResult& r) {
    for (const Attendu& a : c.attendus) {
        const auto trouves = r.OfCode(a.code);
        // A failed ASSERT returns from this function only: the rest of this case is skipped, but
        // the table loop goes on to the next case.
        ASSERT_EQ(trouves.size(), a.nombre) << c.nom << ": code " << a.code;
        if (a.nombre == 0 || a.duree == nullptr) continue;
        EXPECT_EQ(trouves[0].Duree, a.duree) << c.nom << ": code " << a.code;
        EXPECT_EQ(trouves[0].Norme, a.norme) << c.nom << ": code " << a.code;
    }
}

TEST(SwissEndOfDay, DailyRestDrivingAndConsecutiveDays) {
    const std::vector<Cas> cas = {
        {"UE single rest of 7 h 30",
         {},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(7, 30), "J1");
             a.Conduite(Hours(2));
             a.Repos(Hours(11), "J1");
         },
         {{6, 1, "07:30", "08:00"}, {5, 0, nullptr, nullptr}}},
        {"OTR1 8 h 30 + 2 h 30",
         {{"REGLEMENTATION", TVariant("OTR1")}},
         [](auto& a) {
             a.Conduite(Hours(2));
             // The two rests are added up for code 5: 2 h 30 + 8 h 30 = 11:00, short of 12:00.
             // Code 6 gives the longer one alone, 08:30 against 09:00.
             a.Repos(Hours(2, 30));
             a.Conduite(Hours(2));
             a.Repos(Hours(8, 30), "J1");
         },
         {{6, 1, "08:30", "09:00"}, {5, 1, "11:00", "12:00"}}},
        {"OTR1 8 h 30 + 3 h 30",
         {{"REGLEMENTATION", TVariant("OTR1")}},
         [](auto& a) {
             a.Conduite(Hours(2));
             // One hour more than in the case before makes 12:00 in two parts, and that clears
             // both codes although the longer rest is still 8 h 30.
             a.Repos(Hours(3, 30));
             a.Conduite(Hours(2));
             a.Repos(Hours(8, 30), "J1");
         },
         {{6, 0, nullptr, nullptr}, {5, 0, nullptr, nullptr}}},
        {"OTR1 crew: 8 h is enough",
         {{"REGLEMENTATION", TVariant("OTR1")}},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(8, 30), "J2");
         },
         {{6, 0, nullptr, nullptr}}},
        {"rest 22 h after the day start counts 2 h",
         {},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(1));
             a.Travail(Hours(8));
             a.Repos(Hours(1));
             a.Travail(Hours(8));
             // This rest begins 4 + 1 + 8 + 1 + 8 = 22 h after the day started, so only 2 h of its
             // 10 h fall inside the 24 h counted from that start.
             a.Repos(Hours(10), "J1");
         },
         {{6, 1, "02:00", "08:00"}}},
        {"fourth and fifth reduced rests of a week",
         {},
         [](auto& a) {
             for (int i = 0; i < 5; ++i) {
                 a.Conduite(Hours(4));
                 a.Travail(Hours(4));
                 // 9 h 30 is enough for code 6 but below 11 h; the first three such rests pass and
                 // the last two give code 7.
                 a.Repos(Hours(9, 30), "J1");
             }
         },
         {{7, 2, "09:30", "11:00"}, {6, 0, nullptr, nullptr}}},
        {"seven days in a row",
         {},
         [](auto& a) {
             for (int i = 0; i < 7; ++i) {
                 a.Conduite(Hours(4));
                 a.Travail(Hours(4));
                 // Days are counted from rest to rest, not by the calendar: 8 h of activity and 11
                 // h of rest last 19 h, so from Monday 06:00 the seventh day already starts on
                 // Saturday 00:00.
                 a.Repos(Hours(i == 6 ? 24 : 11), "J1");
             }
         },
         {{8, 1, "7", "6"}}},
        {"six days in a row",
         {},
         [](auto& a) {
             for (int i = 0; i < 6; ++i) {
                 a.Conduite(Hours(4));
                 a.Travail(Hours(4));
                 a.Repos(Hours(i == 5 ? 24 : 11), "J1");
             }
         },
         {{8, 0, nullptr, nullptr}}},
        {"MODE56H 0: third extended day of the week",
         {},
         [](auto& a) {
             for (int i = 0; i < 3; ++i) {
                 a.Conduite(Hours(4));
                 a.Repos(Hours(0, 45));
                 a.Conduite(Hours(4));
                 a.Repos(Hours(0, 45));
                 // 4 h + 4 h + 1 h 30 is 09:30 of driving, which passes twice in the week; the
                 // third such day is measured against 09:00.
                 a.Conduite(Hours(1, 30));
                 a.Repos(Hours(11), "J1");
             }
         },
         {{2, 1, "09:30", "09:00"}}},
        {"above 10 h on the first day",
         {},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(0, 45));
             a.Conduite(Hours(4));
             a.Repos(Hours(0, 45));
             a.Conduite(Hours(2, 30));
             a.Repos(Hours(11), "J1");
         },
         {{2, 1, "10:30", "10:00"}}},
        {"amplitude above 12 h",
         {},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(5));
             // The break counts here: 4 h + 5 h + 4 h from the first start to the end of this
             // driving is 13:00.
             a.Conduite(Hours(4));
             a.Repos(Hours(11), "J1");
         },
         {{16, 1, "13:00", "12:00"}}},
        {"group 02: long breaks allow 14 h",
         {{"TYPEACTIVITE", TVariant("02")}},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(5));
             a.Conduite(Hours(4));
             // This day lasts 13:00 and passes; the next one, 4 + 7 + 4, lasts 15:00 and is the
             // single finding.
             a.Repos(Hours(11), "J1");
             a.Conduite(Hours(4));
             a.Repos(Hours(7));
             a.Conduite(Hours(4));
             a.Repos(Hours(11), "J1");
         },
         {{16, 1, "15:00", "14:00"}}},
        {"day service above 12 h 30",
         {},
         [](auto& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(0, 45));
             // Only driving and work count, 4 h + 9 h = 13:00; the 45 min break is left out.
             a.Travail(Hours(9));
             a.Repos(Hours(11), "J1");
         },
         {{20, 1, "13:00", "12:30"}}},
    };
    for (const Cas& c : cas) Verifie(c, Joue(c));
}

TEST(SwissEndOfDay, ShortRestsGiveNothingElse) {
    SwissScenario ue(kLundi);
    ue.Activities.Conduite(Hours(4));
    ue.Activities.Repos(Hours(7, 30), "J1");
    ue.Activities.Conduite(Hours(2));
    ue.Activities.Repos(Hours(11), "J1");
    // Compares the whole list of codes, so a finding that the table case does not name would show
    // here.
    EXPECT_EQ(ue.Run().Codes(), std::vector<int>{6});

    SwissScenario otr(kLundi);
    otr.Activities.Conduite(Hours(2));
    otr.Activities.Repos(Hours(3, 30));
    otr.Activities.Conduite(Hours(2));
    otr.Activities.Repos(Hours(8, 30), "J1");
    otr.Parameters.Answers["REGLEMENTATION"] = TVariant("OTR1");
    EXPECT_TRUE(otr.Run().Codes().empty());
}

TEST(SwissEndOfDay, DrivingFindingCarriesItsSegments) {
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(4));
    s.Activities.Repos(Hours(0, 45));
    s.Activities.Conduite(Hours(4));
    s.Activities.Repos(Hours(0, 45));
    s.Activities.Conduite(Hours(2, 30));
    s.Activities.Repos(Hours(11), "J1");
    const auto r = s.Run().OfCode(2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=3"});
    EXPECT_DOUBLE_EQ(r[0].DHDebut, kLundi);
    // The end is that of the last driving: 4 h + 0:45 + 4 h + 0:45 + 2:30 = 12 h after the start,
    // without the 11 h rest.
    EXPECT_DOUBLE_EQ(r[0].DHFin, kLundi + Hours(12));
}

// Days of 6 h of work each, from a date, then a rest up to another date.
void JoursDeService(testing::SyntheticActivities& a, int jours) {
    for (int i = 0; i < jours; ++i) {
        // 6 h + 18 h make a full day, so each service starts at the same hour on the next date.
        a.Travail(Hours(6));
        a.Repos(Hours(18), "J1");
    }
}

TEST(SwissEndOfDay, ReferencePeriodMovesOnAtEachPeriodEnd) {
    struct Case {
        int joursPremiere;
        int joursSeconde;
        std::size_t codes25;
    };
    // 6 h a day against 100 h per quarter.
    for (const Case c : {Case{10, 10, 0}, Case{20, 10, 1}, Case{10, 20, 1}}) {
        // Ten days make 60 h, twenty make 120 h. With ten on each side the two quarters would
        // reach 120 h together, so the absence of a finding shows that the count starts again with
        // the new quarter.
        SwissScenario s(At(2024, 1, 8, 6));
        JoursDeService(s.Activities, c.joursPremiere);
        // Rest fills the gap up to 8 April, so the second series lies wholly in the second
        // quarter.
        s.Activities.Repos(At(2024, 4, 8, 6) - s.Activities.Next(), "H1");
        JoursDeService(s.Activities, c.joursSeconde);
        s.Parameters.Answers["DOUZE_SEMAINES"] = TVariant(0);
        s.Parameters.Answers["SERVICEPERIODEDUREEMAXI"] = TVariant(Hours(100));
        const auto r = s.Run(At(2024, 1, 8), At(2024, 6, 30));
        const auto codes = r.OfCode(25);
        ASSERT_EQ(codes.size(), c.codes25) << c.joursPremiere << "/" << c.joursSeconde;
        if (codes.empty()) continue;
        const bool premiere = c.joursPremiere > c.joursSeconde;
        // The finding starts with the quarter, 1 January or 1 April, and not with the first
        // service on the 8th.
        EXPECT_DOUBLE_EQ(codes[0].DHDebut, premiere ? At(2024, 1, 1) : At(2024, 4, 1));
        EXPECT_EQ(codes[0].Duree, "120:00");
        if (premiere) {
            EXPECT_DOUBLE_EQ(codes[0].DHFin, At(2024, 4, 1) - kOneSecond);
        }
    }
}

TEST(SwissEndOfDay, MonthAndMinuteHelpers) {
    struct Case {
        TDateTime date;
        int mois;
        TDateTime attendu;
    };
    // A day that the target month lacks becomes its last day: 31 January + 1 month gives 29
    // February in 2024, and 31 May 2024 - 15 months gives 28 February 2023. The time of day is
    // kept.
    for (const Case c :
         {Case{At(2024, 1, 31, 10, 30), 1, At(2024, 2, 29, 10, 30)},
          Case{At(2024, 3, 31), -1, At(2024, 2, 29)}, Case{At(2023, 11, 15), 3, At(2024, 2, 15)},
          Case{At(2024, 1, 1), -1, At(2023, 12, 1)}, Case{At(2024, 5, 31), -15, At(2023, 2, 28)}})
        EXPECT_DOUBLE_EQ(IncMonth(c.date, c.mois), c.attendu);
    EXPECT_EQ(CompareMinutes(Hours(5, 30) + 20 * kOneSecond, Hours(5, 30)), 0);
    // 20 s above still compares equal but 40 s does not, so seconds are neither cut off nor
    // compared exactly.
    EXPECT_EQ(CompareMinutes(Hours(5, 30) + 40 * kOneSecond, Hours(5, 30)), 1);
    EXPECT_EQ(CompareMinutes(Hours(1), Hours(1, 1)), -1);
}

}  // namespace
}  // namespace karvelon::test_uZemFinJourneeSuisse
