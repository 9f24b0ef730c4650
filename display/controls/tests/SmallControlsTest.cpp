// Bound check box, pickers and their frames, the message dialog; localised check box, radio
// button and radio group, page control and menu button.
#include <memory>
#include <vector>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerCheckBox.h"
#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/LocalizerPageControl.h"
#include "display/controls/LocalizerRadioButton.h"
#include "display/controls/ZemBtnMenu.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

using karvelon::testing::GuiTest;

// The shared person starts with actif false, so a test can tell a click that writes the member
// from one that does not. The handle is declared after the space and is therefore destroyed before
// it.
class SmallControlsTest : public GuiTest {
protected:
    SmallControlsTest() : space(ToyModel()) {
        space.Activate();
        personne = &space.Create<TPersonne>();
        personne->SetActif(false);
        handle.SetValue(personne);
    }

    TModelSpace space;
    TPersonne* personne = nullptr;
    TModelReferenceHandle handle;
};

TEST_F(SmallControlsTest, BoundCheckBoxCaptionLabelAndClicks) {
    TLocalizerBoldCheckBox box;
    box.resize(200, 17);
    box.SetCaption("Actif au moment du contrôle");
    box.SetExpression("actif");
    box.SetBoldHandle(&handle);
    box.show();
    // The caption is shown by a separate label and the box's own text stays empty.
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.CaptionLabel()->geometry().topLeft(), QPoint(19, 1));
    // The label starts at 19 and ends 2 pixels before the right edge: 200 - 21 = 179, and 300 - 21
    // = 279 after the resize below.
    EXPECT_EQ(box.CaptionLabel()->width(), 179);
    EXPECT_EQ(box.CaptionLabel()->text(), "Actif au moment du contrôle");
    // Clicking the caption of the bound box changes nothing, unlike the localised check box tested
    // further down. The next click, at (7, 8), falls left of the label, on the box itself.
    QTest::mouseClick(box.CaptionLabel(), Qt::LeftButton);
    EXPECT_FALSE(personne->GetActif());
    EXPECT_FALSE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_TRUE(personne->GetActif());
    personne->SetActif(false);
    EXPECT_FALSE(box.isChecked());
    // A read-only box ignores the click, so the member keeps the false set just before.
    box.SetReadOnly(true);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_FALSE(personne->GetActif());
    box.resize(300, 17);
    EXPECT_EQ(box.CaptionLabel()->width(), 279);
}

TEST_F(SmallControlsTest, PickerVariantProperties) {
    TZemDateTimePicker picker;
    picker.SetValue(EncodeDateTime(2007, 2, 28, 10, 30));
    // An empty variant clears the day and leaves the time of day alone.
    picker.SetBoldDate(TVariant());
    EXPECT_TRUE(picker.DateEmpty());
    EXPECT_EQ(picker.Value(), EncodeTime(10, 30, 0));  // 30 December 1899, the time kept
    EXPECT_EQ(picker.date(), QDate(1899, 12, 30));
    // The day alone is taken from 39000.75. Its fraction, 18:00, is dropped and the picker's 10:30
    // stays.
    picker.SetBoldDate(TVariant(39000.75));
    EXPECT_FALSE(picker.DateEmpty());
    EXPECT_EQ(picker.Value(), 39000 + EncodeTime(10, 30, 0));
    // A text that is no time counts as empty, which puts the time of day back to 0 and keeps the
    // day.
    picker.SetBoldTime(TVariant("texte"));
    EXPECT_TRUE(picker.TimeEmpty());
    EXPECT_EQ(picker.Value(), 39000);
    picker.SetBoldTime(TVariant::FromDate(0.25));
    EXPECT_FALSE(picker.TimeEmpty());
    // Reading the time back gives the whole value, day 39000 plus 0.25 for 06:00, and not the
    // fraction alone.
    EXPECT_EQ(picker.BoldTime().AsFloat(), 39000.25);
}

TEST_F(SmallControlsTest, PickerBoundToAMember) {
    personne->SetNaissance(EncodeDate(1970, 5, 1));
    TZemDateTimePicker picker;
    picker.BindBoldDate(&handle, "naissance");
    EXPECT_EQ(picker.date(), QDate(1970, 5, 1));
    picker.setDate(QDate(1971, 6, 2));  // as the user would
    EXPECT_EQ(personne->GetNaissance(), EncodeDate(1971, 6, 2));
    // With no object behind the handle the member has no value, and the picker turns empty rather
    // than keeping the last date.
    handle.SetValue(nullptr);
    EXPECT_TRUE(picker.DateEmpty());
}

