/*
 * Runs short activity timelines through the rule pass and compares the rows of codes 31, 32 and 36
 * with expected durations and comments. A table of one-day cases shows how breaks, other work and
 * availability enter the totals. A second test runs the same day through two harnesses, one
 * exposing the rows the pass writes and the other the rows that get delivered, to show where an
 * independent driver's rows drop out.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011Pauses.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011Pauses {
namespace {

struct Rangee {
    std::string duree, commentaire;
};

struct Cas {
    const char* nom;
    std::function<void(Activites&)> remplit;
    // Expected rows by code, in order. An empty vector demands that the code has no row, while a
    // code left out of the map is not checked at all.
    std::map<int, std::vector<Rangee>> attendu;
};

// Each day ends with an 11 h rest carrying a daily-rest cut.
TEST(Suisse2011Pauses, EdgeCases) {
    // Has to be a named local: a temporary would be destroyed at the end of its own statement,
    // before the cases run.
    const FormatSettingsGuard format{TZemFormatSettings{}};
    const Cas cas[] = {
        {"10 h with two 20 min breaks: code 32, no code 31",
         [](Activites& a) {
             a.Conduite(Hours(3, 20));
             a.Repos(Hours(0, 20));
             a.Conduite(Hours(3, 20));
             a.Repos(Hours(0, 20));
             a.Conduite(Hours(3, 20));
         },
         {{32, {{"10:00", "00:40:00"}}}, {31, {}}, {36, {}}}},
        {"7 h with breaks of 15 and 10 min: the 10 min counts as work, code 31",
         [](Activites& a) {
             // 3 h + 2 h + 2 h of driving plus the 10 min counted as work make 7 h 10, which
             // leaves 15 min as the break total.
             a.Conduite(Hours(3));
             a.Repos(Hours(0, 15));
             a.Conduite(Hours(2));
             a.Repos(Hours(0, 10));
             a.Conduite(Hours(2));
         },
         {{31, {{"07:10", "00:15:00"}}}, {32, {}}, {36, {}}}},
        {"6 h 30 of driving and work without a break: codes 36 and 31",
         [](Activites& a) {
             a.Conduite(Hours(4));
             a.Travail(Hours(2, 30));
         },
         {{36, {{"06:30", ""}}}, {31, {{"06:30", ""}}}}},
        {"availability neither breaks a stretch nor adds service",
         [](Activites& a) {
             // 3 h + 3 h 30 make 6 h 30, although 7 h 30 pass on the clock.
             a.Conduite(Hours(3));
             a.Dispo(Hours(1));
             a.Conduite(Hours(3, 30));
         },
         {{36, {{"06:30", ""}}}, {31, {{"06:30", ""}}}}},
        {"two long stretches give two code 36 rows",
         [](Activites& a) {
             // The 30 min break splits the day into 6 h 30 and 6 h 10 for code 36, while code 32
             // adds both up to 12 h 40.
             a.Conduite(Hours(3));
             a.Travail(Hours(3, 30));
             a.Repos(Hours(0, 30));
             a.Travail(Hours(6, 10));
         },
         {{36, {{"06:30", ""}, {"06:10", ""}}}, {32, {{"12:40", "00:30:00"}}}, {31, {}}}},
        {"a service with enough breaks is silent",
         [](Activites& a) {
             a.Conduite(Hours(4));
             a.Repos(Hours(0, 45));
             a.Conduite(Hours(4));
             a.Travail(Hours(1));
         },
         {{31, {}}, {32, {}}, {36, {}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        c.remplit(s.Activites);
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(), 1);
        for (const auto& [code, rangees] : c.attendu) {
            const auto lignes = s.DeCode(code);
            // Fatal on purpose, since the loop below indexes both lists with the same i.
            ASSERT_EQ(lignes.size(), rangees.size()) << "code " << code;
            for (std::size_t i = 0; i < lignes.size(); ++i) {
                EXPECT_EQ(lignes[i].Duree, rangees[i].duree) << "code " << code;
                EXPECT_EQ(lignes[i].Commentaire, rangees[i].commentaire) << "code " << code;
                EXPECT_EQ(lignes[i].NbPoint, 0);
            }
        }
    }
}

TEST(Suisse2011Pauses, AnIndependentDriversRowsAreWrittenButNotDelivered) {
    Passe p;
    p.Parametres.Answers["TYPECONDUCTEURINDEP"] = 1;
    p.Activites.Conduite(Hours(4));
    p.Activites.Travail(Hours(2, 30));
    p.Activites.Repos(Hours(11), "J1");
    ASSERT_EQ(p.Lance(), 1);
    EXPECT_EQ(p.Lignes.RowsOfCode(36).size(), 1u);
    // The independent driver's ending rest is itself counted as a break of the service.
    EXPECT_EQ(p.Lignes.RowsOfCode(31).size(), 0u);

    // Same day again, now read after delivery: the code 36 row written above is held back when the
    // module hands over its results.
    Scenario s;
    s.Parametres.Answers["TYPECONDUCTEURINDEP"] = 1;
    s.Activites.Conduite(Hours(4));
    s.Activites.Travail(Hours(2, 30));
    s.Activites.Repos(Hours(11), "J1");
    ASSERT_EQ(s.Lance(), 1);
    EXPECT_TRUE(s.DeCode(36).empty());
    EXPECT_TRUE(s.DeCode(31).empty());
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011Pauses
