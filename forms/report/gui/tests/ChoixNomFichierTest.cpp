// The file-name dialog offscreen: cleaned typing, the refused names and the results.
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

#include "display/testing/GuiTest.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "platform/testing/TempFolder.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace karvelon::test_ChoixNomFichierTest {
namespace {

// Finds the edit by its object name, so the tests also work on a form made inside the dialogue,
// where no fixture member exists.
QLineEdit* Edit(QWidget& f) { return f.findChild<QLineEdit*>("EditNom"); }

class ChoixNomFichierTest : public testing::GuiTest {
protected:
    // The prefix holds a slash on purpose: the paths expected below carry a caret in its place.
    // The form is shown and active before each test, since key clicks and focus checks need a live
    // window.
    ChoixNomFichierTest() {
        forme.SetPrefixe("A/B_1_");
        forme.SetSuffixe(".pdf");
        forme.SetRepertoire(dossier.Path());
        ShowActive(forme);
    }
    // Key clicks send a press and a release for each character, and the form cleans the text on
    // the release. Calling setText here would pass the cleaning by.
    void Tape(const QString& texte) {
        Edit(forme)->setFocus();
        QTest::keyClicks(Edit(forme), texte);
    }

    testing::TempFolder dossier;
    TFormChoixNomFichierRapport forme;
};

TEST_F(ChoixNomFichierTest, TypedCharactersAreCleanedAndThePrefixLosesItsSlash) {
    // The colon and the question mark go while typing, but the slash stays in the edit and turns
    // into a caret only in the path.
    Tape("ra:p?port/x");
    EXPECT_EQ(Edit(forme)->text(), "rapport/x");
    forme.findChild<QCheckBox*>("CheckBoxOuvrir")->setChecked(true);
    forme.BitBtnValiderClick();
    ASSERT_TRUE(forme.Valide());
    EXPECT_EQ(forme.CheminComplet(), dossier.Path() + "A^B_1_rapport^x.pdf");
    EXPECT_EQ(forme.CheminSansSuffixe(), dossier.Path() + "A^B_1_rapport^x");
    EXPECT_TRUE(forme.OuvrirRepertoire());
}

TEST_F(ChoixNomFichierTest, EmptyAndExistingNamesAreRefusedAndTheDialogStays) {
    forme.BitBtnValiderClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Veuillez saisir un nom de fichier"});
    // The file on disk must bear the composed name, prefix with caret, typed name and suffix, or
    // the dialog would not find it taken.
    std::ofstream(dossier.Path() + "A^B_1_pris.pdf") << "x";
    Tape("pris");
    forme.BitBtnValiderClick();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Ce fichier existe déjà à cet emplacement, veuillez choisir un autre nom"});
    EXPECT_FALSE(forme.Valide());
    // A refused name leaves no path behind, so a caller can't pick up a half-made one.
    EXPECT_TRUE(forme.CheminComplet().empty());
    EXPECT_TRUE(forme.isVisible());
    EXPECT_TRUE(Edit(forme)->hasFocus());
}

TEST_F(ChoixNomFichierTest, TheRefusalsSpeakTheLanguageOfTheCatalogue) {
    TFormLocalisationConst textes;
    ASSERT_TRUE(textes.TraduitLibelle("LabelSVeuillezSaisirNomFichier", "Please type a file name"));
    ASSERT_TRUE(textes.TraduitLibelle("LabelSFichierExisteDejaChoisirAutreNom", "That file exists, choose another name"));
    SetTextesFormes(&textes);
    forme.BitBtnValiderClick();
    std::ofstream(dossier.Path() + "A^B_1_pris.pdf") << "x";
    Tape("pris");
    forme.BitBtnValiderClick();
    // The catalogue is a local of this test, so the forms must let go of its address before it is
    // destroyed.
    SetTextesFormes(nullptr);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Please type a file name", "That file exists, choose another name"}));
}

// The registered dialog through a scripted runner.
struct Script : IExecuteurModal {
    std::function<void(TFormChoixNomFichierRapport&)> action;
    // The scripted action stands where a user would act, and the result is then read from the
    // form's own state.
    TResultatModal Execute(TFormAncetre& f) override {
        action(static_cast<TFormChoixNomFichierRapport&>(f));
        return ResultatModal(f);
    }
};

TEST_F(ChoixNomFichierTest, TheRegisteredDialogGivesThePathsOrNothingWhenCancelled) {
    EnregistreFormesRapport();
    Script script;
    SetExecuteurModal(&script);
    script.action = [](TFormChoixNomFichierRapport& f) {
        // No key release comes from setText, so the name reaches the validation as it stands.
        Edit(f)->setText("bilan");
        f.BitBtnValiderClick();
    };
    const auto choix = GetChoixNomFichierRapport()->Choisit("7_0_", ".pdf", dossier.Path());
    script.action = [](TFormChoixNomFichierRapport& f) {
        Edit(f)->setText("bilan");
        f.BitBtnAnnulerClick();
    };
    // Same name and folder as the accepted call: only the cancel makes the difference, and no file
    // was written in between that could refuse the name.
    const auto annule = GetChoixNomFichierRapport()->Choisit("7_0_", ".pdf", dossier.Path());
    // The runner is taken out before the assertions, because a failed ASSERT leaves the function
    // at once and would keep the address of a dead local installed.
    SetExecuteurModal(nullptr);
    ASSERT_TRUE(choix.has_value());
    EXPECT_EQ(choix->CheminPdf, dossier.Path() + "7_0_bilan.pdf");
    EXPECT_EQ(choix->CheminXml, dossier.Path() + "7_0_bilan.xml");
    EXPECT_FALSE(annule.has_value());
}

}  // namespace
}  // namespace karvelon::test_ChoixNomFichierTest
