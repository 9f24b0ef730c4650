/*
 * Shows a date or a time of a model element in a Qt date-time editor, together with marks for an
 * empty part. Display reads the followed value and hands it to SetBoldDate or SetBoldTime; a
 * user's change comes back through UserChanged, which writes it at once, without a pending stage.
 * boundToDate_ chooses the part in both directions, and displaying_ stops a value set by the code
 * from being written back. The frames wrap a picker in a panel and do its sizing.
 */
#include "display/controls/ZemDateTimePicker.h"

#include <cmath>

#include <QtWidgets/QApplication>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr int kFrameWidth = 115;
constexpr int kFrameHeight = 21;

// A text value counts as empty too, so the callers do not ask it for a number.
bool EmptiesPart(const TVariant& value) {
    return value.IsEmpty() || value.Kind() == TVariantKind::Text;
}

// The whole part is the day and the fraction the time: 45000.75 splits into 45000 and 0.75, which
// is 18:00.
double DayPart(TDateTime value) { return std::trunc(value); }
double TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

}  // namespace

TZemDateTimePicker::TZemDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent), follower_([this] { Display(); }) {
    setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    SetKind(TKind::dtkDate);
    SetValue(0);
    // Connected last, so that setting up the initial value does not run UserChanged.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TZemDateTimePicker::UserChanged);
}

void TZemDateTimePicker::SetKind(TKind kind) {
    setDisplayFormat(kind == TKind::dtkDate ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm"));
    setCalendarPopup(kind == TKind::dtkDate);
}

TDateTime TZemDateTimePicker::Value() const { return FromQDateTime(dateTime()); }

void TZemDateTimePicker::SetValue(TDateTime value) {
    // setDateTime emits dateTimeChanged, which UserChanged would otherwise take for the user's
    // change and write to the element.
    displaying_ = true;
    setDateTime(ToQDateTime(value));
    displaying_ = false;
}

void TZemDateTimePicker::SetBoldDate(const TVariant& value) {
    dateEmpty_ = EmptiesPart(value);
    // Replaces the day and keeps the time: a picker at 45000.75 given 45010.25 ends at 45010.75.
    // An empty date becomes day 0.
    SetValue((dateEmpty_ ? 0 : DayPart(value.AsFloat())) + TimePart(Value()));
    MarksChanged();
}

void TZemDateTimePicker::SetBoldTime(const TVariant& value) {
    timeEmpty_ = EmptiesPart(value);
    // The mirror case: the day stays, and an empty time becomes midnight.
    SetValue(DayPart(Value()) + (timeEmpty_ ? 0 : TimePart(value.AsFloat())));
    MarksChanged();
}

void TZemDateTimePicker::BindBoldDate(TModelReferenceHandle* handle, std::string expression) {
    Bind(handle, std::move(expression), true);
}

void TZemDateTimePicker::BindBoldTime(TModelReferenceHandle* handle, std::string expression) {
    Bind(handle, std::move(expression), false);
}

void TZemDateTimePicker::Bind(TModelReferenceHandle* handle, std::string expression, bool date) {
    // Set before the follower is touched, because Display relies on it to choose the part. The
    // expression precedes the handle, so that a new handle is not read through the old path.
    boundToDate_ = date;
    follower_.SetExpression(std::move(expression));
    follower_.SetHandle(handle);
}

void TZemDateTimePicker::Display() {
    // Without a handle the picker keeps the value the program gave it.
    if (follower_.Handle() == nullptr) return;
    const TVariant value = follower_.Variant();
    if (boundToDate_) SetBoldDate(value);
    else SetBoldTime(value);
}

void TZemDateTimePicker::UserChanged() {
    if (displaying_) return;
    // A change by the user fills the part, so its mark goes before BoldDate or BoldTime is read
    // for writing.
    if (boundToDate_) dateEmpty_ = false;
    else timeEmpty_ = false;
    MarksChanged();
    if (!follower_.MayModify()) return;
    try {
        follower_.WriteVariant(boundToDate_ ? BoldDate() : BoldTime());
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

void TZemDateTimePicker::SetColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette(this).color(QPalette::Base));
    setPalette(colours);
}

// ---- the picker with a text when empty ----

TZemJvDateTimePicker::TZemJvDateTimePicker(QWidget* parent) : TZemDateTimePicker(parent) {}

void TZemJvDateTimePicker::SetNoDateText(const QString& text) {
    noDateText_ = text;
    // Makes the new text take effect at once on a picker that is already empty.
    MarksChanged();
}

void TZemJvDateTimePicker::MarksChanged() {
    // Qt shows the special text at the minimum value: the minimum is the empty date then.
    if (DateEmpty() && !noDateText_.isEmpty()) {
        // Raising the minimum to the current value puts the picker at its minimum without changing
        // what it holds.
        setMinimumDateTime(dateTime());
        setSpecialValueText(noDateText_);
    } else {
        setSpecialValueText(QString());
        // Lowers the minimum again, or dates before the former empty value could not be chosen.
        setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    }
}

// ---- frames ----

TFrameDateTimePicker::TFrameDateTimePicker(QWidget* parent, int panelWidth, bool anchored, const QString& noDateText)
    : QFrame(parent), panel_(MakeChild<QFrame>(this)), panelWidth_(panelWidth), anchored_(anchored) {
    panel_->setFrameShape(QFrame::NoFrame);
    if (noDateText.isEmpty()) {
        picker_ = MakeChild<TZemDateTimePicker>(panel_);
    } else {
        auto* picker = MakeChild<TZemJvDateTimePicker>(panel_);
        picker->SetNoDateText(noDateText);
        picker_ = picker;
    }
    resize(kFrameWidth, kFrameHeight);
}

void TFrameDateTimePicker::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // An anchored panel keeps its right margin: with 106 of 115 the margin is 9, so a frame 150
    // wide gets a panel of 141. Otherwise the panel width stays fixed.
    const int panelWidth = anchored_ ? width() - (kFrameWidth - panelWidth_) : panelWidth_;
    panel_->setGeometry(0, 0, panelWidth, height());
    picker_->setGeometry(panel_->rect());
}

TFrameDateTimePickerDate::TFrameDateTimePickerDate(QWidget* parent) : TFrameDateTimePicker(parent, 106, true) {}

TFrameJvDateTimePickerDate::TFrameJvDateTimePickerDate(QWidget* parent)
    : TFrameDateTimePicker(parent, 106, true, QStringLiteral("Saisir date --->")) {}

// The panel stays 78 wide however wide the frame becomes.
TFrameDateTimePickerHeure::TFrameDateTimePickerHeure(QWidget* parent) : TFrameDateTimePicker(parent, 78, false) {
    Picker().SetKind(TZemDateTimePicker::TKind::dtkTime);
}

}  // namespace karvelon