TEST_F(SmallControlsTest, PickerFrames) {
    TFrameDateTimePickerDate date;
    TFrameJvDateTimePickerDate jv;
    TFrameDateTimePickerHeure heure;
    // The list's type is spelled out because the three addresses have different types, from which
    // no common one would be deduced.
    for (QFrame* frame : std::initializer_list<QFrame*>{&date, &jv, &heure}) EXPECT_EQ(frame->size(), QSize(115, 21));
    date.show();
    jv.show();
    heure.show();
    // The panel is 9 pixels narrower than its frame: 115 - 9 = 106, and 215 - 9 = 206 once the
    // frame is widened.
    EXPECT_EQ(date.Panel().width(), 106);
    EXPECT_EQ(date.Picker().geometry(), date.Panel().rect());
    EXPECT_EQ(heure.Picker().width(), 78);
    EXPECT_EQ(heure.Picker().displayFormat(), "HH:mm");
    // An empty date shows a prompt in place of a date, and setting a date removes it.
    jv.Picker().SetBoldDate(TVariant());
    EXPECT_EQ(jv.Picker().text(), "Saisir date --->");
    jv.Picker().SetBoldDate(TVariant(39000.0));
    EXPECT_NE(jv.Picker().text(), "Saisir date --->");
    date.resize(215, 21);  // anchored: the panel keeps its margins
    EXPECT_EQ(date.Panel().width(), 206);
}

TEST_F(SmallControlsTest, MessageDialogAndNotifier) {
    // The answer is prepared before the dialog is asked for, so the call returns at once with
    // mrYes and its arguments can be examined.
    dialogs.Answer(mrYes);
    EXPECT_EQ(ZemMessageDlg("Supprimer ?", TMsgDlgType::mtConfirmation, {mbYes, mbNo}, "BGR", 12), mrYes);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].LanguageCode, "BGR");
    EXPECT_EQ(dialogs.Messages()[0].HelpContext, 12);
    EXPECT_TRUE(dialogs.Messages()[0].Buttons.Contains(mbNo));
    TZemDialogNotifier notifier;
    SetZemNotifier(&notifier);
    GetZemNotifier().ShowMessage("Carte retirée");
    // The notifier is a local object registered by address, so it is withdrawn before it goes out
    // of scope.
    SetZemNotifier(nullptr);
    // The dialog's text and the notifier's both arrive in the same record, in the order they were
    // shown.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Supprimer ?", "Carte retirée"}));
}

TEST_F(SmallControlsTest, LocalisedCheckBoxRightClickAndCaption) {
    QWidget owner;
    auto* box = MakeChild<TLocalizerCheckBox>(&owner);
    box->SetTag(2);
    box->setChecked(true);
    box->SetCaption("Vitesse");
    // The box sizes itself to its caption, the label's width plus 26 pixels.
    EXPECT_EQ(box->width(), box->CaptionLabel()->width() + 26);
    EXPECT_EQ(box->CaptionLabel()->pos(), QPoint(19, 1));
    QSignalSpy rightClicks(box, &TLocalizerCheckBox::RightClicked);
    owner.show();
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(7, 8));
    ASSERT_EQ(rightClicks.count(), 1);
    // The first argument is 0 while the box is checked and 1 once it is unchecked, as the last
    // line shows. The second is the tag. The right click itself leaves the state alone.
    EXPECT_EQ(rightClicks[0], (QVariantList{0, 2}));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box->CaptionLabel(), Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());  // the label toggles
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(7, 8));
    EXPECT_EQ(rightClicks[1], (QVariantList{1, 2}));
}

TEST_F(SmallControlsTest, LocalisedRadioButtonLabelChecks) {
    // Both buttons need the same parent, since Qt makes radio buttons exclusive among siblings.
    QWidget owner;
    auto* first = MakeChild<TLocalizerRadioButton>(&owner);
    auto* second = MakeChild<TLocalizerRadioButton>(&owner);
    second->move(0, 30);
    first->resize(150, 17);
    second->resize(150, 17);
    first->SetCaption("Jour");
    second->SetCaption("Semaine");
    owner.show();
    // In a button of 150 by 17 the label starts at (19, 1) and leaves 2 pixels at the right, 150 -
    // 21 = 129, and 1 below it.
    EXPECT_EQ(first->CaptionLabel()->geometry(), QRect(19, 1, 129, 15));
    QTest::mouseClick(second->CaptionLabel(), Qt::LeftButton);
    EXPECT_TRUE(second->isChecked());
    QTest::mouseClick(first->CaptionLabel(), Qt::LeftButton);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
}

