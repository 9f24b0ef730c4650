/*
 * Checks how numbered texts are read from an INI-like file in Windows-1252 into a table of UTF-8
 * strings. TDsFile picks a section and stores its entries, LoadFichierTexte chooses the file, and
 * ChargeTextesRegles takes folder, file and section from a dictionary or falls back on defaults.
 * Three results recur: 1 when entries were stored, -1 when the file was read but gave none, and 2
 * when no file could be read. Fixture files are written to a temporary folder, and the last test
 * reads the project's own texts.
 */
#include "engine/frame/uZemDsFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/testing/TempFolder.h"

namespace karvelon::test_uZemDsFile {
namespace {

using testing::TempFolder;

// The fixture texts are written here in UTF-8 and stored in Windows-1252, as the real file is.
std::string ToCp1252(const std::string& utf8) {
    // Decodes one character at a time from sequences of one to three bytes. For example "é", C3 A9
    // in UTF-8, gives (3 << 6) | 0x29 = 0xE9, which is also its Windows-1252 byte.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = b;
        std::size_t len = 1;
        if (b >= 0xE0) {
            cp = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (b >= 0xC0) {
            cp = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        }
        // Code points up to 0xFF are written as a single byte of the same value. The euro sign and
        // "œ" lie above that and need their own bytes; another such character in a fixture would
        // need a line here too.
        if (cp == 0x20AC) cp = 0x80;
        if (cp == 0x0153) cp = 0x9C;
        out += static_cast<char>(cp);
        i += len;
    }
    return out;
}

// table_ lives as long as the test, so a test can put a text in it beforehand and see whether
// loading touches it.
class TDsFileTest : public ::testing::Test {
protected:
    // Writes the UTF-8 text as Windows-1252 and reads its default section into table_.
    int Load(const std::string& text, int maxi = 300, int mini = 0,
             const std::string& section = kNomSectionTexte) {
        const std::string path = folder_.WriteFile(kNomFichierTexte, ToCp1252(text));
        return TDsFile(path).Load(section, table_, maxi, mini);
    }

