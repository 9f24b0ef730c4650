// The list forms and the detail dialogs over the two spaces: the state of the buttons, the edit
// from Créer or Modifier to Valider or Annuler, deletion, and a form closed during an edit.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QTabWidget>

#include <filesystem>
#include <string>

#include "display/controls/zemBoldGrid.h"
#include "model/persistence/zemArchive.h"
#include "platform/FileOps.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uFormAncetreListeDetail.h"

namespace karvelon {
namespace {

// EtatBoutonsListe is checked as a full truth table. An empty list disables only Modifier and
// Supprimer, and only in consultation; during an edit the list content changes nothing.
TEST(EtatBoutonsListeTest, ButtonsByModeAndList) {
    struct Case {
        bool consultation;
        bool nonVide;
        TEtatBoutonsListe attendu;  // Creer Modifier Supprimer Valider Annuler Fermer Grille
    };
    const Case cases[] = {
        {true, false, {true, false, false, false, false, true, true}},
        {true, true, {true, true, true, false, false, true, true}},
        {false, true, {false, false, false, true, true, false, false}},
        {false, false, {false, false, false, true, true, false, false}},
    };
    // A failure prints the two flags side by side, so "10" means consultation on an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(EtatBoutonsListe(c.consultation, c.nonVide), c.attendu) << c.consultation << c.nonVide;
}

// The drivers of the open control in a list form.
class ListeDetailTest : public testing::FormesTest {
protected:
    // The reference member has to be bound in the initialiser list, and the body can then save the
    // control that was just created. That save calls the module directly and not the installed
    // validation, so validations.ordre is still empty when a test starts.
    ListeDetailTest() : controle(module->Controle().Create<TControle>()) {
        module->SaveControle();
        racine.SetValue(&controle);
        form = std::make_unique<TFormAncetreListeDetail>(nullptr, "Conducteurs");
        form->BoldListHandle().SetRoot(&racine, "rConducteur");
        form->Grille().AddColumn("Nom", "Nom");
    }

    TControle& controle;
    TModelReferenceHandle racine;
    // Declared after racine, so it is destroyed first: the form's list handle holds a pointer to
    // racine.
    std::unique_ptr<TFormAncetreListeDetail> form;
};

TEST_F(ListeDetailTest, TheButtonsFollowTheListAndTheEdit) {
    EXPECT_FALSE(form->BitBtnModifier().isEnabled());  // empty list
    EXPECT_FALSE(form->BitBtnSupprimer().isEnabled());
    EXPECT_TRUE(form->BitBtnCreer().isEnabled());
    // The driver is added through the model, without touching the form, so the buttons must react
    // to the list itself.
    controle.GetrConducteur().AddNew();
    EXPECT_TRUE(form->BitBtnModifier().isEnabled());
    EXPECT_TRUE(form->BitBtnSupprimer().isEnabled());

    QTabWidget onglets;
    form->AjouteBoutonsOnglet(onglets, 120);
    form->SetAvecBoutonsOnglet(true);
    // isVisible is true only when every parent is shown too, so the strip must be shown before its
    // buttons are checked. The list form itself stays hidden.
    onglets.show();
    QWidget* coin = onglets.cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(coin, nullptr);
    const auto boutons = coin->findChildren<QPushButton*>();
    ASSERT_EQ(boutons.size(), 3);  // Modifier, Valider, Annuler
    EXPECT_TRUE(boutons[0]->isVisible());
    EXPECT_FALSE(boutons[1]->isVisible());

    // Starting the edit swaps the corner buttons: Modifier goes, Valider and Annuler appear. Creer
    // and Fermer are disabled until the edit ends.
    form->BitBtnModifierClick();
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    EXPECT_FALSE(form->BitBtnCreer().isEnabled());
    EXPECT_FALSE(form->BitBtnFermer().isEnabled());
    EXPECT_TRUE(form->BitBtnValider().isEnabled());
    EXPECT_FALSE(boutons[0]->isVisible());
    EXPECT_TRUE(boutons[1]->isVisible());
    EXPECT_TRUE(boutons[2]->isVisible());
    form->BitBtnAnnulerClick();
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
}

TEST_F(ListeDetailTest, CreatingThenCancellingRestoresBothSpaces) {
    form->BitBtnCreerClick();
    ASSERT_EQ(controle.GetrConducteur().Count(), 1);
    EXPECT_EQ(form->BoldListHandle().CurrentElement(), controle.GetrConducteur()[0]);
    EXPECT_TRUE(form->EnCreation());
    // A country has nothing to do with this list. It is created in the reference space during the
    // edit to show that Annuler undoes that space as well as the control space.
    module->Reference().Create<TPays>();
    form->BitBtnAnnulerClick();
    EXPECT_EQ(controle.GetrConducteur().Count(), 0);
    EXPECT_EQ(Nombre(module->Reference(), TPays::StaticClassInfo()), 0u);
    // Cancelling must not go through either save.
    EXPECT_TRUE(validations.ordre.empty());
}

TEST_F(ListeDetailTest, ValidatingSavesTheControlThenTheReference) {
    form->BitBtnCreerClick();
    static_cast<TConducteur*>(form->BoldListHandle().CurrentElement())->SetNom("MARTIN");
    form->BitBtnValiderClick();
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    EXPECT_EQ(validations.ordre, (std::vector<std::string>{"controle", "referentiel"}));
    // The file is read back, at most 16,777,216 bytes (1 << 24), to show that the name reached the
    // disk. The save in the fixture came before the driver existed, so it can't be the source of
    // "MARTIN".
    const std::string xml = platform::ReadFileBounded(module->GetControleXMLFileName(), 1 << 24);
    EXPECT_NE(xml.find("MARTIN"), std::string::npos);
}

TEST_F(ListeDetailTest, ARefusedDeletionUndoesAndAConfirmedOneArchivesTheReadingsFirst) {
    controle.SetModeZIP(true);
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    conducteur.SetNom("MARTIN");
    TLecture& lecture = conducteur.GetrLecture().AddNew();
    lecture.SetSourceType("CF");
    const std::filesystem::path cartes = CheminFichier(GetPoste().GetCheminImportFichierCarteComplet());
    std::filesystem::create_directories(cartes);
    // The card file must exist under the name the reading carries, since the archive is checked at
    // the end for that name and this content.
    platform::WriteFileAtomic(cartes / "C_MARTIN.DDD", "carte");
    lecture.SetFileName("C_MARTIN.DDD");
    module->SaveControle();
    // Supprimer acts on the current element of the list, so the driver is selected first.
    form->BoldListHandle().SetCurrentElement(&conducteur);

    // The answer is queued before the click because the question is asked and answered inside
    // BitBtnSupprimerClick.
    dialogs.Answer(mrNo);
    form->BitBtnSupprimerClick();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Caption, "Conducteurs");  // the form's title
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Supprimer \" " + conducteur.AsString() + "\" ?"});
    EXPECT_EQ(controle.GetrConducteur().Count(), 1);
    // After a No the driver is still listed and neither space has been saved.
    EXPECT_TRUE(validations.ordre.empty());

    dialogs.Answer(mrYes);
    form->BitBtnSupprimerClick();
    // Takes away the second question, whose text was already checked on the first pass.
    TakeMessages();
    EXPECT_EQ(controle.GetrConducteur().Count(), 0);
    EXPECT_EQ(validations.ordre, (std::vector<std::string>{"controle", "referentiel"}));
    // The driver and its reading are gone from the model, yet the card file can be extracted from
    // the control's ZIP, so it was archived as part of the deletion.
    EXPECT_EQ(TZemArchive(module->GetControleZIPFileName(), false).Extract("C_MARTIN.DDD"), "carte");
}

