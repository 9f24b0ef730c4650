// Locking controls by their class, and the model-bound combo box with its hook and item painter.
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/LocalizerCheckBox.h"
#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/core/zemDisplayShell.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

using karvelon::testing::GuiTest;
using karvelon::testing::RenderWidget;

// The background expected of locked controls; white is expected again after unlocking.
const QColor kGris(181, 181, 181);
const QColor kBlanc(255, 255, 255);

// A widget's palette follows its current state, so for a disabled widget this reads the disabled
// colour.
QColor Base(const QWidget& widget) { return widget.palette().color(QPalette::Base); }

// Holds just the window, so that each test can build the controls whose class it wants to lock.
class ControlStateTest : public GuiTest {
protected:
    QWidget window;
};

TEST_F(ControlStateTest, EditsTurnGreyAndReadOnly) {
    auto* edit = MakeChild<QLineEdit>(&window);
    auto* bound = MakeChild<TLocalizerBoldEdit>(&window);
    auto* memo = MakeChild<QPlainTextEdit>(&window);
    edit->resize(120, 22);
    bound->move(0, 30);
    memo->move(0, 60);
    window.show();
    SetControlReadOnly(edit, true);
    SetControlReadOnly(bound, true);
    SetControlReadOnly(memo, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(bound->ReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(Base(*bound), kGris);
    EXPECT_EQ(Base(*memo), kGris);
    // The palette alone does not prove what is painted, so the edit is also drawn. Pixel (60, 11)
    // is the middle of its 120 by 22 area, and the edit is empty.
    QImage image = RenderWidget(*edit);
    EXPECT_EQ(image.pixelColor(60, 11), kGris);  // inside, where there is no text
    SetControlReadOnly(edit, false);
    SetControlReadOnly(bound, false);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(bound->ReadOnly());
    image = RenderWidget(*edit);
    EXPECT_EQ(image.pixelColor(60, 11), kBlanc);
    EXPECT_EQ(Base(*bound), kBlanc);
    KeepImageOnFailure(window, "edits");
}

// Locking takes two forms here: most of these classes are disabled, while a picker stays enabled
// and just changes its background.
TEST_F(ControlStateTest, EnabledOrColourByClass) {
    auto* radio = MakeChild<QRadioButton>(&window);
    auto* panel = MakeChild<TZemPanel>(&window);
    auto* picker = MakeChild<TZemDateTimePicker>(&window);
    auto* check = MakeChild<TLocalizerBoldCheckBox>(&window);
    auto* group = MakeChild<TLocalizerRadioGroup>(&window);
    auto* box = MakeChild<QGroupBox>(&window);
    auto* push = MakeChild<QPushButton>(&window);
    auto* dateButton = MakeChild<TzemSpeedDateTime>(&window);
    group->resize(200, 78);
    group->SetItems({"Un", "Deux"});
    // The radio buttons must exist before the lock, as the checks below look at the second one.
    group->ConstruireBoutons();
    // The element type is spelled out because pointers to different classes give the compiler no
    // common type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{radio, panel, picker, check, group, box, push, dateButton})
        SetControlReadOnly(control, true);
    for (QWidget* control : std::initializer_list<QWidget*>{radio, panel, check, group, box, push, dateButton})
        EXPECT_FALSE(control->isEnabled()) << ToStdString(WidgetClassName(control));
    EXPECT_TRUE(check->ReadOnly());
    // Qt reports a child as disabled when its parent is, so the lock on the group reaches its
    // buttons.
    EXPECT_FALSE(group->Buttons()[1]->isEnabled());
    EXPECT_TRUE(picker->isEnabled());  // pickers only change colour
    EXPECT_EQ(Base(*picker), kGris);
    SetControlReadOnly(group, false);
    SetControlReadOnly(picker, false);
    EXPECT_TRUE(group->Buttons()[1]->isEnabled());
    EXPECT_EQ(Base(*picker), kBlanc);
}

// A class that is not handled gives a message with its name and keeps its state, so a forgotten
// control shows up instead of being silently skipped.
TEST_F(ControlStateTest, UnknownClassesAreReportedAndLeftAlone) {
    auto* label = MakeChild<QLabel>(&window);
    auto* localised = MakeChild<TLocalizerCheckBox>(&window);
    auto* grid = MakeChild<TzemBoldGrid>(&window);  // only the sorting grid is known
    // Null is ignored without a message: four calls are made and three messages are expected.
    SetControlReadOnly(nullptr, true);
    for (QWidget* control : std::initializer_list<QWidget*>{label, localised, grid}) {
        SetControlReadOnly(control, true);
        EXPECT_TRUE(control->isEnabled());
    }
    // The messages come in the order of the calls.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"ReadOnly : QLabel", "ReadOnly : TLocalizerCheckBox",
                                                        "ReadOnly : TzemBoldGrid"}));
}

