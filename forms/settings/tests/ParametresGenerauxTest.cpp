// The general settings and the web-service settings over a started persistence module: what the
// controls show and write, "Valider" (the date settings, the night hours, the store addresses) and
// "Annuler".
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTimeEdit>

#include "forms/settings/tests/ParametresFixture.h"
#include "forms/settings/uFormParametresGeneraux.h"
#include "forms/settings/uFormParametresGreco.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon::test_ParametresGenerauxTest {
namespace {

// Times of day are stored as fractions of a day, which has 1440 minutes: 21:00 is 21 * 60 / 1440 =
// 0.875.
constexpr double kMinute = 1.0 / 1440;

class GenerauxTest : public testing::ParametresTest {
protected:
    std::unique_ptr<TFormParametresGeneraux> Generaux() {
        return Ouvre<TFormParametresGeneraux>("TFormParametresGeneraux");
    }
    std::unique_ptr<TFormParametresGreco> Greco() { return Ouvre<TFormParametresGreco>("TFormParametresGreco"); }
    // Reads the machine store directly, past the form and the workstation. The two markers tell a
    // key that can't be opened from a key without that value.
    static std::string Store(const char* valeur) {
        platform::SettingsStore store(platform::SettingsScope::Machine);
        if (!store.OpenKey(kCleTorva, false))
            return "<no key>";
        return store.ReadString(valeur).value_or("<none>");
    }
};

TEST_F(GenerauxTest, AnUnconfiguredShiftOpensOnUtcAndStoresItAtCreation) {
    GetPoste().SetEnableDecalage(0);
    auto forme = Generaux();
    EXPECT_TRUE(Champ<QRadioButton>(*forme, "rbHeuresUTC").isChecked());
    EXPECT_FALSE(Champ<QWidget>(*forme, "PanelDecalage").isVisible());
    // Opening the form is enough to turn the stored 0 into 1, the value for UTC; the click on
    // local hours below then writes 2 at once, without Valider.
    EXPECT_EQ(GetPoste().GetEnableDecalage(), 1);
    Champ<QRadioButton>(*forme, "rbHeuresLocales").click();
    EXPECT_EQ(GetPoste().GetEnableDecalage(), 2);
    EXPECT_TRUE(Champ<QWidget>(*forme, "PanelDecalage").isVisible());
}

TEST_F(GenerauxTest, NightHoursShowAndComeBackToTheMinute) {
    struct Cas {
        double debut;
        double fin;
        const char* texteDebut;
        const char* texteFin;
    };
    // The second start is minute 1439 of the day, the last one the picker can show, and the first
    // end is 0, which must read as midnight and not as an empty time.
    for (const Cas& cas : {Cas{21 * 60 * kMinute, 0, "21:00", "00:00"}, Cas{23 * 60 * kMinute + 59 * kMinute, 6 * 60 * kMinute, "23:59", "06:00"}}) {
        SCOPED_TRACE(cas.texteDebut);
        GetPoste().SetHeuresNuitDebut(cas.debut);
        GetPoste().SetHeuresNuitFin(cas.fin);
        auto forme = Generaux();
        EXPECT_EQ(Champ<QTimeEdit>(*forme, "DateTimePickerNuitDebut").text().toStdString(), cas.texteDebut);
        EXPECT_EQ(Champ<QTimeEdit>(*forme, "DateTimePickerNuitFin").text().toStdString(), cas.texteFin);
        forme->BitBtn1().click();
        // The value passes through a time of day and back, so it may differ by rounding; 1e-8 of a
        // day is under a millisecond, far less than the minute being checked.
        EXPECT_NEAR(GetPoste().GetHeuresNuitDebut(), cas.debut, 1e-8);
        EXPECT_NEAR(GetPoste().GetHeuresNuitFin(), cas.fin, 1e-8);
    }
}

TEST_F(GenerauxTest, TheSpeedMarkerShowsNinetyUntilTheWorkstationsValueWasChanged) {
    GetPoste().SetMarqueurVitesseValeurDefaut(110);
    GetPoste().SetMarqueurVitesseVitesseModifiee(false);
    {
        // The block destroys the first form before the second one opens on the same workstation.
        auto forme = Generaux();
        EXPECT_EQ(Champ<QSpinBox>(*forme, "SpinEditRepereVitesse").value(), 90);
        EXPECT_FALSE(Champ<QCheckBox>(*forme, "CheckBoxValeurEtalonnage").isVisible());
        forme->BitBtn1().click();
        EXPECT_EQ(GetPoste().GetMarqueurVitesseValeurDefaut(), 110);
        EXPECT_FALSE(GetPoste().GetMarqueurVitesseVitesseModifiee());
    }
    auto forme = Generaux();
    auto& spin = Champ<QSpinBox>(*forme, "SpinEditRepereVitesse");
    spin.setValue(200);  // bounded
    // The spin box cuts 200 down to its upper bound of 130, and that bounded value goes to the
    // workstation immediately, along with the changed flag.
    EXPECT_EQ(GetPoste().GetMarqueurVitesseValeurDefaut(), 130);
    EXPECT_TRUE(GetPoste().GetMarqueurVitesseVitesseModifiee());
    forme->BitBtn1().click();
    // With the flag set, a new form shows the stored value instead of 90. The temporary form lives
    // until the end of this statement, which keeps the spin box valid while it is read.
    EXPECT_EQ(Generaux()->findChild<QSpinBox*>("SpinEditRepereVitesse")->value(), 130);
}

TEST_F(GenerauxTest, ValiderSetsTheDateSettingsAndTheIncoherentChoice) {
    GetPoste().SetControleIncoherent(0);
    // Starting from default date settings means that the values checked below can be put down to
    // Valider.
    GetDateSettings() = {};
    auto forme = Generaux();
    Champ<QRadioButton>(*forme, "rbHeuresLocales").click();
    Champ<QSpinBox>(*forme, "SpinEditDecalageGMT").setValue(2);
    auto& ete = Champ<QCheckBox>(*forme, "cbHeureDEte");
    // The box opens in a state taken from the workstation, so it is clicked only when checked, to
    // end up unchecked either way.
    if (ete.isChecked())
        ete.click();
    Champ<QRadioButton>(*forme, "rbInterdireSelection").click();
    EXPECT_EQ(GetPoste().GetControleIncoherent(), 0);  // written by "Valider" only
    forme->BitBtn1().click();
    EXPECT_TRUE(GetDateSettings().EnableLocalTime);
    // The workstation stores the opposite sense: summer time off here is GetNotDecalageEteHiver()
    // true further down.
    EXPECT_FALSE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 2);
    EXPECT_EQ(GetPoste().GetControleIncoherent(), 2);
    // The module is kept in a variable because relu refers to an object in its space and is used
    // over several statements.
    const auto module = Relit();
    const TPoste& relu = GetPoste(module->Reference());
    EXPECT_EQ(relu.GetEnableDecalage(), 2);
    EXPECT_EQ(relu.GetDecalageFuseau(), 2);
    EXPECT_TRUE(relu.GetNotDecalageEteHiver());
}

