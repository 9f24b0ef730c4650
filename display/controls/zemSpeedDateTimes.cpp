/*
 * Ties a calendar button to a line edit whose text is the only store of the date: GetDate parses
 * it at each call and SetDate writes it back. A click runs Open, and the pop-up then answers
 * through SetDate and DoDateChange.
 */
#include "display/controls/zemSpeedDateTimes.h"

#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemGlyphs.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimesForm.h"
#include "display/core/zemEditRules.h"

namespace karvelon {

namespace {

// A plain edit: no mask, and not one of the program's own edit classes.
bool IsPlainEdit(const QLineEdit& edit) {
    // Comparing meta-objects turns away subclasses that have their own, which a qobject_cast would
    // accept.
    return edit.metaObject() == &QLineEdit::staticMetaObject && edit.inputMask().isEmpty();
}

}  // namespace

TzemSpeedDateTime::TzemSpeedDateTime(QWidget* parent) : QToolButton(parent) {
    resize(27, 21);
    setIcon(ZemGlyph(TZemGlyph::SpeedDateTime));
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &TzemSpeedDateTime::Open);
}

TDateTime TzemSpeedDateTime::GetDate() const {
    if (edit_ == nullptr) return 0;
    return SpeedDateOfText(CanonicalEditText(*edit_), CurrentZemFormatSettings(), Aujourdhui());
}

void TzemSpeedDateTime::SetDate(TDateTime date) {
    if (edit_ == nullptr) return;
    if (IsPlainEdit(*edit_) && edit_->isReadOnly()) return;
    edit_->setText(ToQString(SpeedDateText(date, CurrentZemFormatSettings())));
    if (edit_->isVisible() && edit_->isEnabled()) edit_->setFocus(Qt::OtherFocusReason);
}

void TzemSpeedDateTime::DoDateChange() { emit DateChange(GetDate()); }

void TzemSpeedDateTime::Open() { popup_ = TFormSpeedDateTimeForm::Ouvrir(*this); }

// The cast holds because only Open assigns popup_, from Ouvrir's result.
TFormSpeedDateTimeForm* TzemSpeedDateTime::Popup() const { return static_cast<TFormSpeedDateTimeForm*>(popup_.data()); }

}  // namespace karvelon
