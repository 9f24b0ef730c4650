// The search window's widgets before any search: the page shown first, the period box and the
// pickers it enables, the result lists' columns.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include "display/testing/GuiTest.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"

namespace karvelon::test_FormRechercheTest {
namespace {

using FormRecherche = karvelon::testing::GuiTest;

TEST_F(FormRecherche, ThePeriodBoxEnablesBothPickersAndTheListsHaveTheirColumns) {
    TFormRecherche forme;
    EXPECT_EQ(forme.findChild<QTabWidget*>("PageControl1")->currentIndex(), static_cast<int>(TOngletRecherche::Controle));
    EXPECT_EQ(forme.findChild<QLineEdit*>("EditNumeroBulletin")->maxLength(), 20);
    auto* periode = forme.findChild<QCheckBox*>("CheckBoxFiltragePeriode");
    const QList<QDateEdit*> pickers = {forme.findChild<QDateEdit*>("DateTimePickerStartDate"),
                                       forme.findChild<QDateEdit*>("DateTimePickerEndDate")};
    for (bool coche : {false, true, false}) {
        periode->setChecked(coche);
        for (QDateEdit* picker : pickers) EXPECT_EQ(picker->isEnabled(), coche) << picker->objectName().toStdString();
    }
    QTreeWidget& controles = forme.ListView(TOngletRecherche::Controle);
    ASSERT_EQ(controles.columnCount(), 5);
    EXPECT_EQ(controles.headerItem()->text(4).toStdString(), "Numéro de bulletin");
    EXPECT_EQ(controles.columnWidth(4), 150);
    EXPECT_EQ(forme.ListView(TOngletRecherche::Vehicule).columnWidth(2), 180);
}

}  // namespace
}  // namespace karvelon::test_FormRechercheTest
