#include "scanner-console/common/EditeurChamp.h"

#include <gtest/gtest.h>

#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::console {
namespace {

using testing::ConsoleScript;

// Numeric field on row 6. Its column is left at the default, which the drawing tests show to be
// 60.
TChampSaisie Number(const std::string& value, int width, int decimals, double low, double high) {
    TChampSaisie champ;
    champ.Libelle = "Correction : ";
    champ.Type = 'N';
    champ.Valeur = value;
    champ.Ligne = 6;
    champ.Largeur = width;
    champ.Decimales = decimals;
    champ.Minimum = low;
    champ.Maximum = high;
    champ.Aide = "Nombre de minutes";
    return champ;
}

// Leaves the label, help, limits and row at their defaults; a test that needs a certain row sets
// it afterwards. The default width has room for one code.
TChampSaisie Codes(char type, const std::string& value, const std::string& allowed, int width = 1) {
    TChampSaisie champ;
    champ.Type = type;
    champ.Valeur = value;
    champ.Largeur = width;
    champ.Autorises = allowed;
    return champ;
}

TTextesSaisie Texts() {
    TTextesSaisie textes;
    textes.PlageDeSaisie = "Plage de saisie ";
    textes.A = " à ";
    textes.CodesAutorises = "N'utilisez qu'un des codes autorisés pour cette zone !!!";
    textes.TypeSaisie = 10;
    return textes;
}

TEST(FieldCheck, NumbersCodesAndLetters) {
    // A number that passes is rewritten right-aligned to the width with its decimals: "30" in
    // width 3 becomes " 30", and "2E-1" with two decimals becomes "0.20". A refused value keeps
    // its typed form. Both bounds belong to the range. Type T wants exactly one allowed code, so
    // "" and "RV" fail, while U takes several letters or none, and Y with an empty list takes free
    // text.
    const struct {
        const char* name;
        TChampSaisie champ;
        TVerification result;
        const char* value;  // after the check
    } cases[] = {
        {"integer within", Number("30", 3, 0, -30, 30), TVerification::Bonne, " 30"},
        {"lower bound", Number(" -30", 3, 0, -30, 30), TVerification::Bonne, "-30"},
        {"above", Number("31", 3, 0, -30, 30), TVerification::HorsPlage, "31"},
        {"below", Number("-31", 3, 0, -30, 30), TVerification::HorsPlage, "-31"},
        {"a real in an integer field", Number("1.5", 3, 0, -30, 30), TVerification::HorsPlage, "1.5"},
        {"empty", Number("", 4, 0, 0, 9999), TVerification::HorsPlage, ""},
        {"not a number", Number("+-", 3, 0, -30, 30), TVerification::HorsPlage, "+-"},
        {"real", Number("1.7", 4, 2, 1.2, 2.5), TVerification::Bonne, "1.70"},
        {"real bound", Number("2.5", 4, 2, 1.2, 2.5), TVerification::Bonne, "2.50"},
        {"real with exponent", Number("2E-1", 4, 2, 0.1, 0.9), TVerification::Bonne, "0.20"},
        {"real above", Number("2.51", 4, 2, 1.2, 2.5), TVerification::HorsPlage, "2.51"},
        {"integer for a real", Number("2", 4, 2, 0.5, 2.0), TVerification::Bonne, "2.00"},
        {"one code", Codes('T', "V", "RVM"), TVerification::Bonne, "V"},
        {"another code", Codes('T', "X", "RVM"), TVerification::CodeInterdit, "X"},
        {"no code", Codes('T', "", "RVM"), TVerification::CodeInterdit, ""},
        {"two codes", Codes('T', "RV", "RVM", 2), TVerification::CodeInterdit, "RV"},
        {"allowed letters", Codes('U', "IKG", "ISAKGDLE", 5), TVerification::Bonne, "IKG"},
        {"no letter", Codes('U', "", "ISAKGDLE", 5), TVerification::Bonne, ""},
        {"a letter not allowed", Codes('U', "IKX", "ISAKGDLE", 5), TVerification::CodeInterdit, "IKX"},
        {"free text", Codes('Y', "E=1 *", "", 10), TVerification::Bonne, "E=1 *"},
    };
    // Copied, not referenced: the check rewrites Valeur and the table is const.
    for (auto c : cases) {
        EXPECT_EQ(VerifieChamp(c.champ), c.result) << c.name;
        EXPECT_EQ(c.champ.Valeur, c.value) << c.name;
    }
}

TEST(FieldCheck, RefusalMessages) {
    // The limits are printed in six characters with two decimals even for an integer field. 9999
    // becomes "9999.00", seven characters, and is cut to "9999.0".
    EXPECT_EQ(MessageRefus(Number("", 3, 0, -30, 30), TVerification::HorsPlage, Texts()),
              "Plage de saisie -30.00 à  30.00");
    EXPECT_EQ(MessageRefus(Number("", 4, 0, 0, 9999), TVerification::HorsPlage, Texts()),
              "Plage de saisie   0.00 à 9999.0");
    EXPECT_EQ(MessageRefus(Codes('T', "", "RVM"), TVerification::CodeInterdit, Texts()),
              "N'utilisez qu'un des codes autorisés pour cette zone !!!");
}

TEST(FieldDrawing, LabelOneBlankBeforeTheValue) {
    ConsoleScript ecran;
    TChampSaisie champ = Number("1.70", 4, 2, 1.2, 2.5);
    champ.Libelle = "Coefficient : ";
    ecran.GotoXY(1, 6);
    // Dots in all 80 columns show which cells the drawing touches.
    ecran.Write(std::string(80, '.'));
    DessineChamp(ecran, champ);
    // 44 dots, the 14 characters of the label and one blank fill columns 1 to 59, the value takes
    // 60 to 63, and the other 17 columns keep their dots.
    EXPECT_EQ(ecran.Line(6), std::string(44, '.') + "Coefficient :  1.70" + std::string(17, '.'));
    champ.Valeur = "2";
    DessineChamp(ecran, champ);
    // The shorter value is padded to the width of 4, which wipes the old ".70".
    EXPECT_EQ(ecran.Text(60, 6, 4), "2   ");
    champ.Libelle = std::string(70, 'L');  // longer than the room before the value: cut
    DessineChamp(ecran, champ);
    EXPECT_EQ(ecran.Text(1, 6, 60), std::string(58, 'L') + " 2");
}

// One field edited on the scripted console.
struct FieldRun {
    // Must stay declared before fenetres, which is built on it: members are initialised in
    // declaration order.
    ConsoleScript ecran;
    TFenetres fenetres{ecran};
    int code = 0;

