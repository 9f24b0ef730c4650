// The areas' road type: the current area's value at a click in the list and after Annuler,
// written at each change, and a read-only text in consultation.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemBoldGrid.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/reference/uComboTexteLie.h"
#include "forms/reference/uFormLieuAire.h"

namespace karvelon::test_LieuAireTest {
namespace {

// The areas differ by title, code and road type. The title also serves as the code, so "A" and "B"
// give the same order by either one and B is expected on row 1.
class LieuAireTest : public testing::ReferenceTest {
protected:
    TLieuAire& Aire(const char* intitule, const char* voieType) {
        TLieuAire& aire = Reference().Create<TLieuAire>();
        aire.SetIntitule(intitule);
        aire.SetCode(intitule);
        aire.SetLieuType("Aire");
        aire.SetVoieType(voieType);
        return aire;
    }
    // A click on the row in the grid.
    static void Clique(TzemBoldGrid& grille, int ligne) {
        // visualRect answers in viewport coordinates, and an item view takes its mouse events on
        // the viewport, so the click goes there and not to the grid itself.
        const QRect rect = grille.visualRect(grille.model()->index(ligne, 1));
        QTest::mouseClick(grille.viewport(), Qt::LeftButton, {}, rect.center());
    }
    static std::string Texte(TLocalizerBoldEdit& edit) { return edit.text().toStdString(); }
    static std::string Texte(TComboTexteLie& combo) { return combo.currentText().toStdString(); }
};

TEST_F(LieuAireTest, TheRoadTypeFollowsTheListIsWrittenOnChangeAndComesBackAfterAnnuler) {
    Aire("A", "Autoroute");
    TLieuAire& b = Aire("B", "Nationale");
    module->SaveReference();
    auto forme = Ouvre<TFormLieuAire>("TFormLieuAire");

    // Consultation: the read-only text instead of the list.
    EXPECT_TRUE(forme->EditVoieType().isVisible());
    // isVisible is true only when the parents are shown too, so these checks rely on Ouvre having
    // shown the form.
    EXPECT_FALSE(forme->ComboVoieType().isVisible());
    EXPECT_TRUE(forme->EditVoieType().ReadOnly());
    EXPECT_EQ(Texte(forme->EditVoieType()), "Autoroute");

    Clique(forme->Grille(), 1);
    // The remaining steps change and read b, so the test stops here if the click did not make it
    // current.
    ASSERT_EQ(forme->BoldListHandle().CurrentElement(), &b);
    EXPECT_EQ(Texte(forme->EditVoieType()), "Nationale");

    forme->BitBtnModifierClick();
    EXPECT_TRUE(forme->ComboVoieType().isVisible());
    EXPECT_FALSE(forme->EditVoieType().isVisible());
    EXPECT_EQ(Texte(forme->ComboVoieType()), "Nationale");
    // Setting the index moves the display but does not emit activated, the signal that leads to
    // the write, so both calls are needed. Index 2 is expected to be "Autre".
    forme->ComboVoieType().setCurrentIndex(2);
    emit forme->ComboVoieType().activated(2);
    // The member has the new value before any Valider, so Annuler has a real change to take back.
    EXPECT_EQ(b.GetVoieType(), "Autre");

    forme->BitBtnAnnulerClick();
    // The model is checked first, then both controls, including the list that is hidden again in
    // consultation.
    EXPECT_EQ(b.GetVoieType(), "Nationale");
    EXPECT_EQ(Texte(forme->ComboVoieType()), "Nationale");
    EXPECT_EQ(Texte(forme->EditVoieType()), "Nationale");
    EXPECT_TRUE(forme->EditVoieType().isVisible());
}

}  // namespace
}  // namespace karvelon::test_LieuAireTest
