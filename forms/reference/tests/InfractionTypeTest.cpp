// The infringement types: never created nor deleted here, the group, sub-group and "A détecter"
// of the current type, and "Valider" writing the sub-group and the detection.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>

#include "display/controls/zemBoldComboBox.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/reference/uFormInfractionType.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/reference/uPosteSession.h"

namespace karvelon::test_InfractionTypeTest {
namespace {

// Every test starts from the same data: type 100 under the UE regulation with the sub-group
// "Hebdomadaire" and one family, type 200 with neither regulation nor sub-group, and type 300
// under AETR. Nothing here stores a detection, so a test that needs one sets it itself.
class InfractionTypeTest : public testing::ReferenceTest {
protected:
    InfractionTypeTest() {
        ue.SetSystemeID("UE");
        ue.SetIntitule("Union européenne");
        aetr.SetSystemeID("AETR");
        aetr.SetIntitule("AETR");
        GetPoste(Reference()).SetrInfractionReglementation(&ue);
        groupe.SetIntitule("Temps de conduite");
        sg1.SetIntitule("Journalier");
        sg1.SetrInfractionGroupe(&groupe);
        sg2.SetIntitule("Hebdomadaire");
        sg2.SetrInfractionGroupe(&groupe);
        famille.SetIntitule("Conduite continue");
        // Type returns the created object, so the family can be added in the same statement. Type
        // 100 alone gets one, which is why the list is expected to hold one line for it and none
        // for 200.
        Type("100", &ue, &sg2).GetrInfractionListe().Add(&famille);
        Type("200", nullptr, nullptr);
        Type("300", &aetr, nullptr);
        // Saved before any test body runs, so the file that Relit reads already holds the three
        // types.
        module->SaveReference();
    }
    TInfractionType& Type(const char* natinf, TInfractionReglementation* reglementation, TInfractionSousGroupe* sg) {
        TInfractionType& type = Reference().Create<TInfractionType>();
        type.SetNATINF(natinf);
        type.SetNomReduit(std::string("Type ") + natinf);
        type.SetrInfractionReglementation(reglementation);
        type.SetrInfractionSousGroupe(sg);
        return type;
    }
    // Scans the instances and returns null for an unknown number, so the tests ask only for
    // numbers the constructor created.
    TInfractionType* Natinf(const std::string& natinf) {
        for (TInfractionType* type : Reference().AllInstances<TInfractionType>())
            if (type->GetNATINF() == natinf)
                return type;
        return nullptr;
    }
    // Finds a control by class and object name, since the form is reached here through its widget
    // tree. EXPECT is used because ASSERT returns without a value and does not compile in a
    // function that returns one.
    template <class W>
    W& Controle(TFormInfractionType& forme, const char* nom) {
        W* widget = forme.findChild<W*>(nom);
        EXPECT_NE(widget, nullptr) << nom;
        return *widget;
    }

