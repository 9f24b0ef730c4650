/*
 * Checks the one-line editor at three levels: CaractereAccepte decides which characters a field
 * type takes, TEditeurLigne applies one key at a time to its text, cursor and insert state, and
 * EditeLigne runs a whole edit on a console, drawing the field before it waits for a key. Most
 * cases are tables of key scripts, which Keys turns into key presses and Edit plays on a scripted
 * console. The exit code tells the caller how the edit ended, and that ending also decides whether
 * the edited or the starting text comes back.
 */
#include "scanner-console/common/EditeurLigne.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::console {
namespace {

using testing::ConsoleScript;

// Keys written as text: characters as they are, extended keys and controls in braces ("{Left}").
std::vector<TTouche> Keys(const std::string& script) {
    // Names that may stand between braces; the scripts depend on their exact spelling. Being
    // static, the table is built once.
    static const std::map<std::string, TTouche> named = {
        {"Enter", ToucheCaractere(kEntree)},
        {"Esc", ToucheCaractere(kEchap)},
        {"Bs", ToucheCaractere(kRetourArriere)},
        {"Tab", ToucheCaractere(kTabulation)},
        {"Left", ToucheEtendue(scan::kGauche)},
        {"Right", ToucheEtendue(scan::kDroite)},
        {"Home", ToucheEtendue(scan::kDebut)},
        {"End", ToucheEtendue(scan::kFin)},
        {"Ins", ToucheEtendue(scan::kInsertion)},
        {"Del", ToucheEtendue(scan::kSuppression)},
        {"Up", ToucheEtendue(scan::kHaut)},
        {"Down", ToucheEtendue(scan::kBas)},
        {"PgUp", ToucheEtendue(scan::kPagePrecedente)},
        {"PgDn", ToucheEtendue(scan::kPageSuivante)},
        {"F1", ToucheFonction(1)},
        {"F2", ToucheFonction(2)},
        {"F5", ToucheFonction(5)},
        {"F10", ToucheFonction(10)},
        {"F11", ToucheFonction(11)},
        {"F12", ToucheFonction(12)},
        {"CtrlLeft", ToucheEtendue(scan::kCtrlGauche)},
    };
    std::vector<TTouche> keys;
    // Decoded first so that é or € becomes one key, not one for each of its UTF-8 bytes.
    const std::u32string text = DecodeUtf8(script);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'{') {
            keys.push_back(ToucheCaractere(static_cast<int>(text[i])));
            continue;
        }
        const std::size_t end = text.find(U'}', i);
        std::string name;
        for (std::size_t j = i + 1; j < end; ++j)
            name += static_cast<char>(text[j]);
        // at() throws on a name missing from the table, so a misspelt key stops the test instead
        // of vanishing.
        keys.push_back(named.at(name));
        // Leaves i on the closing brace, and the loop's ++i steps past it: "{Left}5" gives two
        // keys.
        i = end;
    }
    return keys;
}

const char* const kLongText = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";  // 45

// type is the letter that selects the accepted characters, max the length limit and start the text
// shown first; text and code are the expected result.
struct EditCase {
    const char* name;
    char type;
    int max;
    const char* start;
    const char* keys;
    const char* text;
    int code;
};

// Runs the editor on the keys; every key must be taken and the last must end it.
TEdition Edit(const EditCase& c) {
    ConsoleScript ecran;
    for (const TTouche& key : Keys(c.keys))
        ecran.Push(key);
    const TEdition edition = EditeLigne(ecran, c.type, 60, 7, c.max, c.start);
    // A leftover key means that the edit ended too early; one read too many throws instead.
    EXPECT_EQ(ecran.KeysLeft(), 0u) << c.name;
    return edition;
}

