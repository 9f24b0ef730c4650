// The folders form: the folder chooser's answer stored relative or absolute, the control folder's
// changed flag (same folder in other spellings, typing, Annuler, the title-bar close) and the
// settings file written by "Valider".
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <filesystem>
#include <string>

#include "display/controls/LocalizerBoldEdit.h"
#include "forms/settings/tests/ParametresFixture.h"
#include "forms/settings/uFormChemin.h"
#include "platform/IniFile.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon::test_CheminTest {
namespace {

class CheminTest : public testing::ParametresTest {
protected:
    CheminTest() {
        // The stored spelling ends with a backslash, while the chooser answers with slashes, so a
        // plain text comparison would see two different folders.
        GetPoste().SetCheminFichierControle("Controle\\");
        std::filesystem::create_directories(Travail() + "Controle");
    }
    std::unique_ptr<TFormChemin> Forme() { return Ouvre<TFormChemin>("TFormChemin"); }
    static std::string Travail() { return GetRepertoireTravail(); }
    // The row's chooser button clicked, the chooser answering that folder.
    static void Choisit(TFormChemin& forme, int numero, const std::string& dossier) {
        // The answer is static and has to be set before the click, because the chooser is run and
        // read while the click is handled.
        testing::TChoixCheminFactice::Reponse() = dossier;
        Champ<QToolButton>(forme, ("SpeedButton" + std::to_string(numero)).c_str()).click();
    }
};

TEST_F(CheminTest, TheSameControlFolderInAnotherSpellingLeavesTheFlagClear) {
    struct Cas {
        std::string dossier;
        bool modifie;
        const char* stocke;
    };
    // An answer that reduces to the stored folder leaves both the flag and the stored text alone:
    // "Autre/../Controle/" comes down to "Controle/", so "Controle\" stays. "Controle2/" is
    // another folder, so it replaces the text and sets the flag.
    for (const Cas& c : {Cas{Travail() + "Controle/", false, "Controle\\"},
                         Cas{Travail() + "./Controle//", false, "Controle\\"},
                         Cas{Travail() + "Autre/../Controle/", false, "Controle\\"},
                         Cas{Travail() + "controle/", true, "controle/"},  // letter case counts here
                         Cas{Travail() + "Controle2/", true, "Controle2/"},
                         Cas{"", false, "Controle\\"}}) {  // not confirmed
        SCOPED_TRACE(c.dossier);
        GetPoste().SetCheminFichierControle("Controle\\");
        auto forme = Forme();
        Choisit(*forme, 1, c.dossier);
        // The chooser gets the absolute folder with slashes, not the stored relative text.
        EXPECT_EQ(testing::TChoixCheminFactice::Departs().back(), Travail() + "Controle/");
        EXPECT_EQ(forme->RepertoireModifie(), c.modifie);
        EXPECT_EQ(GetPoste().GetCheminFichierControle(), c.stocke);
        forme->BitBtn2().click();
    }
}

TEST_F(CheminTest, AFolderBelowTheWorkingFolderIsStoredRelativeAnotherAbsolute) {
    auto forme = Forme();
    Choisit(*forme, 2, Travail() + "Cartes/Import/");
    EXPECT_EQ(GetPoste().GetCheminImportFichierCarte(), "Cartes/Import/");
    EXPECT_EQ(Champ<QLineEdit>(*forme, "BoldEditCheminImportFichierCarte").text().toStdString(), "Cartes/Import/");
    Choisit(*forme, 5, "/var/tmp/");
    EXPECT_EQ(GetPoste().GetCheminTemporaire(), "/var/tmp/");
    // This folder lies outside the working folder and keeps its full path. The next one loses the
    // working folder's prefix and is stored as "Cle/".
    Choisit(*forme, 3, "/srv/vu/");
    Choisit(*forme, 4, Travail() + "Cle/");
    EXPECT_EQ(GetPoste().GetCheminImportFichierTachy(), "/srv/vu/");
    EXPECT_EQ(GetPoste().GetCheminImportCleMemoire(), "Cle/");
    // Rows 2 to 5 have all changed by now, and the flag stays clear because it follows the control
    // folder of row 1.
    EXPECT_FALSE(forme->RepertoireModifie());
    // Each chooser opens on its row's folder.
    Choisit(*forme, 2, "");
    EXPECT_EQ(testing::TChoixCheminFactice::Departs().back(), Travail() + "Cartes/Import/");
}

TEST_F(CheminTest, TypingInTheControlFolderSetsTheFlagAndAnnulerClearsIt) {
    auto forme = Forme();
    auto& edit = Champ<TLocalizerBoldEdit>(*forme, "BoldEditCheminFichierControle");
    edit.setFocus();
    // One key sets the flag, before the edit loses the focus or anything is validated.
    QTest::keyClicks(&edit, "X");
    EXPECT_TRUE(forme->RepertoireModifie());
    forme->BitBtn2().click();
    EXPECT_FALSE(forme->RepertoireModifie());
    // Annuler brings back the stored text as it was, backslash included.
    EXPECT_EQ(GetPoste().GetCheminFichierControle(), "Controle\\");
}

TEST_F(CheminTest, ValiderWritesTheControlFolderToTheSettingsFile) {
    auto forme = Forme();
    Choisit(*forme, 1, "/srv/controles/");
    forme->BitBtn1().click();
    // Unlike Annuler, Valider leaves the flag set, so it can still be read once the form is done.
    EXPECT_TRUE(forme->RepertoireModifie());
    // Checked at both ends: the raw key in the settings file, then the workstation as read back
    // from storage.
    EXPECT_EQ(platform::IniFile(GetNomFichierIni()).ReadString("PARAM", "ControlDirectory", ""), "/srv/controles/");
    EXPECT_EQ(GetPoste(Relit()->Reference()).GetCheminFichierControle(), "/srv/controles/");
}

TEST_F(CheminTest, TheTitleBarCloseKeepsTheFlagAndTheChange) {
    auto forme = Forme();
    Choisit(*forme, 1, Travail() + "Neuf/");
    // Closing by the title bar is not a cancel: the new folder stays in the workstation, as
    // "Neuf/" relative to the working folder.
    forme->close();
    EXPECT_TRUE(forme->RepertoireModifie());
    EXPECT_EQ(GetPoste().GetCheminFichierControle(), "Neuf/");
}

}  // namespace
}  // namespace karvelon::test_CheminTest
