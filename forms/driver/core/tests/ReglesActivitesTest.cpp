/*
 * Checks the rules for a driver's readings and the export of activities. The source code of a
 * reading decides its panel and whether it can be entered again, and its dates give the span of
 * the manual chart. For the export, activities held as instants become periods with a letter and
 * minutes of the day, and the same activities give the file's name with its totals.
 */
#include <gtest/gtest.h>

#include "forms/driver/core/uReglesActivites.h"

namespace karvelon::test_ReglesActivites {
namespace {

TEST(ReglesActivitesTest, TheSourceTypeChoosesThePanel) {
    struct Cas {
        const char* source;
        TPanneauLecture panneau;
    };
    // Only the card codes and the listed manual ones have a panel; an empty code gives Aucun
    // rather than an error.
    for (const Cas& cas : {Cas{"CF", TPanneauLecture::Carte}, Cas{"C", TPanneauLecture::Carte},
                           Cas{"MV", TPanneauLecture::Manuel}, Cas{"MR", TPanneauLecture::Manuel},
                           Cas{"4A", TPanneauLecture::Manuel}, Cas{"DI", TPanneauLecture::Manuel},
                           Cas{"IR", TPanneauLecture::Manuel}, Cas{"TF", TPanneauLecture::Aucun},
                           Cas{"", TPanneauLecture::Aucun}, Cas{"EF", TPanneauLecture::Aucun}}) {
        SCOPED_TRACE(cas.source);
        EXPECT_EQ(PanneauLecture(cas.source), cas.panneau);
    }
}

TEST(ReglesActivitesTest, TheManualChartSpansTheDaysOfTheReadingBothCounted) {
    const TDateTime jour = EncodeDate(2024, 2, 28);
    EXPECT_EQ(FenetreSaisie(jour + 0.3, jour + 0.9).Jours, 1);
    EXPECT_EQ(FenetreSaisie(jour + 0.3, jour + 0.9).Jour, jour);
    // Calendar days are counted, not elapsed time: 1.2 days touch 28 February, 29 February and 1
    // March.
    EXPECT_EQ(FenetreSaisie(jour + 0.9, jour + 2.1).Jours, 3);  // across 29 February
    // An end earlier than the start on the same date still gives one day.
    EXPECT_EQ(FenetreSaisie(jour + 0.5, jour).Jours, 1);
}

TEST(ReglesActivitesTest, ManualAndDiscEntriesAreEditedAgain) {
    struct Cas {
        const char* source;
        std::optional<std::string> code;
    };
    // Case is ignored and the result is in capitals. DI becomes DI2, but DI2 is not itself
    // accepted, so the result must not be passed through again.
    for (const Cas& cas : {Cas{"MV", "MV"}, Cas{"mr", "MR"}, Cas{"4a", "4A"}, Cas{"4S", "4S"}, Cas{"DI", "DI2"},
                           Cas{"di", "DI2"}, Cas{"CF", std::nullopt}, Cas{"TF", std::nullopt},
                           Cas{"DI2", std::nullopt}}) {
        SCOPED_TRACE(cas.source);
        EXPECT_EQ(CodeResaisie(cas.source), cas.code);
    }
    EXPECT_TRUE(EstFichierCarte("cf"));
    // The whole code must match; a code that merely begins with CF is refused.
    EXPECT_FALSE(EstFichierCarte("CFX"));
}

TEST(ReglesActivitesTest, TheDiscWarningComesAbove49Readings) {
    EXPECT_FALSE(AlerteNombreDisques(true, 49));
    EXPECT_TRUE(AlerteNombreDisques(true, 50));
    EXPECT_FALSE(AlerteNombreDisques(false, 50));
}

}  // namespace
}  // namespace karvelon::test_ReglesActivites

namespace karvelon::test_ReglesActivites {
namespace {

// Dates made as a card's are, from seconds: not exact in binary.
TDateTime DepuisSecondes(int jour, int heure, int minute) {
    // An instant can fall a hair under its minute, so the export has to round: cutting could turn
    // 370 into 369.
    return 39000 + (jour * 86400.0 + heure * 3600.0 + minute * 60.0) / 86400.0;
}

TEST(ExportActivitesTest, LettersMinutesAndKilometres) {
    const std::vector<TActiviteAExporter> activites = {
        {atConduite, DepuisSecondes(1, 6, 10), DepuisSecondes(1, 10, 35), 120},
        {atRepos, DepuisSecondes(1, 10, 35), DepuisSecondes(1, 11, 20), 0},
        {atTravail, DepuisSecondes(1, 11, 20), DepuisSecondes(1, 12, 0), 0},
        {atDispo, DepuisSecondes(1, 12, 0), DepuisSecondes(1, 12, 30), 0},
        {atInconnu, DepuisSecondes(1, 12, 30), DepuisSecondes(2, 0, 0), 0}};
    const std::vector<TPeriodeExport> periodes = PeriodesExport(activites);
    ASSERT_EQ(periodes.size(), 5u);
    std::string lettres;
    for (const TPeriodeExport& p : periodes)
        lettres += p.TypeActivite;
    // The letters follow the activities: driving C, rest 4, work T, availability D, unknown X.
    EXPECT_EQ(lettres, "C4TDX");
    // Minutes since midnight: 6 x 60 + 10 = 370.
    EXPECT_EQ(periodes[0].Debut, 370);
    EXPECT_EQ(periodes[0].Fin, 635);
    EXPECT_EQ(periodes[0].Km, 120);
    EXPECT_EQ(periodes[4].Fin, 0);  // midnight
    EXPECT_EQ(periodes[4].Valeur4SE, 0);
    // C is the driving, 06:10 to 10:35. S adds 40 minutes of work and 30 of availability to it, 5
    // h 35 in all; the rest and the unknown activity are left out.
    EXPECT_EQ(NomFichierExport(activites), "06-10 a 00-00 - C=04-25 S=05-35.DBF");
}

TEST(ExportActivitesTest, TotalsKeepHoursPastADay) {
    const std::vector<TActiviteAExporter> activites = {{atConduite, DepuisSecondes(1, 0, 0), DepuisSecondes(1, 20, 0), 0},
                                                       {atConduite, DepuisSecondes(2, 1, 0), DepuisSecondes(2, 7, 5), 0}};
    // 20 h plus 6 h 05 stays 26-05, whereas the start and end are times of day.
    EXPECT_EQ(NomFichierExport(activites), "00-00 a 07-05 - C=26-05 S=26-05.DBF");
    // Without activities there is no first or last time, so the name is empty.
    EXPECT_EQ(NomFichierExport({}), "");
}

}  // namespace
}  // namespace karvelon::test_ReglesActivites
