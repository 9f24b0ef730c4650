/*
 * Carries one member's text between the model and a line edit. Display pulls the text from the
 * follower; a user's change reaches TextChanged, which parks the handed text in pendingText_ and
 * raises pending_. Losing the focus runs Leave and WritesPending, which asks MayLeave, calls
 * WritePending and shows the element again; a refusal brings the focus back. Two flags keep the
 * directions apart: displaying_ marks changes made by the code itself, so that they do not become
 * pending, and pending_ stops Display from overwriting what was typed.
 */
#include "display/controls/LocalizerBoldEdit.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemEditRules.h"

namespace karvelon {

namespace {

constexpr int kButtonWidth = 17;
constexpr int kNoLimit = 32767;  // QLineEdit's own default

// Empty text (a lone Shift) and control characters (Ctrl+C gives U+0003) return false, so such
// keys skip the character check and reach QLineEdit.
bool IsPrintable(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

}  // namespace

TLocalizerBoldCustomEdit::TLocalizerBoldCustomEdit(QWidget* parent)
    : QLineEdit(parent), follower_([this] { Display(); }) {
    connect(this, &QLineEdit::textChanged, this, &TLocalizerBoldCustomEdit::TextChanged);
    // In a constructor the virtual ElementText resolves to this class's version; a derived
    // override takes effect from a later Display.
    Display();
}

TLocalizerBoldCustomEdit::~TLocalizerBoldCustomEdit() = default;

void TLocalizerBoldCustomEdit::SetBoldHandle(TModelReferenceHandle* handle) { follower_.SetHandle(handle); }

void TLocalizerBoldCustomEdit::SetExpression(std::string expression) { follower_.SetExpression(std::move(expression)); }

void TLocalizerBoldCustomEdit::SetReadOnly(bool value) {
    if (value == readOnly_) return;
    readOnly_ = value;
    Display();
}

void TLocalizerBoldCustomEdit::SetColor(const QColor& color) {
    color_ = color;
    Display();
}

void TLocalizerBoldCustomEdit::SetTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    ApplyAlignment();
}

void TLocalizerBoldCustomEdit::SetMaxLength(int value) {
    maxLength_ = value;
    Display();
}

void TLocalizerBoldCustomEdit::SetCharCase(TEditCharCase value) {
    charCase_ = value;
    Display();
}

std::string TLocalizerBoldCustomEdit::GetTexte() const {
    return ToStdString(inputMask().isEmpty() ? text() : displayText());
}

// ---- display ----

QString TLocalizerBoldCustomEdit::ElementText() { return ToQString(follower_.Text()); }

void TLocalizerBoldCustomEdit::Display() {
    QString shown = ElementText();
    if (charCase_ == TEditCharCase::ecUpperCase) shown = shown.toUpper();
    if (charCase_ == TEditCharCase::ecLowerCase) shown = shown.toLower();
    // setMaxLength may cut the text and setText replaces it; both emit textChanged, which
    // TextChanged must not take for typing.
    displaying_ = true;
    // A forced case also makes the edit read-only: the converted text is just a view and must not
    // be written back over the element's own.
    QLineEdit::setReadOnly(readOnly_ || !follower_.MayModify() || charCase_ != TEditCharCase::ecNormal);
    const int limit = EditLengthLimit(follower_.MaxLength(), maxLength_);
    setMaxLength(limit > 0 ? limit : kNoLimit);
    // A pending value is what the edit shows until it is written or dropped.
    if (!pending_ && shown != text()) setText(shown);
    displaying_ = false;
    QPalette colours = palette();
    // An invalid colour falls back to the application's palette, which undoes a colour set
    // earlier.
    colours.setColor(QPalette::Base, color_.isValid() ? color_ : QApplication::palette(this).color(QPalette::Base));
    setPalette(colours);
}

void TLocalizerBoldCustomEdit::ApplyInputMask(const QString& mask) {
    displaying_ = true;
    setInputMask(mask);
    displaying_ = false;
    // Text typed under the previous mask is dropped; with pending_ still set, Display would not
    // reload the element's text into the new mask.
    pending_ = false;
    Display();
}

// ---- editing ----

std::string TLocalizerBoldCustomEdit::HandedText(bool&) const { return GetTexte(); }

void TLocalizerBoldCustomEdit::TextChanged() {
    if (displaying_ || isReadOnly()) return;
    bool erreur = false;
    // The text is captured at the change, not at leaving. With erreur set it still becomes
    // pending, and the message comes on top.
    pendingText_ = HandedText(erreur);
    pending_ = true;
    if (erreur) ZemShowMessage(QStringLiteral("Erreur"));
}

// One unacceptable character refuses the whole typed text. Without an attribute nothing is refused
// here, and with a mask the mask does the filtering. The UTF-32 conversion makes a surrogate pair
// count as one character.
bool TLocalizerBoldCustomEdit::Refuses(const QString& typed) const {
    const TModelAttribute* attribute = follower_.Attribute();
    if (attribute == nullptr || !inputMask().isEmpty()) return false;
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    for (const char32_t c : typed.toStdU32String())
        if (!ModelTypeAcceptsChar(attribute->Info().Type(), c, settings)) return true;
    return false;
}

void TLocalizerBoldCustomEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pending_) {
        // Cleared before Display, which leaves the text alone while a value is pending. Without a
        // pending value, Escape goes on to QLineEdit.
        pending_ = false;
        Display();
        selectAll();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    if (!isReadOnly() && IsPrintable(event->text()) && Refuses(event->text())) {
        DoBeep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TLocalizerBoldCustomEdit::DoBeep() {
    if (beep_) QApplication::beep();
}

// ---- leaving ----

bool TLocalizerBoldCustomEdit::MayLeave(QString&) const { return true; }

void TLocalizerBoldCustomEdit::WritePending(const std::string& text) { follower_.WriteText(text); }

void TLocalizerBoldCustomEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ApplyAlignment();
}

void TLocalizerBoldCustomEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A pop-up or another window taking the focus is not leaving the edit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) Leave();
    ApplyAlignment();
}

