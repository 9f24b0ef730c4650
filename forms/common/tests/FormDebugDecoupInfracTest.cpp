// The cutting debug options over the workstation of a started persistence module.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include "forms/common/uFormDebugDecoupInfrac.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "shell/forms/tests/FormesFixture.h"

namespace karvelon::test_FormDebugDecoupInfrac {
namespace {

// Gives the workstation four distinct option values, so a mix-up between two of them would show.
class DebugDecoupTest : public testing::FormesTest {
protected:
    // In the two rest options 2 means ticked and 1 unticked, as the test checks on the boxes. They
    // have to be set before the form is built, which reads them then.
    DebugDecoupTest() {
        poste().SetOPTIONSREPOS8H(2);
        poste().SetOPTIONSREPOS45H(1);
        poste().SetOPTIONSREPOS8HVALUE(9);
        poste().SetOPTIONSREPOS45HVALUE(33);
    }
    TPoste& poste() { return GetPoste(module->Reference()); }
    template <class W>
    static W& Champ(QWidget& forme, const char* nom) {
        // A missing widget throws with its name: the function returns a reference, so it has
        // nothing to give back in that case.
        auto* widget = forme.findChild<W*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    // The order is the two tick options, then the two values, 8H before 45H each time.
    std::vector<int> Options() {
        return {poste().GetOPTIONSREPOS8H(), poste().GetOPTIONSREPOS45H(), poste().GetOPTIONSREPOS8HVALUE(),
                poste().GetOPTIONSREPOS45HVALUE()};
    }
};

TEST_F(DebugDecoupTest, TheFormShowsTheWorkstationAndWritesItBackOnlyWhenAccepted) {
    TFormDebugDecoupInfrac forme;
    EXPECT_TRUE(Champ<QRadioButton>(forme, "RadioButtonAutomatique").isChecked());
    EXPECT_TRUE(Champ<QCheckBox>(forme, "CheckBoxRepos8H").isChecked());
    EXPECT_FALSE(Champ<QCheckBox>(forme, "CheckBoxRepos45H").isChecked());
    EXPECT_EQ(Champ<QSpinBox>(forme, "SpinEditRepos8H").value(), 9);
    EXPECT_EQ(Champ<QSpinBox>(forme, "SpinEditRepos45H").value(), 33);

    // Cancelled: the choices never reach the workstation.
    Champ<QCheckBox>(forme, "CheckBoxRepos8H").setChecked(false);
    Champ<QSpinBox>(forme, "SpinEditRepos8H").setValue(11);
    // Accepte was not called, so the four starting values must still be there.
    EXPECT_EQ(Options(), (std::vector<int>{2, 1, 9, 33}));

    // Puts back the tick removed above. The 11 typed earlier stays in its box, which is why it is
    // expected after Accepte.
    Champ<QCheckBox>(forme, "CheckBoxRepos8H").setChecked(true);
    Champ<QCheckBox>(forme, "CheckBoxRepos45H").setChecked(true);
    Champ<QSpinBox>(forme, "SpinEditRepos45H").setValue(40);
    Champ<QCheckBox>(forme, "CheckBoxExportation").setChecked(true);
    Champ<QRadioButton>(forme, "RadioButtonSuisse").setChecked(true);
    forme.Accepte();
    EXPECT_EQ(Options(), (std::vector<int>{2, 2, 11, 40}));
    // Recalcul was left alone, so it shows that ticking the export box doesn't carry over to it.
    const TOptionsDecoupage options = forme.OptionsDecoupage();
    EXPECT_TRUE(options.Exportation);
    EXPECT_FALSE(options.Recalcul);
    EXPECT_EQ(options.Module, TModuleDecoupage::Suisse);

    // Unticking must write 1, not 0, and accepting the same form a second time must write again.
    Champ<QCheckBox>(forme, "CheckBoxRepos45H").setChecked(false);
    forme.Accepte();
    EXPECT_EQ(poste().GetOPTIONSREPOS45H(), 1);
}

}  // namespace
}  // namespace karvelon::test_FormDebugDecoupInfrac
