/*
 * Checks the path from a command line to the programs' settings: SplitCommandLine cuts a line into
 * words, ItemsDesArguments turns arguments into letter and value items, LitEntier and LitReel
 * convert numbers, and LitParametresQxLect and LitParametresQxSemi apply the items to a set of
 * defaults. Later items override earlier ones, and a number that can't be read leaves the setting
 * as it was. No case expects an error: unknown letters and bad values are passed over in silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/common/Parametres.h"

namespace karvelon::console {
namespace {

// The items of a program started with these arguments (argv[1] onwards).
std::vector<TItem> Items(const std::vector<std::string>& arguments) {
    // argv[0] is the program's name and does not become an item. The pointers refer to the strings
    // in arguments, which must outlive the call.
    std::vector<const char*> argv = {"qxlect7"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return ItemsDesArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(SplitCommandLine, SplitsAsTheWindowsRuntime) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Backslashes are special just before a quote: a pair there gives one, and an odd one left
    // over makes the quote literal, so a\\\"b becomes a\"b. Elsewhere they stay, as in a\b\\c. A
    // doubled quote inside quotes gives one quote, an empty pair gives an empty word, and an
    // unclosed quote runs to the end.
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b", {"a", "b"}},
        {"  a\t b  ", {"a", "b"}},
        {R"("V=/a b/" M=1)", {"V=/a b/", "M=1"}},
        {R"(V="/a b"/c)", {"V=/a b/c"}},
        {R"(a\"b)", {"a\"b"}},
        {R"(a\\"b c")", {"a\\b c"}},
        {R"(a\\\"b)", {"a\\\"b"}},
        {R"("a""b")", {"a\"b"}},
        {R"(a\b\\c)", {"a\\b\\\\c"}},
        {R"("")", {""}},
        {R"("unclosed x)", {"unclosed x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(Items, LetterSkippedCharacterAndUpperCasedValue) {
    // One argument can hold several items, split at blanks. Valeur is upper-cased, which suits
    // codes; Brut keeps the case, which paths need.
    const std::vector<TItem> items = Items({" m=abc h:12  Gik", "V=/Data/x"});
    // Must stop the test on a mismatch, as the lines below index up to 3.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Lettre, 'M');
    EXPECT_EQ(items[0].Valeur, "ABC");
    EXPECT_EQ(items[0].Brut, "abc");
    EXPECT_EQ(items[1].Lettre, 'H');
    EXPECT_EQ(items[1].Valeur, "12");
    EXPECT_EQ(items[2].Lettre, 'G');
    EXPECT_EQ(items[2].Valeur, "K");  // the second character is skipped whatever it is
    EXPECT_EQ(items[3].Brut, "/Data/x");
}

TEST(Conversions, WholeNumbersAndReals) {
    struct Case {
        std::string text;
        bool entier;
        std::int32_t valeurEntiere;
        bool reel;
        double valeurReelle;
    };
    // Apart from blanks around it the whole text must convert, so "12x" fails both ways. A comma
    // works as the decimal point. 99999999999 does not fit in 32 bits, so it is refused as a whole
    // number but read as a real; "1E2" is also a real only.
    const Case cases[] = {
        {"12", true, 12, true, 12},       {" -5 ", true, -5, true, -5},   {"+7", true, 7, true, 7},
        {"1.2", false, 0, true, 1.2},      {"1,2", false, 0, true, 1.2},   {"", false, 0, false, 0},
        {"x", false, 0, false, 0},         {"12x", false, 0, false, 0},    {"+-1", false, 0, false, 0},
        {"99999999999", false, 0, true, 99999999999.0},                    {"1E2", false, 0, true, 100},
        {"nan", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t entier = 0;
        double reel = 0;
        EXPECT_EQ(LitEntier(c.text, entier), c.entier) << c.text;
        EXPECT_EQ(entier, c.valeurEntiere) << c.text;
        EXPECT_EQ(LitReel(c.text, reel), c.reel) << c.text;
        EXPECT_DOUBLE_EQ(reel, c.valeurReelle) << c.text;
    }
}

TEST(ReadingProgramItems, DefaultsWithoutArguments) {
    const TParametresQxLect p = LitParametresQxLect(Items({}));
    EXPECT_EQ(p.M, 0);
    EXPECT_DOUBLE_EQ(p.K, 0.95);
    EXPECT_DOUBLE_EQ(p.A, 1.7);
    EXPECT_EQ(p.P, 0);
    EXPECT_EQ(p.S, 2);
    EXPECT_DOUBLE_EQ(p.T, 0.75);
    EXPECT_DOUBLE_EQ(p.D, 0.4);
    EXPECT_EQ(p.H, 0);
    EXPECT_EQ(p.O, 0);
    EXPECT_EQ(p.U, '_');
    EXPECT_EQ(p.G, "");
    EXPECT_EQ(LiaisonDe(p.L), TLiaison::Bibliotheque);
    EXPECT_EQ(p.E, 0);
    // E is 0 by default, so this flag is what shows whether the item was given.
    EXPECT_FALSE(p.EDonne);
    EXPECT_FALSE(p.F);
    EXPECT_EQ(p.C, 'R');
    EXPECT_FALSE(p.SansHorloge);
    EXPECT_EQ(p.X, 50);
    EXPECT_EQ(p.Y, 35);
    EXPECT_EQ(p.Z, 60);
    EXPECT_EQ(p.R, "_____");
    EXPECT_FALSE(p.Q);
    EXPECT_FALSE(p.V.has_value());
    EXPECT_EQ(p.I, "");
}

TEST(ReadingProgramItems, OneTableOfCommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        // A plain function pointer is enough, as the lambdas capture nothing.
        bool (*check)(const TParametresQxLect&);
    };
    // Refused values keep what stood before: M=5 then M=x stays 5, and X=-5 stays 50, while Z=0 is
    // taken. F counts by its presence, even as F=0. R is padded with _ or cut to five characters,
    // so A gives A____. C=V sets SansHorloge and leaves C at R, until a later C=M clears it. An
    // empty L gives Carte, but no L at all gives Bibliotheque.
    const Case cases[] = {
        {{"M=1", "M=2"}, [](const TParametresQxLect& p) { return p.M == 2; }},
        {{"M=5", "M=x"}, [](const TParametresQxLect& p) { return p.M == 5; }},
        {{"M=x"}, [](const TParametresQxLect& p) { return p.M == 0; }},
        {{"M:1200"}, [](const TParametresQxLect& p) { return p.M == 1200; }},
        {{"K=1,2"}, [](const TParametresQxLect& p) { return p.K == 1.2; }},
        {{"K=1.2"}, [](const TParametresQxLect& p) { return p.K == 1.2; }},
        {{"K=abc"}, [](const TParametresQxLect& p) { return p.K == 0.95; }},
        {{"X=-5", "Y=-1", "Z=0"}, [](const TParametresQxLect& p) { return p.X == 50 && p.Y == 35 && p.Z == 0; }},
        {{"U="}, [](const TParametresQxLect& p) { return p.U == '\0'; }},
        {{"u=v"}, [](const TParametresQxLect& p) { return p.U == 'V'; }},
        {{"R=A"}, [](const TParametresQxLect& p) { return p.R == "A____"; }},
        {{"R=atdrxyz"}, [](const TParametresQxLect& p) { return p.R == "ATDRX"; }},
        {{"F", "Q"}, [](const TParametresQxLect& p) { return p.F && p.Q; }},
        {{"F=0"}, [](const TParametresQxLect& p) { return p.F; }},
        {{"C=v"}, [](const TParametresQxLect& p) { return p.C == 'R' && p.SansHorloge; }},
        {{"C=V", "C=M"}, [](const TParametresQxLect& p) { return p.C == 'M' && !p.SansHorloge; }},
        {{"E=1"}, [](const TParametresQxLect& p) { return p.E == 1 && p.EDonne; }},
        {{"L=u"}, [](const TParametresQxLect& p) { return LiaisonDe(p.L) == TLiaison::Usb; }},
        {{"L=P"}, [](const TParametresQxLect& p) { return LiaisonDe(p.L) == TLiaison::Carte; }},
        {{"L="}, [](const TParametresQxLect& p) { return LiaisonDe(p.L) == TLiaison::Carte; }},
        {{"G=ik"}, [](const TParametresQxLect& p) { return p.G == "IK"; }},
        {{"I=/tmp/Band.img"}, [](const TParametresQxLect& p) { return p.I == "/tmp/Band.img"; }},
        {{"V=/srv/Scan.v2/disques/qxmem.dbf"}, [](const TParametresQxLect& p) { return p.V == "/srv/Scan.v2/disques/"; }},
        {{"W=1", "?"}, [](const TParametresQxLect& p) { return p.M == 0 && p.S == 2; }},
        // The main program's tail in one argument, with its leading blank, and a blank-only one.
        {{" M=1200 K=0.95 A=1.70 P=0 S=  T=0.75 D=0.40 U=_ H=450 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=K", "   "},
         [](const TParametresQxLect& p) {
             // The empty S= keeps the default 2, and of U=_ and U=K the last one counts.
             return p.M == 1200 && p.A == 1.7 && p.S == 2 && p.H == 450 && p.U == 'K' && p.X == 40 && p.Q &&
                    LiaisonDe(p.L) == TLiaison::Usb;
         }},
    };
    for (const Case& c : cases) {
        // The check yields just true or false, so the message has to carry the input; brackets
        // keep the argument boundaries visible.
        std::string line;
        for (const std::string& argument : c.arguments)
            line += "[" + argument + "]";
        EXPECT_TRUE(c.check(LitParametresQxLect(Items(c.arguments)))) << line;
    }
}

TEST(SemiAutomaticItems, ReadsItsFourLettersAndIgnoresTheOthers) {
    TParametresQxSemi p = LitParametresQxSemi(Items({}));
    EXPECT_EQ(p.H, 0);
    EXPECT_EQ(p.O, 0);
    EXPECT_EQ(p.L, 'I');
    EXPECT_FALSE(p.V);

    // M, K, G, Q and U are read by LitParametresQxLect and skipped here. Over USB the interface
    // number is 100 although O is 2; with Bibliotheque it is O itself.
    p = LitParametresQxSemi(Items({" M=1200 K=0.95 H=-1 O=2 L=u G=I V=/Srv/Qx Q= U=_"}));
    EXPECT_EQ(p.H, -1);
    EXPECT_EQ(p.O, 2);
    EXPECT_EQ(LiaisonDe(p.L), TLiaison::Usb);
    EXPECT_EQ(NumeroInterface(LiaisonDe(p.L), p.O), 100);
    EXPECT_EQ(p.V, "/Srv/Qx/");
    EXPECT_EQ(NumeroInterface(TLiaison::Bibliotheque, 2), 2);

    // The unreadable H=x keeps the 3000 read just before it, and O=z keeps the default 0.
    p = LitParametresQxSemi(Items({"H=3000", "H=x", "O=z"}));
    EXPECT_EQ(p.H, 3000);
    EXPECT_EQ(p.O, 0);
}

}  // namespace
}  // namespace karvelon::console
