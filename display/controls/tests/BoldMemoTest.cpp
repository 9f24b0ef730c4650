// The model-bound memo over the toy model: plain text, the member's length, pending values written
// on leaving or on demand, Escape, and the lock of SetControlReadOnly.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "display/controls/zemBoldMemo.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::test_BoldMemoTest {
namespace {

using toy::TDossier;

// Memo and second editor share one active window, so moving the focus between them triggers the
// real leaving behaviour.
class BoldMemoTest : public testing::GuiTest {
protected:
    BoldMemoTest() : space(toy::ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        // The tags would vanish from the memo's text if it were read as rich text, and the line
        // break checks that several lines survive.
        dossier->SetNote("<b>ligne 1</b>\nligne 2");
        handle.SetValue(dossier);
        memo = MakeChild<TzemBoldMemo>(&window);
        memo->SetExpression("note");
        memo->SetBoldHandle(&handle);
        autre = MakeChild<QLineEdit>(&window);
        autre->move(0, 120);
        // The window has to be active before setFocus can really give the memo the focus.
        ShowActive(window);
        memo->setFocus();
    }
    void Tape(const QString& texte) {
        // With everything selected, the first key replaces the old text instead of adding to it.
        memo->selectAll();
        QTest::keyClicks(memo, texte);
    }

    // Members are destroyed in reverse order, so the window goes before the handle and the space
    // its memo is bound to.
    TModelSpace space;
    TDossier* dossier = nullptr;
    TModelReferenceHandle handle;
    QWidget window;
    TzemBoldMemo* memo = nullptr;
    QLineEdit* autre = nullptr;
};

TEST_F(BoldMemoTest, ShowsPlainTextAndWritesOnLeavingOrOnDemand) {
    EXPECT_EQ(memo->toPlainText(), "<b>ligne 1</b>\nligne 2");
    EXPECT_EQ(memo->MaxLength(), 2000);
    Tape("premier");
    EXPECT_EQ(dossier->GetNote(), "<b>ligne 1</b>\nligne 2");  // pending
    autre->setFocus();
    EXPECT_EQ(dossier->GetNote(), "premier");

    memo->setFocus();
    Tape("second");
    // Writes on demand, with no change of focus.
    EXPECT_TRUE(EcritSaisieEnCours(window));
    EXPECT_EQ(dossier->GetNote(), "second");
    EXPECT_FALSE(memo->HasPendingValue());

    Tape("abandon");
    // Escape drops the pending text, so leaving afterwards has nothing to write and "second"
    // stays.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), "second");
    autre->setFocus();
    EXPECT_EQ(dossier->GetNote(), "second");
    dossier->SetNote("du modèle");  // the model moves: the memo follows
    EXPECT_EQ(memo->toPlainText(), "du modèle");
}

TEST_F(BoldMemoTest, KeepsNoMoreThanTheMembersLength) {
    memo->selectAll();
    // The text arrives in one insertion rather than key by key: of 2100 characters the last 100
    // are cut, and the model receives the same 2000.
    memo->insertPlainText(QString(2100, 'x'));  // a paste
    EXPECT_EQ(memo->toPlainText().size(), 2000);
    EXPECT_TRUE(EcritSaisieEnCours(window));
    EXPECT_EQ(dossier->GetNote(), std::string(2000, 'x'));
}

TEST_F(BoldMemoTest, LockedBySetControlReadOnlyAndWithoutAnElement) {
    SetControlReadOnly(memo, true);
    EXPECT_TRUE(memo->isReadOnly());
    Tape("refuse");
    autre->setFocus();
    EXPECT_EQ(dossier->GetNote(), "<b>ligne 1</b>\nligne 2");
    SetControlReadOnly(memo, false);
    EXPECT_FALSE(memo->isReadOnly());
    // The lock was lifted just above, so the read-only state here comes from the missing element
    // alone.
    handle.SetValue(nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), "");
}

}  // namespace
}  // namespace karvelon::test_BoldMemoTest
