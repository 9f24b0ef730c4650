/*
 * Checks the cell grid, UTF-8 decoding, number formatting, the error report and the delay timing
 * without a real terminal. ConsoleScript takes the console's place: it accepts keys queued
 * beforehand and records beeps, delays and key reads, so the tests can compare what was sounded
 * and awaited as well as what was shown. HorlogeScript gives a clock with a set number of readings
 * per hundredth; the last test alone uses the system's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/common/Format.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/RapportErreur.h"
#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::console {
namespace {

using testing::ConsoleScript;

TEST(CellConsole, WritesAtTheCursorInTheCurrentColours) {
    ConsoleScript ecran;
    ecran.GotoXY(74, 24);
    ecran.TextColor(kJaune);
    ecran.TextBackground(kBleu);
    ecran.Write("Récap");
    EXPECT_EQ(ecran.Text(74, 24, 5), "Récap");
    // Five characters from column 74 leave the cursor at 79, with é counted once although it takes
    // two bytes.
    EXPECT_EQ(ecran.WhereX(), 79);
    EXPECT_EQ(ecran.Cellule(75, 24), (TCellule{U'é', kJaune, kBleu}));
    EXPECT_EQ(ecran.Cellule(79, 24), TCellule{});
    ecran.GotoXY(81, 1);  // outside: ignored
    EXPECT_EQ(ecran.WhereX(), 79);
    ecran.GotoXY(1, 26);
    EXPECT_EQ(ecran.WhereY(), 24);
}

TEST(CellConsole, ClearsToTheEndOfTheLineInTheBackground) {
    ConsoleScript ecran;
    ecran.GotoXY(1, 3);
    ecran.Write(std::string(80, 'x'));
    ecran.GotoXY(5, 3);
    ecran.TextBackground(kRouge);
    ecran.ClrEol();
    EXPECT_EQ(ecran.Line(3), "xxxx");
    // The cleared cells take the current background up to column 80, while column 4, left of the
    // cursor, keeps its own.
    EXPECT_EQ(ecran.Cellule(80, 3).Fond, kRouge);
    EXPECT_EQ(ecran.Cellule(4, 3).Fond, kNoir);
    EXPECT_EQ(ecran.WhereX(), 5);
}

TEST(CellConsole, WindowsHoldTheirTextAndScroll) {
    ConsoleScript ecran;
    ecran.Write(std::string(80, '.'));
    ecran.Window(TRectangle{11, 2, 20, 4});
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{11, 2, 20, 4}));
    ecran.GotoXY(9, 1);
    // Column 9 of this window is column 19 of the screen, so "ab" fills 19 and 20 and "cd" starts
    // the next line at 11.
    ecran.Write("abcd");  // goes on on the next line of the window
    EXPECT_EQ(ecran.Line(2), std::string(18, ' ') + "ab");
    EXPECT_EQ(ecran.Line(3), std::string(10, ' ') + "cd");
    ecran.GotoXY(1, 3);
    // Ten characters exactly fill the window's width, and the cursor does not go on to a new line
    // yet; the line break that follows therefore scrolls once, not twice.
    ecran.Write("0123456789");  // fills the last line without scrolling
    EXPECT_EQ(ecran.Line(2), std::string(18, ' ') + "ab");
    ecran.Write("\nz");  // past the last line: the window scrolls
    EXPECT_EQ(ecran.Line(2), std::string(10, ' ') + "cd");
    EXPECT_EQ(ecran.Line(3), std::string(10, ' ') + "0123456789");
    EXPECT_EQ(ecran.Line(4), std::string(10, ' ') + "z");
    EXPECT_EQ(ecran.Line(1), std::string(80, '.'));
    ecran.ClrScr();
    EXPECT_EQ(ecran.Line(3), "");
    EXPECT_EQ(ecran.Line(1), std::string(80, '.'));
    ecran.Window(TRectangle{70, 1, 81, 2});  // beyond the screen: kept as it was
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{11, 2, 20, 4}));
    // The left edge is beyond the right one, so this too is refused.
    ecran.Window(TRectangle{5, 5, 4, 6});
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{11, 2, 20, 4}));
}

TEST(CellConsole, DecodesUtf8AndReplacesWhatIsMalformed) {
    EXPECT_EQ(DecodeUtf8("aé€𝄞"), (std::u32string{U'a', U'é', U'€', U'𝄞'}));
    EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
    // E9 opens a three-byte sequence that t can't continue, so only E9 is replaced and t is kept.
    EXPECT_EQ(DecodeUtf8("\xE9t\xE9"), (std::u32string{0xFFFD, U't', 0xFFFD}));
    // C0 80 is an overlong form of zero; each byte is replaced on its own.
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(EncodeUtf8(U'é') + EncodeUtf8(U'𝄞'), "é𝄞");
}

TEST(NumberWidths, RightAlignedNeverCut) {
    EXPECT_EQ(Largeur(std::int64_t{5}, 3), "  5");
    EXPECT_EQ(Largeur(std::int64_t{1234}, 3), "1234");
    EXPECT_EQ(Largeur(std::int64_t{0}, 1), "0");
    EXPECT_EQ(Largeur(7.71875, 0, 1), "7.7");
    EXPECT_EQ(Largeur(1.5, 6, 2), "  1.50");
}

class ErrorReport : public ::testing::Test {
protected:
    ConsoleScript ecran;

    void Lignes(const std::string& texte) {
        for (int ligne : {kLignes - 1, kLignes}) {
            ecran.GotoXY(1, ligne);
            ecran.Write(texte);
        }
    }
};

TEST_F(ErrorReport, BeepsThreeTimesShowsBothLinesAndWaitsForAKey) {
    TRapportErreur rapport(ecran, true);
    int fermetures = 0;
    rapport.FermeAffichage = [&fermetures] { ++fermetures; };
    Lignes(std::string(80, '#'));
    ecran.Window(TRectangle{10, 5, 40, 10});
    ecran.PushChar('x');
    const auto touche = rapport.Signale(2, "premier texte", "second", true);
    ASSERT_TRUE(touche);
    EXPECT_EQ(*touche, ToucheCaractere('x'));
    EXPECT_EQ(rapport.CodeSortie(), 2);
    EXPECT_EQ(fermetures, 1);
    EXPECT_EQ(ecran.Beeps(), 3);
    EXPECT_EQ(ecran.Delays(), (std::vector<int>{70, 40, 140, 80, 210, 120}));
    EXPECT_EQ(ecran.Line(24), "premier texte");
    EXPECT_EQ(ecran.Line(25), "second");
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{10, 5, 40, 10}));
}

TEST_F(ErrorReport, WithoutSecondTextOrWaitLineTwentyFiveIsCleared) {
    TRapportErreur rapport(ecran, true);
    Lignes(std::string(80, '#'));
    EXPECT_FALSE(rapport.Signale(4, std::string(kTexteErreurDisque), "", false));
    EXPECT_EQ(ecran.Line(24), std::string(kTexteErreurDisque));
    EXPECT_EQ(ecran.Line(25), "");
    EXPECT_EQ(ecran.KeyReads(), 0);
}

TEST_F(ErrorReport, QuietKeepsTheBeepsAndTheExitCode) {
    TRapportErreur rapport(ecran, true);
    rapport.Silencieux = true;
    Lignes("avant");
    // A wait is asked for, but quiet returns before the text and the key.
    EXPECT_FALSE(rapport.Signale(5, "texte", "", true));
    EXPECT_EQ(rapport.CodeSortie(), 5);
    EXPECT_EQ(ecran.Beeps(), 3);
    EXPECT_EQ(ecran.Line(24), "avant");
    EXPECT_EQ(ecran.KeyReads(), 0);
}

TEST_F(ErrorReport, WithoutDisplayOnlyTheExitCodeIsKept) {
    TRapportErreur rapport(ecran, false);
    Lignes("avant");
    EXPECT_FALSE(rapport.Signale(2, "texte", "second", true));
    EXPECT_FALSE(rapport.Signale(1, "texte", "second", true));
    // The later report replaces the earlier code 2.
    EXPECT_EQ(rapport.CodeSortie(), 1);
    EXPECT_EQ(ecran.Beeps(), 0);
    EXPECT_TRUE(ecran.Delays().empty());
    EXPECT_EQ(ecran.Line(24), "avant");
    EXPECT_EQ(ecran.KeyReads(), 0);
}

TEST(NullConsole, NeverHasAKeyAndNeverWaitsForOne) {
    TConsoleNulle ecran;
    EXPECT_FALSE(ecran.KeyPressed());
    EXPECT_EQ(ecran.ReadKey(), ToucheCaractere(kEchap));
}

TEST(Delays, CountClockReadings) {
    struct Case {
        long long pas;  // readings per hundredth
        std::int64_t unite;
    };
    // The units fit the count divided by 160, rounded down and at least 1: 1000 gives 6, 161 gives
    // 1 and 320 gives 2.
    for (const Case c : {Case{1000, 6}, Case{3200, 20}, Case{100, 1}, Case{1, 1}, Case{161, 1}, Case{320, 2}}) {
        testing::HorlogeScript horloge(c.pas);
        TMinuterie minuterie(horloge);
        EXPECT_EQ(minuterie.Calibre(), c.pas);
        EXPECT_EQ(minuterie.Compte(), c.pas);
        EXPECT_EQ(minuterie.Unite(), c.unite) << c.pas;
        // Calibration reads the clock too, so only the readings made by Attente are counted.
        const long long avant = horloge.Readings();
        minuterie.Attente(100);
        EXPECT_EQ(horloge.Readings() - avant, 100 * c.unite);
    }
}

TEST(Delays, TheSystemClockGivesTheTimeOfDay) {
    const THeureDos heure = HorlogeSysteme().GetTime();
    // Real time can't be foretold, so only ranges are checked.
    EXPECT_GE(heure.Heure, 0);
    EXPECT_LT(heure.Heure, 24);
    EXPECT_LT(heure.Centieme, 100);
    TMinuterie minuterie(HorlogeSysteme());
    EXPECT_GT(minuterie.Calibre(), 0);
    EXPECT_GE(minuterie.Unite(), 1);
}

}  // namespace
}  // namespace karvelon::console