TEST_F(ListeDetailTest, AModalFormClosedByItsCloseBoxDuringAnEditCancelsIt) {
    controle.GetrConducteur().AddNew().SetNom("AVANT");
    // "AVANT" is set and saved before the edit starts, so it is the value a cancelled edit must
    // come back to.
    module->SaveControle();
    form->setWindowModality(Qt::ApplicationModal);
    ShowActive(*form);
    form->BitBtnModifierClick();
    static_cast<TConducteur*>(controle.GetrConducteur()[0])->SetNom("APRES");
    // Fermer is disabled during an edit, but the window's own close is accepted and ends the edit
    // by cancelling it.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    // The count stays at 1: the cancel takes back the renaming done since Modifier, not the
    // earlier creation of the driver.
    ASSERT_EQ(controle.GetrConducteur().Count(), 1);
    EXPECT_EQ(static_cast<TConducteur*>(controle.GetrConducteur()[0])->GetNom(), "AVANT");
}

TEST_F(ListeDetailTest, EscapeClosesAListFormShownAsAWindow) {
    ShowActive(*form);
    form->BitBtnModifierClick();
    // Same outcome as the close box, but by key and on a window that was not made modal.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
}

// ---- detail dialogs ----

class DetailTest final : public TFormAncetreDetail {
public:
    // The tests flip the flag while the dialog is open, to see its Valider button follow.
    bool PeutValider() override { return peutValider; }
    bool peutValider = false;
};

TEST_F(ListeDetailTest, EscapeIsTheDetailDialogsAnnuler) {
    DetailTest dialogue;
    ShowActive(dialogue);
    module->Reference().Create<TPays>();
    QTest::keyClick(&dialogue, Qt::Key_Escape);
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.Resultat(), TFormAncetreDetail::Annule);
    EXPECT_EQ(Nombre(module->Reference(), TPays::StaticClassInfo()), 0u);
    DetailTest sansAnnuler;  // a dialog that hides its Annuler keeps its window
    ShowActive(sansAnnuler);
    // With Annuler hidden, Escape has no button to stand for: the window stays and Resultat keeps
    // Aucun, the value of a dialog nobody has answered.
    sansAnnuler.BitBtn2().hide();
    QTest::keyClick(&sansAnnuler, Qt::Key_Escape);
    EXPECT_TRUE(sansAnnuler.isVisible());
    EXPECT_EQ(sansAnnuler.Resultat(), TFormAncetreDetail::Aucun);
}

TEST_F(ListeDetailTest, ADetailDialogValidatesWhenItMayAndCancelsBothSpaces) {
    DetailTest dialogue;
    ShowActive(dialogue);
    // The button does not change at the moment the flag does, so the test polls for up to two
    // seconds, in both directions.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogue.BitBtn1().isEnabled(); }, 2000));
    dialogue.peutValider = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogue.BitBtn1().isEnabled(); }, 2000));

    module->Reference().Create<TPays>();
    controle.SetLieuVoie("A6");
    dialogue.BitBtn2Click();
    EXPECT_EQ(dialogue.Resultat(), TFormAncetreDetail::Annule);
    EXPECT_EQ(Nombre(module->Reference(), TPays::StaticClassInfo()), 0u);
    EXPECT_EQ(controle.GetLieuVoie(), "");

    DetailTest second;
    module->Reference().Create<TPays>();
    // The handler is called directly on a dialog that was never shown, so the button's enabled
    // state plays no part. Validation saves the control before the reference, as in the list form.
    second.BitBtn1Click();
    EXPECT_EQ(second.Resultat(), TFormAncetreDetail::Valide);
    EXPECT_EQ(validations.ordre, (std::vector<std::string>{"controle", "referentiel"}));
}

}  // namespace
}  // namespace karvelon
