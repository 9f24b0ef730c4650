/*
 * Small helpers the dialogs use for their entry checks: a warning, a warning tied to a field,
 * blank tests and a length limit for memos.
 */
#include "forms/dialogs/uOutilsDialogues.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

void Avertit(const std::string& message) {
    ZemMessageDlg(ToQString(message), TMsgDlgType::mtWarning, TMsgDlgButtons{mbOK});
}

void SignaleChamp(const std::string& message, QWidget& champ) {
    Avertit(message);
    champ.setFocus();
}

std::string TexteSansBlancs(const QLineEdit& edit) { return edit.text().trimmed().toStdString(); }

// Trimming removes line breaks too, so a memo of empty lines counts as blank.
std::string TexteSansBlancs(const QPlainTextEdit& memo) { return memo.toPlainText().trimmed().toStdString(); }

void LimiteLongueur(QPlainTextEdit& memo, int max) {
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [&memo, max] {
        const QString texte = memo.toPlainText();
        if (texte.size() <= max)
            return;
        // setPlainText emits textChanged again: with max 200, a text of 250 is cut to 200 and the
        // nested call returns at the test. The cursor, sent to the start by the new text, is then
        // put at the end.
        memo.setPlainText(texte.left(max));
        memo.moveCursor(QTextCursor::End);
    });
}

}  // namespace karvelon