    TempFolder folder_;
    TFIArray table_;
};

// The header only has to contain the section name, and text after its bracket is ignored. An entry
// runs from the first "²" to the second, so "suite ignorée" is dropped. Lines without a separator
// or with an unreadable number are skipped and do not stop the reading.
TEST_F(TDsFileTest, ReadsTheEntriesOfTheSelectedSection) {
    EXPECT_EQ(Load("; en-tête\n"
                   "[Autre]\n"
                   "001=²pas celle-ci²\n"
                   "[Textes FrmEdGene v2] ; commentaire\n"
                   "012=²Repos réduit²suite ignorée\n"
                   "013 sans séparateur\n"
                   "\n"
                   "014=²Coût 5 € ; œuvre\n"
                   "A15=²numéro illisible²\n"),
              1);
    EXPECT_EQ(table_[1], "");
    EXPECT_EQ(table_[12], "Repos réduit");
    EXPECT_EQ(table_[13], "");
    EXPECT_EQ(table_[14], "Coût 5 € ; œuvre");  // entry lines keep their ";"
    EXPECT_EQ(table_[15], "");
}

// Neither header opens the section: one differs in case, the other is commented out. The file
// itself was read, hence -1 and not 2.
TEST_F(TDsFileTest, SectionNamesAreCaseSensitiveAndCommentsHideHeaders) {
    EXPECT_EQ(Load("[frmedgene]\n001=²minuscules²\n; [FrmEdGene]\n002=²commentée²\n"), -1);
    EXPECT_EQ(table_[1], "");
    EXPECT_EQ(table_[2], "");
}

// In the second entry 79 letters leave room for one more character, so "é" stays and "è" and "à"
// go. The stored string is then 81 bytes long, which a cut made on bytes would get wrong.
TEST_F(TDsFileTest, EntryTextsAreCutToEightyCharacters) {
    const std::string long100(100, 'e');
    EXPECT_EQ(Load("[FrmEdGene]\n020=²" + long100 + "²\n021=²" + std::string(79, 'x') + "éèà²\n"),
              1);
    EXPECT_EQ(table_[20], std::string(80, 'e'));
    EXPECT_EQ(table_[21], std::string(79, 'x') + "é");  // characters, not UTF-8 bytes
}

// Entry 301 exceeds the maximum of 300 and stops the reading, so 006 is lost although its own
// number is valid. The result is still 1 because 005 was stored before.
TEST_F(TDsFileTest, ANumberAboveMaxiEndsTheReading) {
    EXPECT_EQ(Load("[FrmEdGene]\n005=²avant²\n301=²trop loin²\n006=²après²\n"), 1);
    EXPECT_EQ(table_[5], "avant");
    EXPECT_EQ(table_[6], "");
}

// With a minimum of 5, entry 002 is passed over and the reading goes on, unlike a number above the
// maximum.
TEST_F(TDsFileTest, NumbersBelowMiniAreSkippedAndLaterEntriesReplaceEarlierOnes) {
    EXPECT_EQ(Load("[FrmEdGene]\n002=²bas²\n010=²premier²\n010=²second²\n", 300, 5), 1);
    EXPECT_EQ(table_[2], "");
    EXPECT_EQ(table_[10], "second");
}

// Neither text has a closing "²", so the end of the line, or of the file, closes it.
TEST_F(TDsFileTest, TheEntryOnTheLastLineIsStoredWithoutALineEnd) {
    EXPECT_EQ(Load("[FrmEdGene]\r\n040=²avant-dernière\r\n041=²dernière"), 1);
    EXPECT_EQ(table_[40], "avant-dernière");  // the CR of the line end is not part of the text
    EXPECT_EQ(table_[41], "dernière");
}

// A new header ends the current section even when it matches as well, and that header is not used
// to open another. Once "[Autre]" has been passed, the next matching header opens a section again,
// so 004 is read.
TEST_F(TDsFileTest, AMatchingSectionRightAfterAnotherIsNotRead) {
    EXPECT_EQ(Load("[FrmEdGene]\n001=²un²\n[FrmEdGene bis]\n002=²deux²\n"
                   "[Autre]\n003=²trois²\n[FrmEdGene ter]\n004=²quatre²\n"),
              1);
    EXPECT_EQ(table_[1], "un");
    EXPECT_EQ(table_[2], "");
    EXPECT_EQ(table_[3], "");
    EXPECT_EQ(table_[4], "quatre");
}

// A missing file, an empty path and a folder all give 2. Load does not empty the table; a caller
// that needs a fresh one must clear it first, as ChargeTextesRegles does.
TEST_F(TDsFileTest, AMissingFileLeavesTheTableUntouched) {
    table_[7] = "déjà là";
    EXPECT_EQ(TDsFile(folder_.Path() + "ABSENT.INI").Load(kNomSectionTexte, table_, 300, 0), 2);
    EXPECT_EQ(TDsFile("").Load(kNomSectionTexte, table_, 300, 0), 2);
    EXPECT_EQ(TDsFile(folder_.Path()).Load(kNomSectionTexte, table_, 300, 0), 2);  // a folder
    EXPECT_EQ(table_[7], "déjà là");
}

// The maximum of 999 lets 400 through, but the table has no such place. The entry is dropped,
// nothing is stored and the result is -1.
TEST_F(TDsFileTest, NumbersOutsideTheTableAreNotKept) {
    EXPECT_EQ(Load("[FrmEdGene]\n400=²hors table²\n", 999, 0), -1);
}

// With genre 0 an empty name means DSFRENCH.INI and another name is used as given. With -1 and -2
// the result is 2 even though the files asked for exist in the folder.
TEST(LoadFichierTexte, ChoosesTheFileAsGenreAndNameSay) {
    TempFolder folder;
    folder.WriteFile("DSFRENCH.INI", ToCp1252("[FrmEdGene]\n001=²defaut²\n"));
    folder.WriteFile("AUTRE.INI", ToCp1252("[Section]\n001=²autre²\n"));

    struct Case {
        int genre;
        std::string dossier;
        std::string nom;
        std::string section;
        int result;
        std::string texte;
    };
    const Case cases[] = {
        {0, folder.Path(), "", "FrmEdGene", 1, "defaut"},
        {0, folder.Path(), "AUTRE.INI", "Section", 1, "autre"},
        {-1, folder.Path(), "DSFRENCH.INI", "FrmEdGene", 2, ""},
        {-2, folder.Path(), "", "FrmEdGene", 2, ""},
        {0, folder.Path(), "ABSENT.INI", "FrmEdGene", 2, ""},
        // the folder is used as given: without its separator the name does not join it
        {0, folder.Path().substr(0, folder.Path().size() - 1), "DSFRENCH.INI", "FrmEdGene", 2, ""},
    };
    for (const Case& c : cases) {
        // A new table per case, so a text loaded by an earlier case cannot make a later one pass.
        TFIArray table;
        EXPECT_EQ(LoadFichierTexte(c.genre, c.dossier, c.nom, 300, 0, table, c.section), c.result)
            << c.genre << " " << c.nom;
        EXPECT_EQ(table[1], c.texte) << c.genre << " " << c.nom;
    }
}

TEST(ChargeTextesRegles, ReadsTheDictionaryKeysOnlyWhenAsked) {
    TempFolder folder;
    folder.WriteFile("AUTRE.INI", ToCp1252("[Section]\n001=²autre²\n300=²dernier²\n"));
    TZemDictionnaireDonnee dico;
    dico.SetValue("REPFICHIERTEXTE", TVariant(folder.Path()));
    dico.SetValue("NOMFICHIERTEXTE", TVariant("AUTRE.INI"));
    dico.SetValue("NOMSECTION", TVariant("Section"));

    TFIArray table;
    // An old text at a number the file does not hold, to show that the table is emptied before
    // loading.
    table[2] = "ancien";
    EXPECT_EQ(ChargeTextesRegles(dico, true, table), 1);
    EXPECT_EQ(table[1], "autre");
    EXPECT_EQ(table[300], "dernier");
    EXPECT_EQ(table[2], "");  // emptied first

    // Without the dictionary: no folder, the default name; here no such file, the table empty.
    EXPECT_EQ(ChargeTextesRegles(dico, false, table), 2);
    EXPECT_EQ(table[1], "");
}

#ifdef KARVELON_ENGINE_DATA
// Compiled only when the build defines the data folder. The "/" is added because the loader joins
// folder and name as they are.
TEST(ProjectRuleTexts, HoldEveryEntryTheRuleModulesUse) {
    TFIArray table;
    ASSERT_EQ(LoadFichierTexte(0, std::string(KARVELON_ENGINE_DATA) + "/", "", 300, 0, table,
                               kNomSectionTexte),
              1);
    const int used[] = {42,  130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
                        144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158,
                        159, 206, 214, 226, 227, 228, 229, 230, 231, 236, 238, 241, 249, 251};
    for (const int n : used) EXPECT_FALSE(table[static_cast<std::size_t>(n)].empty()) << n;
    EXPECT_EQ(table[159], "O");         // the fifth-class mark
    // size() counts UTF-8 bytes, so an accented letter takes two of the 15 and the limit is at
    // least as strict as one in characters.
    EXPECT_LE(table[158].size(), 15u);  // shown in a value column of 15 characters
    EXPECT_NE(table[141].find("XX"), std::string::npos);
    EXPECT_NE(table[228].find("XX"), std::string::npos);
    EXPECT_NE(table[157].find("12"), std::string::npos);
    EXPECT_EQ(table[139], "Repos journalier insuffisant");
    // The blank at the end is part of the expected text, so the loader must not trim entries.
    EXPECT_EQ(table[130], "Récupération à prendre avant le ");
}
#endif

}  // namespace
}  // namespace karvelon::test_uZemDsFile