// Locking colours the columns one by one, and column 0, the indicator, must keep its own look. The
// two columns added below therefore have the indexes 1 and 2.
TEST_F(ControlStateTest, SortingGridGreysItsColumnsButTheIndicator) {
    TModelSpace space(ToyModel());
    space.Activate();
    TModelListHandle list;
    list.SetClass(space, TPersonne::StaticClassInfo());
    for (int i = 0; i < 3; ++i) space.Create<TPersonne>();
    auto* grid = MakeChild<TzemBoldSortingGrid>(&window);
    grid->AddColumn("", "nom");
    grid->AddColumn("", "prenom");
    grid->SetBoldHandle(&list);
    grid->resize(200, 120);
    window.show();
    SetControlReadOnly(grid, true);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->Column(1).Color, kGris);
    EXPECT_EQ(grid->Column(2).Color, kGris);
    // An invalid colour means that the column has none of its own, which is also the state that
    // unlocking restores.
    EXPECT_FALSE(grid->Column(0).Color.isValid());
    const QImage image = RenderWidget(*grid->viewport());
    const QRect firstRow = grid->visualRect(grid->model()->index(1, 0));
    // The colour is read from the grid after it was disabled, so it matches the state in which the
    // image was drawn.
    EXPECT_EQ(image.pixelColor(firstRow.center()), grid->palette().color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(grid->visualRect(grid->model()->index(1, 2)).center()), kGris);
    SetControlReadOnly(grid, false);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(grid->Column(1).Color.isValid());
    KeepImageOnFailure(*grid, "grid");
}

// Two handles work together: one holds the file whose role is written, the other lists that file's
// people as the choices. Both hang on the same root.
class BoundComboTest : public ControlStateTest {
protected:
    BoundComboTest() : space(ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        // The order of creation fixes the positions used by the tests: Martin is 0 and Durand is
        // 1.
        for (const char* nom : {"Martin", "Durand"}) dossier->GetrPersonne().AddNew().SetNom(nom);
        root.SetValue(dossier);
        people.SetRoot(&root, "rPersonne");
        people.SetExpression("nom");
        combo = MakeChild<TzemBoldComboBox>(&window);
        combo->SetBoldListHandle(&people);
        combo->SetExpression("rResponsable");
        combo->SetBoldHandle(&root);
    }

    TModelSpace space;
    TDossier* dossier = nullptr;
    TModelReferenceHandle root;
    TModelListHandle people;
    TzemBoldComboBox* combo = nullptr;
};

TEST_F(BoundComboTest, PickingWritesTheRoleOnceHooked) {
    EXPECT_EQ(combo->count(), 2);
    // No person holds the role yet, so nothing is selected.
    EXPECT_EQ(combo->currentIndex(), -1);
    dossier->SetrResponsable(dossier->GetrPersonne()[0]);
    EXPECT_EQ(combo->currentText(), "Martin");
    // Emitting the signal stands for the user's pick without opening the list.
    emit combo->activated(1);  // without the hook nothing is written
    EXPECT_EQ(dossier->GetrResponsable(), dossier->GetrPersonne()[0]);
    // The hook comes with the call itself, even when it unlocks a combo that was not locked, so a
    // form has to make this call before picks are written.
    SetControlReadOnly(combo, false);  // installs the hook
    // The checks that follow mean nothing without the hook, so the test stops here if it is
    // absent.
    ASSERT_TRUE(combo->OnSelectChanged);
    emit combo->activated(1);
    EXPECT_EQ(dossier->GetrResponsable(), dossier->GetrPersonne()[1]);
    EXPECT_EQ(combo->currentText(), "Durand");
    // The hook is still in place, but this setting stops it from writing, so the pick of position
    // 0 leaves Durand in the role.
    combo->SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
    emit combo->activated(0);
    EXPECT_EQ(dossier->GetrResponsable(), dossier->GetrPersonne()[1]);
}

