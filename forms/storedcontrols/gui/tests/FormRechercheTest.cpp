// The search window's widgets before any search: the page shown first, the period box and the
// pickers it enables, the result lists' columns; its texts after a change of language.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include "display/testing/GuiTest.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "platform/testing/TempFolder.h"
#include "shell/forms/uTraductionFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"

namespace karvelon::test_FormRechercheTest {
namespace {

using FormRecherche = karvelon::testing::GuiTest;

// Widgets are looked up by object name, so the names given here must match those in the form's
// design.
TEST_F(FormRecherche, ThePeriodBoxEnablesBothPickersAndTheListsHaveTheirColumns) {
    TFormRecherche forme;
    EXPECT_EQ(forme.findChild<QTabWidget*>("PageControl1")->currentIndex(), static_cast<int>(TOngletRecherche::Controle));
    EXPECT_EQ(forme.findChild<QLineEdit*>("EditNumeroBulletin")->maxLength(), 20);
    auto* periode = forme.findChild<QCheckBox*>("CheckBoxFiltragePeriode");
    const QList<QDateEdit*> pickers = {forme.findChild<QDateEdit*>("DateTimePickerStartDate"),
                                       forme.findChild<QDateEdit*>("DateTimePickerEndDate")};
    // When the box starts unticked, the first pass emits no toggled signal and so checks the
    // pickers' initial state; the next two go through the slot, on and then off.
    for (bool coche : {false, true, false}) {
        periode->setChecked(coche);
        for (QDateEdit* picker : pickers) EXPECT_EQ(picker->isEnabled(), coche) << picker->objectName().toStdString();
    }
    QTreeWidget& controles = forme.ListView(TOngletRecherche::Controle);
    // Stops the test when the count differs, because the lines below read column 4, the fifth.
    ASSERT_EQ(controles.columnCount(), 5);
    EXPECT_EQ(controles.headerItem()->text(4).toStdString(), "Numéro de bulletin");
    EXPECT_EQ(controles.columnWidth(4), 150);
    // The constructor sets these widths from its table: column 2 is 180 wide in the vehicle list
    // and 120 in the three others.
    EXPECT_EQ(forme.ListView(TOngletRecherche::Vehicule).columnWidth(2), 180);
}

// The window follows a change of language: its title, labels, tab titles and column titles, and
// its French texts come back.
TEST_F(FormRecherche, TheWindowFollowsAChangeOfLanguage) {
    karvelon::testing::TempFolder dossier;
    // Holds just the four texts the test reads. Column keys count from zero, so Columns.4 is the
    // fifth title.
    dossier.WriteFile("lang/ENG.lng",
                      "[Language]\nName=English\nCode=ENG\n[TFormRecherche]\nCaption=Search ...\nLabelNom.Caption=Name :\n"
                      "TabSheetConducteur.Caption=Driver\nListView4.Columns.4.Caption=Form number\n");
    TFormLocalisationConst textes;
    TZemLocalizer vocabulaire;
    TGestionLangues langues(textes, vocabulaire, dossier.Path());
    // Declared before the window, so it is already in place when the window is made and is
    // destroyed after it.
    const TTraductionFormes traduction(langues);
    TFormRecherche forme;
    auto& pages = *forme.findChild<QTabWidget*>("PageControl1");
    // Reads the widgets again at each call, so one lambda serves before and after each change. The
    // order is title, label, tab, column, and the expected lists must follow it.
    const auto textesFenetre = [&] {
        return std::vector<std::string>{forme.windowTitle().toStdString(),
                                        forme.findChild<QLabel*>("LabelNom")->text().toStdString(),
                                        pages.tabText(static_cast<int>(TOngletRecherche::Conducteur)).toStdString(),
                                        forme.ListView(TOngletRecherche::Controle).headerItem()->text(4).toStdString()};
    };
    const std::vector<std::string> francais{"Recherche ...", "Nom :", "Conducteur", "Numéro de bulletin"};
    EXPECT_EQ(textesFenetre(), francais);
    // A load that fails ends the test here, since the comparison after it would then say nothing
    // about the window.
    ASSERT_TRUE(langues.ChargeLangue("ENG"));
    EXPECT_EQ(textesFenetre(), (std::vector<std::string>{"Search ...", "Name :", "Driver", "Form number"}));
    // The test writes no FRA file, so the French texts have to come back without one in the
    // folder.
    ASSERT_TRUE(langues.ChargeLangue("FRA"));
    EXPECT_EQ(textesFenetre(), francais);
}

}  // namespace
}  // namespace karvelon::test_FormRechercheTest