TEST_F(GenerauxTest, WithoutAnIncoherentChoiceTheStoredValueStays) {
    // 7 matches none of the three buttons, so none opens checked, and Valider must keep the 7
    // rather than write a default.
    GetPoste().SetControleIncoherent(7);
    auto forme = Generaux();
    for (const char* nom : {"rbPasDAvertissement", "rbAvertissement", "rbInterdireSelection"})
        EXPECT_FALSE(Champ<QRadioButton>(*forme, nom).isChecked()) << nom;
    forme->BitBtn1().click();
    EXPECT_EQ(GetPoste().GetControleIncoherent(), 7);
}

TEST_F(GenerauxTest, AnnulerUndoesEveryChange) {
    TPoste& poste = GetPoste();
    // Each starting value differs from the one the form will set, so that a change and its undoing
    // both show.
    poste.SetEnableDecalage(2);
    poste.SetDecalageFuseau(1);
    poste.SetNePasConserverTousLesControles(false);
    poste.SetFormatNomsFichiers(0);
    poste.SetEnablePda(false);
    poste.SetNotDecalageEteHiver(false);
    auto forme = Generaux();
    EXPECT_EQ(QApplication::focusWidget(), &Champ<QRadioButton>(*forme, "rbConserverTousLesControlesOui"));
    Champ<QRadioButton>(*forme, "rbConserverTousLesControlesNon").click();
    Champ<QSpinBox>(*forme, "SpinEditDecalageGMT").setValue(-3);
    Champ<QCheckBox>(*forme, "cbHeureDEte").click();
    Champ<QComboBox>(*forme, "cmbFormatNomsFichiers").setCurrentIndex(2);
    Champ<QCheckBox>(*forme, "cbEnablePda").click();
    Champ<QSpinBox>(*forme, "SpinEditRepereVitesse").setValue(100);
    // Choosing UTC last changes the mode alone: the shift of -3 entered before is still there when
    // it is checked below.
    Champ<QRadioButton>(*forme, "rbHeuresUTC").click();
    // These checks come before Annuler on purpose: the controls write to the workstation as they
    // change, so cancelling has to restore it and not just drop the form.
    EXPECT_TRUE(poste.GetNePasConserverTousLesControles());
    EXPECT_EQ(poste.GetDecalageFuseau(), -3);
    EXPECT_TRUE(poste.GetNotDecalageEteHiver());
    EXPECT_EQ(poste.GetFormatNomsFichiers(), 2);
    EXPECT_TRUE(poste.GetEnablePda());
    EXPECT_EQ(poste.GetEnableDecalage(), 1);
    forme->BitBtn2().click();
    EXPECT_FALSE(poste.GetNePasConserverTousLesControles());
    EXPECT_EQ(poste.GetDecalageFuseau(), 1);
    EXPECT_FALSE(poste.GetNotDecalageEteHiver());
    EXPECT_EQ(poste.GetFormatNomsFichiers(), 0);
    EXPECT_FALSE(poste.GetEnablePda());
    EXPECT_EQ(poste.GetEnableDecalage(), 2);
    // Setting the speed marker to 100 also sets this flag, so the undo has to cover it as well as
    // the visible value.
    EXPECT_FALSE(poste.GetMarqueurVitesseVitesseModifiee());
}

