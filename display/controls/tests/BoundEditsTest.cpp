// The model-bound edits over the toy model: display, limits, keys, pending values and leaving.
#include <QtTest/QTest>

#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

using karvelon::testing::GuiTest;

// Gives the tests a person with known values, a handle on it and a plain edit that serves as the
// place to move the focus to.
class BoundEditsTest : public GuiTest {
protected:
    BoundEditsTest() : space(ToyModel()) {
        space.Activate();
        personne = &space.Create<TPersonne>();
        personne->SetNom("Martin");
        personne->SetDebut(EncodeDateTime(2006, 3, 14, 9, 30));
        personne->SetNaissance(EncodeDate(1970, 5, 1));
        personne->SetPause(EncodeTime(12, 15, 0));
        handle.SetValue(personne);
        window.resize(300, 120);
        other = MakeChild<QLineEdit>(&window);
        other->move(0, 90);
    }

    // Binds the edit, shows the window and puts the focus in the edit.
    template <class Edit>
    Edit& Bound(const char* path) {
        // The edit is fully bound before it is shown. The focus comes last because it needs an
        // active window, and the later call to Leave has an effect only if the edit had the focus.
        auto* edit = MakeChild<Edit>(&window);
        edit->SetExpression(path);
        edit->SetBoldHandle(&handle);
        edit->resize(200, 21);
        edit->show();
        ShowActive(window);
        edit->setFocus();
        return *edit;
    }

