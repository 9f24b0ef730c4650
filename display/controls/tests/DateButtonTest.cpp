// The date button and its calendar pop-up.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QPushButton>

#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/controls/zemSpeedDateTimesForm.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

using karvelon::testing::GuiTest;

// Each test works on one button in a small window. Edit() binds an edit and shows the window, and
// Open() clicks the button to bring up the calendar.
class DateButtonTest : public GuiTest {
protected:
    DateButtonTest() {
        window.resize(300, 100);
        button = MakeChild<TzemSpeedDateTime>(&window);
        button->move(150, 10);
    }

    // Each call creates a new edit and rebinds the button to it, so a loop over cases starts from
    // a fresh edit every time. The mask goes in before the text, so that the text is laid out by
    // the mask.
    QLineEdit& Edit(const QString& text, bool masked = false) {
        auto* edit = MakeChild<QLineEdit>(&window);
        if (masked) edit->setInputMask(ToQtInputMask("99/99/9999;1;_"));
        edit->setText(text);
        button->SetEditControl(edit);
        ShowActive(window);
        return *edit;
    }

    // The reference lasts as long as the pop-up, which deletes itself once closed, so it must not
    // be used after events have run past a close.
    TFormSpeedDateTimeForm& Open() {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_NE(button->Popup(), nullptr);
        return *button->Popup();
    }

    // The date is the first argument of the recorded signal, and index counts emissions from 0.
    static double Reported(const QSignalSpy& spy, int index) { return spy[index][0].toDouble(); }

    QWidget window;
    TzemSpeedDateTime* button = nullptr;
};

TEST_F(DateButtonTest, ReadsTheEditsDate) {
    EXPECT_EQ(button->size(), QSize(27, 21));
    EXPECT_EQ(button->GetDate(), 0);  // no edit bound
    struct Case {
        const char* Text;
        bool Masked;
        TDateTime Date;
    };
    // An empty text gives 0, masked or not. A text that is no date gives today instead: February
    // 2007 has 28 days, so 31/02/2007 falls in that case.
    const Case cases[] = {
        {"", true, 0},
        {"", false, 0},
        {"14/03/2006", true, EncodeDate(2006, 3, 14)},
        {"31/02/2007", false, Aujourdhui()},
        {"bientôt", false, Aujourdhui()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Edit(c.Text, c.Masked);
        EXPECT_EQ(button->GetDate(), c.Date);
    }
}

TEST_F(DateButtonTest, AnEmptyMaskOpensOnToday) {
    Edit("", true);
    TFormSpeedDateTimeForm& popup = Open();
    // The date kept for cancelling stays 0, although the calendar has to select some day and takes
    // today.
    EXPECT_EQ(popup.DateInitiale(), 0);
    EXPECT_EQ(popup.Calendar().selectedDate(), QDate::currentDate());
    EXPECT_EQ(popup.pos(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_DeleteOnClose));
    popup.close();
}

TEST_F(DateButtonTest, AnnulerPutsBackTheFormerDate) {
    QLineEdit& edit = Edit("14/03/2006", true);
    QSignalSpy changes(button, &TzemSpeedDateTime::DateChange);
    TFormSpeedDateTimeForm& popup = Open();
    EXPECT_EQ(popup.Calendar().selectedDate(), QDate(2006, 3, 14));
    popup.CalendarClick(QDate(2007, 1, 1));
    popup.CalendarClick(QDate(2007, 1, 2));
    EXPECT_EQ(edit.text(), "02/01/2007");
    EXPECT_TRUE(popup.isVisible());  // a click in the calendar keeps it open
    QTest::mouseClick(&popup.BitBtnAnnuler(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "14/03/2006");
    // Each of the two calendar clicks reports a change, and Annuler reports a third one that
    // carries the former date.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(Reported(changes, 2), EncodeDate(2006, 3, 14));
    // Qt defers the deletion of a window closed with WA_DeleteOnClose, so the events must run
    // before the button's pointer is seen to be null.
    ProcessEvents();
    EXPECT_EQ(button->Popup(), nullptr);  // it freed itself
}

TEST_F(DateButtonTest, ValiderAndVide) {
    QLineEdit& edit = Edit("14/03/2006", true);
    QSignalSpy changes(button, &TzemSpeedDateTime::DateChange);
    TFormSpeedDateTimeForm& popup = Open();
    popup.Calendar().setSelectedDate(QDate(2008, 8, 8));
    QTest::mouseClick(&popup.BitBtnValider(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "08/08/2008");
    EXPECT_TRUE(edit.hasFocus());
    QTest::mouseClick(&Open().BoutonVide(), Qt::LeftButton);
    EXPECT_EQ(CanonicalEditText(edit), "__/__/____");
    // Choosing the day and pressing Valider count as one change together. Vide adds the second,
    // which reports 0.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(Reported(changes, 1), 0);
}

TEST_F(DateButtonTest, AReadOnlyPlainEditStaysAsItIs) {
    QLineEdit& edit = Edit("14/03/2006");
    edit.setReadOnly(true);
    QSignalSpy changes(button, &TzemSpeedDateTime::DateChange);
    // The change is still signalled, but it reports the date the edit holds, 14/03/2006, and not
    // the day clicked.
    Open().CalendarClick(QDate(2007, 1, 1));
    EXPECT_EQ(edit.text(), "14/03/2006");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(Reported(changes, 0), EncodeDate(2006, 3, 14));
    button->Popup()->close();
    QLineEdit& masked = Edit("14/03/2006", true);  // another class of edit is written
    masked.setReadOnly(true);
    button->SetDate(EncodeDate(2009, 9, 9));
    EXPECT_EQ(masked.text(), "09/09/2009");
}

TEST_F(DateButtonTest, WritesABoundEditsMember) {
    TModelSpace space(ToyModel());
    space.Activate();
    TPersonne& personne = space.Create<TPersonne>();
    TModelReferenceHandle handle;
    handle.SetValue(&personne);
    auto* edit = MakeChild<TBoldMaskEditDateTime>(&window);
    edit->SetSaisieDate(true);
    edit->SetTypeDestination(TTypeDestination::tdDate);
    edit->SetExpression("naissance");
    edit->SetBoldHandle(&handle);
    auto* other = MakeChild<QLineEdit>(&window);
    other->move(0, 50);
    button->SetEditControl(edit);
    ShowActive(window);
    button->SetDate(EncodeDate(1980, 7, 14));
    EXPECT_TRUE(edit->hasFocus());
    // Moving the focus to the second edit makes the bound edit lose it, and the member is compared
    // after that.
    other->setFocus();
    ProcessEvents();
    EXPECT_EQ(personne.GetNaissance(), EncodeDate(1980, 7, 14));
    button->SetReadOnly(true);
    EXPECT_FALSE(button->isEnabled());
    delete edit;  // the button forgets it
    EXPECT_EQ(button->EditControl(), nullptr);
}

}  // namespace
}  // namespace karvelon::toy
