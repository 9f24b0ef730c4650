// The driver and vehicle annexes write straight into the control model.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "forms/dialogs/tests/DialoguesFixture.h"
#include "forms/dialogs/uFormConducteurAnnexe.h"
#include "forms/dialogs/uFormVehiculeAnnexe.h"
#include "model/control/BusinessClassesControle.h"

namespace karvelon::test_Annexes {
namespace {

// Fills edits found by object name with simulated keys, so the widgets' own input handling is
// exercised rather than a direct call to a setter.
class AnnexesTest : public testing::DialoguesTest {
protected:
    // Types into the edit and leaves it by Tab.
    static void Saisit(QWidget& forme, const char* edit, const char* texte) {
        auto* champ = forme.findChild<QLineEdit*>(edit);
        // A failed ASSERT leaves only this helper, so the calling test continues; the edit's name
        // in the message tells which one is absent.
        ASSERT_NE(champ, nullptr) << edit;
        champ->setFocus();
        champ->setCursorPosition(0);
        QTest::keyClicks(champ, QString::fromUtf8(texte));
        // DriverAnnexEditsTheDriver never presses OK, so leaving the field has to be enough to
        // write it to the model.
        QTest::keyClick(champ, Qt::Key_Tab);
    }
};

TEST_F(AnnexesTest, DriverAnnexEditsTheDriver) {
    TConducteur& conducteur = module->Controle().Create<TConducteur>();
    TFormConducteurAnnexe forme;
    forme.SetObjet(&conducteur);
    ShowActive(forme);
    Saisit(forme, "EditAdresse1", "1 rue Haute");
    Saisit(forme, "EditCommune", "Lyon");
    Saisit(forme, "EditDatePermis", "04052010");
    Saisit(forme, "EditEmail", "p@x.fr");
    EXPECT_EQ(conducteur.Gettorvacndloca(), "1 rue Haute");
    EXPECT_EQ(conducteur.Gettorvacndcomu(), "Lyon");
    EXPECT_EQ(conducteur.GetEmail(), "p@x.fr");
    // The digits 04052010 are read day first: 4 May 2010, not 5 April.
    EXPECT_DOUBLE_EQ(conducteur.Getdatepermis(), EncodeDate(2010, 5, 4));
    // Valid entries must not raise any message on the way.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

TEST_F(AnnexesTest, VehicleAnnexEditsTheVehicleAndOpensWhereAsked) {
    TVehicule& vehicule = module->Controle().Create<TVehicule>();
    TFormVehiculeAnnexe forme;
    forme.SetObjet(&vehicule);
    forme.PlaceA(QPoint(120, 80));
    ShowActive(forme);
    Saisit(forme, "EditNombrePlaces", "52");
    Saisit(forme, "EditPTAC", "19000");
    auto* champ = forme.findChild<QLineEdit*>("EditPTRA");
    // Typed without a final Tab, so the edit is still being edited. click() does not move the
    // focus, which leaves the writing of this value to the OK button.
    champ->setFocus();
    QTest::keyClicks(champ, "40000");
    forme.findChild<QPushButton*>("BitBtnOK")->click();  // writes the field being edited
    EXPECT_EQ(vehicule.Gettorvavehctrplac(), "52");
    EXPECT_EQ(vehicule.Gettorvavehctrptac(), "19000");
    EXPECT_EQ(vehicule.Gettorvavehctrptra(), "40000");
    EXPECT_EQ(forme.pos(), QPoint(120, 80));
}

}  // namespace
}  // namespace karvelon::test_Annexes