TEST_F(GenerauxTest, EscapeCancelsAndClosesTheDialog) {
    TPoste& poste = GetPoste();
    poste.SetEnablePda(false);
    auto forme = Generaux();
    Champ<QCheckBox>(*forme, "cbEnablePda").click();
    // Stops the test if the click had no effect, since the final check would then pass without any
    // undo.
    ASSERT_TRUE(poste.GetEnablePda());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // from the field that has the focus
    EXPECT_FALSE(forme->isVisible());
    EXPECT_EQ(forme->Resultat(), TFormAncetreDetail::Annule);
    EXPECT_FALSE(poste.GetEnablePda());
}

// ---- web services ----

TEST_F(GenerauxTest, AnAddressTypedThenCancelledLeavesTheStore) {
    // The address has to be in the store before the form opens, because the edit is filled from
    // it.
    SetUrlGreco("http://avant/");
    auto forme = Greco();
    auto& edit = Champ<QLineEdit>(*forme, "EditUrlGreco");
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(edit.text().toStdString(), "http://avant/");
    QTest::keyClicks(&edit, "x");
    forme->BitBtn2().click();
    EXPECT_EQ(Store("GrecoUrl"), "http://avant/");
    // Annuler also puts the old address back in the edit, not just in the store.
    EXPECT_EQ(edit.text().toStdString(), "http://avant/");
}

TEST_F(GenerauxTest, ValiderWritesBothAddressesAndMakesTheKey) {
    auto forme = Greco();
    // Opening the form creates nothing; the key appears when Valider writes the addresses.
    EXPECT_EQ(Store("GrecoUrl"), "<no key>");
    Champ<QLineEdit>(*forme, "EditUrlGreco").setText("http://greco/");
    Champ<QLineEdit>(*forme, "EditUrlChronoservices").setText("http://chrono/");
    forme->BitBtn1().click();
    EXPECT_EQ(Store("GrecoUrl"), "http://greco/");
    EXPECT_EQ(Store("ChronoservicesUrl"), "http://chrono/");
}

TEST_F(GenerauxTest, LeavingTheRegisterEditCopiesBothIntoTheWorkstation) {
    auto forme = Greco();
    auto& greco = Champ<QLineEdit>(*forme, "EditUrlGreco");
    auto& chrono = Champ<QLineEdit>(*forme, "EditUrlChronoservices");
    chrono.setText("http://chrono/");
    QTest::keyClicks(&greco, "http://greco/");
    // Nothing is copied while the register edit still has the focus, which it receives when the
    // form opens.
    EXPECT_EQ(GetPoste().GetUrlGreco(), "");
    chrono.setFocus();
    EXPECT_EQ(GetPoste().GetUrlGreco(), "http://greco/");
    // The second address was set from code and its edit was never left: leaving the register edit
    // copies both.
    EXPECT_EQ(GetPoste().GetUrlChronoservices(), "http://chrono/");
}

TEST_F(GenerauxTest, AStoreThatRefusesTheWriteShowsItsErrorAndTheWorkstationCopyIsSaved) {
    auto forme = Greco();
    auto& greco = Champ<QLineEdit>(*forme, "EditUrlGreco");
    QTest::keyClicks(&greco, "http://greco/");
    // Moving the focus copies the addresses into the workstation, which the last check depends on.
    Champ<QLineEdit>(*forme, "EditUrlChronoservices").setFocus();
    // An ordinary file named "bloque" stands where the store's folder would be, so
    // "bloque/registry.ini" can't be created and the write fails.
    temp.WriteFile("bloque", "");
    platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("bloque/registry.ini"));
    forme->BitBtn1().click();
    // Both addresses were due to be written, yet the user sees a single message.
    EXPECT_EQ(TakeMessages().size(), 1u);
    // The failed store write doesn't stop the workstation from being saved: the address is found
    // again after reading it back.
    EXPECT_EQ(GetPoste(Relit()->Reference()).GetUrlGreco(), "http://greco/");
}

}  // namespace
}  // namespace karvelon::test_ParametresGenerauxTest
