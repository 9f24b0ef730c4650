// The modification comment dialog and the activity-shift dialog.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <string>

#include "display/testing/GuiTest.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/forms/uFormCommentModifications.h"
#include "shell/forms/uFormPreModify.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {
namespace {

using testing::GuiTest;

class CommentPreModifyTest : public GuiTest {};

TEST_F(CommentPreModifyTest, TheCommentDialogClosesOnlyThroughValiderAndKeeps200Characters) {
    TFormCommentModifications dialogue;
    ShowActive(dialogue);
    EXPECT_FALSE(dialogue.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialogue.BitBtnAnnuler().isVisible());
    // Each é takes two bytes in UTF-8, so this text shows that the limit of 200 counts characters
    // and not bytes.
    dialogue.Memo1().setPlainText(QString(250, QChar(u'é')));
    EXPECT_EQ(dialogue.Memo1().toPlainText().size(), 200);
    dialogue.SetHistorique("Ancien commentaire");
    EXPECT_TRUE(dialogue.Memo2().isReadOnly());

    // Escape and close() are the two usual ways out of a dialog; both must leave it visible, so
    // that only the click below ends it.
    QTest::keyClick(&dialogue, Qt::Key_Escape);
    dialogue.close();
    EXPECT_TRUE(dialogue.isVisible());
    dialogue.BitBtnValider().click();
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromStdString(dialogue.Commentaire()), QString(200, QChar(u'é')));
}

TEST_F(CommentPreModifyTest, ShiftEntriesSpanTheSelectedEventsAndCanBeDeleted) {
    TModelSpace espace(ModelControle());
    espace.Activate();
    TLecture& lecture = espace.Create<TLecture>();
    TFormPreModify dialogue;
    dialogue.SetLecture(&lecture);

    // The events are deliberately out of order: deux starts before un. A span taken from the first
    // and last selected events would therefore start at 8:00 instead of 6:15.
    const TEventZEM un(true, EncodeDateTime(2024, 3, 1, 8, 0), EncodeDateTime(2024, 3, 1, 9, 30));
    const TEventZEM deux(true, EncodeDateTime(2024, 3, 1, 6, 15), EncodeDateTime(2024, 3, 1, 7, 0));
    const TEventZEM trois(true, EncodeDateTime(2024, 3, 2, 0, 0), EncodeDateTime(2024, 3, 2, 23, 0));
    struct Case {
        std::vector<const TEventZEM*> selection;
        TDateTime debut;
        TDateTime fin;
    };
    // The last case has no events and expects an inverted period, from the year 3000 to the year
    // 1000. Callers cannot assume that the start of an entry precedes its end.
    const Case cases[] = {
        {{&un}, EncodeDateTime(2024, 3, 1, 8, 0), EncodeDateTime(2024, 3, 1, 9, 30)},
        {{&un, &deux, &trois}, EncodeDateTime(2024, 3, 1, 6, 15), EncodeDateTime(2024, 3, 2, 23, 0)},
        {{}, EncodeDate(3000, 1, 1), EncodeDate(1000, 1, 1)},
    };
    for (const Case& c : cases) {
        const TPreModifyActivity& ajout = dialogue.AjoutePreModifyActivity(c.selection);
        EXPECT_NEAR(ajout.GetStartDateGMT(), c.debut, 1e-9);
        EXPECT_NEAR(ajout.GetEndDateGMT(), c.fin, 1e-9);
        // The new entry becomes the current one each time, which is what the delete button acts
        // on.
        EXPECT_EQ(dialogue.BoldListHandle1().CurrentElement(), &ajout);
    }
    EXPECT_EQ(lecture.GetrPreModifyActivity().Count(), 3);

    // Deleting the first of the three entries moves the second to index 0, recognised below by its
    // end on 2 March at 23:00.
    dialogue.BoldListHandle1().SetCurrentIndex(0);
    dialogue.SpeedButton2().click();
    ASSERT_EQ(lecture.GetrPreModifyActivity().Count(), 2);
    EXPECT_NEAR(lecture.GetrPreModifyActivity()[0]->GetEndDateGMT(), EncodeDateTime(2024, 3, 2, 23, 0), 1e-9);
    dialogue.BoldListHandle1().SetCurrentIndex(-1);
    dialogue.SpeedButton2Click();  // no current entry: nothing
    EXPECT_EQ(lecture.GetrPreModifyActivity().Count(), 2);
}

}  // namespace
}  // namespace karvelon
