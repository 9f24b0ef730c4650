/*
 * Edits a model member's text in a multi-line field. Typing only marks the text as pending; it is
 * written when the focus leaves or when EcritSaisieEnCours is called, and Escape drops it. Display
 * brings the field in line with the member but leaves pending text alone, and a second flag keeps
 * the memo's own text changes from counting as typing.
 */
#include "display/controls/zemBoldMemo.h"

#include <algorithm>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

TzemBoldMemo::TzemBoldMemo(QWidget* parent) : QPlainTextEdit(parent), follower_([this] { Display(); }) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TzemBoldMemo::TextChanged);
    Display();
}

TzemBoldMemo::~TzemBoldMemo() = default;

void TzemBoldMemo::SetBoldHandle(TModelReferenceHandle* handle) { follower_.SetHandle(handle); }

void TzemBoldMemo::SetExpression(std::string expression) { follower_.SetExpression(std::move(expression)); }

void TzemBoldMemo::SetReadOnly(bool value) {
    readOnly_ = value;
    Display();
}

void TzemBoldMemo::SetColor(const QColor& color) {
    color_ = color;
    Display();
}

// A negative length becomes 0, which TextChanged takes as no limit.
int TzemBoldMemo::MaxLength() const { return std::max(follower_.MaxLength(), 0); }

void TzemBoldMemo::Display() {
    // setPlainText emits textChanged, which would otherwise mark the displayed value as typed.
    displaying_ = true;
    QPlainTextEdit::setReadOnly(readOnly_ || !follower_.MayModify());
    // A pending value is what the memo shows until it is written or dropped.
    const QString shown = ToQString(follower_.Text());
    // Equal text is not set again, as that would move the cursor and clear the undo history.
    if (!pending_ && shown != toPlainText()) setPlainText(shown);
    displaying_ = false;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color_.isValid() ? color_ : QApplication::palette(this).color(QPalette::Base));
    setPalette(colours);
}

void TzemBoldMemo::TextChanged() {
    if (displaying_ || isReadOnly()) return;
    const int limite = MaxLength();
    if (limite > 0 && toPlainText().size() > limite) {
        // Typed or pasted beyond the member's length: the end is cut off.
        displaying_ = true;
        // With a limit of 5, "abcdefg" becomes "abcde", wherever the extra characters were typed.
        // setPlainText puts the cursor at the start, hence the move to the end.
        setPlainText(toPlainText().left(limite));
        moveCursor(QTextCursor::End);
        displaying_ = false;
    }
    pending_ = true;
}

void TzemBoldMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pending_) {
        // Cleared first, or Display would keep the typed text.
        pending_ = false;
        Display();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TzemBoldMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The user has only opened a menu or switched windows, so the text stays pending.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    QString message;
    if (WritesPending(message)) return;
    // Deferred until the focus change is over; with the memo as context, the call is dropped if
    // the memo is destroyed first.
    QTimer::singleShot(0, this, [this, message] {
        ZemShowMessage(message);
        setFocus(Qt::OtherFocusReason);
    });
}

bool TzemBoldMemo::EcritSaisieEnCours() {
    QString message;
    return WritesPending(message);
}

bool TzemBoldMemo::WritesPending(QString& message) {
    if (!pending_) return true;
    try {
        follower_.WriteText(ToStdString(toPlainText()));
        // Cleared only after the write succeeds: a refused text stays in the memo, still pending,
        // and a Display during the write does not replace it.
        pending_ = false;
        Display();
    } catch (const std::exception& error) {
        message = ToQString(error.what());
        return false;
    }
    return true;
}

}  // namespace karvelon
