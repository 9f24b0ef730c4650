/*
 * Pins down how the table of on-screen messages is filled and read. A TMessages starts with the
 * built-in French texts; Lit overwrites entries from a text, and Charge finds a language's file in
 * a folder and loads it. Small texts given to Lit show the line format first, then come the file
 * name and the search in a temporary folder. The last tests load the shipped French and English
 * files and hold them against the built-in table and each other.
 */
#include "scanner-console/diag/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/TempFolder.h"
#include "scanner-console/common/Console.h"

namespace karvelon::diag::test_Messages {
namespace {

using testing::TempFolder;

const std::filesystem::path kShipped = DIAG_DATA_FOLDER;

// Counts characters and not bytes, since lengths here are screen columns: é takes two bytes in
// UTF-8 but one column.
std::size_t Characters(const std::string& text) { return console::DecodeUtf8(text).size(); }

// The 11th character of a text.
char32_t Eleventh(const std::string& text) { return console::DecodeUtf8(text).at(10); }

TEST(MessageTable, BuiltInFrenchTexts) {
    const TMessages messages;
    EXPECT_EQ(messages[msg::kTitre], std::string(18, ' ') + "LUMO  SEPT - PROGRAMME DE TEST ET DIAGNOSTIC");
    EXPECT_EQ(messages[msg::kLibelleP], "Correction du décalage de l'activité           : ");
    EXPECT_EQ(messages[msg::kCodesAutorises], "N'utilisez qu'un des codes autorisés pour cette zone !!!");
    EXPECT_EQ(messages[msg::kToucheArriere], "Touche 1  ← Arrière");
    EXPECT_EQ(messages[msg::kToucheRapide], "Touche 2  ↑ Rapide");
    EXPECT_EQ(messages[kNombreMessages - 1], "");
    // The two indices just outside the table give an empty text.
    EXPECT_EQ(messages[kNombreMessages], "");
    EXPECT_EQ(messages[-1], "");
    EXPECT_TRUE(messages.Aide().empty());
    for (int i = 0; i < kNombreMessages; ++i)
        EXPECT_LE(Characters(messages[i]), kLongueurMessage) << i;
    // The editor's labels all end one blank before the values' column.
    for (int i = msg::kLibelleP; i <= msg::kLibelleVisualisation; ++i)
        EXPECT_EQ(Characters(messages[i]), 49u) << i;
}

TEST(MessageFile, LinesReplaceTheEntriesInOrder) {
    TMessages messages;
    // A line starting with ; is dropped, one starting with ? goes to the help, and the others fill
    // entries 0, 1, 2 and so on. A ~ cuts off the rest of its line, except in the first column.
    // Both CR LF and LF end a line, and the last line needs neither.
    messages.Lit(
        "; a comment\r\n"
        "First\r\n"
        "?Help line one\r\n"
        "Label : ~comment\r\n"
        "~ starts with a tilde\r\n"
        "\r\n"
        "?\r\n"
        "a;b?c\n"
        "last");
    EXPECT_EQ(messages[0], "First");
    EXPECT_EQ(messages[1], "Label : ");
    EXPECT_EQ(messages[2], "~ starts with a tilde");
    EXPECT_EQ(messages[3], "");  // an empty line is an entry
    EXPECT_EQ(messages[4], "a;b?c");
    EXPECT_EQ(messages[5], "last");
    EXPECT_EQ(messages[6], TMessages()[6]);  // past the file: built-in
    EXPECT_EQ(messages.Aide(), (std::vector<std::string>{"Help line one", ""}));
}

TEST(MessageFile, AtMostOneHundredSeventyEntriesOfEightyCharacters) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Entry " + std::to_string(i) + "\n";
    text += "?help after the entries\n";
    text += std::string(100, 'x') + "\n";
    TMessages messages;
    messages.Lit(text);
    EXPECT_EQ(messages[0], "Entry 0");
    EXPECT_EQ(messages[169], "Entry 169");
    EXPECT_EQ(messages.Aide(), std::vector<std::string>{"help after the entries"});

