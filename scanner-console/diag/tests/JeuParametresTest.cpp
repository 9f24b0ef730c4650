/*
 * Checks how a parameter set is found, read and saved as a line of fifteen five-column groups.
 * Files are written to a temporary folder and a TJeuxParametres is built on it; Demarre then opens
 * set 7, or Ouvre takes a number as text. The tests compare the name, number, link kind and
 * fields, and for saving the bytes on disk. A file missing at the start gives defaults, whereas a
 * failed Ouvre leaves the open set alone.
 */
#include "scanner-console/diag/JeuParametres.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/disc/Lumo7Externe.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::diag::test_JeuParametres {
namespace {

using console::TLiaison;
using testing::TempFolder;

const std::string kLine(kLigneParametresDefaut);

// The default line with the columns from first (1-based) replaced by text.
std::string LineWith(std::size_t first, const std::string& text) {
    // The length stays the same, so later groups don't shift: LineWith(57, "1240") changes columns
    // 57 to 60, which hold M. The text must end within the line, as substr throws
    // std::out_of_range for a start past the end.
    return kLine.substr(0, first - 1) + text + kLine.substr(first - 1 + text.size());
}

TEST(ParameterSets, DefaultsAtStartWithoutFile) {
    TempFolder folder;
    TJeuxParametres jeux(folder.Path());
    // The link is chosen before Demarre because, without a file, it decides the letter L of the
    // defaults, here U.
    jeux.FixeLiaison(TLiaison::Usb);
    jeux.Demarre();
    EXPECT_FALSE(jeux.Ouvert());
    EXPECT_EQ(jeux.Numero(), kJeuParDefaut);
    EXPECT_EQ(jeux.NomAffiche(), "QXPARLE7.MEM");
    const TJeuDiag& jeu = jeux.Jeu();
    EXPECT_EQ(EcritLigneParametres(jeu.Lecture),
              "         2    0 1.70 0.95   50   35   60    0    _    R      0.75 0.40    U");
    EXPECT_EQ(jeu.H, "   0");
    EXPECT_EQ(jeu.Complementaires, "");
    EXPECT_EQ(jeu.Visualisation, "");
    EXPECT_EQ(LectureParDefaut(TLiaison::Carte).L, "P");
    EXPECT_EQ(LectureParDefaut(TLiaison::Bibliotheque).L, "I");
}

TEST(ParameterSets, FileOfTheSetNumber) {
    const struct {
        const char* name;
        std::vector<const char*> files;
        const char* number;
        const char* opened;  // nullptr: none
        int setNumber;
    } cases[] = {
        {"QXDAT first", {"QXDAT/QXPARL12.MEM", "QXPARL12.MEM"}, "12", "QXDAT/QXPARL12.MEM", 12},
        {"else the current folder", {"QXPARL12.MEM"}, "12", "QXPARL12.MEM", 12},
        {"names in any case", {"qxdat/qxparl12.mem"}, "12", "qxdat/qxparl12.mem", 12},
        {"one digit", {"QXPARLE3.MEM"}, "3", "QXPARLE3.MEM", 3},
        {"two characters taken", {"QXPARL12.MEM"}, "123", "QXPARL12.MEM", 12},
        {"not a number", {"QXPARLE7.MEM"}, "x", "QXPARLE7.MEM", 7},
        {"negative", {"QXPARLE7.MEM"}, "-3", "QXPARLE7.MEM", 7},
        {"none there", {"QXPARLE7.MEM"}, "12", nullptr, 0},
        {"a folder of that name", {"QXPARL12.MEM/x"}, "12", nullptr, 0},
    };
    // One digit follows QXPARLE and two digits follow QXPARL, so both names have eight characters.
    // The texts x and -3 lead to set 7, but 12 without a file fails instead of falling back.
    for (const auto& c : cases) {
        TempFolder folder;
        for (const char* file : c.files)
            folder.WriteFile(file, LineWith(57, "1240") + "\r\n");
        TJeuxParametres jeux(folder.Path());
        EXPECT_EQ(jeux.Ouvre(c.number), c.opened != nullptr) << c.name;
        if (!c.opened)
            continue;
        EXPECT_EQ(jeux.NomAffiche(), c.opened) << c.name;
        EXPECT_EQ(jeux.Numero(), c.setNumber) << c.name;
        EXPECT_TRUE(jeux.Ouvert()) << c.name;
        // M is blank in the defaults, so 1240 proves that the file was read.
        EXPECT_EQ(jeux.Jeu().Lecture.M, "1240") << c.name;
    }
}

TEST(ParameterSets, AMissingSetKeepsThePreviousOne) {
    TempFolder folder;
    folder.WriteFile("QXPARLE5.MEM", LineWith(57, "1240"));
    TJeuxParametres jeux(folder.Path());
    jeux.Demarre();
    ASSERT_TRUE(jeux.Ouvre("5"));
    // H isn't part of the saved line, so reading the file again couldn't restore this value; it
    // survives because the failed open leaves the set as it was.
    jeux.Jeu().H = "1000";
    EXPECT_FALSE(jeux.Ouvre("6"));
    EXPECT_EQ(jeux.Numero(), 5);
    EXPECT_EQ(jeux.NomAffiche(), "QXPARLE5.MEM");
    EXPECT_EQ(jeux.Jeu().Lecture.M, "1240");
    EXPECT_EQ(jeux.Jeu().H, "1000");
}

TEST(ParameterSets, ReadingALineSetsTheLink) {
    const struct {
        std::string line;
        TLiaison link;
        const char* o;
    } cases[] = {
        {LineWith(45, "2"), TLiaison::Usb, "0"},  // the default line's L is "U": O forced to 0
        {LineWith(45, "2    _    R 1200 0.75 0.40    I"), TLiaison::Bibliotheque, "2"},
        {LineWith(45, "2    _    R 1200 0.75 0.40    P"), TLiaison::Carte, "2"},
        {LineWith(41, "12342    _    R 1200 0.75 0.40    P"), TLiaison::Carte, "2"},  // O: column 45 only
        {"", TLiaison::Carte, ""},
    };
    // The longer texts starting at column 45 run to column 75 and so replace L as well as O. 12342
    // starts at column 41, which puts its final 2 in column 45.
    for (const auto& c : cases) {
        TempFolder folder;
        folder.WriteFile("QXPARLE7.MEM", c.line);
        TJeuxParametres jeux(folder.Path());
        jeux.Demarre();
        EXPECT_EQ(jeux.Liaison(), c.link) << c.line;
        EXPECT_EQ(jeux.Jeu().Lecture.O, c.o) << c.line;
    }
}

TEST(ParameterSets, AFileWithoutALineLeavesTheFieldsEmpty) {
    TempFolder folder;
    folder.WriteFile("QXPARLE7.MEM", "");
    TJeuxParametres jeux(folder.Path());
    jeux.Demarre();
    // An empty file counts as open, and its fields are blank rather than the defaults that a
    // missing file gives.
    EXPECT_TRUE(jeux.Ouvert());
    EXPECT_EQ(EcritLigneParametres(jeux.Jeu().Lecture), std::string(75, ' '));
}

TEST(ParameterSets, SaveRewritesTheOpenFileForTheMainProgram) {
    TempFolder folder;
    folder.WriteFile("qxdat/qxparl12.mem", LineWith(13, " 12") + "\r\nkept? no\r\n");
    TJeuxParametres jeux(folder.Path());
    ASSERT_TRUE(jeux.Ouvre("12"));
    jeux.Jeu().Lecture.P = "-30";
    jeux.FixeLiaison(TLiaison::Bibliotheque);
    ASSERT_TRUE(jeux.Sauve());
    const std::string expected = LineWith(13, "-30").substr(0, 74) + "I\r\n";
    EXPECT_EQ(folder.ReadFile("qxdat/qxparl12.mem"), expected);
    TLumo7Externe lumo7;
    // The path is in capitals and the file in lower case, so this load also relies on names being
    // found in any case.
    ASSERT_TRUE(lumo7.LoadParametresLecture(folder.File("QXDAT/QXPARL12.MEM")));
    EXPECT_EQ(EcritLigneParametres(lumo7.JeuParametresLecture), expected.substr(0, 75));
    // A set that has no file is written under its name as spelled.
    TJeuxParametres nouveau(folder.Path());
    nouveau.Demarre();
    ASSERT_TRUE(nouveau.Sauve());
    // 75 columns plus CR and LF.
    EXPECT_EQ(folder.ReadFile("QXPARLE7.MEM").size(), 77u);
    TJeuxParametres sansDossier(folder.File("missing"));
    sansDossier.Demarre();
    EXPECT_FALSE(sansDossier.Sauve());
}

}  // namespace
}  // namespace karvelon::diag::test_JeuParametres
