// Weekly rests, driving between weekly rests and compensations of the Swiss module.
#include <gtest/gtest.h>

#include "SwissTestSupport.h"

namespace karvelon::test_uZemReposHebdoSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

// Adds one working day: 8 h of activity, then a rest carrying the cut code. With an 11 h rest the
// day takes 19 h.
void Journee(testing::SyntheticActivities& a, const std::string& coupure, TDateTime repos) {
    a.Conduite(Hours(4));
    a.Travail(Hours(4));
    a.Repos(repos, coupure);
}

// Returns the first code 30 finding with this norm text, or null if there is none, so callers must
// check. The pointer leads into r.Infractions: r must outlive it, and the loop variable must stay
// a reference, since the address of a copy would dangle.
const TDonneesInfraction* Compensation(const SwissResult& r, const std::string& norme) {
    for (const auto& i : r.Infractions)
        if (i.CodeInfraction == 30 && i.Norme == norme) return &i;
    return nullptr;
}

// Both weekly rests last 20 h against a norm of 24 h. OTR1 with activity type 02 gives one finding
// for the pair; type 00, or UE with type 02, gives one for each short rest. The leniency therefore
// needs both the regulation and the type.
TEST(SwissWeeklyRest, TwoWeekRuleWaitsForTheSecondShortRest) {
    struct Case {
        const char* reglementation;
        const char* groupe;
        std::size_t codes10;
    };
    for (const Case c : {Case{"OTR1", "02", 1}, Case{"OTR1", "00", 2}, Case{"UE", "02", 2}}) {
        SwissScenario s(kLundi);
        Journee(s.Activities, "H1", Hours(20));
        Journee(s.Activities, "H1", Hours(20));
        Journee(s.Activities, "J1", Hours(11));
        s.Parameters.Answers["REGLEMENTATION"] = TVariant(c.reglementation);
        s.Parameters.Answers["TYPEACTIVITE"] = TVariant(c.groupe);
        const auto r = s.Run();
        ASSERT_EQ(r.OfCode(10).size(), c.codes10) << c.reglementation << " " << c.groupe;
        EXPECT_EQ(r.OfCode(10).back().Duree, "20:00");
        EXPECT_EQ(r.OfCode(10).back().Norme, "24:00");
    }
}

// The compensation is the distance of the weekly rest from 45 h: 45 - 40 = 5 h owed (- H), 50 - 45
// = 5 h in surplus (+ H), and 140 - 45 = 95 h, where the text becomes > 90:00. Code 10 is judged
// separately: 30 h misses the 33:00 of an employed OTR2 driver but gives no finding for an
// independent one.
TEST(SwissWeeklyRest, WeeklyRestNormsAndCompensations) {
    struct Case {
        const char* nom;
        const char* reglementation;
        int independant;
        TDateTime repos;
        std::size_t codes10;
        const char* norme10;
        const char* compensation;  // norm text of the weekly compensation
        const char* montant;
    };
    for (const Case c : {
             Case{"UE 40 h", "UE", 0, Hours(40), 0, nullptr, "- H", "05:00"},
             Case{"OTR2 employed 30 h", "OTR2", 0, Hours(30), 1, "33:00", "- H", "15:00"},
             Case{"OTR2 independent 30 h", "OTR2", 1, Hours(30), 0, nullptr, "- H", "15:00"},
             Case{"UE 50 h", "UE", 0, Hours(50), 0, nullptr, "+ H", "05:00"},
             Case{"UE 140 h", "UE", 0, Hours(140), 0, nullptr, "> 90:00", "95:00"},
         }) {
        SwissScenario s(kLundi);
        Journee(s.Activities, "J1", Hours(11));
        Journee(s.Activities, "H1", c.repos);
        Journee(s.Activities, "J1", Hours(11));
        s.Parameters.Answers["REGLEMENTATION"] = TVariant(c.reglementation);
        s.Parameters.Answers["TYPECONDUCTEURINDEP"] = TVariant(c.independant);
        const auto r = s.Run();
        ASSERT_EQ(r.OfCode(10).size(), c.codes10) << c.nom;
        // A null norm goes with zero expected code 10 findings, where indexing the empty list
        // would be undefined behaviour.
        if (c.norme10 != nullptr) {
            EXPECT_EQ(r.OfCode(10)[0].Norme, c.norme10) << c.nom;
        }
        const TDonneesInfraction* h = Compensation(r, c.compensation);
        ASSERT_NE(h, nullptr) << c.nom;
        EXPECT_EQ(h->Duree, c.montant) << c.nom;
        EXPECT_EQ(h->Infrac, "N") << c.nom;
        // Converting to std::string compares the characters; two plain char pointers would compare
        // addresses.
        if (std::string(c.compensation) == "> 90:00") {
            EXPECT_DOUBLE_EQ(h->NormeVal, Hours(90));
        }
    }
}

