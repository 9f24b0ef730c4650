// The control forces: the logo chosen through the file chooser, kept relative to the working
// folder, shown only when the file is an image; the workstation's control-force dialog.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <set>
#include <string>
#include <vector>

#include "display/controls/LocalizerBoldEdit.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/reference/uFormFDC.h"
#include "forms/reference/uFormForcesDeControle.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon::test_FdcTest {
namespace {

// Chooses the file it is given and remembers the request.
struct ChoixFichier final : IZemFileChooser {
    // The chooser installs itself for the whole program and its destructor removes it; as a member
    // of the fixture it therefore serves exactly one test at a time.
    ChoixFichier() { SetZemFileChooser(this); }
    ~ChoixFichier() override { SetZemFileChooser(nullptr); }
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        // The request is kept so that a test can check what the form asked for, such as the title;
        // returning true stands for a user who accepted the file.
        demande = request;
        fileName = fichier;
        return true;
    }
    std::string fichier;
    TzemOpenDialogRequest demande;
};

class FdcTest : public testing::ReferenceTest {
protected:
    // File names are appended directly to this path, so it has to end with a separator.
    std::string Travail() { return GetRepertoireTravail(); }
    ChoixFichier choix;
};

TEST_F(FdcTest, ALogoInsideTheWorkingFolderIsStoredRelativeAndShownWhenItIsAnImage) {
    QImage image(70, 90, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Travail() + "logo.png")));
    // The extension says image but the content is text, so a form judging by the name alone would
    // fail the second half of the test.
    platform::WriteFileAtomic(Travail() + "faux.png", "pas une image");
    TFDCType& force = Reference().Create<TFDCType>();
    force.SetIntitule("Police");
    module->SaveReference();
    auto forme = Ouvre<TFormFDC>("TFormFDC");
    forme->BitBtnModifierClick();

    choix.fichier = Travail() + "logo.png";
    forme->BitBtnFichierClick();
    EXPECT_EQ(choix.demande.Title, "Fichier logo ...");
    // The chosen path was absolute; what is stored has lost the working folder and keeps the bare
    // name.
    EXPECT_EQ(force.GetLogoChemin(), "logo.png");
    EXPECT_FALSE(forme->ImageLogo().pixmap().isNull());

    choix.fichier = Travail() + "faux.png";
    forme->BitBtnFichierClick();
    // The path is stored even though the file is no image: the content decides the display, not
    // the choice.
    EXPECT_EQ(force.GetLogoChemin(), "faux.png");
    // The red image of the first choice must have been removed, not left beside the new path.
    EXPECT_TRUE(forme->ImageLogo().pixmap().isNull());
    forme->BitBtnAnnulerClick();
}

TEST_F(FdcTest, TheWorkstationsDialogUndoesItsEditOnAnnulerAndSavesOnValider) {
    // Set before the dialog is made, so this is the value that Annuler has to bring back.
    GetPoste(Reference()).SetFDCNom("BRIGADE");
    TFormForcesDeControle annulee;
    EXPECT_EQ(validations.ordre, std::vector<std::string>{"referentiel"});  // saved when made
    EXPECT_EQ(annulee.findChild<TLocalizerBoldEdit*>("EditNom")->text().toStdString(), "BRIGADE");
    // The edits go straight to the workstation and not through the editors: the undo must cover
    // model changes made while the dialog exists, including the city, which was empty before.
    GetPoste(Reference()).SetFDCNom("AUTRE");
    GetPoste(Reference()).SetFDCVille("Lyon");
    annulee.BitBtnAnnulerClick();
    EXPECT_EQ(GetPoste(Reference()).GetFDCNom(), "BRIGADE");
    EXPECT_EQ(GetPoste(Reference()).GetFDCVille(), "");
    EXPECT_FALSE(annulee.Valide());

    // Drops the entry left by the first dialog, so that the count below belongs to the second one.
    validations.ordre.clear();
    TFormForcesDeControle validee;
    // Showing and activating the dialog gives the application a focus widget, which the key press
    // below needs as its target.
    ShowActive(validee);
    GetPoste(Reference()).SetFDCNom("VALIDEE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return validee.Valide(); }, 2000));  // a mnemonic clicks after a pause
    // One save at the making of the dialog and one at Valider.
    EXPECT_EQ(validations.ordre, (std::vector<std::string>{"referentiel", "referentiel"}));
    EXPECT_EQ(GetPoste(Relit()->Reference()).GetFDCNom(), "VALIDEE");
}

TEST_F(FdcTest, TheWorkstationsDialogListsTheForceTypesByLabel) {
    // Created out of alphabetical order, so a list in creation order would fail.
    for (const char* intitule : {"Police Nationale", "CRS", "Gendarmerie Nationale", "Douane"})
        Reference().Create<TFDCType>().SetIntitule(intitule);
    TFormForcesDeControle forme;
    auto* types = forme.findChild<QComboBox*>("ComboBoxType");
    ASSERT_NE(types, nullptr);
    // The list may hold other entries, so the comparison keeps the texts created here and looks at
    // their relative order alone.
    const std::set<std::string> crees{"Police Nationale", "CRS", "Gendarmerie Nationale", "Douane"};
    std::vector<std::string> textes;  // those of the list, in its order
    for (int i = 0; i < types->count(); ++i)
        if (crees.contains(types->itemText(i).toStdString())) textes.push_back(types->itemText(i).toStdString());
    EXPECT_EQ(textes, (std::vector<std::string>{"CRS", "Douane", "Gendarmerie Nationale", "Police Nationale"}));
}

TEST_F(FdcTest, EscapeUndoesTheWorkstationsDialog) {
    TFormForcesDeControle forme;
    ShowActive(forme);
    GetPoste(Reference()).SetFDCNom("ECHAP");
    QTest::keyClick(&forme, Qt::Key_Escape);
    // Empty again, as it was when the dialog was made: Escape has undone the edit as Annuler does,
    // and not just closed the window.
    EXPECT_EQ(GetPoste(Reference()).GetFDCNom(), "");
    EXPECT_FALSE(forme.isVisible());
}

}  // namespace
}  // namespace karvelon::test_FdcTest
