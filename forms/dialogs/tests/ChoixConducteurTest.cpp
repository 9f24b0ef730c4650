// The driver choice over a control of the control space.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "forms/dialogs/tests/DialoguesFixture.h"
#include "forms/dialogs/uFormChoixConducteur.h"
#include "model/control/BusinessClassesControle.h"

namespace karvelon::test_ChoixConducteur {
namespace {

// The name must be the Qt object name of a child of this widget type, because the result of the
// search is dereferenced unchecked.
template <class Widget>
Widget& Champ(QWidget& forme, const char* nom) {
    return *forme.findChild<Widget*>(nom);
}

class ChoixConducteurTest : public testing::DialoguesTest {
protected:
    // The control is created first because Conducteur adds to it. Each test therefore starts with
    // one control whose single driver is a company, which the dialog's filter leaves out.
    ChoixConducteurTest() : controle(module->Controle().Create<TControle>()) {
        Conducteur("TRANSEXPRESS", true);
    }
    TConducteur& Conducteur(const char* nom, bool entreprise = false) {
        TConducteur& conducteur = module->Controle().Create<TConducteur>();
        conducteur.SetNom(nom);
        conducteur.SetisEntreprise(entreprise);
        controle.GetrConducteur().Add(&conducteur);
        return conducteur;
    }
    // Counts every driver of the control space, linked to the control or not, so a candidate left
    // behind by the dialog shows up here.
    std::size_t NombreConducteurs() { return module->Controle().AllInstances<TConducteur>().size(); }
    std::unique_ptr<TFormChoixConducteur> Ouvre() {
        // The initialisation leaves a mark on the candidate that a test can read back.
        auto forme = std::make_unique<TFormChoixConducteur>(nullptr, [](TConducteur& c) { c.SetReglementation("AETR"); });
        ShowActive(*forme);
        return forme;
    }
    // Sends real key events to the focused edit, so the bound edits take the text as they do from
    // a user.
    static void Tape(QWidget& forme, const char* edit, const char* texte) {
        auto& champ = Champ<QLineEdit>(forme, edit);
        champ.setFocus();
        QTest::keyClicks(&champ, texte);
    }

    TControle& controle;
};

TEST_F(ChoixConducteurTest, OnlyCompanyDriversStartsOnANewDriverThatNeedsBothNames) {
    auto forme = Ouvre();
    // The filtered list is empty, so the dialog falls back to the new driver and locks both radio
    // buttons: there is nothing to switch to.
    EXPECT_EQ(forme->Choix(), TFormChoixConducteur::NouveauConducteur);
    EXPECT_FALSE(Champ<QRadioButton>(*forme, "RadioButtonExistant").isEnabled());
    EXPECT_FALSE(Champ<QRadioButton>(*forme, "RadioButtonNouveau").isEnabled());
    EXPECT_FALSE(Champ<QComboBox>(*forme, "ComboBoxConducteur").isEnabled());
    EXPECT_EQ(Champ<QComboBox>(*forme, "ComboBoxConducteur").count(), 0);
    ASSERT_NE(forme->Candidat(), nullptr);
    EXPECT_EQ(forme->Candidat()->GetReglementation(), "AETR");  // prepared by the opener
    EXPECT_FALSE(forme->PeutValider());
    Tape(*forme, "EditNom", "MARTIN");
    EXPECT_FALSE(forme->PeutValider());
    Tape(*forme, "EditPrenom", "Paul");
    EXPECT_TRUE(forme->PeutValider());
    // Kept before the click, since validating moves the pointer out of Candidat().
    TConducteur* nouveau = forme->Candidat();
    forme->TimerTimer();  // as the 100 ms timer does, whether or not it ticked while typing
    forme->BitBtn1().click();
    EXPECT_EQ(forme->Resultat(), TFormAncetreDetail::Valide);
    EXPECT_EQ(forme->GetConducteurChoisi(), nouveau);  // given to the control, still the choice
    // The company driver plus the new one.
    EXPECT_EQ(controle.GetrConducteur().Count(), 2);
    EXPECT_EQ(nouveau->GetNom(), "MARTIN");
    EXPECT_EQ(nouveau->GetPrenom(), "Paul");
    EXPECT_EQ(nouveau->GetrControle(), &controle);
}

TEST_F(ChoixConducteurTest, CancelOrAnExistingDriverLeavesNoCandidate) {
    TConducteur& dupont = Conducteur("DUPONT");
    // Two drivers here, the company and DUPONT. Opening the dialog makes a third at once, the
    // candidate.
    const std::size_t avant = NombreConducteurs();
    {
        auto forme = Ouvre();
        EXPECT_EQ(NombreConducteurs(), avant + 1);
        EXPECT_EQ(forme->Choix(), TFormChoixConducteur::ConducteurExistant);
        EXPECT_FALSE(Champ<QLineEdit>(*forme, "EditNom").isEnabled());
        auto& combo = Champ<QComboBox>(*forme, "ComboBoxConducteur");
        ASSERT_EQ(combo.count(), 1);  // the company driver is left out
        combo.setCurrentIndex(0);
        EXPECT_TRUE(forme->PeutValider());
        forme->TimerTimer();
        forme->BitBtn1().click();
        EXPECT_EQ(forme->GetConducteurChoisi(), &dupont);
        // Validating an existing driver deletes the candidate during the click, while the form is
        // still alive.
        EXPECT_EQ(NombreConducteurs(), avant);
    }
    {
        auto forme = Ouvre();
        forme->SetChoix(TFormChoixConducteur::NouveauConducteur);
        EXPECT_TRUE(Champ<QLineEdit>(*forme, "EditNom").isEnabled());
        EXPECT_FALSE(Champ<QComboBox>(*forme, "ComboBoxConducteur").isEnabled());
        Tape(*forme, "EditNom", "X");
        // Cancelling works although the first name is still blank, as it does not go through
        // PeutValider.
        forme->BitBtn2().click();
        EXPECT_EQ(forme->Resultat(), TFormAncetreDetail::Annule);
        EXPECT_EQ(forme->GetConducteurChoisi(), nullptr);  // the candidate is gone
        EXPECT_EQ(NombreConducteurs(), avant);
    }
    {
        // The returned pointer is a temporary, destroyed at the end of this statement, so the
        // destructor has run before the count is read.
        Ouvre();  // freed without an answer
        EXPECT_EQ(NombreConducteurs(), avant);
    }
    // Still the company and DUPONT: none of the three candidates joined the control.
    EXPECT_EQ(controle.GetrConducteur().Count(), 2);
}

}  // namespace
}  // namespace karvelon::test_ChoixConducteur
