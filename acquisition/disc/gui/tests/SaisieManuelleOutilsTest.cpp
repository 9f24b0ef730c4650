/*
 * Checks the helpers behind manual disc entry against small tables of input and expected output.
 * Symbol letters, the characters of a parameter line and language codes are tested as plain text,
 * and the parameter file is tested in a temporary folder. The event tests turn a short script into
 * an event list, then compare what the helpers derive from it: last vehicle, last places, number
 * of days and period to check. Absent or unusable input is covered next to the normal cases,
 * because the helpers answer it with a default, -1, empty text or false.
 */
#include "acquisition/disc/gui/uSaisieManuelleOutils.h"

#include <gtest/gtest.h>

#include "acquisition/disc/LigneParametres.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon {
namespace {

// The hint holds the same periods as the time marks, one per line, with CR LF between them but not
// after the last. The end hour is padded with a space instead of a zero, so (01:15-01:45) becomes
// "01:15 -  1:45". Letters without marks give two empty texts.
TEST(HoraireSymbole, TimeMarksAndHintLines) {
    const struct {
        char lettre;
        const char* horaire;
        const char* hint;
    } cases[] = {
        {'_', "", ""},
        {'T', "(00:00-24:00)", "00:00 - 24:00"},
        {'K', "(11:00-12:00)(23:00-24:00)", "11:00 - 12:00\r\n23:00 - 24:00"},
        {'C', "(01:15-01:45)(06:15-07:45)(12:45-13:15)(18:15-19:45)",
         "01:15 -  1:45\r\n06:15 -  7:45\r\n12:45 - 13:15\r\n18:15 - 19:45"},
        {'Q', "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoraireSymbole(c.lettre), c.horaire) << c.lettre;
        EXPECT_EQ(HintSymbole(c.lettre), c.hint) << c.lettre;
    }
    // Z and J share their marks.
    EXPECT_EQ(HoraireSymbole('Z'), HoraireSymbole('J'));
    // 15 characters are the 13 of the first period plus CR LF, so the check also shows that
    // another period follows.
    EXPECT_EQ(HintSymbole('J').substr(0, 15), "04:10 -  5:00\r\n");
}

// '0' reads as choice 0, the group's second character as choice 1, and anything else as -1. The
// second character differs by group, so '7' is choice 1 only where '7' is passed as second.
TEST(ChoixDepuisLigne, ColumnsOfTheTwoGroups) {
    std::string ligne(kLigneParametresDefaut);
    const struct {
        char valeur;
        char second;
        int choix;
    } cases[] = {{'0', '2', 0}, {'2', '2', 1}, {'1', '2', -1}, {'7', '7', 1}, {' ', '7', -1}};
    for (const auto& c : cases) {
        // Columns count from 1 and string positions from 0, hence the -1.
        ligne[kColonneLargeurDispo - 1] = c.valeur;
        EXPECT_EQ(ChoixDepuisLigne(ligne, kColonneLargeurDispo, c.second), c.choix) << c.valeur;
    }
    // A text that ends before the column reads as no choice.
    EXPECT_EQ(ChoixDepuisLigne("short", kColonneLargeurDispo, '2'), -1);
    // No choice leaves the column as it was; a short line is never extended.
    ligne[kColonneLargeurDispo - 1] = '1';
    // The column holds '1', which neither choice writes, so an unwanted write for -1 would show up
    // here.
    EXPECT_EQ(EcritChoix(ligne, kColonneLargeurDispo, '2', -1), ligne);
    EXPECT_EQ(EcritChoix(ligne, kColonneLargeurDispo, '2', 1)[kColonneLargeurDispo - 1], '2');
    EXPECT_EQ(EcritChoix(ligne, kColonneUtilisationDisque, '7', 0)[kColonneUtilisationDisque - 1], '0');
    EXPECT_EQ(EcritChoix("short", kColonneLargeurDispo, '2', 1), "short");
}

TEST(LitLigneParametresFichier, FirstLineOfSixtyCharactersElseTheDefault) {
    testing::TempFolder folder;
    // 59 + 2 gives 61 characters. The whole line comes back, so sixty is a minimum length and not
    // a cut.
    const std::string longue = std::string(59, 'x') + "yz";
    folder.WriteFile("qxparle7.mem", longue + "\r\nsecond\r\n");
    EXPECT_EQ(LitLigneParametresFichier(folder.File("QXPARLE7.MEM")), longue);
    // 59 characters are one too few, so the default replaces the line, just as it does for an
    // absent file.
    folder.WriteFile("qxparle7.mem", std::string(59, 'x') + "\r\n");
    EXPECT_EQ(LitLigneParametresFichier(folder.File("QXPARLE7.MEM")), kLigneParametresDefaut);
    EXPECT_EQ(LitLigneParametresFichier(folder.File("ABSENT.MEM")), kLigneParametresDefaut);
    ASSERT_TRUE(EcritLigneFichier(folder.File("QXPARLE7.MEM"), longue));
    EXPECT_EQ(folder.ReadFile("qxparle7.mem"), longue + "\r\n");  // the existing name kept
}

// Three-letter codes count as French too, but a lone "f" does not. Other codes, and the empty one,
// give English.
TEST(LangueReglageDepuis, FrenchOrEnglish) {
    const struct {
        const char* code;
        const char* langue;
    } cases[] = {{"FR", "fr"}, {"fra", "fr"}, {"EXT", "fr"}, {"NL", "en"}, {"", "en"}, {"f", "en"}};
    for (const auto& c : cases) EXPECT_EQ(LangueReglageDepuis(c.code), c.langue) << c.code;
}

TEST(InfosDepuisEvenements, LastVehicleAndLastPlace) {
    TEventList events(true);
    testing::ParseEvents(
        "VehicleUsed 06:00 09:00 - - - odo=100..180 vrn=AB-1\n"
        "VehicleUsed 09:00 12:00 - - - odo=180..260 vrn=CD-2\n"
        "Activite 06:00 12:00 C 1 0\n",
        events);
    // The places are appended after the scripted events, so the list is out of time order until
    // Sort runs.
    events.Add(std::make_unique<TEventActiviteLieu>("Lyon", "Dijon", EncodeDateTime(2026, 3, 2, 6, 0)));
    events.Add(std::make_unique<TEventActiviteLieu>("Dijon", "Metz", EncodeDateTime(2026, 3, 2, 9, 0)));
    events.Sort();
    TInfosLastLectureW6OuM infos;
    infos.Clear();
    InfosDepuisEvenements(infos, events);
    EXPECT_EQ(infos.Immatriculation, "CD-2");
    // 260 is the closing odometer of the second vehicle, not its opening value of 180.
    EXPECT_EQ(infos.Kilometrage, 260);
    EXPECT_EQ(infos.LieuDebut, "Dijon");
    EXPECT_EQ(infos.LieuFin, "Metz");

    TEventList vide(true);
    infos.Clear();
    InfosDepuisEvenements(infos, vide);
    // -1 marks an unknown number, as 0 would be a possible odometer value.
    EXPECT_EQ(infos.Kilometrage, -1);
    EXPECT_EQ(infos.Pays, -1);
    EXPECT_EQ(infos.Immatriculation, "");
}

TEST(AmplitudeJours, LosesADayWhenTheEntryEndsAtMidnightUtc) {
    DateSettingsGuard dates;
    // With local time off, 00:00 in a script is midnight UTC, the boundary this test is about.
    GetDateSettings().EnableLocalTime = false;
    const struct {
        const char* script;
        int jours;
    } cases[] = {
        {"Activite 06:00 10:00 C 1 0\n", 1},
        {"Activite 20:00 1/00:00 C 1 0\n", 1},       // ends exactly at midnight
        {"Activite 22:00 1/02:00 C 1 0\n", 2},       // crosses midnight
        {"Activite 22:00 1/23:00 C 1 0\n", 2},
        {"Activite 00:00 2/00:00 R 1 0\n", 2},       // two whole days
        {"", 1},
    };
    // A new reading for each case keeps events from adding up. The prefix "1/" means one day
    // later: 22:00 to 1/02:00 touches two dates and gives 2, while 20:00 to 1/00:00 stops on the
    // boundary and gives 1. A reading without events still counts as one day.
    for (const auto& c : cases) {
        TzemLecture lecture;
        testing::ParseEvents(c.script, lecture.Getevents());
        EXPECT_EQ(AmplitudeJours(lecture), c.jours) << c.script;
    }
}

TEST(PeriodeControleConflit, UpToTheLastActivityOfKnownType) {
    TzemLecture lecture;
    TDateTime debut = 0, fin = 0;
    EXPECT_FALSE(PeriodeControleConflit(lecture, debut, fin));
    // The last entry has type I, which does not count as known, so the period stops at 09:00,
    // where the T entry ends, and not at 11:00.
    testing::ParseEvents("Activite 06:00 08:00 C 1 0\nActivite 08:00 09:00 T 1 0\nActivite 09:00 11:00 I 1 0\n",
                         lecture.Getevents());
    ASSERT_TRUE(PeriodeControleConflit(lecture, debut, fin));
    EXPECT_EQ(testing::FormatScriptTime(debut), "06:00");
    EXPECT_EQ(testing::FormatScriptTime(fin), "09:00");
}

}  // namespace
}  // namespace karvelon
