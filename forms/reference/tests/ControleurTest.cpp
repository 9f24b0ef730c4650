// The controllers' form: no deletion of a controller a session slot holds, the confirmed deletion
// of another one as the reference file keeps it.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <string>
#include <vector>

#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/reference/uFormControleur.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon::test_ControleurTest {
namespace {

// The fixture's controllers share the first name \"Jean\", which the deletion question below
// repeats after the name.
class ControleurTest : public testing::ReferenceTest {
protected:
    TControleur& Controleur(const std::string& nom) {
        TControleur& controleur = Reference().Create<TControleur>();
        controleur.SetNom(nom);
        controleur.SetPrenom("Jean");
        return controleur;
    }
};

TEST_F(ControleurTest, AControllerInTheSessionsFirstSlotIsNotDeleted) {
    // One slot, then three with the last two empty: the refusal must not depend on how many places
    // the session has, nor be lost because empty slots follow the occupied one.
    for (int places : {1, 3}) {
        SCOPED_TRACE(places);
        TControleur& actif = Controleur("ACTIF");
        TSession& session = GetSession(Reference());
        // The same reference serves both rounds, so the slots of the first are removed before the
        // second fills its own.
        session.GetrSelectControleur().Clear();
        for (int i = 0; i < places; ++i)
            session.GetrSelectControleur().AddNew().SetrControleur(i == 0 ? &actif : nullptr);
        module->SaveReference();
        auto forme = Ouvre<TFormControleur>("TFormControleur");
        forme->BoldListHandle().SetCurrentElement(&actif);
        forme->BitBtnSupprimerClick();
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>{"Suppression du contrôleur impossible ! Il est actif dans la session en cours !"});
        EXPECT_FALSE(actif.IsDeleted());
        // The refusal comes before any validation, so nothing is recorded as saved.
        EXPECT_TRUE(validations.ordre.empty());
    }
}

TEST_F(ControleurTest, AnotherControllerIsDeletedAfterTheQuestionAndLeavesTheFile) {
    TControleur& actif = Controleur("ACTIF");
    TControleur& libre = Controleur("LIBRE");
    // ACTIF holds the slot, which leaves LIBRE free to be deleted and gives the file one name to
    // keep.
    GetSession(Reference()).GetrSelectControleur().AddNew().SetrControleur(&actif);
    module->SaveReference();
    SetLocalizerExt("ENG");  // the language code is the form's title
    auto forme = Ouvre<TFormControleur>("TFormControleur");
    forme->BoldListHandle().SetCurrentElement(&libre);
    // The answer is queued before the click, since the question is asked while
    // BitBtnSupprimerClick runs.
    dialogs.Answer(mrYes);
    forme->BitBtnSupprimerClick();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Caption.toStdString(), "ENG");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Supprimer \" LIBRE Jean ()\" ?"});
    forme.reset();

    // The names are read from a reloaded reference and not from the live one, which proves that
    // the deletion reached the file without a separate save by the test.
    auto relu = Relit();
    std::vector<std::string> noms;
    for (TControleur* controleur : relu->Reference().AllInstances<TControleur>())
        noms.push_back(controleur->GetNom());
    EXPECT_EQ(noms, std::vector<std::string>{"ACTIF"});
}

TEST_F(ControleurTest, ValiderByItsAltKeyStoresTheNameBeingTyped) {
    TControleur& controleur = Controleur("AVANT");
    // The empty first name makes Valider refuse, so the form stays in edition and the stored name
    // can be examined after the click.
    controleur.SetPrenom("");
    module->SaveReference();
    auto forme = Ouvre<TFormControleur>("TFormControleur");
    forme->BoldListHandle().SetCurrentElement(&controleur);
    forme->BitBtnModifierClick();
    QWidget* nom = forme->Editeur("Nom");
    nom->setFocus();
    // Selects the whole of \"AVANT\", so that the typed text replaces it instead of being added to
    // it.
    QTest::keyClick(nom, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nom, "MARTIN");
    EXPECT_EQ(controleur.GetNom(), "AVANT");  // still being typed
    // No click elsewhere takes the focus out of the field first, so the validation itself has to
    // bring the typed text into the model.
    QTest::keyClick(nom, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, 2000));  // a mnemonic clicks after a pause
    // The complaint is about the first name and not the name: \"MARTIN\" was already stored when
    // the required fields were checked.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Prenom obligatoire"});
    EXPECT_EQ(controleur.GetNom(), "MARTIN");
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
}

TEST_F(ControleurTest, EscapeTakesBackTheFieldBeingTypedThenCancelsTheNewControllerAndCloses) {
    auto forme = Ouvre<TFormControleur>("TFormControleur");
    forme->BitBtnCreerClick();
    auto* nom = qobject_cast<QLineEdit*>(forme->Editeur("Nom"));
    ASSERT_NE(nom, nullptr);
    nom->setFocus();
    QTest::keyClicks(nom, QStringLiteral("DURAND"));
    QTest::keyClick(nom, Qt::Key_Escape);  // the field's own: its typing is taken back
    EXPECT_TRUE(forme->isVisible());
    EXPECT_EQ(nom->text().toStdString(), "");
    // The first Escape stops at the field, so the creation is still under way and the second one
    // has something to cancel.
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    QTest::keyClick(nom, Qt::Key_Escape);  // then the form's: "Annuler", and it closes
    EXPECT_FALSE(forme->isVisible());
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    // The controller that Créer had added is gone from the reference, not merely left without a
    // name.
    EXPECT_TRUE(Reference().AllInstances<TControleur>().empty());
    EXPECT_TRUE(validations.ordre.empty());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});  // without a question
}

}  // namespace
}  // namespace karvelon::test_ControleurTest
