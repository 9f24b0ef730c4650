/*
 * Checks the weekly-rest analysis at two levels. Most tests build weeks of working days, run the
 * whole pass and read the delivered rows: code 10 for spacing, 41 for length, 30 for listed
 * surpluses and deficits, 11 for unpaid deficits. The others call the recovery functions directly
 * on hand-made entries, to pin down payment, filtering, merging and the clean-up of the lists.
 */
#include <gtest/gtest.h>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011ReposHebdo.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011ReposHebdo {
namespace {

// Appends n identical days. With the 8 h 45 that precede the rest in a day, an 11 h rest makes
// each day 19 h 45 long.
void Journees(Activites& a, int n, TDateTime repos) {
    for (int i = 0; i < n; ++i) Journee(a, repos);
}

TEST(Suisse2011ReposHebdo, RuleVariant1ChecksOnlyTheSpacing) {
    for (const int variante : {1, 2}) {
        Scenario s;
        s.Parametres.Answers["TYPEREGLEMENTATION"] = variante;
        Journees(s.Activites, 9, Hours(11));
        // Nine days of 19 h 45 make 177 h 45, and the 8 h 45 ahead of this rest bring the total to
        // 186 h 30.
        Journee(s.Activites, Hours(20), "H1");  // starts 186 h 30 after the first activity
        ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
        const auto espacement = s.DeCode(10);
        ASSERT_EQ(espacement.size(), 1u);
        // Spacing counts from the first activity, Monday 06:00, not from midnight of the first
        // day.
        EXPECT_DOUBLE_EQ(espacement[0].DHDebut, Jour(0, 6));
        EXPECT_EQ(espacement[0].Duree, "186:30");
        EXPECT_EQ(espacement[0].Norme, "144:00");
        EXPECT_NEAR(espacement[0].DHFin, Jour(0, 6) + Hours(186, 30), kOneMilliSecond);
        const auto longueur = s.DeCode(41);
        // The spacing row is the same under both variants, but the 20 h rest is measured against
        // 24 h under variant 2 only.
        ASSERT_EQ(longueur.size(), variante == 2 ? 1u : 0u);
        if (variante == 2) {
            EXPECT_EQ(longueur[0].Duree, "20:00");
            EXPECT_EQ(longueur[0].Norme, "24:00");
        }
    }
}

TEST(Suisse2011ReposHebdo, TwoShortWeeklyRestsInARow) {
    Scenario s;
    s.Parametres.Answers["TYPEREGLEMENTATION"] = 2;
    Journees(s.Activites, 3, Hours(11));
    Journee(s.Activites, Hours(36), "H1");
    Journees(s.Activites, 3, Hours(11));
    Journee(s.Activites, Hours(40), "H1");
    ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
    const auto longueur = s.DeCode(41);
    // The 36 h rest passes as a short one. The 40 h rest follows another short rest, so it is held
    // to 45 h and is the single row reported.
    ASSERT_EQ(longueur.size(), 1u);
    EXPECT_EQ(longueur[0].Duree, "40:00");
    EXPECT_EQ(longueur[0].Norme, "45:00");

    std::vector<std::string> deficits;
    for (const auto& l : s.DeCode(30))
        if (l.Norme == "- H") deficits.push_back(l.Duree);
    // Both rests are listed with what they lack of 45 h: 45 - 36 = 9 h and 45 - 40 = 5 h.
    EXPECT_EQ(deficits, (std::vector<std::string>{"09:00", "05:00"}));
    for (const auto& l : s.DeCode(11)) EXPECT_NE(l.Duree, "05:00");  // only listed
}

TEST(Suisse2011ReposHebdo, ALongWeeklyRestLeavesASurplusAfterItsFirst45Hours) {
    Scenario s;
    s.Parametres.Answers["TYPEREGLEMENTATION"] = 2;
    Journees(s.Activites, 3, Hours(11));
    // Taken before the day is appended, so that Next() still gives the start of that day; its rest
    // begins 8 h 45 later.
    const TDateTime debut = s.Activites.Next() + Hours(8, 45);
    Journee(s.Activites, Hours(50), "H1");
    ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
    std::vector<TDonneesInfraction> hebdo, journaliers;
    // Anything that is not a weekly surplus lands in the second list, so an unexpected deficit row
    // would break the checks on that list too.
    for (const auto& l : s.DeCode(30)) (l.Norme == "+ H" ? hebdo : journaliers).push_back(l);
    ASSERT_EQ(hebdo.size(), 1u);
    EXPECT_EQ(hebdo[0].Duree, "05:00");
    // The surplus is the tail of the rest: 50 h less 45 h leaves 5 h, starting at the 45th hour.
    EXPECT_NEAR(hebdo[0].DHDebut, debut + Hours(45), kOneMilliSecond);
    EXPECT_EQ(hebdo[0].Infrac, "N");
    // The daily rests leave 2 h each; the weekly rest's own surplus beyond 9 h is not kept.
    ASSERT_EQ(journaliers.size(), 3u);
    for (const auto& l : journaliers) {
        EXPECT_EQ(l.Norme, "+ R");
        EXPECT_EQ(l.Duree, "02:00");
    }
}

TEST(Suisse2011ReposHebdo, AnUnpaidDeficitIsANoticeUntilItsDeadlineLiesInThePeriod) {
    struct Cas {
        int joursApres;
        TDateTime fin;
        const char* infrac;
    };
    // 9 h daily rests leave no room; the 36 h weekly rest owes 9 h by Sunday 31 March 23:59.
    const Cas cas[] = {{0, Jour(13), "N"}, {40, Jour(41), "O"}};
    const FormatSettingsGuard format{TZemFormatSettings{}};
    for (const Cas& c : cas) {
        Scenario s;
        s.Parametres.Answers["TYPEREGLEMENTATION"] = 2;
        Journees(s.Activites, 3, Hours(9));
        Journee(s.Activites, Hours(36), "H1");
        Journees(s.Activites, c.joursApres, Hours(9));
        ASSERT_EQ(s.Lance(Jour(0), c.fin), 1);
        std::vector<TDonneesInfraction> lignes;
        // Selects by duration so that other code 11 rows, if there are some, do not disturb the
        // count.
        for (const auto& l : s.DeCode(11))
            if (l.Duree == "09:00") lignes.push_back(l);
        ASSERT_EQ(lignes.size(), 1u) << c.joursApres;
        EXPECT_EQ(lignes[0].Infrac, c.infrac);
        EXPECT_EQ(lignes[0].Norme, "");
        EXPECT_EQ(lignes[0].Commentaire, "31/03");
        EXPECT_EQ(lignes[0].TypeData, -1);
    }
}

// Runs the same two weekly rests, 30 h then 20 h, with the fortnight setting off and on, so that a
// difference in the rows can come only from that setting.
TEST(Suisse2011ReposHebdo, TheFortnightMethodReplacesTheWindowWalk) {
    for (const bool quatorzaine : {false, true}) {
        Scenario s;
        s.Parametres.Answers["TYPEREGLEMENTATION"] = 2;
        s.Parametres.Answers["INF_ReposHebdoPresence45Dans14j"] = quatorzaine;
        Journees(s.Activites, 3, Hours(11));
        Journee(s.Activites, Hours(30), "H1");
        Journees(s.Activites, 3, Hours(11));
        Journee(s.Activites, Hours(20), "H1");
        ASSERT_EQ(s.Lance(Jour(0), Jour(13)), 1);
        const auto longueur = s.DeCode(41);
        ASSERT_EQ(longueur.size(), 1u) << quatorzaine;
        EXPECT_EQ(longueur[0].Duree, "20:00");
        // The fortnight holds a 30 h rest: the 20 h one fails the long norm, else the short one.
        EXPECT_EQ(longueur[0].Norme, quatorzaine ? "45:00" : "24:00");
        std::vector<std::string> deficits, surplusHebdo;
        for (const auto& l : s.DeCode(30)) {
            if (l.Norme == "- H") deficits.push_back(l.Duree);
            // Daily-rest surpluses that end with a weekly rest are dropped.
            if (l.Norme == "+ R") {
                EXPECT_EQ(l.Duree, "02:00");
            }
        }
        // The 30 h rest lacks 15 h either way. The 20 h rest adds a deficit of 45 - 20 = 25 h only
        // when it is measured against the long norm.
        EXPECT_EQ(deficits, quatorzaine ? (std::vector<std::string>{"15:00", "25:00"})
                                        : (std::vector<std::string>{"15:00"}));
    }
}

TEST(Suisse2011ReposHebdo, RoomIsComparedAsAtMostTheDeficit) {
    TEtatSuisse2011 e;
    const TRecup deficit("H", 1, Jour(0), Jour(1), Hours(10), true, 2);
    struct Cas {
        TDateTime longueur;
        bool paye;
    };
    for (const Cas& c : {Cas{Hours(21), false}, Cas{Hours(17), true}, Cas{Hours(19), true}}) {
        // ControleRecup changes Montant in the list it is given, so each length needs a fresh
        // vector.
        std::vector<TRecup> surplus{
            TRecup("R", 0, Jour(2), Jour(2) + c.longueur, Hours(3), true, 2)};
        EXPECT_EQ(ControleRecup(e, deficit, surplus), c.paye) << c.longueur;
        EXPECT_DOUBLE_EQ(surplus[0].Montant, c.paye ? Hours(-7) : Hours(3));
    }
    // A surplus before the deficit's end or after its deadline is never used.
    std::vector<TRecup> avant{TRecup("R", 0, Jour(0, 12), Jour(1, 5), Hours(3), true, 2)};
    EXPECT_FALSE(ControleRecup(e, deficit, avant));
    // The constructor takes no deadline, so the test reads the one the entry holds. A surplus that
    // starts exactly on it is already too late.
    std::vector<TRecup> apres{
        TRecup("R", 0, deficit.Echeance, deficit.Echeance + 1, Hours(3), true, 2)};
    EXPECT_FALSE(ControleRecup(e, deficit, apres));
    // With the fortnight method the room is the surplus itself.
    e.P.INF_ReposHebdoPresence45Dans14j = true;
    std::vector<TRecup> quatorzaine{TRecup("H", 0, Jour(9), Jour(10), Hours(12), true, 2)};
    EXPECT_FALSE(ControleRecup(e, deficit, quatorzaine));
    quatorzaine[0].Montant = Hours(10);
    EXPECT_TRUE(ControleRecup(e, deficit, quatorzaine));
}

TEST(Suisse2011ReposHebdo, FilteringAndMergingTheRecoveryList) {
    // Entries are deliberately not in time order: the last one added starts before the third, and
    // merging must still join them.
    TListeRecup liste;
    liste.Emplace("H", 1, Jour(0), Jour(2), Hours(5), true, 2);
    liste.Emplace("R", 0, Jour(1), Jour(1, 12), Hours(2), true, 2);  // inside the weekly entry
    liste.Emplace("R", 0, Jour(3), Jour(4), Hours(1), true, 2);
    liste.Emplace("R", 0, Jour(4), Jour(5), Hours(2), true, 2);      // follows the one before
    liste.Emplace("R", 1, Jour(5), Jour(6), Hours(4), true, 2);      // another mark
    liste.Emplace("R", 0, Jour(2, 12), Jour(3), Hours(1), true, 2);  // precedes the third
    FiltreListeRecup(liste);
    // Only the daily entry lying wholly inside the weekly one has gone.
    ASSERT_EQ(liste.Count(), 5);
    FusionneListeRecup(liste);
    // Three touching entries with mark 0 become one from day 2 at 12:00 to day 5, worth 1 + 1 + 2
    // = 4 h. The entry that starts on day 5 touches it too but keeps its own place because its
    // mark differs.
    ASSERT_EQ(liste.Count(), 3);
    EXPECT_DOUBLE_EQ(liste[1].Debut, Jour(2, 12));
    EXPECT_DOUBLE_EQ(liste[1].Fin, Jour(5));
    EXPECT_DOUBLE_EQ(liste[1].Montant, Hours(4));
    EXPECT_EQ(liste[2].Marque, 1);
}

}  // namespace
}  // namespace karvelon::suisse2011::essai