TEST_F(SmallControlsTest, RadioGroupLaysItsItemsOutRowByRowBelowItsTitle) {
    for (const int columns : {3, 1, 2}) {
        SCOPED_TRACE(columns);
        TLocalizerRadioGroup group;
        group.setTitle(QStringLiteral("Type de transport"));
        group.SetColumns(columns);
        group.SetItems({"Transport interieur", "Transport international", "Cabotage"});
        group.ConstruireBoutons();
        group.resize(group.minimumSizeHint());  // the smallest size its layout allows
        group.show();
        ProcessEvents();
        // The loop indexes buttons and labels up to 2, so a wrong count has to stop the test here.
        ASSERT_EQ(group.Buttons().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const QRect bouton = group.Buttons()[i]->geometry();
            const QRect label = group.Labels()[i]->geometry();
            EXPECT_EQ(WidgetTag(group.Buttons()[i]), static_cast<int>(i));
            EXPECT_GT(bouton.top(), group.fontMetrics().height()) << "below the title";
            EXPECT_GT(label.left(), bouton.right());
            EXPECT_GE(label.width(), group.Labels()[i]->sizeHint().width()) << "the whole text";
            if (i == 0)
                continue;
            const QRect avant = group.Labels()[i - 1]->geometry();
            // An item begins a row when its index is a multiple of the column count. With 2
            // columns, item 1 stands beside item 0 and item 2 opens the next row; with 1 column,
            // every item after the first does.
            if (i % static_cast<std::size_t>(columns) != 0)
                EXPECT_GT(bouton.left(), avant.right()) << "beside the item before, on its row";
            else
                EXPECT_GT(bouton.top(), avant.bottom()) << "on the next row";
        }
    }
}