// A character typed first replaces the whole start text. Moving, Backspace or Insert turns that
// off: {Bs}5 on "1.70" erases nothing, then 5 overwrites the 1 and gives "5.70". Keys without an
// effect here, such as F1 or Tab, leave it on, so a 5 after them still gives "5".
TEST(LineEditor, EditingKeys) {
    // Overwrite is the starting mode: "52", two Lefts and 3 give "32". With Insert on, Right then
    // 9 turns "1.7" into "19.7". The length limit stops growth, not replacement: in a full "1.70"
    // a 9 typed over the 7 gives "1.90", but a character at the end or in insert mode is dropped.
    // A start text beyond the limit is not shortened to it, and its characters can still be
    // overwritten.
    const EditCase cases[] = {
        {"the first key replaces the text", 'N', 4, "1.70", "5{Enter}", "5", kSortieEntree},
        {"then overwrite", 'N', 4, "1.70", "52{Left}{Left}3{Enter}", "32", kSortieEntree},
        {"full field, insert off, at its end", 'N', 4, "1.70", "{End}5{Enter}", "1.70", kSortieEntree},
        {"at the end of a shorter text", 'N', 4, "1.7", "{End}5{Enter}", "1.75", kSortieEntree},
        {"overwrite inside a full field", 'N', 4, "1.70", "{Right}{Right}9{Enter}", "1.90", kSortieEntree},
        {"insert into a full field", 'N', 4, "1.70", "{Ins}9{Enter}", "1.70", kSortieEntree},
        {"insert", 'N', 4, "1.7", "{Right}{Ins}9{Enter}", "19.7", kSortieEntree},
        {"insert toggled off again", 'N', 4, "1.7", "{Ins}{Ins}{Right}9{Enter}", "197", kSortieEntree},
        {"backspace", 'N', 4, "1.70", "{Right}{Bs}{Enter}", ".70", kSortieEntree},
        {"backspace at the start", 'N', 4, "1.70", "{Bs}5{Enter}", "5.70", kSortieEntree},
        {"delete", 'N', 4, "1.70", "{Right}{Del}{Enter}", "170", kSortieEntree},
        {"delete at the end", 'N', 4, "1.70", "{End}{Del}{Enter}", "1.70", kSortieEntree},
        {"home and end", 'N', 4, "12", "{End}3{Home}4{Enter}", "423", kSortieEntree},
        {"the cursor stays in the text", 'N', 4, "12", "{Right}{Right}{Right}3{Left}{Left}{Left}{Left}4{Enter}",
         "423", kSortieEntree},
        {"up keeps the text", 'N', 4, "1.70", "2{Up}", "2", kSortiePrecedent},
        {"down keeps the text", 'N', 4, "1.70", "2{Down}", "2", kSortieSuivant},
        {"page up restores", 'N', 4, "1.70", "2{PgUp}", "1.70", kSortiePage},
        {"page down restores", 'N', 4, "1.70", "2{PgDn}", "1.70", kSortiePage},
        {"escape restores", 'N', 4, "1.70", "2{Home}{Del}{Esc}", "1.70", kSortieEchap},
        {"F2 as escape", 'N', 4, "1.70", "9{F2}", "1.70", kSortieEchap},
        {"F5 as escape", 'N', 4, "1.70", "9{F5}", "1.70", kSortieEchap},
        {"F10 as escape", 'N', 4, "1.70", "9{F10}", "1.70", kSortieEchap},
        {"F12 as escape", 'N', 4, "1.70", "9{F12}", "1.70", kSortieEchap},
        {"F1 and other keys change nothing", 'N', 4, "1.70", "{F1}{Tab}{CtrlLeft}5{Enter}", "5", kSortieEntree},
        {"never past the maximum length", 'Y', 3, "", "ABCDE{Enter}", "ABC", kSortieEntree},
        {"a longer start text is kept", 'Y', 2, "ABCD", "{Right}x{Enter}", "AXCD", kSortieEntree},
        {"Enter keeps 40 characters", 'X', 60, kLongText, "{Enter}",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", kSortieEntree},
        {"no length", 'Y', 0, "", "A{Enter}", "", kSortieEntree},
    };
    // Enter, Up and Down return the edited text. Escape, the page keys, F2, F5, F10 and F12 return
    // the start text, whatever was typed before.
    for (const EditCase& c : cases) {
        const TEdition edition = Edit(c);
        EXPECT_EQ(edition.Texte, c.text) << c.name;
        EXPECT_EQ(edition.Code, c.code) << c.name;
    }
}

TEST(LineEditor, CharactersByFieldType) {
    // A refused character is dropped and the edit goes on: type D turns "12/0a5-" into "12/05".
    // Upper-casing covers accented letters, so é, ÿ and œ become É, Ÿ and Œ, while A and X keep
    // the case typed. In the last case the refused x must not wipe "1.70".
    const EditCase cases[] = {
        {"A: letters, digits, punctuation", 'A', 20, "", "aZ9 ,-/é€\x7F{Enter}", "aZ9 ,-/é", kSortieEntree},
        {"C: upper-cased", 'C', 20, "", "abc é;ÿœ{Enter}", "ABC É;ŸŒ", kSortieEntree},
        {"D: digits and /", 'D', 20, "", "12/0a5-{Enter}", "12/05", kSortieEntree},
        {"E: digits + and -", 'E', 20, "", "+1e-2.{Enter}", "+1-2", kSortieEntree},
        {"N: digits + - . E", 'N', 20, "", "-1.5e3x,{Enter}", "-1.5E3", kSortieEntree},
        {"S: + and -", 'S', 20, "", "+-1a{Enter}", "+-", kSortieEntree},
        {"L: O and N", 'L', 20, "", "oNxy{Enter}", "ON", kSortieEntree},
        {"Z: X P S", 'Z', 20, "", "xpsqa{Enter}", "XPS", kSortieEntree},
        {"T: any, upper-cased", 'T', 20, "", "ab1!{Enter}", "AB1!", kSortieEntree},
        {"U: any, upper-cased", 'U', 20, "", "kz_{Enter}", "KZ_", kSortieEntree},
        {"Y: any, upper-cased", 'Y', 20, "", "e=1 ü€{Enter}", "E=1 Ü€", kSortieEntree},
        {"X: any as typed", 'X', 20, "", "ab=1{Enter}", "ab=1", kSortieEntree},
        {"a refused key does not replace the text", 'N', 4, "1.70", "x{End}5{Enter}", "1.70", kSortieEntree},
    };
    for (const EditCase& c : cases) {
        const TEdition edition = Edit(c);
        EXPECT_EQ(edition.Texte, c.text) << c.name;
    }
    // The result is the character to store, upper-cased where the type asks for it, or 0 when the
    // type refuses it.
    EXPECT_EQ(CaractereAccepte('L', U'o'), U'O');
    EXPECT_EQ(CaractereAccepte('A', U'a'), U'a');
    EXPECT_EQ(CaractereAccepte('N', U'e'), U'E');
    EXPECT_EQ(CaractereAccepte('D', U'E'), char32_t{0});
}

TEST(LineEditor, StateAfterEachKey) {
    // Touche returns true once the edit has ended. The cursor is an offset into the text counted
    // from 0, so after 5 it is 1; Insert, Home and - then put the sign in front and give "-5",
    // with the cursor at 1 again.
    TEditeurLigne editeur('N', 4, "1.70");
    EXPECT_EQ(editeur.Curseur(), 0);
    EXPECT_FALSE(editeur.Insertion());
    EXPECT_FALSE(editeur.Touche(ToucheCaractere('5')));
    EXPECT_EQ(editeur.Texte(), "5");
    EXPECT_EQ(editeur.Curseur(), 1);
    EXPECT_FALSE(editeur.Touche(ToucheEtendue(scan::kInsertion)));
    EXPECT_TRUE(editeur.Insertion());
    EXPECT_FALSE(editeur.Touche(ToucheEtendue(scan::kDebut)));
    EXPECT_FALSE(editeur.Touche(ToucheCaractere('-')));
    EXPECT_EQ(editeur.Texte(), "-5");
    EXPECT_EQ(editeur.Curseur(), 1);
    EXPECT_FALSE(editeur.Termine());
    EXPECT_TRUE(editeur.Touche(ToucheCaractere(kEchap)));
    EXPECT_TRUE(editeur.Termine());
    EXPECT_EQ(editeur.Code(), kSortieEchap);
    // Escape brings back the constructor's text, although the first key had replaced it.
    EXPECT_EQ(editeur.Texte(), "1.70");
    EXPECT_TRUE(editeur.Touche(ToucheCaractere('7')));  // ended: ignored
    EXPECT_EQ(editeur.Texte(), "1.70");
}

TEST(LineEditor, DrawsTheFieldAndPlacesTheCursor) {
    // Look at the screen after the first key: the wait for the second shows it.
    int reads = 0;
    // Runs a hook just before a key is read, when the field has been drawn and the edit is still
    // open.
    struct Spy : ConsoleScript {
        std::function<void()> BeforeRead;
        TTouche ReadKey() override {
            if (BeforeRead)
                BeforeRead();
            return ConsoleScript::ReadKey();
        }
    } spy;
    spy.GotoXY(60, 7);
    // The bar in column 64 stands just past the four-character field and must survive the redraw.
    spy.Write("1.70|");
    // Set after the text is written, so a blue cell at the first read proves that the field was
    // drawn again.
    spy.TextBackground(kBleu);
    spy.PushText("5");
    spy.Push(ToucheCaractere(kEntree));
    spy.BeforeRead = [&] {
        // At the first read the start text is drawn with the cursor on its first character. At the
        // second, after the 5, the rest of the old text is blanked and the cursor has moved one
        // column.
        if (reads++ == 0) {
            EXPECT_EQ(spy.Text(60, 7, 5), "1.70|");
            EXPECT_EQ(spy.Cellule(60, 7).Fond, kBleu);
            EXPECT_EQ(spy.WhereX(), 60);
        } else {
            EXPECT_EQ(spy.Text(60, 7, 5), "5   |");
            EXPECT_EQ(spy.WhereX(), 61);
            EXPECT_EQ(spy.WhereY(), 7);
        }
    };
    EXPECT_EQ(EditeLigne(spy, 'N', 60, 7, 4, "1.70").Texte, "5");
    EXPECT_EQ(reads, 2);

    // A field at the window's edge is drawn only as far as the edge.
    ConsoleScript bord;
    bord.PushText("abcdef");
    bord.Push(ToucheCaractere(kEntree));
    // Columns 78 to 80 hold "abc", yet all six characters come back: the text does not depend on
    // how much of it could be drawn.
    EXPECT_EQ(EditeLigne(bord, 'X', 78, 25, 6, "").Texte, "abcdef");
    EXPECT_EQ(bord.Text(78, 25, 3), "abc");
    EXPECT_EQ(bord.Line(1), "");  // nothing scrolled

    // Outside the window nothing is drawn; the editing goes on.
    ConsoleScript dehors;
    // In this 40 by 10 window the first edit below lies too far right, at column 60, and the
    // second too low, at row 11.
    dehors.Window(TRectangle{1, 1, 40, 10});
    dehors.PushText("7\r8\r");
    EXPECT_EQ(EditeLigne(dehors, 'N', 60, 7, 4, "1.70").Texte, "7");
    EXPECT_EQ(EditeLigne(dehors, 'N', 1, 11, 4, "1.70").Texte, "8");
    for (int ligne = 1; ligne <= kLignes; ++ligne)
        EXPECT_EQ(dehors.Line(ligne), "") << ligne;
}

TEST(LineEditor, NoKeyLeft) {
    ConsoleScript ecran;
    // Reading from an empty script throws, so a test that runs short of keys fails rather than
    // hangs.
    EXPECT_THROW(EditeLigne(ecran, 'N', 1, 1, 4, "1"), std::runtime_error);
    TConsoleNulle nulle;  // answers Escape
    const TEdition edition = EditeLigne(nulle, 'N', 1, 1, 4, "1.70");
    EXPECT_EQ(edition.Code, kSortieEchap);
    EXPECT_EQ(edition.Texte, "1.70");
}

}  // namespace
}  // namespace karvelon::console