TEST(SwissWeeklyRest, DrivingBetweenWeeklyRests) {
    // MODE56H 1: at each weekly cut, driving since the last weekly rest against 45 h (OTR2).
    SwissScenario s(kLundi);
    // A day holds 4 + 4 + 1:30 = 9:30 of driving in three segments, so six days give 57 h and 18
    // segments. Since 9:30 also exceeds the 9 h daily norm, code 3 counts six extended days
    // against two allowed.
    for (int i = 0; i < 6; ++i) {
        s.Activities.Conduite(Hours(4));
        s.Activities.Repos(Hours(0, 45));
        s.Activities.Conduite(Hours(4));
        s.Activities.Repos(Hours(0, 45));
        s.Activities.Conduite(Hours(1, 30));
        s.Activities.Repos(Hours(i == 5 ? 36 : 11), i == 5 ? "H1" : "J1");
    }
    // Driving after the weekly cut belongs to the next stretch and stays out of the 57 h.
    s.Activities.Conduite(Hours(2));
    s.Activities.Repos(Hours(11), "J1");
    s.Parameters.Answers["REGLEMENTATION"] = TVariant("OTR2");
    s.Parameters.Answers["MODE56H"] = TVariant(1);
    const auto r = s.Run();
    const auto c33 = r.OfCode(33);
    ASSERT_EQ(c33.size(), 1u);
    EXPECT_EQ(c33[0].Duree, "57:00");
    EXPECT_EQ(c33[0].Norme, "45:00");
    EXPECT_EQ(c33[0].ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=18"});
    const auto c3 = r.OfCode(3);
    ASSERT_EQ(c3.size(), 1u);
    EXPECT_EQ(c3[0].Duree, "6");
    EXPECT_EQ(c3[0].Norme, "2");
    EXPECT_EQ(c3[0].NbPoint, 1);
}

TEST(SwissWeeklyRest, CompensationDeadlineOnTheLastDayIsInformation) {
    // A reduced rest on Monday 4 March is owed by Sunday 17 March 23:59.
    const FormatSettingsGuard format{TZemFormatSettings{}};
    const auto joue = [](TDateTime finPeriode) {
        SwissScenario s(kLundi);
        s.Activities.Travail(Hours(4));
        s.Activities.Repos(Hours(10), "J1");
        // The 10 h rest above is 1 h short of 11 h, and these rests of exactly 11 h pay nothing
        // back. The rows last 14 + 21 x 16 = 350 h, which takes them past 17 March, so the debt is
        // still open at both period ends.
        for (int i = 0; i < 21; ++i) {
            s.Activities.Travail(Hours(5));
            s.Activities.Repos(Hours(11), "J1");
        }
        return s.Run(DateOf(kLundi), finPeriode).OfCode(11);
    };
    const auto information = joue(At(2024, 3, 17));
    ASSERT_EQ(information.size(), 1u);
    EXPECT_EQ(information[0].Infrac, "N");
    EXPECT_EQ(information[0].Duree, "01:00");
    EXPECT_EQ(information[0].Commentaire.substr(information[0].Commentaire.size() - 5), "17/03");
    const auto infraction = joue(At(2024, 3, 18));
    ASSERT_EQ(infraction.size(), 1u);
    EXPECT_EQ(infraction[0].Infrac, "O");
}

TEST(SwissWeeklyRest, WeeklyRestAfterAGapOfSeveralWeeks) {
    // No activity for three weeks before the next weekly rest: the search for a day rest
    // before each deadline must not stay on the old one.
    SwissScenario s(kLundi);
    // This day ends 19 h after kLundi with the 11 h rest that the first finding reports. The
    // second finding starts 7 days after that end, inside the gap, and so shows 00:00.
    Journee(s.Activities, "J1", Hours(11));
    s.Activities.Skip(21);
    Journee(s.Activities, "H1", Hours(45));
    Journee(s.Activities, "J1", Hours(11));
    const auto r = s.Run();
    EXPECT_EQ(r.Result, 1);
    const auto c10 = r.OfCode(10);
    ASSERT_EQ(c10.size(), 2u);
    EXPECT_EQ(c10[0].Duree, "11:00");  // the last day rest before the first deadline
    EXPECT_EQ(c10[1].Duree, "00:00");  // nothing after it
    EXPECT_DOUBLE_EQ(c10[1].DHDebut, kLundi + Hours(19) + 7);
}

TEST(SwissWeeklyRest, WeeklyDrivingAboveTheLimit) {
    SwissScenario s(kLundi);
    // A day holds 4:30 + 4:30 + 1 = 10 h of driving in three segments. Six days take 6 x 22:30 =
    // 135 h, so the 60 h stay in one calendar week, and the finding starts at Monday midnight
    // without needing a weekly cut.
    for (int i = 0; i < 6; ++i) {
        s.Activities.Conduite(Hours(4, 30));
        s.Activities.Repos(Hours(0, 45));
        s.Activities.Conduite(Hours(4, 30));
        s.Activities.Repos(Hours(0, 45));
        s.Activities.Conduite(Hours(1));
        s.Activities.Repos(Hours(11), "J1");
    }
    s.Parameters.Answers["REGLEMENTATION"] = TVariant("OTR1");
    const auto r = s.Run().OfCode(33);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Duree, "60:00");
    EXPECT_EQ(r[0].Norme, "56:00");
    EXPECT_DOUBLE_EQ(r[0].DHDebut, DateOf(kLundi));
    EXPECT_EQ(r[0].ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=18"});
}

TEST(SwissWeeklyRest, CompensationListIsFilteredMergedAndReported) {
    TZemModuleInfractionSuisse module;
    testing::ParameterAnswers answers;
    testing::UseEngineTexts(module, answers);
    TZemModuleInfractionSuisseTest t(module);
    const TDateTime j = DateOf(kLundi);
    t.Prepare(j, j + 30);
    // Entries arrive out of time order and come out sorted by start. The R entries marked 0 cover
    // 20 to 50 h without a gap, so they become one row of 4 + 1 + 3 = 8 h. The R inside the H span
    // is dropped. Mark 0 prints as + and mark 1 as -, so entries with different marks stay apart
    // even when they touch.
    t.AddCompensation("R", j + Hours(30), j + Hours(40), Hours(1), 0);
    t.AddCompensation("H", j + Hours(10), j + Hours(20), Hours(5), 1);
    t.AddCompensation("R", j + Hours(12), j + Hours(14), Hours(2), 1);  // inside the earlier H
    t.AddCompensation("R", j + Hours(40), j + Hours(50), Hours(3), 0);  // touches the first
    t.AddCompensation("R", j + Hours(20), j + Hours(30), Hours(4), 0);  // touches the first
    t.AddCompensation("R", j + Hours(50), j + Hours(60), Hours(2), 1);  // another mark
    t.ProcessCompensations();
    const auto rows = t.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].InR_DateDeb, j + Hours(10));
    EXPECT_EQ(rows[0].InR_NormeTXT, "- H");
    EXPECT_DOUBLE_EQ(rows[1].InR_DateDeb, j + Hours(20));
    EXPECT_DOUBLE_EQ(rows[1].InR_DateFinDT, j + Hours(50));
    EXPECT_EQ(rows[1].InR_DureeTXT, "08:00");
    EXPECT_EQ(rows[1].InR_NormeTXT, "+ R");
    EXPECT_EQ(rows[2].InR_NormeTXT, "- R");
}

}  // namespace
}  // namespace karvelon::test_uZemReposHebdoSuisse