void TLocalizerBoldCustomEdit::Leave() {
    QString message;
    if (!WritesPending(message)) RefuseLeaving(message);
}

// Same write as on leaving, but a refusal is just returned: the message is discarded and the focus
// stays where it is.
bool TLocalizerBoldCustomEdit::EcritSaisieEnCours() {
    QString message;
    return WritesPending(message);
}

bool TLocalizerBoldCustomEdit::WritesPending(QString& message) {
    if (!pending_) return true;
    if (!MayLeave(message)) return false;
    try {
        WritePending(pendingText_);
        // Reached only when WritePending did not throw, so a failed write keeps both the typed
        // text and its pending state for another try. Display then replaces the typed text with
        // the element's version of it.
        pending_ = false;
        Display();
    } catch (const std::exception& error) {
        message = ToQString(error.what());
        return false;
    }
    return true;
}

// The message is captured by value because Leave's local is gone when the timer fires; with this
// as context, the call is dropped if the edit is destroyed first.
void TLocalizerBoldCustomEdit::RefuseLeaving(const QString& message) {
    // After the focus change has run its course: the message, then the focus back here.
    QTimer::singleShot(0, this, [this, message] {
        if (!message.isEmpty()) ZemShowMessage(message);
        setFocus(Qt::OtherFocusReason);
    });
}

// While focused the text is left-aligned for typing; the chosen alignment returns when the focus
// goes.
void TLocalizerBoldCustomEdit::ApplyAlignment() {
    setAlignment(hasFocus() ? Qt::AlignLeft | Qt::AlignVCenter : alignment_ | Qt::AlignVCenter);
}

// ---- button ----

void TLocalizerBoldCustomEdit::SetButtonStyle(TBoldEditButtonStyle style) {
    buttonStyle_ = style;
    if (style == TBoldEditButtonStyle::bbsNone) {
        // Hidden, not deleted: a later style reuses the button and its single connection.
        if (button_ != nullptr) button_->hide();
        setTextMargins(0, 0, 0, 0);
        return;
    }
    if (button_ == nullptr) {
        button_ = MakeChild<QToolButton>(this);
        // Pressing the button must not take the focus from the edit, as that would count as
        // leaving and write the pending value.
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setCursor(Qt::ArrowCursor);
        connect(button_, &QToolButton::clicked, this, &TLocalizerBoldCustomEdit::ButtonPressed);
    }
    button_->setArrowType(style == TBoldEditButtonStyle::bbsCombo ? Qt::DownArrow : Qt::NoArrow);
    button_->setText(style == TBoldEditButtonStyle::bbsEllipsis ? QStringLiteral("...") : QString());
    button_->show();
    // Reserves 17 + 2 = 19 pixels on the right, so that the text does not run under the button.
    setTextMargins(0, 0, kButtonWidth + 2, 0);
    PlaceButton();
}

void TLocalizerBoldCustomEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TLocalizerBoldCustomEdit::PlaceButton() {
    if (button_ == nullptr) return;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Inside the frame at the right edge: width 100, height 21 and frame 2 give x = 81 and a
    // height of 17.
    button_->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, height() - 2 * frame);
}

void TLocalizerBoldCustomEdit::ButtonPressed() {
    if (focusPolicy() == Qt::NoFocus || !isEnabled()) return;
    // Focus first: another edit that still holds it leaves now and tries to write its pending
    // value before ButtonClick is emitted.
    setFocus(Qt::OtherFocusReason);
    DoButtonClick();
}

void TLocalizerBoldCustomEdit::DoButtonClick() { emit ButtonClick(); }

}  // namespace karvelon