    // 85 characters are 170 bytes here. The cut must leave 80 characters, or 160 bytes; a cut at
    // 80 bytes would leave just 40 of them.
    std::string eightyFive;
    for (int i = 0; i < 85; ++i)
        eightyFive += "é";
    TMessages longLines;
    longLines.Lit(eightyFive + "\n" + std::string(79, 'a') + "b~\n" + "?" + std::string(90, 'h') + "\n");
    std::string eighty;
    for (int i = 0; i < 80; ++i)
        eighty += "é";
    EXPECT_EQ(longLines[0], eighty);
    EXPECT_EQ(longLines[1], std::string(79, 'a') + "b");  // the "~" lay past column 80
    // The leading ? counts among the 80 characters, so 79 of the 90 remain.
    EXPECT_EQ(longLines.Aide().at(0), std::string(79, 'h'));
}

TEST(MessageFile, ArrowsOfTheKeyRows) {
    TMessages messages;
    std::string text;
    // Fills entries 0 to 53, so that the next two lines land on the key rows 54 and 55. There the
    // 11th character becomes the arrow: "Key 1" and five blanks make ten, and the < after them is
    // replaced.
    for (int i = 0; i < 54; ++i)
        text += "x\n";
    text += "Key 1     < Back\nKey 2\nafter\n";
    messages.Lit(text);
    EXPECT_EQ(messages[54], "Key 1     ← Back");
    EXPECT_EQ(messages[55], "Key 2     ↑");  // a short row is filled up to its arrow
    EXPECT_EQ(messages[56], "after");
}

TEST(MessageFile, Utf8WithOrWithoutMark) {
    TMessages messages;
    messages.Lit("\xEF\xBB\xBF" "Première\n\xFF\xFE bad bytes\n");
    EXPECT_EQ(messages[0], "Première");
    EXPECT_EQ(messages[1], "\xFF\xFE bad bytes");  // kept; the screen shows them as replacement characters
}

TEST(MessageFile, NameOfTheLanguage) {
    const struct {
        const char* code;
        const char* file;
    } cases[] = {
        {"fr", "QX_FRDI7.MES"}, {"en", "QX_ENDI7.MES"}, {"EN", "QX_ENDI7.MES"}, {"english", "QX_ENDI7.MES"},
        {"", "QX_FRDI7.MES"},   {" ", "QX_FRDI7.MES"},  {"e ", "QX_FRDI7.MES"}, {"..", "QX_FRDI7.MES"},
        {"/x", "QX_FRDI7.MES"}, {"n1", "QX_N1DI7.MES"},
    };
    // The first two characters, in upper case, go between QX_ and DI7.MES. If one of them is
    // missing or is not a letter or digit, as in "e " or "/x", the French name is used.
    for (const auto& c : cases)
        EXPECT_EQ(NomFichierMessages(c.code), c.file) << '"' << c.code << '"';
}

TEST(MessageFile, CurrentFolderThenQxDat) {
    TempFolder folder;
    TMessages messages;
    // Without a file the result is empty and the built-in texts stay in place.
    EXPECT_FALSE(messages.Charge("en", folder.Path()));
    EXPECT_EQ(messages[msg::kTitre], TMessages()[msg::kTitre]);

    folder.WriteFile("qxdat/qx_endi7.mes", "From QXDAT\n");
    EXPECT_EQ(messages.Charge("en", folder.Path()), std::filesystem::path(folder.File("qxdat/qx_endi7.mes")));
    EXPECT_EQ(messages[0], "From QXDAT");

    // The folder itself wins over qxdat, which still holds its file. Names match whatever their
    // case, and the result carries the spelling found on disk.
    folder.WriteFile("Qx_EnDi7.Mes", "From the folder\n");
    EXPECT_EQ(messages.Charge("en", folder.Path()), std::filesystem::path(folder.File("Qx_EnDi7.Mes")));
    EXPECT_EQ(messages[0], "From the folder");

    std::filesystem::create_directory(folder.File("QX_FRDI7.MES"));  // a folder is not a message file
    TMessages french;
    EXPECT_FALSE(french.Charge("fr", folder.Path()));
}

TEST(ShippedMessageFiles, FrenchIsTheBuiltInTable) {
    TMessages messages;
    ASSERT_TRUE(messages.Charge("fr", kShipped));
    const TMessages builtIn;
    // A French text therefore has to be changed in the built-in table and in the shipped file
    // together.
    for (int i = 0; i < kNombreMessages; ++i)
        EXPECT_EQ(messages[i], builtIn[i]) << i;
    EXPECT_GE(messages.Aide().size(), 20u);
}

TEST(ShippedMessageFiles, EnglishTranslatesEveryEntry) {
    TMessages messages;
    ASSERT_TRUE(messages.Charge("en", kShipped));
    // Both titles are centred in 80 columns: 20 + 40 + 20 here, 18 + 44 + 18 in French.
    EXPECT_EQ(messages[msg::kTitre], std::string(20, ' ') + "LUMO  SEPT - TEST AND DIAGNOSTIC PROGRAM");
    EXPECT_EQ(messages[msg::kMenuFin], "[ 0 ]  Exit");
    EXPECT_EQ(messages[msg::kPlageSaisie], "Allowed range ");
    EXPECT_EQ(Eleventh(messages[msg::kToucheArriere]), U'←');
    EXPECT_EQ(Eleventh(messages[msg::kToucheRapide]), U'↑');
    for (int i = msg::kLibelleP; i <= msg::kLibelleVisualisation; ++i)
        EXPECT_EQ(Characters(messages[i]), 49u) << i;
    // Texts that end in blanks keep them.
    EXPECT_EQ(messages[msg::kMenuModuleLecture].back(), ' ');
    EXPECT_EQ(messages[msg::kZoneBlanche], " white zone   ");
    TMessages frenchFile;
    ASSERT_TRUE(frenchFile.Charge("fr", kShipped));
    // The help must keep the same number of lines in both languages, while its text must differ.
    EXPECT_EQ(messages.Aide().size(), frenchFile.Aide().size());
    EXPECT_NE(messages.Aide(), frenchFile.Aide());
}

}  // namespace
}  // namespace karvelon::diag::test_Messages
