/*
 * Checks the window layer of the console screens: TFenetres turns a window type number into a
 * colour pair, remembers the current type, opens windows and hands back the bounds they replace,
 * and writes title bars on the full screen without disturbing the window in use. The free
 * functions beside it centre a title, format numbers to a fixed width and sound the error tone.
 * Screen positions count from 1, on 80 columns by 25 rows.
 */
#include "scanner-console/common/Fenetres.h"

#include <gtest/gtest.h>

#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::console {
namespace {

using testing::ConsoleScript;

TEST(WindowSchemes, ByWindowType) {
    // Text colour first, then background. Numbers without a pair of their own, such as -1 and 61,
    // get light grey on black. Types 42 and 46 have two equal colours, so text written in them
    // does not show.
    const struct {
        int type;
        TSchema schema;
    } cases[] = {
        {0, {kBlanc, kNoir}},           {4, {kBlanc, kNoir}},       {2, {kGrisFonce, kGrisClair}},
        {60, {kGrisFonce, kGrisClair}}, {3, {kCyanClair, kNoir}},   {15, {kCyanClair, kMagenta}},
        {7, {kRouge, kNoir}},           {42, {kGrisClair, kGrisClair}}, {9, {kRougeClair, kNoir}},
        {49, {kBlanc, kBleu}},          {36, {kBlanc, kCyan}},      {46, {kNoir, kNoir}},
        {33, {kJaune, kBleu}},          {38, {kGrisFonce, kCyan}},  {31, {kVertClair, kBleu}},
        {50, {kBlanc, kGrisClair}},     {35, {kRougeClair, kBleu}}, {48, {kGrisFonce, kNoir}},
        {1, {kGrisClair, kNoir}},       {13, {kGrisClair, kNoir}},  {-1, {kGrisClair, kNoir}},
        {61, {kGrisClair, kNoir}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchemaFenetre(c.type), c.schema) << c.type;
}

TEST(Windows, TypeAppliesItsSchemeAndIsRemembered) {
    ConsoleScript ecran;
    TFenetres fenetres(ecran);
    fenetres.Type(28);
    EXPECT_EQ(fenetres.TypeCourant(), 28);
    EXPECT_EQ(ecran.CurrentTextColor(), kJaune);
    EXPECT_EQ(ecran.CurrentTextBackground(), kBleu);
    fenetres.Type(99);  // unknown: light grey on black
    EXPECT_EQ(ecran.CurrentTextColor(), kGrisClair);
    EXPECT_EQ(ecran.CurrentTextBackground(), kNoir);
}

TEST(Windows, OpenGivesTheBoundsToRestore) {
    ConsoleScript ecran;
    TFenetres fenetres(ecran);
    // Ouvre returns the bounds in force before the call, and TRectangle{} stands for the full
    // screen. The caller keeps that value for Restaure, innermost window first. Positions are
    // those of the screen: 12, 6 is not counted from the window at 10, 5.
    const TRectangle ecranEntier = fenetres.Ouvre(10, 5, 30, 8);
    EXPECT_EQ(ecranEntier, TRectangle{});
    const TRectangle cadre = fenetres.Ouvre(12, 6, 20, 7);
    EXPECT_EQ(cadre, (TRectangle{10, 5, 30, 8}));
    ecran.Write("abc");
    EXPECT_EQ(ecran.Text(12, 6, 3), "abc");
    EXPECT_EQ(fenetres.Ouvre(0, 1, 81, 25), (TRectangle{12, 6, 20, 7}));  // outside: kept
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{12, 6, 20, 7}));
    fenetres.Restaure(cadre);
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{10, 5, 30, 8}));
    fenetres.Restaure(ecranEntier);
    EXPECT_EQ(ecran.WindowBounds(), TRectangle{});
}

TEST(Windows, TitleBarCentredOrAtItsColumn) {
    // The column is 40 less half the length, but at least 1: 44 gives 40 - 22 = 18, and 200 gives
    // 1.
    EXPECT_EQ(ColonneCentree(44), 18);
    EXPECT_EQ(ColonneCentree(30), 25);
    EXPECT_EQ(ColonneCentree(1), 40);
    EXPECT_EQ(ColonneCentree(0), 40);
    EXPECT_EQ(ColonneCentree(80), 1);
    EXPECT_EQ(ColonneCentree(200), 1);

    ConsoleScript ecran;
    TFenetres fenetres(ecran);
    fenetres.Ouvre(5, 10, 40, 20);
    ecran.GotoXY(1, 1);
    ecran.Write(std::string(80, '.'));  // wraps inside the window
    // The 30 characters start in column 25, after 24 blanks. The last argument is the window type
    // to leave in force, so its colours, not the bar's, are current afterwards.
    fenetres.BarreTitre(1, "MISE  A  JOUR  DES  PARAMETRES", 9);
    EXPECT_EQ(ecran.Line(1), std::string(24, ' ') + "MISE  A  JOUR  DES  PARAMETRES");
    EXPECT_EQ(ecran.Cellule(1, 1), (TCellule{U' ', kCyanClair, kMagenta}));  // the bar's scheme, line cleared
    EXPECT_EQ(ecran.Cellule(80, 1).Fond, kMagenta);
    EXPECT_EQ(ecran.WindowBounds(), (TRectangle{5, 10, 40, 20}));
    EXPECT_EQ(fenetres.TypeCourant(), 9);
    EXPECT_EQ(ecran.CurrentTextColor(), kRougeClair);

    fenetres.BarreTitre(25, "Clé", 0, 70);
    EXPECT_EQ(ecran.Text(70, 25, 3), "Clé");
    fenetres.BarreTitre(2, std::string(90, 'x'), 0);  // cut to the line, no scrolling
    EXPECT_EQ(ecran.Line(2), std::string(80, 'x'));
    EXPECT_EQ(ecran.Line(1), std::string(24, ' ') + "MISE  A  JOUR  DES  PARAMETRES");
    fenetres.BarreTitre(26, "no line", 3);  // off the screen: only the type
    EXPECT_EQ(fenetres.TypeCourant(), 3);
}

TEST(NumberTexts, CutToTheirWidth) {
    // Numbers are right-aligned, and cut on the right when too long: 9999 gives "9999.00", of
    // which six characters keep "9999.0". Integers lose their last digits the same way, so 12345
    // in four characters reads 1234.
    EXPECT_EQ(FormateReel(1.7, 4, 2), "1.70");
    EXPECT_EQ(FormateReel(-30, 6, 2), "-30.00");
    EXPECT_EQ(FormateReel(9999, 6, 2), "9999.0");
    EXPECT_EQ(FormateReel(0.5, 6, 2), "  0.50");
    EXPECT_EQ(FormateReel(2.5, 4, 0), "   2");  // halves to even, as the runtime writes them
    EXPECT_EQ(FormateEntier(5, 3), "  5");
    EXPECT_EQ(FormateEntier(-30, 3), "-30");
    EXPECT_EQ(FormateEntier(12345, 4), "1234");
    EXPECT_EQ(SansBlancsDevant("   12 "), "12 ");
    EXPECT_EQ(SansBlancsDevant(std::string(40, ' ') + "x"), "");  // only the first 30 characters
    EXPECT_EQ(SansBlancsDevant("  é"), "é");
}

TEST(ErrorTone, BeepThenTwoHundredMilliseconds) {
    ConsoleScript ecran;
    TonaliteErreur(ecran);
    EXPECT_EQ(ecran.Beeps(), 1);
    EXPECT_EQ(ecran.Delays(), std::vector<int>{200});
}

}  // namespace
}  // namespace karvelon::console
