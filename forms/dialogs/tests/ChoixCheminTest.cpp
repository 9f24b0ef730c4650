// The folder chooser on a temporary tree.
#include <filesystem>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QTreeView>

#include "display/testing/GuiTest.h"
#include "forms/dialogs/uFormChoixChemin.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_ChoixChemin {
namespace {

// Returns a reference, so the chooser must own a tree under this object name.
QTreeView& Arbre(TFormChoixChemin& forme) { return *forme.findChild<QTreeView*>("TreeViewDossiers"); }

// Each test gets its own fixture, hence its own temporary folder holding a/b and c.
class ChoixCheminTest : public testing::GuiTest {
protected:
    ChoixCheminTest() {
        std::filesystem::create_directories(temp.Path() + "a/b");
        std::filesystem::create_directories(temp.Path() + "c");
    }
    // The temporary folder without its trailing separator.
    std::string Dossier(const std::string& nom) const {
        // Strips every trailing slash, then joins the name with a single one; an empty name gives
        // the folder itself.
        std::string racine = temp.Path();
        while (!racine.empty() && racine.back() == '/')
            racine.pop_back();
        return nom.empty() ? racine : racine + "/" + nom;
    }

    // As a member it is constructed before the constructor's body, which already creates folders
    // in it.
    karvelon::testing::TempFolder temp;
};

// No slash, one or two at the end all come back as one. The root is tested apart, because it is
// itself a separator and must stay "/" and not become "//".
TEST_F(ChoixCheminTest, PresetComesBackWithExactlyOneTrailingSeparator) {
    for (const std::string preset : {Dossier("a/b"), Dossier("a/b") + "/", Dossier("a/b") + "//"}) {
        TFormChoixChemin forme;
        forme.SetDossier(preset);
        EXPECT_EQ(forme.GetDossier(), Dossier("a/b") + "/") << preset;
    }
    TFormChoixChemin racine;
    racine.SetDossier("/");
    EXPECT_EQ(racine.GetDossier(), "/");
}

TEST_F(ChoixCheminTest, OpensOnHomeUnlessPreset) {
    TFormChoixChemin forme;
    EXPECT_EQ(forme.GetDossier(), QDir::homePath().toStdString() + "/");
}

// The selection is on c when Escape is pressed, yet the chooser must return to a, close and report
// that nothing was validated.
TEST_F(ChoixCheminTest, AnnulerSelectsTheFirstPresetAgain) {
    TFormChoixChemin forme;
    forme.SetDossier(Dossier("a"));
    forme.SetDossier(Dossier("c"));  // only the first one is remembered
    EXPECT_EQ(forme.GetDossier(), Dossier("c") + "/");
    ShowActive(forme);
    Arbre(forme).setFocus();
    QTest::keyClick(&Arbre(forme), Qt::Key_Escape);
    EXPECT_FALSE(forme.Valide());
    EXPECT_FALSE(forme.isVisible());
    EXPECT_EQ(forme.GetDossier(), Dossier("a") + "/");
}

TEST_F(ChoixCheminTest, EnterValidates) {
    TFormChoixChemin forme;
    forme.SetDossier(Dossier("c"));
    ShowActive(forme);
    Arbre(forme).setFocus();
    // The key goes to the tree, not to a button, so Return must validate from where the user picks
    // the folder.
    QTest::keyClick(&Arbre(forme), Qt::Key_Return);
    EXPECT_TRUE(forme.Valide());
    EXPECT_EQ(forme.GetDossier(), Dossier("c") + "/");
}

// A folder that does not exist gives an empty result, with no fall back to the home folder.
// Cancelling must keep it so, as the remembered preset cannot be selected either.
TEST_F(ChoixCheminTest, MissingPresetSelectsNothing) {
    TFormChoixChemin forme;
    forme.SetDossier(Dossier("absent"));
    EXPECT_EQ(forme.GetDossier(), "");
    forme.BitBtnAnnulerClick();
    EXPECT_EQ(forme.GetDossier(), "");
}

}  // namespace
}  // namespace karvelon::test_ChoixChemin