    // Types into the edit as the user would, over all of its text.
    static void Type(QLineEdit& edit, const char* text) {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    // Events are processed before returning, so that whatever leaving has queued, such as a return
    // of the focus, is done when the test checks it.
    void Leave() {
        other->setFocus();
        ProcessEvents();
    }

    // The space and the handle are declared before the window and so outlive the edits bound to
    // them.
    TModelSpace space;
    TPersonne* personne = nullptr;
    TModelReferenceHandle handle;
    QWidget window;
    QLineEdit* other = nullptr;
};

TEST_F(BoundEditsTest, ShowsTypesAndWritesOnLeaving) {
    auto& edit = Bound<TLocalizerBoldEdit>("nom");
    EXPECT_EQ(edit.text(), "Martin");
    Type(edit, "Durand");
    EXPECT_TRUE(edit.HasPendingValue());
    EXPECT_EQ(personne->GetNom(), "Martin");  // only when the focus leaves
    Leave();
    EXPECT_EQ(personne->GetNom(), "Durand");
    personne->SetNom("Petit");  // the model moves: the edit follows
    EXPECT_EQ(edit.text(), "Petit");
    // Without an element the edit has nothing to show or write, so it empties and refuses input.
    handle.SetValue(nullptr);
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(BoundEditsTest, LengthLimitOfTheEditAndOfTheMember) {
    auto& edit = Bound<TLocalizerBoldEdit>("nom");  // a member limited to 36
    const std::string typed(50, 'x');
    struct Case {
        int MaxLength;
        std::size_t Kept;
    };
    // The smaller limit wins and 0 means the edit sets none: 50 typed characters leave 10 with a
    // limit of 10, but 36 with 0 or 80, since the member itself stops at 36.
    for (const Case& c : {Case{10, 10}, Case{0, 36}, Case{80, 36}}) {
        SCOPED_TRACE(c.MaxLength);
        edit.SetMaxLength(c.MaxLength);
        Type(edit, typed.c_str());
        EXPECT_EQ(edit.GetTexte().size(), c.Kept);
        // Drops the typed text, so that the next case starts from the member's value with nothing
        // pending.
        QTest::keyClick(&edit, Qt::Key_Escape);
    }
}

TEST_F(BoundEditsTest, EscapeRestoresTheElementsText) {
    auto& edit = Bound<TLocalizerBoldEdit>("nom");
    Type(edit, "Durand");
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "Martin");
    EXPECT_FALSE(edit.HasPendingValue());
    EXPECT_EQ(edit.selectedText(), "Martin");
    Leave();
    EXPECT_EQ(personne->GetNom(), "Martin");
}

// Three separate reasons make an edit read-only: its own property, a derived member and a forced
// character case. In each case neither typing nor setText may leave a pending value.
TEST_F(BoundEditsTest, ReadOnlyNeverWrites) {
    struct Case {
        const char* Path;
        bool ReadOnlyProperty;
        TEditCharCase CharCase;
    };
    const Case cases[] = {
        {"nom", true, TEditCharCase::ecNormal},
        {"nbAmendes", false, TEditCharCase::ecNormal},  // derived: the element refuses
        {"nom", false, TEditCharCase::ecUpperCase},    // would change what it writes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        auto& edit = Bound<TLocalizerBoldEdit>(c.Path);
        edit.SetReadOnly(c.ReadOnlyProperty);
        edit.SetCharCase(c.CharCase);
        Type(edit, "Durand");
        edit.setText("Durand");  // even a program's change is not handed over
        Leave();
        EXPECT_FALSE(edit.HasPendingValue());
        EXPECT_EQ(personne->GetNom(), "Martin");
        EXPECT_EQ(personne->GetNbAmendes(), 0);
    }
}

TEST_F(BoundEditsTest, RefusedKeysBeepAndAreSwallowed) {
    auto* bureau = &space.Create<TDossier>();
    handle.SetValue(bureau);
    auto& edit = Bound<TLocalizerBoldEdit>("lieuType");
    // Silences the beep; the letter must be refused all the same.
    edit.SetBeep(false);
    // The letter is dropped without disturbing the digits around it, so "1a2" becomes "12" and is
    // written as the number 12.
    Type(edit, "1a2");
    EXPECT_EQ(edit.text(), "12");
    Leave();
    EXPECT_EQ(bureau->GetLieuType(), 12);
}

TEST_F(BoundEditsTest, AnUnreadableValueKeepsTheFocus) {
    auto* dossier = &space.Create<TDossier>();
    handle.SetValue(dossier);
    auto& edit = Bound<TLocalizerBoldEdit>("lieuType");
    // A lone sign can be the start of a number, so it is the conversion on leaving that has to
    // refuse it.
    edit.setText("-");  // a sign alone is no number
    Leave();
    // One message is expected, not one per change of focus. The focus then returns with the value
    // still pending, so the user can correct it.
    ASSERT_EQ(TakeMessages().size(), 1u);
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_TRUE(edit.HasPendingValue());
}

TEST_F(BoundEditsTest, ButtonTakesTheFocusThenReports) {
    auto& edit = Bound<TLocalizerBoldEdit>("nom");
    edit.SetButtonStyle(TBoldEditButtonStyle::bbsEllipsis);
    int clicks = 0;
    QObject::connect(&edit, &TLocalizerBoldCustomEdit::ButtonClick, [&clicks] { ++clicks; });
    // The focus is moved away first, so that the check after the click proves the button brought
    // it back.
    other->setFocus();
    ASSERT_NE(edit.Button(), nullptr);
    // In Qt a rectangle's right() is its last pixel, hence the 1. With a width of 200 and a frame
    // of 2, for example, the button must end at pixel 197.
    EXPECT_EQ(edit.Button()->geometry().right(), edit.width() - 1 - edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    QTest::mouseClick(edit.Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit.hasFocus());
    edit.setEnabled(false);
    EXPECT_FALSE(edit.Button()->isEnabled());
    edit.SetButtonStyle(TBoldEditButtonStyle::bbsNone);
    EXPECT_TRUE(edit.Button()->isHidden());
}

// Checks the translation of masks into Qt's own letters. Required letters and digits, L and 0,
// become A and 9, while the optional digit 9 becomes 0. The middle field of the mask and the
// leading exclamation mark have no counterpart in the result, and the blank character is kept.
TEST_F(BoundEditsTest, MaskedEditReadsItsLiteralsAndBlanks) {
    auto& edit = Bound<TBoldMaskEdit>("nom");
    edit.SetEditMask("LL-00;1;_");
    EXPECT_EQ(edit.inputMask(), "AA-99;_");
    Type(edit, "ab");
    // The literal dash and the unfilled blanks are part of GetTexte, whereas Qt's own text() would
    // leave the blanks out.
    EXPECT_EQ(edit.GetTexte(), "ab-__");
    EXPECT_EQ(ToQtInputMask("!99/99/9999;1;_"), "00/00/0000;_");
    // A bare h is a literal in the source mask but a hexadecimal digit in Qt's, so it must gain a
    // backslash.
    EXPECT_EQ(ToQtInputMask("\\Dh9;0;*"), "\\D\\h0;*");
    EXPECT_EQ(ToQtInputMask(""), "");
}

// The date-time edit's entry table, from typing to the member written.
TEST_F(BoundEditsTest, DateTimeEntryReachesTheMember) {
    using enum TTypeDestination;
    struct Case {
        const char* Path;
        bool Date, Time;
        TTypeDestination Destination;
        const char* Shown;
        const char* Typed;
        const char* Written;
    };
    // With one part shown, the other part of the member must survive: typing 15042007 over
    // 14/03/2006 changes the date and leaves 09:30. The digits are typed without separators
    // because the mask supplies them. The last two rows write to members that hold a date or a
    // time alone.
    const Case cases[] = {
        {"debut", true, false, tdDateTime, "14/03/2006", "15042007", "15/04/2007 09:30"},
        {"debut", false, true, tdDateTime, "09:30", "1045", "14/03/2006 10:45"},
        {"debut", true, true, tdDateTime, "14/03/2006 09:30", "150420071045", "15/04/2007 10:45"},
        {"naissance", true, false, tdDate, "01/05/1970", "02061971", "02/06/1971"},
        {"pause", false, true, tdTime, "12:15", "0830", "08:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        auto& edit = Bound<TBoldMaskEditDateTime>(c.Path);
        edit.SetSaisieDate(c.Date);
        edit.SetSaisieHeure(c.Time);
        edit.SetTypeDestination(c.Destination);
        EXPECT_EQ(edit.text(), c.Shown);
        Type(edit, c.Typed);
        Leave();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        // Read through the edit's own follower, so the same check serves whichever member the path
        // reaches.
        EXPECT_EQ(edit.Follower().Target().Member->GetAsText(), c.Written);
        // Three cases share this member and each expects the starting value, so it is put back
        // after every pass.
        personne->SetDebut(EncodeDateTime(2006, 3, 14, 9, 30));
    }
}

TEST_F(BoundEditsTest, DateTimeEditShowsZeroAsBlanksAndEmptiesTheMember) {
    // Set before the binding, so that the edit's first display is already that of an empty date.
    personne->SetDebut(0);
    auto& edit = Bound<TBoldMaskEditDateTime>("debut");
    edit.SetSaisieDate(true);
    EXPECT_EQ(edit.GetTexte(), "__/__/____");
    Type(edit, "01022003");
    Leave();
    // The day is typed first, so 01022003 means 1 February 2003.
    EXPECT_EQ(personne->GetDebut(), EncodeDate(2003, 2, 1));
    edit.setFocus();
    // An emptied date is a valid entry, unlike a half-filled one: leaving writes 0 without keeping
    // the focus.
    edit.clear();
    Leave();
    EXPECT_EQ(personne->GetDebut(), 0);
}

TEST_F(BoundEditsTest, LeavingWithAnInvalidTimeKeepsTheFocus) {
    auto& edit = Bound<TBoldMaskEditDateTime>("debut");
    edit.SetSaisieHeure(true);
    Type(edit, "12");  // "12:__"
    Leave();
    // The message quotes the text with its blanks, as the user sees it.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"'12:__' n'est pas une heure correcte"});
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(personne->GetDebut(), EncodeDateTime(2006, 3, 14, 9, 30));
    // Typing again replaces the refused text. The written value keeps the date of 14 March 2006
    // and takes 11:05 as its time.
    Type(edit, "1105");
    Leave();
    EXPECT_EQ(personne->GetDebut(), EncodeDateTime(2006, 3, 14, 11, 5));
}

TEST_F(BoundEditsTest, ADestinationTheModeCannotGiveSaysErreur) {
    auto& edit = Bound<TBoldMaskEditDateTime>("debut");
    edit.SetSaisieDate(true);
    // A date entry cannot supply a time, and the error comes at the first key typed, before any
    // attempt to leave.
    edit.SetTypeDestination(TTypeDestination::tdTime);
    Type(edit, "1");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Erreur"});
    QTest::keyClick(&edit, Qt::Key_Escape);
}

// What a form's "Valider" asks of the focused editor: the write of leaving, without its message.
TEST_F(BoundEditsTest, WritingThePendingValueLeavesTheFocusAndShowsNoMessage) {
    auto& edit = Bound<TBoldMaskEditDateTime>("debut");
    edit.SetSaisieHeure(true);
    Type(edit, "12");  // "12:__": leaving would refuse it with a message
    // The result tells the caller that the value was refused. The text stays pending, so a form
    // can stop there and leave the user in the editor.
    EXPECT_FALSE(EcritSaisieEnCours(window));
    EXPECT_TRUE(edit.HasPendingValue());
    Type(edit, "1105");
    EXPECT_TRUE(EcritSaisieEnCours(window));
    EXPECT_FALSE(edit.HasPendingValue());
    EXPECT_EQ(personne->GetDebut(), EncodeDateTime(2006, 3, 14, 11, 5));
    EXPECT_TRUE(edit.hasFocus());

    QWidget ailleurs;  // an editor outside the window part is not written
    Type(edit, "1200");
    // True here means that nothing in this widget was left unwritten; the focused edit belongs to
    // another window and keeps its pending 12:00.
    EXPECT_TRUE(EcritSaisieEnCours(ailleurs));
    EXPECT_TRUE(edit.HasPendingValue());
    QTest::keyClick(&edit, Qt::Key_Escape);
}

}  // namespace
}  // namespace karvelon::toy
