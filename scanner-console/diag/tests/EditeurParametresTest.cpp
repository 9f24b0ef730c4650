/*
 * Checks the editing, saving and choosing of a parameter set by running the editor functions
 * against a scripted console. The fixture writes a parameter line to a temporary folder and opens
 * it; a test then queues keys, runs a function, and compares the screen, the beeps, the set in
 * memory or the saved file. Keys have to be queued before the call that reads them. The set and
 * the screen carry over between calls within a test, so a save after an edit writes the edited
 * values.
 */
#include "scanner-console/diag/EditeurParametres.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"
#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::diag::test_EditeurParametres {
namespace {

using console::TLiaison;
using console::ToucheCaractere;
using console::ToucheEtendue;
using testing::ConsoleScript;
using testing::TempFolder;

const std::string kLine(kLigneParametresDefaut);
const std::string kRange = "Plage de saisie -30.00 à  30.00";
const std::string kCodes = "N'utilisez qu'un des codes autorisés pour cette zone !!!";

// The test program's set in a folder, edited on the scripted console.
class ParameterEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before Demarre, which opens set 7. Without it the set would start
        // from defaults, where for example M is blank instead of 1200.
        folder.WriteFile("QXPARLE7.MEM", kLine + "\r\n");
        jeux.Demarre();
    }
    // Runs the editor with the keys ("\r" Enter, "\x1B" Escape; "|" the down arrow).
    void Edit(const std::string& keys) {
        for (char key : keys) {
            if (key == '|')
                ecran.Push(ToucheEtendue(console::scan::kBas));
            else
                ecran.PushChar(key);
        }
        EditeParametres(fenetres, messages, jeux);
        // A leftover key means that the editor ended sooner than the script expects.
        EXPECT_EQ(ecran.KeysLeft(), 0u);
    }
    // The columns first to first + 4 of the saved line.
    std::string Saved(std::size_t first) { return folder.ReadFile("QXPARLE7.MEM").substr(first - 1, 5); }

    // The order of declaration matters: jeux is built from the path of folder and fenetres on
    // ecran, so folder and ecran come first.
    TempFolder folder;
    ConsoleScript ecran;
    console::TFenetres fenetres{ecran};
    TMessages messages;
    TJeuxParametres jeux{folder.Path()};
};

TEST_F(ParameterEditor, FieldsOfTheSet) {
    // The position in this list is also the offset from kLibelleP and kAideP, so fields and
    // messages must keep the same order. Rows 17 and 21 hold group headings, so index 10 is on row
    // 16 and index 11 on row 18.
    const std::vector<console::TChampSaisie> champs = ChampsParametres(jeux.Jeu(), messages);
    const struct {
        int row;
        char type;
        int width;
        int decimals;
        double low;
        double high;
        const char* allowed;
        const char* value;
    } expected[] = {
        {6, 'N', 3, 0, -30, 30, "", "  0"},      {7, 'N', 4, 2, 1.2, 2.5, "", "1.70"},
        {8, 'N', 4, 2, 0.5, 2.0, "", "0.95"},    {9, 'N', 3, 0, 0, 99, "", " 40"},
        {10, 'N', 3, 0, 0, 300, "", " 35"},      {11, 'N', 3, 0, 0, 300, "", " 20"},
        {12, 'N', 3, 0, -15, 15, "", "  0"},     {13, 'U', 1, 0, 0, 0, "_KZLVECJMT", "_"},
        {14, 'T', 1, 0, 0, 0, "RVM", "R"},       {15, 'N', 4, 2, 0.1, 0.9, "", "0.75"},
        {16, 'N', 4, 2, 0.1, 0.9, "", "0.40"},   {18, 'T', 1, 0, 0, 0, "PIU", "U"},
        {19, 'N', 1, 0, 0, 3, "", "0"},          {20, 'N', 4, 0, 0, 9999, "", "1200"},
        {22, 'N', 4, 0, 0, 3000, "", "   0"},    {23, 'Y', 10, 0, 0, 0, "", ""},
        {24, 'U', 5, 0, 0, 0, "ISAKGDLE", ""},
    };
    // Stops the test on a different count, since the loop uses the position in champs as an index
    // into expected.
    ASSERT_EQ(champs.size(), std::size(expected));
    for (std::size_t i = 0; i < champs.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(champs[i].Ligne, e.row) << i;
        EXPECT_EQ(champs[i].Colonne, 60) << i;
        EXPECT_EQ(champs[i].Type, e.type) << i;
        EXPECT_EQ(champs[i].Largeur, e.width) << i;
        EXPECT_EQ(champs[i].Decimales, e.decimals) << i;
        EXPECT_EQ(champs[i].Minimum, e.low) << i;
        EXPECT_EQ(champs[i].Maximum, e.high) << i;
        EXPECT_EQ(champs[i].Autorises, e.allowed) << i;
        EXPECT_EQ(champs[i].Valeur, e.value) << i;
        EXPECT_EQ(champs[i].Libelle, messages[msg::kLibelleP + static_cast<int>(i)]) << i;
        EXPECT_EQ(champs[i].Aide, messages[msg::kAideP + static_cast<int>(i)]) << i;
    }
}