TEST_F(BoundComboTest, AnEmptyFirstItemStandsForNoObject) {
    // The extra line moves the people down by one: position 2 is now person 1, and position 0
    // writes a null role.
    combo->SetEmptyFirstItem(true);
    SetControlReadOnly(combo, false);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(0), QString());
    emit combo->activated(2);
    EXPECT_EQ(dossier->GetrResponsable(), dossier->GetrPersonne()[1]);
    EXPECT_EQ(combo->currentText(), "Durand");
    emit combo->activated(0);
    EXPECT_EQ(dossier->GetrResponsable(), nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Picking the empty line also clears the current element of the list handle, so both handles
    // agree that nobody is chosen.
    EXPECT_EQ(people.CurrentElement(), nullptr);
}

TEST_F(BoundComboTest, ReadOnlyComboLosesItsListOrItsPanel) {
    SetControlReadOnly(combo, true);
    EXPECT_TRUE(combo->ReadOnly());
    // The combo turns editable so that it has a line edit, which can then be made read-only while
    // still showing its text.
    EXPECT_TRUE(combo->isEditable());
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_EQ(Base(*combo), kGris);
    // The hook is installed by the lock as well, so it is the read-only state that must stop this
    // write.
    emit combo->activated(1);
    EXPECT_EQ(dossier->GetrResponsable(), nullptr);
    SetControlReadOnly(combo, false);
    EXPECT_FALSE(combo->isEditable());
    auto* panel = MakeChild<TZemPanel>(&window);
    // The tag marks the panel as the one to lock in place of the combo inside it. It is set before
    // the combo moves in and is locked.
    SetWidgetTag(panel, 30);
    combo->setParent(panel);
    SetControlReadOnly(combo, true);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(combo->isEditable());  // the panel is locked instead
}

TEST_F(BoundComboTest, PlainComboAndTheBulgarianPainter) {
    // A minimal shell that answers the one question asked of it, the application mode.
    struct Bulgare : IZemDisplayShell {
        int ModeApplication() const override { return kModeApplicationBulgare; }
    } bulgare;
    auto* plain = MakeChild<QComboBox>(&window);
    plain->addItems({"Un", "Deux"});
    SetControlReadOnly(plain, true);
    EXPECT_TRUE(plain->isEditable());
    EXPECT_EQ(Base(*plain), kGris);
    SetControlReadOnly(plain, false);
    EXPECT_FALSE(plain->isEditable());
    // Unlocking alone does not install the special painter; the mode must ask for it too.
    EXPECT_EQ(dynamic_cast<TComboItemDelegate*>(plain->itemDelegate()), nullptr);
    SetZemDisplayShell(&bulgare);
    SetControlReadOnly(plain, false);
    EXPECT_NE(dynamic_cast<TComboItemDelegate*>(plain->itemDelegate()), nullptr);
    // Locking takes the painter away again, even while the mode still asks for it.
    SetControlReadOnly(plain, true);
    EXPECT_EQ(dynamic_cast<TComboItemDelegate*>(plain->itemDelegate()), nullptr);
    // The shell is a local object, so it must be uninstalled before the test returns.
    SetZemDisplayShell(nullptr);
}

TEST_F(BoundComboTest, ItemPainterDrawsTwoPixelsRight) {
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 0, 60, 20);
    option.palette = QPalette(Qt::black, Qt::white);
    // Text and background are set explicitly, so that the search for dark pixels does not depend
    // on the desktop's theme.
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    option.font = window.font();
    ComboDrawItem(painter, option, "III");
    // Painting must be finished before the image's pixels are read.
    painter.end();
    // Starts at the image's width, which no column can equal. If nothing dark is drawn it stays at
    // 80 and the upper bound below fails.
    int left = image.width();
    // Columns are scanned from the left. The inner break leaves one column, and the changed value
    // of left then ends the outer loop.
    for (int x = 0; x < image.width() && left == image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 128) {
                left = x;
                break;
            }
    // The rectangle starts at 10, so a shift of two pixels gives 12. The two further pixels leave
    // room for the blank space a font puts before its first letter.
    EXPECT_GE(left, 12);
    EXPECT_LE(left, 14);
}

}  // namespace
}  // namespace karvelon::toy
