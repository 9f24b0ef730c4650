/*
 * Converts dates and colours between the core's numbers and Qt's classes, and gives widgets a few
 * shared services. A date goes through ToQDate or FromQDate for its day, and the time of day is a
 * fraction of 86400000 milliseconds. The tag and the overlay mark are dynamic properties stored on
 * the object itself, so its class needs no field for them.
 */
#include "display/controls/zemQtSupport.h"

#include <cmath>

#include <QtCore/QVariant>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace karvelon {

namespace {
const char* const kTagProperty = "zemTag";
const char* const kSuperposeProperty = "zemSuperpose";
}  // namespace

QDateTime ToQDateTime(TDateTime value) {
    const QDate date = ToQDate(value);
    // The time is taken from the size of the fraction, also below zero: -1.25 gives 0.25, which is
    // 06:00.
    const double fraction = std::fabs(value - std::trunc(value));
    const auto msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    // Rounding can reach 86400000, which addMSecs would wrap to 00:00 of the same day; the cap
    // gives 23:59:59.999 instead.
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(msecs, 86399999)));
}

TDateTime FromQDateTime(const QDateTime& value) {
    const QTime time = value.time();
    return FromQDate(value.date()) + time.msecsSinceStartOfDay() / 86400000.0;
}

TDateTime FromQDate(const QDate& date) {
    if (!date.isValid()) return 0;
    return EncodeDate(date.year(), date.month(), date.day());
}

QDate ToQDate(TDateTime value) {
    // NaN and the infinities have no day to decode, so they give the day of value 0.
    if (!std::isfinite(value)) return QDate(1899, 12, 30);
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return QDate(year, month, day);
}

TDateTime Aujourdhui() { return FromQDate(QDate::currentDate()); }

QColor ToQColor(TColor color) {
    // 0x0000FF gives (255, 0, 0), pure red; bits above the low 24 are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

void SetChosenBaseColor(QWidget& widget, const QColor& color) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette(&widget).color(QPalette::Base));
    widget.setPalette(colours);
}

int WidgetTag(const QObject* object) {
    // A property that was never set reads as an invalid QVariant, whose toInt is 0.
    return object != nullptr ? object->property(kTagProperty).toInt() : 0;
}

void SetWidgetTag(QObject* object, int tag) {
    if (object != nullptr) object->setProperty(kTagProperty, tag);
}

int LargeurPourTexte(const QWidget& edit, const QString& texte) {
    constexpr int kCadreEtMarges = 12;  // frame, text margins and the cursor, both sides
    return edit.fontMetrics().horizontalAdvance(texte) + kCadreEtMarges;
}

bool EstSuperpose(const QWidget& widget) { return widget.property(kSuperposeProperty).toBool(); }

void SetSuperpose(QWidget& widget) { widget.setProperty(kSuperposeProperty, true); }

QString WidgetClassName(const QObject* object) {
    if (object == nullptr) return QString();
    // "karvelon::TZemPanel" becomes "TZemPanel". A class without Q_OBJECT appears under its
    // nearest base that has it.
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

TZemPanel::TZemPanel(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }

TZemCaptionLabel::TZemCaptionLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TZemCaptionLabel::FollowParent() {
    // On a parent of 100 x 20 the label is 79 x 18 and ends 2 pixels before the right edge.
    if (const QWidget* owner = parentWidget()) setGeometry(19, 1, owner->width() - 21, std::max(owner->height() - 2, 1));
}

QSize TZemCaptionLabel::ParentSizeHint(const QSize& parentHint) const {
    const QSize texte = sizeHint();
    // Adds back the margins that FollowParent takes off.
    return {std::max(parentHint.width(), texte.width() + 21), std::max(parentHint.height(), texte.height() + 2)};
}

void TZemCaptionLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TZemCaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing the button outside the label cancels the click, and an empty OnClick is skipped
    // because calling it would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

}  // namespace karvelon
