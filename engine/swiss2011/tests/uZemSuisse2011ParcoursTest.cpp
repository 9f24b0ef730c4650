/*
 * Checks the pass that reads activity blocks in time order: which block closes a service, which
 * blocks are merged or counted differently, what makes a crew, and findings such as Sunday
 * driving, speed and weekly service. A test lays out blocks, sets answers or a handler, runs Lance
 * and then reads the rows of the codes it is about. Some use 5 h of driving simply because it
 * gives a code 1 row on which another point can be seen. Jour counts days from a Monday, so day 5
 * is Saturday and day 6 is Sunday.
 */
#include <gtest/gtest.h>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011Parcours.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011Parcours {
namespace {

using Remplissage = std::function<void(karvelon::testing::SyntheticActivities&)>;

TEST(Suisse2011Parcours, TheLastBlockOfTheTableClosesTheLastService) {
    struct Cas {
        const char* nom;
        Remplissage remplit;
        std::size_t lignes;
    };
    const Cas cas[] = {
        {"rest without a cut at the end",
         [](auto& a) {
             // The rest is the last block, so it settles the service even without a cut and the 5
             // h are reported.
             a.Conduite(Hours(5));
             a.Repos(Hours(11));
         },
         1},
        {"rest without a cut, then driving at the end",
         [](auto& a) {
             // The rest is no longer the last block, and the driving after it meets neither a
             // break nor a cut, so the 5 h do not reach a report.
             a.Conduite(Hours(5));
             a.Repos(Hours(11));
             a.Conduite(Hours(1));
         },
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        c.remplit(s.Activites);
        ASSERT_EQ(s.Lance(), 1);
        EXPECT_EQ(s.DeCode(1).size(), c.lignes);
    }
}

TEST(Suisse2011Parcours, DrivingOnlyMergesWorkAndAvailabilityIntoOneRest) {
    for (const bool seule : {false, true}) {
        Scenario s;
        s.Parametres.Answers["CONDUITE_SEULE"] = seule;
        // 3 h and 2 h exceed 4 h 30 unless the pause between them comes to 45 min.
        s.Activites.Conduite(Hours(3));
        s.Activites.Travail(Hours(0, 20));
        s.Activites.Dispo(Hours(0, 25));
        s.Activites.Conduite(Hours(2));
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(), 1);
        // Alone the 25 min of availability is no break; with work they make 45 min.
        EXPECT_EQ(s.DeCode(1).size(), seule ? 0u : 1u) << seule;
    }
}

TEST(Suisse2011Parcours, CrewFromTheCutDigitOrFromTheCoDriverCodesWithTheDetectionOption) {
    struct Cas {
        const char* equipier;
        const char* coupure;
        bool detection;
        bool equipage;
    };
    // The option replaces one source by the other. Without it the digit after J decides and C1 is
    // ignored; with it the co-driver code decides, so J2 alone makes no crew.
    const Cas cas[] = {
        {"C1", "J1", false, false},
        {"C1", "J1", true, true},
        {"", "J2", false, true},
        {"", "J2", true, false},
    };
    for (const Cas& c : cas) {
        Passe p;
        // Conduite hands back the block it added, so the co-driver code can be set on it.
        p.Activites.Conduite(Hours(5)).Equipier = c.equipier;
        p.Activites.Repos(Hours(11), c.coupure);
        ASSERT_EQ(p.Lance(Jour(0), Jour(6), c.detection), 1);
        const auto lignes = p.Lignes.RowsOfCode(1);
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0].Equipage, c.equipage) << c.equipier << c.coupure << c.detection;
    }
}