    // The references are initialised in this order before the constructor body runs, so the body
    // can take their addresses. The model space made by the base class must exist by then.
    TInfractionReglementation& ue = Reference().Create<TInfractionReglementation>();
    TInfractionReglementation& aetr = Reference().Create<TInfractionReglementation>();
    TInfractionGroupe& groupe = Reference().Create<TInfractionGroupe>();
    TInfractionSousGroupe& sg1 = Reference().Create<TInfractionSousGroupe>();
    TInfractionSousGroupe& sg2 = Reference().Create<TInfractionSousGroupe>();
    TInfractionListe& famille = Reference().Create<TInfractionListe>();
};

TEST_F(InfractionTypeTest, CreerAndSupprimerStayDisabledInEveryMode) {
    auto forme = Ouvre<TFormInfractionType>("TFormInfractionType");
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    EXPECT_FALSE(forme->BitBtnSupprimer().isEnabled());
    // Modifier being enabled shows that the two others are not off merely because the whole bar
    // is.
    EXPECT_TRUE(forme->BitBtnModifier().isEnabled());
    forme->BitBtnModifierClick();
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    EXPECT_FALSE(forme->BitBtnSupprimer().isEnabled());
    forme->BitBtnAnnulerClick();
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    EXPECT_FALSE(forme->BitBtnSupprimer().isEnabled());
}

TEST_F(InfractionTypeTest, TheCurrentTypeShowsItsGroupSubGroupFamiliesAndDetection) {
    // Stored before the form opens. Type 100 gets no such call and is still expected to be
    // checked: a type counts as to be detected unless the contrary is stored.
    UpdateInfractionADetecter(Reference(), "200", false);
    auto forme = Ouvre<TFormInfractionType>("TFormInfractionType");
    forme->BoldListHandle().SetCurrentElement(Natinf("100"));
    EXPECT_EQ(Controle<TzemBoldComboBox>(*forme, "ComboBoxGroupes").currentText().toStdString(), "Temps de conduite");
    // The type holds only its sub-group; the group shown above is the one that sub-group belongs
    // to.
    EXPECT_EQ(Controle<TzemBoldComboBox>(*forme, "ComboBoxSousGroupes").currentText().toStdString(), "Hebdomadaire");
    ASSERT_EQ(Controle<QListWidget>(*forme, "ListBoxInfractions").count(), 1);
    EXPECT_EQ(Controle<QListWidget>(*forme, "ListBoxInfractions").item(0)->text().toStdString(), "Conduite continue");
    EXPECT_TRUE(Controle<QCheckBox>(*forme, "CheckBoxADetecter").isChecked());
    forme->BoldListHandle().SetCurrentElement(Natinf("200"));
    EXPECT_FALSE(Controle<QCheckBox>(*forme, "CheckBoxADetecter").isChecked());
    // The single family of type 100 must be gone, so the list is refilled for each current type
    // and not added to.
    EXPECT_EQ(Controle<QListWidget>(*forme, "ListBoxInfractions").count(), 0);
}

TEST_F(InfractionTypeTest, ValiderWritesTheSubGroupAndSavesTheTypeNotToDetect) {
    auto forme = Ouvre<TFormInfractionType>("TFormInfractionType");
    forme->BoldListHandle().SetCurrentElement(Natinf("100"));
    forme->BitBtnModifierClick();
    auto& sousGroupes = Controle<TzemBoldComboBox>(*forme, "ComboBoxSousGroupes");
    // findText gives -1 for a missing text, and the assertion then ends the test before that index
    // is sent as a pick.
    const int journalier = sousGroupes.findText(QStringLiteral("Journalier"));
    ASSERT_GE(journalier, 0);
    // Qt emits activated for a user's choice and not for a change made by code, so the test emits
    // it to play the user.
    emit sousGroupes.activated(journalier);
    Controle<QCheckBox>(*forme, "CheckBoxADetecter").setChecked(false);
    forme->BitBtnValiderClick();
    // The address is compared, not the title: the type must point to the existing sub-group
    // object.
    EXPECT_EQ(Natinf("100")->GetrInfractionSousGroupe(), &sg1);

    // A second module reads the file again, so these checks prove what was saved and not what the
    // form's module has in memory. Type 200 was not touched and must still be to detect.
    auto relu = Relit();
    EXPECT_FALSE(InfractionADetecter(relu->Reference(), "100"));
    EXPECT_TRUE(InfractionADetecter(relu->Reference(), "200"));

    // Annuler shows the stored type again.
    forme->BitBtnModifierClick();
    // Both values now differ from the stored ones, checked against unchecked and "Hebdomadaire"
    // against "Journalier", so the last two checks can pass only if Annuler restores them.
    Controle<QCheckBox>(*forme, "CheckBoxADetecter").setChecked(true);
    emit sousGroupes.activated(sousGroupes.findText(QStringLiteral("Hebdomadaire")));
    forme->BitBtnAnnulerClick();
    EXPECT_FALSE(Controle<QCheckBox>(*forme, "CheckBoxADetecter").isChecked());
    EXPECT_EQ(sousGroupes.currentText().toStdString(), "Journalier");
}

}  // namespace
}  // namespace karvelon::test_InfractionTypeTest