    // The field is taken by reference, so the test can read the edited value after the run. In
    // keys, "\r" is Enter and "\x1B" is Escape; the keys in more come after them.
    FieldRun(TChampSaisie& champ, const std::string& keys, std::vector<TTouche> more = {}) {
        ecran.PushText(keys);
        for (const TTouche& key : more)
            ecran.Push(key);
        // Type 0, white on black, stands for the form's own colours, which must be back after the
        // edit.
        fenetres.Type(0);
        code = EditeChamp(fenetres, champ, Texts());
        EXPECT_EQ(ecran.KeysLeft(), 0u);
    }
};

TEST(FieldEditor, RefusedUntilTheValuePasses) {
    TChampSaisie champ = Number("  0", 3, 0, -30, 30);
    // 31 is above the limit, so there is one tone and a message, and the edit starts again. The 3
    // of "30" replaces the refused text, and the second Enter is accepted.
    FieldRun run(champ, "31\r30\r");
    EXPECT_EQ(run.code, kSortieEntree);
    EXPECT_EQ(champ.Valeur, " 30");
    EXPECT_EQ(run.ecran.Beeps(), 1);
    EXPECT_EQ(run.ecran.Delays(), std::vector<int>{200});
    // Accepting a value does not clear the message of the earlier refusal.
    EXPECT_EQ(run.ecran.Line(25), "Plage de saisie -30.00 à  30.00");
    EXPECT_EQ(run.ecran.Cellule(1, 25).Texte, kRougeClair);
    EXPECT_EQ(run.ecran.Text(60, 6, 3), " 30");
    EXPECT_EQ(run.ecran.Cellule(60, 6).Fond, kNoir);  // drawn back in the form's colours
    EXPECT_EQ(run.fenetres.TypeCourant(), 0);
}

TEST(FieldEditor, HelpLineWhileEditing) {
    TChampSaisie champ = Number("  0", 3, 0, -30, 30);
    FieldRun run(champ, "5\r");
    EXPECT_EQ(run.ecran.Line(25), "Nombre de minutes");
    EXPECT_EQ(run.ecran.Beeps(), 0);
    EXPECT_EQ(champ.Valeur, "  5");
}

TEST(FieldEditor, RefusedCodes) {
    TChampSaisie couleur = Codes('T', "R", "RVM");
    couleur.Ligne = 14;
    // The refused x gives way to v, since the first key of the new edit replaces the text. Letters
    // are upper-cased as they are typed, so v matches the V in the list.
    FieldRun run(couleur, "x\rv\r");
    EXPECT_EQ(couleur.Valeur, "V");
    EXPECT_EQ(run.ecran.Beeps(), 1);
    EXPECT_EQ(run.ecran.Line(25), "N'utilisez qu'un des codes autorisés pour cette zone !!!");

    TChampSaisie disque = Codes('U', "_", "_KZLVECJMT");
    FieldRun second(disque, "q\rk\r");
    EXPECT_EQ(disque.Valeur, "K");
    EXPECT_EQ(second.ecran.Beeps(), 1);
}

TEST(FieldEditor, EscapeTwiceLeavesTheValue) {
    TChampSaisie champ = Number("  0", 3, 0, -30, 30);
    // The first Escape brings back the refused text, refused again; the second leaves.
    FieldRun run(champ, "99\r\x1B\x1B");
    EXPECT_EQ(run.code, kSortieEchap);
    EXPECT_EQ(champ.Valeur, "  0");
    // One tone for the Enter on 99 and one for the first Escape; the second Escape adds none.
    EXPECT_EQ(run.ecran.Beeps(), 2);
    EXPECT_EQ(run.ecran.Text(60, 6, 3), "  0");

    // An Escape on a value that passes takes it as it was.
    TChampSaisie good = Number("  7", 3, 0, -30, 30);
    FieldRun once(good, "12\x1B");
    EXPECT_EQ(once.code, kSortieEchap);
    EXPECT_EQ(good.Valeur, "  7");
    EXPECT_EQ(once.ecran.Beeps(), 0);

    // Page keys count as Escape; an empty value that can't pass is left after two.
    TChampSaisie empty = Number("", 4, 0, 0, 9999);
    // Page Down hands back the empty text, which is refused with the one tone; F3 then leaves.
    FieldRun page(empty, "", {ToucheEtendue(scan::kPageSuivante), ToucheFonction(3)});
    EXPECT_EQ(page.code, kSortieEchap);
    EXPECT_EQ(empty.Valeur, "");
    EXPECT_EQ(page.ecran.Beeps(), 1);
}

TEST(FieldForm, MovesByTheExitCodes) {
    // Enter and Down go to the next field, Up to the previous one, and Enter on the last field
    // ends the form. In the second case Down leaves field 0, 4 goes into field 1, the first Up
    // stores it, the second has nowhere to go, and Escape then discards the 5.
    const struct {
        const char* name;
        std::vector<TTouche> keys;
        int code;
        std::vector<std::string> values;
    } cases[] = {
        {"enter through all",
         {ToucheCaractere('1'), ToucheCaractere(kEntree), ToucheCaractere('2'), ToucheCaractere(kEntree),
          ToucheCaractere('3'), ToucheCaractere(kEntree)},
         kSortieEntree,
         {"  1", "  2", "  3"}},
        {"down, up, up stays on the first",
         {ToucheEtendue(scan::kBas), ToucheCaractere('4'), ToucheEtendue(scan::kHaut), ToucheEtendue(scan::kHaut),
          ToucheCaractere('5'), ToucheCaractere(kEchap)},
         kSortieEchap,
         {"  0", "  4", "  0"}},
        {"page key ends", {ToucheCaractere('6'), ToucheCaractere(kEntree), ToucheEtendue(scan::kPagePrecedente)},
         kSortiePage, {"  6", "  0", "  0"}},
        {"function key ends", {ToucheFonction(12)}, kSortieEchap, {"  0", "  0", "  0"}},
    };
    for (const auto& c : cases) {
        ConsoleScript ecran;
        TFenetres fenetres(ecran);
        std::vector<TChampSaisie> champs;
        for (int row = 6; row <= 8; ++row) {
            champs.push_back(Number("  0", 3, 0, -30, 30));
            champs.back().Ligne = row;
        }
        for (const TTouche& key : c.keys)
            ecran.Push(key);
        EXPECT_EQ(EditeChamps(fenetres, champs, Texts()), c.code) << c.name;
        EXPECT_EQ(ecran.KeysLeft(), 0u) << c.name;
        for (std::size_t i = 0; i < champs.size(); ++i)
            EXPECT_EQ(champs[i].Valeur, c.values[i]) << c.name << " field " << i;
    }
    ConsoleScript ecran;
    TFenetres fenetres(ecran);
    std::vector<TChampSaisie> none;
    // Without fields no key may be read: the script is empty, and a read would throw.
    EXPECT_EQ(EditeChamps(fenetres, none, Texts()), kSortieEntree);
}

}  // namespace
}  // namespace karvelon::console