TEST_F(SmallControlsTest, RadioGroupSelection) {
    TLocalizerRadioGroup group;
    group.resize(200, 78);
    group.SetItems({"Un", "Deux", "Trois"});
    // An index set before the buttons exist is kept, and the matching button is checked when they
    // are built.
    group.SetItemIndex(1);
    group.ConstruireBoutons();
    EXPECT_TRUE(group.Buttons()[1]->isChecked());
    group.SetItemIndex(5);  // stored, the buttons stay
    EXPECT_EQ(group.ItemIndex(), 5);
    EXPECT_TRUE(group.Buttons()[1]->isChecked());
    // -1 has to leave no button checked, which Qt's exclusive radio buttons do not allow by simply
    // unchecking the checked one.
    group.SetItemIndex(-1);
    for (QRadioButton* button : group.Buttons()) EXPECT_FALSE(button->isChecked());
    // The spy starts after the selections made in code, so what it counts comes from the mouse
    // clicks below.
    QSignalSpy clicks(&group, &TLocalizerRadioGroup::Click);
    group.show();
    QTest::mouseClick(group.Labels()[2], Qt::LeftButton);  // labels do not react
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(group.Buttons()[2], Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    group.SetItems({"A", "B", "C", "D"});  // the labels take the texts, no button is added
    EXPECT_EQ(group.Buttons().size(), 3u);
    EXPECT_EQ(group.Labels()[0]->text(), "A");
    group.SetEnabled(false);
    EXPECT_FALSE(group.Buttons()[0]->isEnabled());
}

TEST_F(SmallControlsTest, PageControlWidensTheActiveTab) {
    TLocalizerPageControl pages;
    pages.addTab(MakeChild<QWidget>(&pages), "  Conducteur ");
    pages.addTab(MakeChild<QWidget>(&pages), "Véhicule");
    pages.resize(500, 200);
    pages.show();
    QTabBar& bar = *pages.tabBar();
    // The widths are taken while page 0 is active, so each tab can be compared with itself after
    // the switch.
    const int activeBefore = bar.tabRect(0).width();
    const int otherBefore = bar.tabRect(1).width();
    pages.setCurrentIndex(1);
    EXPECT_LT(bar.tabRect(0).width(), activeBefore);
    EXPECT_GT(bar.tabRect(1).width(), otherBefore + 60);
    // The widening does not alter the stored caption: tabText still returns it with its own
    // leading and trailing spaces.
    EXPECT_EQ(bar.tabText(0), "  Conducteur ");
    KeepImageOnFailure(pages, "pages");
}

// A hidden page leaves no trace: the tabs after it draw their own captions where a control
// without that page draws them.
TEST_F(SmallControlsTest, PageControlDrawsNothingOfAHiddenPage) {
    // Builds the same control with or without a middle page that is then hidden. The hidden
    // caption is wide, so any trace of it would move or overlap what follows.
    const auto tabs = [](bool avecCachee) {
        auto pages = std::make_unique<TLocalizerPageControl>();
        pages->addTab(MakeChild<QWidget>(pages.get()), "Description");
        if (avecCachee) pages->addTab(MakeChild<QWidget>(pages.get()), "WWWWWWWW");
        pages->addTab(MakeChild<QWidget>(pages.get()), "Lieu");
        if (avecCachee) pages->setTabVisible(1, false);
        pages->resize(400, 120);
        pages->show();
        return pages;
    };
    auto avec = tabs(true);
    auto sans = tabs(false);
    for (int active : {0, 1}) {
        // The hidden page still counts in the indexes, so the last page is 2 in one control and 1
        // in the other.
        avec->setCurrentIndex(active == 0 ? 0 : 2);
        sans->setCurrentIndex(active);
        const QImage image = avec->tabBar()->grab().toImage();
        // The two tab bars are compared pixel by pixel, which covers the positions of the captions
        // as well as their texts.
        EXPECT_EQ(image, sans->tabBar()->grab().toImage()) << active;
        KeepImageOnFailure(*avec->tabBar(), "hidden-page");
    }
}

TEST_F(SmallControlsTest, MenuButtonFitsItsCaption) {
    QWidget owner;
    auto* button = MakeChild<TZemBtnMenu>(&owner);
    button->resize(40, 24);
    button->SetCaption("Contrôle");
    owner.show();
    // Setting the caption replaces the width of 40 given above by the text's width plus 13.
    EXPECT_EQ(button->width(), button->fontMetrics().horizontalAdvance("Contrôle") + 13);
    button->SetActive(true);
    const QImage image = KeepImage(*button, "active");
    EXPECT_EQ(image.pixelColor(3, 12), QColor(Qt::darkBlue));  // filled inside the outline
    // A point close to the top right corner must not have the fill colour, which shows that the
    // filled shape is not a full rectangle.
    EXPECT_NE(image.pixelColor(button->width() - 2, 2), QColor(Qt::darkBlue));  // the cut corner
    QSignalSpy clicks(button, &TZemBtnMenu::Clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// A row of menu buttons with a stretch, one stacked over a label as the main window does: each
// keeps its caption's width + 13 and a text's height, and a click at its centre reaches it.
TEST_F(SmallControlsTest, MenuButtonsKeepTheirSizeInALayoutWithAStretch) {
    QWidget owner;
    auto* ligne = MakeChild<QHBoxLayout>(&owner);
    std::vector<TZemBtnMenu*> boutons;
    // Adds a button to whichever box layout it is given and records it, so the buttons of the row
    // and of the stack go through the same checks.
    const auto bouton = [&](QBoxLayout& layout, const char* caption) {
        auto* b = MakeChild<TZemBtnMenu>(&owner);
        b->SetCaption(QString::fromUtf8(caption));
        layout.addWidget(b);
        boutons.push_back(b);
    };
    bouton(*ligne, "Contrôle");
    auto* pile = AddChildLayout<QVBoxLayout>(*ligne);
    bouton(*pile, "Conducteurs");
    pile->addWidget(MakeChild<QLabel>(QStringLiteral("0"), &owner));
    bouton(*ligne, "Entreprise");
    // The window is made wider than its content needs, and the stretch is there to take the
    // surplus so that the buttons keep their widths.
    ligne->addStretch(1);
    bouton(*ligne, "Quitter");
    owner.resize(800, 120);
    owner.show();
    ProcessEvents();
    for (TZemBtnMenu* b : boutons) {
        SCOPED_TRACE(b->Caption().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->width(), b->fontMetrics().horizontalAdvance(b->Caption()) + 13);
        EXPECT_GT(b->height(), b->fontMetrics().height());
        // The centre is expressed in the owner's coordinates to ask which widget lies there. If a
        // label or a neighbour covered the button, childAt would return that instead and the
        // assertion would stop before the click.
        const QPoint centre = b->mapTo(&owner, b->rect().center());
        QWidget* cible = owner.childAt(centre);
        ASSERT_EQ(cible, b);
        QSignalSpy clicks(b, &TZemBtnMenu::Clicked);
        QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(&owner, centre));
        EXPECT_EQ(clicks.count(), 1);
    }
}

}  // namespace
}  // namespace karvelon::toy
