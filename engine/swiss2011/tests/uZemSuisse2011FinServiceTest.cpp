/*
 * Checks what is reported when a service or a span between weekly rests closes: daily rest,
 * driving time, amplitude, and the counts and totals drawn from several days. Helpers lay out days
 * of driving and rest, and the cut text on a rest, such as J1, J2 or H1, tells the calculation
 * what ends there. One table covers the limits case by case, while the separate tests look at row
 * dates, the 24 h window and rules switched by a parameter. Answers must be in place before Lance,
 * since the run takes its limits from them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011FinService.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011FinService {
namespace {

// A day of the given driving in stretches of at most 4 h 15 with 45 min breaks, then 11 h rest.
void JourneeDeConduite(Activites& a, TDateTime conduite) {
    // Stretches of 4 h 15 stay under the 4 h 30 limit and the 45 min breaks reset it, so a long
    // day is not also an excess of continuous driving. 9 h 30 gives 4 h 15, 4 h 15 and 1 h. The
    // remainder is compared with a millisecond, as subtracting fractions of a day can leave a tiny
    // residue instead of zero.
    while (conduite > kOneMilliSecond) {
        const TDateTime part = std::min(conduite, Hours(4, 15));
        a.Conduite(part);
        conduite -= part;
        // conduite is already reduced at this point, so the test tells whether more driving
        // follows. If not, the 11 h rest with its J1 cut ends the day.
        a.Repos(conduite > kOneMilliSecond ? Hours(0, 45) : Hours(11),
                conduite > kOneMilliSecond ? "X" : "J1");
    }
}

// infrac is O for an infringement and N for a notice.
struct Rangee {
    std::string duree, norme, infrac = "O";
};

// A code missing from attendu is not looked at, whereas a code with an empty list must give no
// row.
struct Cas {
    const char* nom;
    std::map<std::string, TVariant> reponses;
    std::function<void(Activites&)> remplit;
    std::map<int, std::vector<Rangee>> attendu;  // rows of each code, in delivery order
};

TEST(Suisse2011FinService, EdgeCases) {
    const Cas cas[] = {
        {"a single 10 h rest is reduced: the 4th before a weekly rest gives code 6",
         {},
         [](Activites& a) {
             // Three reduced rests are accepted between weekly rests. The first three pass, the
             // 4th is held against 11 h, and the weekly cut adds a notice with the count, 4
             // against 3.
             for (int i = 0; i < 4; ++i) Journee(a, Hours(10));
             Journee(a, Hours(48), "H1");
         },
         {{6, {{"10:00", "11:00"}}}, {17, {}}, {19, {{"4", "3", "N"}}}}},
        {"five reduced rests: code 6 at the 4th and 5th, code 19 with 5 at the weekly cut",
         {},
         [](Activites& a) {
             for (int i = 0; i < 5; ++i) Journee(a, Hours(10));
             Journee(a, Hours(48), "H1");
         },
         {{6, {{"10:00", "11:00"}, {"10:00", "11:00"}}}, {19, {{"5", "3", "N"}}}}},
        {"a rest of 3 h then 9 h is split, not reduced",
         {},
         [](Activites& a) {
             for (int i = 0; i < 5; ++i) {
                 // The 3 h and 9 h parts make one valid daily rest, so five such days leave the
                 // count of reduced rests at zero.
                 a.Conduite(Hours(4));
                 a.Repos(Hours(3));
                 a.Conduite(Hours(4));
                 a.Repos(Hours(9), "J1");
             }
             Journee(a, Hours(48), "H1");
         },
         {{6, {}}, {19, {}}}},
        {"short rests count as reduced ones with COMPTE_REPOS_MINI_COMME_REPOS_REDUIT",
         {},
         [](Activites& a) {
             // Each 8 h rest is short against 9 h and is also counted as reduced. The 4th goes
             // past the three allowed, so it gives a second row, against 11 h: five rows in all.
             for (int i = 0; i < 4; ++i) Journee(a, Hours(8));
             Journee(a, Hours(48), "H1");
         },
         {{6,
           {{"08:00", "09:00"},
            {"08:00", "09:00"},
            {"08:00", "09:00"},
            {"08:00", "09:00"},
            {"08:00", "11:00"}}},
          {19, {{"4", "3", "N"}}}}},
        {"and do not without it",
         {{"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", false}},
         [](Activites& a) {
             // The same days keep their four rows against 9 h but lose the row against 11 h and
             // the count.
             for (int i = 0; i < 4; ++i) Journee(a, Hours(8));
             Journee(a, Hours(48), "H1");
         },
         {{6, {{"08:00", "09:00"}, {"08:00", "09:00"}, {"08:00", "09:00"}, {"08:00", "09:00"}}},
          {19, {}}}},
        {"a crew's 9 h rest inside 30 h is silent and never counted",
         {},
         [](Activites& a) {
             // A day takes 8 h 45 up to the rest and 9 h of rest, 17 h 45 together, which fits in
             // the 30 h of a crew.
             for (int i = 0; i < 5; ++i) Journee(a, Hours(9), "J2");
             Journee(a, Hours(48), "H2");
         },
         {{6, {}}, {17, {}}, {19, {}}}},
        {"a crew's 8 h rest is short against REP_JOUR_MINI_DOUBLE",
         {},
         [](Activites& a) {
             // A crew's short rest comes out as code 17 and a single driver's as code 6, hence the
             // empty list for 6.
             Journee(a, Hours(8), "J2");
             Journee(a, Hours(11), "J1");
         },
         {{17, {{"08:00", "09:00"}}}, {6, {}}}},
        {"an 8 h rest of a single driver gives code 6 against 9 h",
         {},
         [](Activites& a) {
             Journee(a, Hours(8));
             Journee(a, Hours(11));
         },
         {{6, {{"08:00", "09:00"}}}}},
        {"three days of 9 h 30 (MODE56H 0): code 2 against 9 h on the third",
         {},
         [](Activites& a) {
             // 9 h 30 lies between the 9 h and 10 h limits. Two such days are accepted, so just
             // the third is judged against 9 h.
             for (int i = 0; i < 3; ++i) JourneeDeConduite(a, Hours(9, 30));
         },
         {{2, {{"09:30", "09:00"}}}}},
        {"10 h 30 of driving with MODE56H 0: one code 2 against 10 h",
         {},
         [](Activites& a) { JourneeDeConduite(a, Hours(10, 30)); },
         {{2, {{"10:30", "10:00"}}}}},
        {"10 h 30 of driving with MODE56H 2: two code 2 rows",
         {{"MODE56H", 2}},
         [](Activites& a) { JourneeDeConduite(a, Hours(10, 30)); },
         {{2, {{"10:30", "10:00"}, {"10:30", "10:00"}}}}},
        {"13 h amplitude, group 00: a code 16 notice against 12 h",
         {},
         [](Activites& a) {
             // 4 + 3 + 4 + 2 h make 13 h from the first driving to the daily rest.
             a.Conduite(Hours(4));
             a.Repos(Hours(3));
             a.Conduite(Hours(4));
             a.Travail(Hours(2));
             a.Repos(Hours(11), "J1");
         },
         {{16, {{"13:00", "12:00", "N"}}}}},
        {"13 h amplitude, group 02 with a 3 h rest inside: no row (14 h)",
         {{"TYPEACTIVITE", "02"}},
         [](Activites& a) {
             // The same 13 h day, but in this group an inner rest of 3 h raises the limit to 14 h.
             a.Conduite(Hours(4));
             a.Repos(Hours(3));
             a.Conduite(Hours(4));
             a.Travail(Hours(2));
             a.Repos(Hours(11), "J1");
         },
         {{16, {}}}},
        {"13 h amplitude, group 02 with a 2 h 30 rest: an infringement against 13 h",
         {{"TYPEACTIVITE", "02"}},
         [](Activites& a) {
             // An inner rest 30 min shorter no longer raises the limit: 4 h + 2 h 30 + 4 h + 3 h
             // make 13 h 30 against 13 h.
             a.Conduite(Hours(4));
             a.Repos(Hours(2, 30));
             a.Conduite(Hours(4));
             a.Travail(Hours(3));
             a.Repos(Hours(11), "J1");
         },
         {{16, {{"13:30", "13:00"}}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        s.Parametres.Answers = c.reponses;
        c.remplit(s.Activites);
        ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
        for (const auto& [code, rangees] : c.attendu) {
            const auto lignes = s.DeCode(code);
            ASSERT_EQ(lignes.size(), rangees.size()) << "code " << code;
            for (std::size_t i = 0; i < lignes.size(); ++i) {
                EXPECT_EQ(lignes[i].Duree, rangees[i].duree) << "code " << code;
                EXPECT_EQ(lignes[i].Norme, rangees[i].norme) << "code " << code;
                EXPECT_EQ(lignes[i].Infrac, rangees[i].infrac) << "code " << code;
            }
        }
    }
}

TEST(Suisse2011FinService, ShortRestRowsCarryTheRestDates) {
    Scenario s;
    Journee(s.Activites, Hours(8));
    Journee(s.Activites, Hours(11));
    ASSERT_EQ(s.Lance(), 1);
    const auto lignes = s.DeCode(6);
    ASSERT_EQ(lignes.size(), 1u);
    // Two 4 h drives around a 45 min break put the start of the rest at 14:45, and 8 h later it
    // ends at 22:45. The row spans the whole service, from its first driving to the end of that
    // rest.
    EXPECT_DOUBLE_EQ(lignes[0].DHDebut, Jour(0, 6));
    EXPECT_NEAR(lignes[0].DHDebutRepos, Jour(0, 14, 45), kOneMilliSecond);
    EXPECT_NEAR(lignes[0].DHFinRepos, Jour(0, 22, 45), kOneMilliSecond);
    EXPECT_NEAR(lignes[0].DHFin, Jour(0, 22, 45), kOneMilliSecond);
}

TEST(Suisse2011FinService, ARestRunningPastTheWindowCountsOnlyItsPartBeforeIt) {
    // A 17 h service from 06:00: the window closes at 06:00, 7 h into the 12 h rest that ends it.
    Scenario s;
    s.Activites.Conduite(Hours(4));
    s.Activites.Repos(Hours(1));
    s.Activites.Conduite(Hours(4));
    s.Activites.Repos(Hours(1));
    s.Activites.Travail(Hours(7));
    s.Activites.Repos(Hours(12), "J1");
    Journee(s.Activites, Hours(11));
    ASSERT_EQ(s.Lance(), 1);
    const auto lignes = s.DeCode(6);
    ASSERT_EQ(lignes.size(), 1u);
    // From 23:00 to 06:00 is 7 h. The 5 h of rest after the window do not count, and both end
    // dates stop at its close, not at 11:00.
    EXPECT_EQ(lignes[0].Duree, "07:00");
    EXPECT_NEAR(lignes[0].DHDebutRepos, Jour(0, 23), kOneMilliSecond);
    EXPECT_NEAR(lignes[0].DHFinRepos, Jour(1, 6), kOneMilliSecond);
    EXPECT_NEAR(lignes[0].DHFin, Jour(1, 6), kOneMilliSecond);
}

TEST(Suisse2011FinService, AnUninterruptedRestEndsTheDrivingDayWhenAsked) {
    // Without the option the 7 h rest, having no cut, leaves the driving day open: 3 h + 3 h + 4 h
    // 30 make 10 h 30, above 10 h. With it the two days hold 6 h and 4 h 30 and give no row.
    for (const bool actif : {false, true}) {
        Scenario s;
        s.Parametres.Answers["COND_J_ININT_ACTIF"] = actif;
        // 6 h, a 7 h rest without a cut, then 4 h: one day of 10 h, or two short ones.
        s.Activites.Conduite(Hours(3));
        s.Activites.Repos(Hours(1));
        s.Activites.Conduite(Hours(3));
        s.Activites.Repos(Hours(7));
        s.Activites.Conduite(Hours(4, 30));
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(), 1);
        EXPECT_EQ(s.DeCode(2).size(), actif ? 0u : 1u) << actif;
    }
}

TEST(Suisse2011FinService, DrivingBetweenWeeklyRestsUnderRuleVariant2) {
    for (const int variante : {1, 2}) {
        Scenario s;
        s.Parametres.Answers["TYPEREGLEMENTATION"] = variante;
        // Lowered so that five ordinary days of 8 h exceed it.
        s.Parametres.Answers["CONDUITE56H"] = Hours(30);
        s.Parametres.Answers["MODE56H"] = 2;
        // The five days are driven by Thursday evening, so the week and the span between weekly
        // rests hold the same 40 h in 10 blocks and differ in their start alone.
        for (int i = 0; i < 4; ++i) Journee(s.Activites, Hours(11));
        Journee(s.Activites, Hours(48), "H1");
        ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
        const auto lignes = s.DeCode(33);
        if (variante == 1) {
            EXPECT_TRUE(lignes.empty());
            continue;
        }
        // Once for the week (from Monday 00:00), once between the weekly rests.
        ASSERT_EQ(lignes.size(), 2u);
        EXPECT_DOUBLE_EQ(lignes[0].DHDebut, Jour(0));
        EXPECT_DOUBLE_EQ(lignes[1].DHDebut, Jour(0, 6));
        for (const auto& l : lignes) {
            EXPECT_EQ(l.Duree, "40:00");
            EXPECT_EQ(l.Norme, "30:00");
            EXPECT_EQ(l.ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=10"});
        }
    }
}

TEST(Suisse2011FinService, MoreThanTwoExtendedDaysBetweenWeeklyRestsGiveCode3) {
    Scenario s;
    s.Parametres.Answers["MODE56H"] = 1;
    for (int i = 0; i < 3; ++i) JourneeDeConduite(s.Activites, Hours(9, 30));
    // The count is settled at the weekly rest, so this day with its H1 cut must follow the long
    // ones. Its own 8 h of driving do not add to the three.
    Journee(s.Activites, Hours(48), "H1");
    ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
    const auto lignes = s.DeCode(3);
    ASSERT_EQ(lignes.size(), 1u);
    // Duree and Norme hold numbers of days for this code, not times.
    EXPECT_EQ(lignes[0].Duree, "3");
    EXPECT_EQ(lignes[0].Norme, "2");
    EXPECT_DOUBLE_EQ(lignes[0].DHDebut, Jour(0, 6));
    EXPECT_EQ(lignes[0].CinquiemeClasse, "");  // no text file
    EXPECT_EQ(lignes[0].NbPoint, 1);
    // MODE56H 1 also counts the third day against 9 h.
    EXPECT_EQ(s.DeCode(2).size(), 1u);
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011FinService