TEST(Suisse2011Parcours, SundayDrivingBeforeTenPm) {
    struct Cas {
        const char* nom;
        Remplissage remplit;
        std::vector<std::pair<TDateTime, TDateTime>> lignes;
    };
    const Cas cas[] = {
        {"drive, rest, drive on Sunday: one row, written at the first block after",
         [](auto& a) {
             // One row covers both drives and the hour of rest between them. The Monday drive at
             // 06:00 is outside the window and does not extend it.
             a.Conduite(Hours(2));
             a.Repos(Hours(1));
             a.Conduite(Hours(2));
             a.Repos(Hours(17), "J1");
             a.Conduite(Hours(1));
         },
         {{Jour(6, 8), Jour(6, 13)}}},
        {"a block ending on Monday 00:00 is in the window",
         [](auto& a) {
             // 08:00 + 14 h 30 puts the driving from 22:30 to midnight. It counts although it
             // starts after 22:00, because it ends exactly on Monday 00:00.
             a.Repos(Hours(14, 30));
             a.Conduite(Hours(1, 30));
             a.Repos(Hours(11), "J1");
         },
         {{Jour(6, 22, 30), Jour(7)}}},
        {"driving from 22:00 is not",
         [](auto& a) {
             // Driving runs from 22:00 to 23:00, so the limit itself is already outside.
             a.Repos(Hours(14));
             a.Conduite(Hours(1));
             a.Repos(Hours(11), "J1");
         },
         {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s(Jour(6, 8));
        c.remplit(s.Activites);
        ASSERT_EQ(s.Lance(Jour(6), Jour(7)), 1);
        const auto lignes = s.DeCode(12);
        ASSERT_EQ(lignes.size(), c.lignes.size());
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            EXPECT_DOUBLE_EQ(lignes[i].DHDebut, c.lignes[i].first);
            EXPECT_NEAR(lignes[i].DHFin, c.lignes[i].second, kOneMilliSecond);
            EXPECT_EQ(lignes[i].Duree, "");
            EXPECT_EQ(lignes[i].Titre, "");
        }
    }
}

TEST(Suisse2011Parcours, TheSundayWindowIsJudgedOnLocalTime) {
    // One hour ahead of UTC: Sunday 22:30 local is 21:30 UTC, Sunday 00:10 local is Saturday 23:10.
    struct Cas {
        TDateTime debut;
        TDateTime duree;
        bool signale;
    };
    // Judged on UTC, the first two cases would be reversed: Sunday 21:30 would count and Saturday
    // 23:10 would not. The third starts at 21:30 local, still before 22:00.
    const Cas cas[] = {
        {Jour(6, 21, 30), Hours(0, 20), false},
        {Jour(5, 23, 10), Hours(0, 40), true},
        {Jour(6, 20, 30), Hours(0, 20), true},
    };
    for (const Cas& c : cas) {
        Scenario s(c.debut);
        s.Activites.Conduite(c.duree);
        s.Activites.Repos(Hours(11), "J1");
        // Must be set before Lance. It serves to judge the window, while the blocks stay in UTC.
        s.Module.OnCalcDateUtcToLocal = [](TDateTime d) { return d + kOneHour; };
        ASSERT_EQ(s.Lance(Jour(5), Jour(7)), 1);
        const auto lignes = s.DeCode(12);
        ASSERT_EQ(lignes.size(), c.signale ? 1u : 0u) << c.debut;
        if (c.signale) {
            EXPECT_DOUBLE_EQ(lignes[0].DHDebut, c.debut);  // dates stay in UTC
            EXPECT_NEAR(lignes[0].DHFin, c.debut + c.duree, kOneMilliSecond);
        }
    }
    // On a default state, with no handler set, 23:00 to midnight is in the window through its end
    // alone.
    EXPECT_TRUE(DansFenetreDimanche(TEtatSuisse2011{}, Jour(6, 23), Jour(7)));
}

TEST(Suisse2011Parcours, OtherActivityGroupsHaveNoSundayRule) {
    for (const char* groupe : {"00", "01", "02", "03"}) {
        Scenario s(Jour(6, 8));
        s.Parametres.Answers["TYPEACTIVITE"] = groupe;
        s.Activites.Conduite(Hours(2));
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(Jour(6), Jour(7)), 1);
        // The same drive from 08:00 to 10:00 is reported for groups 00 and 03 and not for 01 and
        // 02.
        const bool regle = std::string(groupe) == "00" || std::string(groupe) == "03";
        EXPECT_EQ(s.DeCode(12).size(), regle ? 1u : 0u) << groupe;
    }
}

