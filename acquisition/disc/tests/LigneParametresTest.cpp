/*
 * Checks the scanner's parameter line as text: fifteen fields of five columns, 75 characters in
 * all. Fields are written to a line and read back, first in memory, then through a file that
 * TLumo7Externe also loads, so that both readers agree on one layout. The last test covers the
 * strict reading of a whole number from a field.
 */
#include "acquisition/disc/LigneParametres.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/disc/Lumo7Externe.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_LigneParametres {
namespace {

using testing::TempFolder;

const std::string kDefaultLine(kLigneParametresDefaut);

TEST(EcritLigneParametres, RightAlignsEachFieldInItsFiveColumns) {
    TJeuParametresLecture jeu;
    jeu.S = "2";
    jeu.P = "-30";
    jeu.A = "1.70";
    jeu.O = "3";
    jeu.U = "_";
    jeu.M = "12345678";  // cut to 5
    // The width is counted after conversion: é takes two bytes in UTF-8 but one in the line, so
    // four blanks precede it.
    jeu.L = "é";         // one Windows-1252 byte
    const std::string line = EcritLigneParametres(jeu);
    ASSERT_EQ(line.size(), kLongueurLigneParametres);
    EXPECT_EQ(line.substr(0, 20), "         2  -30 1.70");
    EXPECT_EQ(line.substr(40, 10), "    3    _");
    EXPECT_EQ(line.substr(55, 5), "12345");
    EXPECT_EQ(line.substr(70), "    \xE9");
}

TEST(EcritLigneParametres, WritesBackWhatItRead) {
    // A field is read from its last 3, 4 or 1 columns only, so these lines keep the other columns
    // blank; otherwise they would not come back unchanged.
    const std::string lines[] = {
        kDefaultLine,
        // 5 columns a field
        "  abc" "    2" "  -30" " 1.20" " 2.00" "   99" "  300" "    0" "    3" "    K" "    V" " 9999" " 0.10"
        " 0.90" "    P",
        std::string(74, ' ') + "\xE9",
    };
    for (const std::string& line : lines)
        EXPECT_EQ(EcritLigneParametres(LitLigneParametres(line)), line);
    // Columns outside the read ranges come back blank.
    EXPECT_EQ(EcritLigneParametres(LitLigneParametres(std::string(75, 'x'))),
              "  xxx  xxx  xxx xxxx xxxx  xxx  xxx  xxx    x    x    x xxxx xxxx xxxx    x");
    // An empty line is accepted and gives blank fields, written as a full line of blanks.
    EXPECT_EQ(EcritLigneParametres(LitLigneParametres("")), std::string(75, ' '));
}

TEST(EcritFichierParametres, TheMainProgramReadsWhatIsWritten) {
    TempFolder folder;
    folder.WriteFile("qxparle7.mem", "old line\r\nsecond line\r\n");
    TJeuParametresLecture jeu = LitLigneParametres(kDefaultLine);
    jeu.P = " 30";
    jeu.L = "I";
    // The name is asked for in capitals while the existing file is in small letters.
    ASSERT_TRUE(EcritFichierParametres(folder.File("QXPARLE7.MEM"), jeu));
    // The file found in its case is rewritten with one line.
    EXPECT_FALSE(std::filesystem::exists(folder.File("QXPARLE7.MEM")));
    const std::string expected = "         0   30 1.70 0.95   40   35   20    0    _    R 1200 0.75 0.40    I\r\n";
    EXPECT_EQ(folder.ReadFile("qxparle7.mem"), expected);
    TLumo7Externe lumo7;
    ASSERT_TRUE(lumo7.LoadJeuParametres("", folder.Path()));
    EXPECT_EQ(EcritLigneParametres(lumo7.JeuParametresLecture), expected.substr(0, 75));
    // The value comes back with its leading blank, since reading takes the three columns as they
    // are.
    EXPECT_EQ(lumo7.JeuParametresLecture.P, " 30");
    const std::optional<TJeuParametresLecture> read = LitFichierParametres(folder.File("QXPARLE7.MEM"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->L, "I");
}

TEST(EcritFichierParametres, FailsWithoutItsFolder) {
    TempFolder folder;
    // Writing does not create the missing folder; it reports failure.
    EXPECT_FALSE(EcritFichierParametres(folder.File("missing/QXPARLE7.MEM"), TJeuParametresLecture{}));
    EXPECT_FALSE(LitFichierParametres(folder.File("missing/QXPARLE7.MEM")));
    EXPECT_FALSE(LitFichierParametres(folder.Path()));  // a folder is no parameter file
}

TEST(LitEntierChamp, LeadingBlanksAndSignOnly) {
    EXPECT_EQ(LitEntierChamp("  12"), 12);
    EXPECT_EQ(LitEntierChamp("+5"), 5);
    EXPECT_EQ(LitEntierChamp(" -3"), -3);
    // A trailing blank makes the field unreadable, and an empty field is no number rather than 0.
    EXPECT_EQ(LitEntierChamp("5 "), std::nullopt);
    EXPECT_EQ(LitEntierChamp(""), std::nullopt);
    EXPECT_EQ(LitEntierChamp("1.5"), std::nullopt);
}

}  // namespace
}  // namespace karvelon::test_LigneParametres