TEST_F(ParameterEditor, ScreenOfTheEditor) {
    Edit("\x1B");
    EXPECT_EQ(ecran.Line(1), std::string(24, ' ') + "MISE  A  JOUR  DES  PARAMETRES");
    EXPECT_EQ(ecran.Line(2), "Fichier des paramètres  : QXPARLE7.MEM");
    EXPECT_EQ(ecran.Line(5), "  Paramètres de lecture :");
    EXPECT_EQ(ecran.Line(17), "  Configuration matérielle :");
    EXPECT_EQ(ecran.Line(21), "  Paramètres utilisés en test mais non sauvegardés :");
    const std::string before(9, ' ');
    // The literal holds the blank in column 59, then P as three characters from column 60, which
    // puts its 0 in column 62.
    EXPECT_EQ(ecran.Line(6), before + messages[msg::kLibelleP] + "   0");
    EXPECT_EQ(ecran.Line(20), before + messages[msg::kLibelleM] + " 1200");
    EXPECT_EQ(ecran.Line(22), before + messages[msg::kLibelleH] + "    0");
    EXPECT_EQ(ecran.Line(25), "Nombre de minutes à ajouter ou retirer pour que les heures lues soient exactes");
    EXPECT_EQ(ecran.Cellule(3, 5).Texte, console::kCyanClair);
    EXPECT_EQ(ecran.WindowBounds(), console::TRectangle{});
}

TEST_F(ParameterEditor, OffsetOutOfRangeIsRefusedThenSaved) {
    Edit("31\r30\r\x1B");  // P refused, then taken; Escape on A keeps it and ends
    EXPECT_EQ(ecran.Beeps(), 1);
    EXPECT_EQ(ecran.Delays(), std::vector<int>{200});
    // Stored values keep the width of their field: 30 typed in the three-wide P becomes a blank
    // and 30.
    EXPECT_EQ(jeux.Jeu().Lecture.P, " 30");
    EXPECT_EQ(jeux.Jeu().Lecture.A, "1.70");
    // SauveParametres waits for a key after its message, so one is queued first.
    ecran.PushChar(' ');
    ASSERT_TRUE(SauveParametres(fenetres, messages, jeux));
    // P has the five columns 11 to 15, so two blanks of padding precede its three characters.
    EXPECT_EQ(Saved(11), "   30");
    EXPECT_EQ(folder.ReadFile("QXPARLE7.MEM"), kLine.substr(0, 10) + "   30" + kLine.substr(15) + "\r\n");
    EXPECT_EQ(ecran.Line(23), "Les paramètres de lecture sont enregistrés dans le fichier QXPARLE7.MEM");
    EXPECT_EQ(ecran.Line(25), "Appuyez sur une touche du clavier ...");
    EXPECT_EQ(ecran.KeysLeft(), 0u);
}

TEST_F(ParameterEditor, TheRangeMessageNamesBothBounds) {
    int polls = 0;
    // The refusal shows before the field is edited again; look at it when the editor waits.
    struct Spy : ConsoleScript {
        std::function<void()> BeforeRead;
        console::TTouche ReadKey() override {
            if (BeforeRead)
                BeforeRead();
            return ConsoleScript::ReadKey();
        }
    };
    Spy spy;
    // The fixture's windows draw on ecran, so the spy needs its own; the set being edited is still
    // the fixture's.
    console::TFenetres spyWindows(spy);
    spy.PushText("31\r");
    spy.PushChar('\x1B');
    spy.PushChar('\x1B');
    spy.BeforeRead = [&] {
        // Reads 1 to 3 take 3, 1 and Enter. The refusal is on the screen by read 4, the first
        // Escape.
        if (++polls == 4)
            EXPECT_EQ(spy.Line(25), kRange);
    };
    EditeParametres(spyWindows, messages, jeux);
    EXPECT_EQ(polls, 5);
    // The same 31 and Enter give one beep when 30 follows, so the second beep here comes with the
    // Escapes.
    EXPECT_EQ(spy.Beeps(), 2);
    EXPECT_EQ(jeux.Jeu().Lecture.P, "  0");  // Escape twice: the field not taken
}

TEST_F(ParameterEditor, DiscTypeAndColourCodes) {
    // Down to U (the 8th field), a letter outside the list, then one in it; C refuses "X".
    Edit("|||||||q\rk\rx\rv\r\x1B");
    EXPECT_EQ(ecran.Beeps(), 2);
    EXPECT_EQ(ecran.Line(25), messages[msg::kAideT]);
    EXPECT_EQ(jeux.Jeu().Lecture.U, "K");
    EXPECT_EQ(jeux.Jeu().Lecture.C, "V");
}