TEST(Suisse2011Parcours, AShortRestCountsAsWorkInTheWeekButStillBreaksDriving) {
    // The break text compared further down depends on the format settings, so they are fixed for
    // this test.
    const FormatSettingsGuard format{TZemFormatSettings{}};
    for (const bool transforme : {false, true}) {
        Scenario s;
        s.Parametres.Answers["TRANSFORMATIONREPOSTRAVAIL"] = transforme;
        s.Parametres.Answers["TYPEREGLEMENTATION"] = 2;
        // Driving is 5 h, and the 10 min rest counted as work makes 5 h 10. A limit of 5 h 05 lies
        // between the two results.
        s.Parametres.Answers["SERVICE_60h"] = Hours(5, 5);
        s.Activites.Conduite(Hours(3));
        s.Activites.Repos(Hours(0, 10));
        s.Activites.Conduite(Hours(2));
        s.Activites.Repos(Hours(11), "J1");
        ASSERT_EQ(s.Lance(Jour(0), Jour(7)), 1);
        const auto service = s.DeCode(21);
        ASSERT_EQ(service.size(), transforme ? 1u : 0u);
        if (transforme) {
            EXPECT_EQ(service[0].Duree, "05:10");
        }
        const auto conduite = s.DeCode(1);
        ASSERT_EQ(conduite.size(), 1u);
        // Expected with and without the option: the driving side still sees 10 min of break
        // between two blocks.
        EXPECT_EQ(conduite[0].Commentaire, "0:10");
        EXPECT_EQ(conduite[0].ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=2"});
    }
}

TEST(Suisse2011Parcours, BlockLevelFindings) {
    struct Cas {
        const char* nom;
        std::map<std::string, TVariant> reponses;
        Remplissage remplit;
        int code;
        std::string duree, norme;
    };
    const Cas cas[] = {
        {"average speed above the limit",
         {},
         [](auto& a) {
             // Speed is averaged over both blocks, 201 km in 2 h, so the row shows neither 60 nor
             // 141.
             a.Conduite(Hours(1)).Km = 60;
             a.Conduite(Hours(1)).Km = 141;
             a.Repos(Hours(11), "J1");
         },
         50,
         "100",
         "90"},  // 100.5 km/h, halves to even
        {"weekend block",
         {{"REP_HEBDOWEEKEND", Hours(30)}},
         [](auto& a) {
             a.Conduite(Hours(1));
             // Moves the next start to Saturday 02:00, so that the 20 h rest ends at 22:00, within
             // the weekend.
             a.Skip(Jour(5, 2) - a.Next());
             a.Repos(Hours(20), "J1");
             a.Conduite(Hours(1));
             a.Repos(Hours(10), "J1");  // shorter than REP_JOUR_11
         },
         40,
         "20:00",
         "30:00"},
        {"weekly service above SERVICE_60h",
         {{"SERVICE_60h", Hours(2)}},
         [](auto& a) {
             // Service is 1 h of driving plus 1 h 30 of work. The 3 h of availability are left
             // out.
             a.Conduite(Hours(1));
             a.Travail(Hours(1, 30));
             a.Dispo(Hours(3));
             a.Repos(Hours(11), "J1");
         },
         21,
         "02:30",
         "02:00"},
        {"fortnight service above SERVICE_50h",
         {{"SERVICE_50h", Hours(2)}},
         [](auto& a) {
             // The same blocks as in the weekly case give 15 min more here, so the two totals are
             // not built alike.
             a.Conduite(Hours(1));
             a.Travail(Hours(1, 30));
             a.Dispo(Hours(3));
             a.Repos(Hours(11), "J1");
         },
         22,
         "02:45",
         "02:00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        s.Parametres.Answers = c.reponses;
        c.remplit(s.Activites);
        ASSERT_EQ(s.Lance(Jour(0), Jour(7)), 1);
        const auto lignes = s.DeCode(c.code);
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0].Duree, c.duree);
        EXPECT_EQ(lignes[0].Norme, c.norme);
    }
}

TEST(Suisse2011Parcours, TwentySixWeekAverageServiceIsANotice) {
    // Starting 27 weeks before the period leaves more than 26 weeks of activity behind its first
    // day.
    Scenario s(Jour(-7 * 27, 8));
    s.Parametres.Answers["SERVICE26SEM_ACTIF"] = true;
    s.Parametres.Answers["SERVICE26SEM_VALUE"] = Hours(10);
    // 2 h + 22 h fill a day, so driving stays at 08:00 and the 196 days run up to day 7. Each week
    // then has 7 x 2 = 14 h of service, which is also the average.
    for (int jour = 0; jour < 7 * 28; ++jour) {
        s.Activites.Conduite(Hours(2));
        s.Activites.Repos(Hours(22), "J1");
    }
    ASSERT_EQ(s.Lance(Jour(0), Jour(6)), 1);
    const auto lignes = s.DeCode(24);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].Infrac, "N");
    EXPECT_EQ(lignes[0].Duree, "14:00");
    EXPECT_EQ(lignes[0].Norme, "10:00");
    // The row covers the span that was averaged, which begins before the requested period.
    EXPECT_LT(lignes[0].DHDebut, Jour(0));
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011Parcours
