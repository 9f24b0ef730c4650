#pragma once
// Small helpers every widget of the program shares: text and date conversions between the core
// and Qt, colours given as TColor, the Tag a widget carries, the panel class, and the one place
// where widgets owned by their Qt parent are created.
#include <string>
#include <string_view>
#include <utility>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <functional>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// ---- ownership ----

// A widget (or other QObject) whose Qt parent, passed among the arguments, owns and frees it.
template <class T, class... Args>
T* MakeChild(Args&&... args) {
    return new T(std::forward<Args>(args)...);  // owned by the parent given in args
}

// A layout nested in another, which owns it.
template <class Layout, class Parent>
Layout* AddChildLayout(Parent& parent) {
    auto* child = new Layout;  // handed to parent at once
    parent.addLayout(child);
    return child;
}

// ---- texts ----

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToStdString(const QString& text) { return text.toStdString(); }

// ---- dates (TDateTime days since 30 December 1899, no time zone) ----

QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);
TDateTime FromQDate(const QDate& date);
QDate ToQDate(TDateTime value);
// Today at midnight.
TDateTime Aujourdhui();

// ---- colours ----

// TColor keeps red in its low byte, then green, then blue.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
// The background colour a form chose for an edit; invalid: the style's.
void SetChosenBaseColor(QWidget& widget, const QColor& color);
inline constexpr TColor clWhite = 0xFFFFFF;
// Background of a control locked read-only: RGB (181, 181, 181).
inline constexpr TColor kCouleurLectureSeule = 0xB5B5B5;

// ---- Tag ----

// The integer a form gives a widget to tell it apart (0 when none was given).
int WidgetTag(const QObject* object);
void SetWidgetTag(QObject* object, int tag);

// The width an edit needs to show the text whole (its frame and margins included).
int LargeurPourTexte(const QWidget& edit, const QString& texte);

// A widget laid over part of a sibling on purpose (a chart's zoom buttons on the chart).
bool EstSuperpose(const QWidget& widget);
void SetSuperpose(QWidget& widget);

// The class name of a widget as the messages show it, without the namespace.
QString WidgetClassName(const QObject* object);

// ---- panel ----

// A plain panel holding other controls: a raised frame that forms enable and disable as one.
class TZemPanel : public QFrame {
    Q_OBJECT
public:
    explicit TZemPanel(QWidget* parent = nullptr);
};

// ---- caption label ----

// The label that shows a control's caption beside it, as plain text (captions may come from
// cards and files). It takes the mouse clicks made on it: OnClick runs for a left click, and
// nothing reaches the control below.
class TZemCaptionLabel final : public QLabel {
public:
    explicit TZemCaptionLabel(QWidget* parent);
    std::function<void()> OnClick;
    // At (19, 1) on its parent, as wide as the parent - 21 and as high - 2 (anchored on all sides:
    // called again when the parent is resized).
    void FollowParent();
    // The size of a parent whose own hint is parentHint, with this label's whole text in its place.
    QSize ParentSizeHint(const QSize& parentHint) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace karvelon
