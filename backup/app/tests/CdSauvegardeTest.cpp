// The backup to a CD through the burning dialog over a burner of the test: the sources are purged
// only after a write without error, and the staging folder is removed whatever happened.
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>


#include "backup/app/tests/FenetreSauvegardeFixture.h"
#include "forms/burning/gui/uFrmModuleGravure.h"
#include "forms/burning/testing/FakeBurner.h"
#include "platform/testing/EnvironmentGuard.h"

namespace karvelon::test_CdSauvegardeTest {
namespace {

using namespace karvelon::test_sauvegarde;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class CdSauvegardeTest : public FenetreSauvegardeTest {
protected:
    CdSauvegardeTest() {
        fs::create_directories(temporaire);
        environnement.Set("TMPDIR", temporaire);  // where the staging folder is made
        optionsFenetre.Graveur = &graveur;
    }

    // Ticks everything, purge on, destination CD, and runs the backup; the dialog plays the script.
    void Sauvegarde(const std::function<void(TfrmModuleGravure&)>& script) {
        executeur.Script = [&](TFormAncetre& forme) {
            auto& dialogue = dynamic_cast<TfrmModuleGravure&>(forme);
            EXPECT_EQ(graveur.PreparedFolder, std::nullopt);
            // The staging root holds the dated folder with the copies.
            Strings copies;
            for (const auto& entree : fs::recursive_directory_iterator(temporaire))
                if (entree.is_regular_file())
                    copies.push_back(entree.path().filename().string());
            std::sort(copies.begin(), copies.end());
            EXPECT_EQ(copies, (Strings{"A.XML", "A.ZIP", "B.XML", "C.XML"}));
            EXPECT_TRUE(Source("A.XML"));  // not purged while burning
            script(dialogue);
        };
        Ouvre();
        for (int i = 0; i < Arbre().topLevelItemCount(); ++i)
            Arbre().topLevelItem(i)->setCheckState(0, Qt::Checked);
        Controle<QCheckBox>("CheckBoxPurge").setChecked(true);
        Controle<QRadioButton>("RadioButtonCD").setChecked(true);
        QTest::mouseClick(&Controle<QPushButton>("BitBtnExecution"), Qt::LeftButton);
        EXPECT_EQ(executeur.Executions, 1);
    }
    void Grave(TfrmModuleGravure& dialogue, bool echec) {
        dialogs.Answer(mrYes);
        QTest::mouseClick(dialogue.findChild<QPushButton*>("BitBtnGraver"), Qt::LeftButton);
        ASSERT_TRUE(graveur.Running());
        EXPECT_EQ(graveur.PreparedFolder->parent_path().parent_path(), fs::path(temporaire));
        graveur.Finish(echec, "boom");
        dialogue.Logique().Sonde();  // the end watch, without waiting for its timer
        EXPECT_FALSE(dialogue.isVisible());
        EXPECT_EQ(dialogue.DerniereGravureReussie(), !echec);
    }
    bool StagingVide() const { return fs::is_empty(temporaire); }

    std::string temporaire = travail.temp.File("tmp");
    karvelon::testing::TFakeBurner graveur;
    karvelon::testing::EnvironmentGuard environnement;
};

TEST_F(CdSauvegardeTest, ASuccessfulWriteWithPurgeLeavesNoSourceAndNoStaging) {
    Sauvegarde([&](TfrmModuleGravure& dialogue) { Grave(dialogue, false); });
    const Strings messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);  // the question, the end
    EXPECT_EQ(messages[1], "Gravure réalisée avec succès.");
    for (const char* nom : {"A.XML", "A.ZIP", "B.XML", "C.XML"})
        EXPECT_FALSE(Source(nom)) << nom;
    EXPECT_TRUE(StagingVide());
}

TEST_F(CdSauvegardeTest, AFailedWriteKeepsEverySourceAndRemovesTheStaging) {
    Sauvegarde([&](TfrmModuleGravure& dialogue) { Grave(dialogue, true); });
    const Strings messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Erreur lors de la gravure du Cd : boom");
    for (const char* nom : {"A.XML", "A.ZIP", "B.XML", "C.XML"})
        EXPECT_TRUE(Source(nom)) << nom;
    EXPECT_TRUE(StagingVide());
}

TEST_F(CdSauvegardeTest, ClosingTheDialogWithoutWritingKeepsEverySourceAndRemovesTheStaging) {
    Sauvegarde([&](TfrmModuleGravure& dialogue) {
        QTest::keyClick(&dialogue, Qt::Key_Escape);  // does not close the backup's dialog
        EXPECT_TRUE(dialogue.isVisible());
        QTest::mouseClick(dialogue.findChild<QPushButton*>("BitBtnFermer"), Qt::LeftButton);
        EXPECT_FALSE(dialogue.isVisible());
    });
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(graveur.Writes, 0);
    for (const char* nom : {"A.XML", "A.ZIP", "B.XML", "C.XML"})
        EXPECT_TRUE(Source(nom)) << nom;
    EXPECT_TRUE(StagingVide());
}

}  // namespace
}  // namespace karvelon::test_CdSauvegardeTest