TEST_F(ParameterEditor, CodesMessageOnRefusal) {
    Edit("||||||||x\r\x1B\x1B");
    EXPECT_EQ(ecran.Line(25), kCodes);
    EXPECT_EQ(jeux.Jeu().Lecture.C, "R");
}

TEST_F(ParameterEditor, ValuesGoBackWithTheirWidths) {
    // P 5, A 2, K 1.5, X 7, Y 300, Z 0, S -2, U, C, T .5, D .1, L I, O 3, M 270, H 100, extra, letters.
    Edit("5\r2\r1.5\r7\r300\r0\r-2\r\r\r.5\r.1\ri\r3\r270\r100\re=1\rgk\r");
    const TJeuDiag& jeu = jeux.Jeu();
    // The line has another order than the screen: S, seventh on the screen, is the second group of
    // five columns, after a blank group. H and the two text fields have no place in the 75 columns
    // and are checked on their own.
    EXPECT_EQ(EcritLigneParametres(jeu.Lecture), "     " "   -2" "    5" " 2.00" " 1.50" "    7" "  300" "    0"
                                                 "    3" "    _" "    R" "  270" " 0.50" " 0.10" "    I");
    EXPECT_EQ(jeu.Lecture.S, " -2");
    EXPECT_EQ(jeu.H, " 100");
    EXPECT_EQ(jeu.Complementaires, "E=1");
    EXPECT_EQ(jeu.Visualisation, "GK");
    EXPECT_EQ(jeux.Liaison(), TLiaison::Bibliotheque);
    EXPECT_EQ(ecran.Beeps(), 0);
}

TEST_F(ParameterEditor, LinkLetterSetsTheLinkKind) {
    // The line read by SetUp has U in L and already means Usb, so another link is set first to
    // make the editor's change visible.
    jeux.FixeLiaison(TLiaison::Carte);
    Edit(std::string(11, '|') + "u\r\x1B");
    EXPECT_EQ(jeux.Jeu().Lecture.L, "U");
    EXPECT_EQ(jeux.Liaison(), TLiaison::Usb);
}

TEST_F(ParameterEditor, SaveFailureIsShown) {
    TJeuxParametres nowhere(folder.File("missing"));
    nowhere.Demarre();
    ecran.PushChar(' ');
    EXPECT_FALSE(SauveParametres(fenetres, messages, nowhere));
    EXPECT_EQ(ecran.Line(23), "Impossible d'enregistrer les paramètres dans le fichier QXPARLE7.MEM");
    EXPECT_EQ(ecran.Beeps(), 1);
}

TEST_F(ParameterEditor, ChooseAnotherSet) {
    // Both places hold a set 12. The QXDAT copy has M 1240 and ends after column 60; the other has
    // M 1200.
    folder.WriteFile("QXDAT/QXPARL12.MEM", kLine.substr(0, 56) + "1240");
    folder.WriteFile("QXPARL12.MEM", kLine);
    const struct {
        const char* name;
        std::string keys;
        bool opened;
        int number;
    } cases[] = {
        {"escape", "\x1B", false, 7},
        {"a missing set", "3\r", false, 7},
        {"out of range, then escape twice", "-1\r\x1B\x1B", false, 7},
        {"set 12", "12\r", true, 12},
    };
    // The cases share jeux and run in order: the first three must leave set 7 open before the last
    // opens set 12.
    for (const auto& c : cases) {
        ConsoleScript screen;
        console::TFenetres windows(screen);
        screen.PushText(c.keys);
        EXPECT_EQ(ChoisitJeu(windows, messages, jeux), c.opened) << c.name;
        EXPECT_EQ(jeux.Numero(), c.number) << c.name;
        EXPECT_EQ(screen.KeysLeft(), 0u) << c.name;
        EXPECT_EQ(screen.Line(20).substr(0, 7), std::string(7, ' ')) << c.name;
        EXPECT_EQ(screen.Text(8, 20, 64), messages[msg::kNouveauJeu]) << c.name;
    }
    EXPECT_EQ(jeux.NomAffiche(), "QXDAT/QXPARL12.MEM");
    EXPECT_EQ(jeux.Jeu().Lecture.M, "1240");
}

TEST_F(ParameterEditor, ChooseSetShowsTheNumberOpen) {
    ecran.PushChar('\x1B');
    ChoisitJeu(fenetres, messages, jeux);
    // The two-wide number field starts with the number of the open set, right-aligned.
    EXPECT_EQ(ecran.Text(73, 20, 2), " 7");
}

}  // namespace
}  // namespace karvelon::diag::test_EditeurParametres