namespace karvelon::suisse2011::essai {
namespace {

TEST(Suisse2011ReposHebdo, AnEntryEndingOn2999IsDroppedAndEveryListIsEmptiedAfterwards) {
    TEtatSuisse2011 e;
    karvelon::testing::RecordingRowWriter lignes;
    // The analysis hands its rows to this callback, so it is set before the call.
    e.AjouteResultat = lignes.Writer();
    // The end lies 3 h into that day, which shows that the entry is dropped without needing an end
    // at exactly midnight.
    e.ListeRecup.Emplace("R", 0, Jour(1), EncodeDate(2999, 1, 1) + Hours(3), Hours(2), true, 1);
    e.ListeRecup.Emplace("R", 0, Jour(2), Jour(2, 12), Hours(3), true, 1);
    e.ReposJournaliers.Emplace(Jour(0), Jour(1), 2, 0);
    AnalyseReposHebdo(e);
    const auto notices = lignes.RowsOfCode(30);
    ASSERT_EQ(notices.size(), 1u);
    // The recorder keeps the raw row, so the duration is a number here and not formatted text as
    // in the tests above.
    EXPECT_DOUBLE_EQ(notices[0].Duree, Hours(3));
    // Nothing may stay behind, or a later analysis with the same state would process these entries
    // again.
    EXPECT_TRUE(e.ListeRecup.Empty());
    EXPECT_TRUE(e.ReposJournaliers.Empty());
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011ReposHebdo
