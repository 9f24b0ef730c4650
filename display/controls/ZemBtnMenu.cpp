/*
 * Paints a menu button from two polygons and a centred caption, and sizes it from the font's
 * metrics. Caption and font changes go through FitCaption, which informs a layout and resizes the
 * widget itself; SetActive just repaints.
 */
#include "display/controls/ZemBtnMenu.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace karvelon {

namespace {
constexpr int kMargeLargeur = 13;
constexpr int kMargeHauteur = 10;
}  // namespace

TZemBtnMenu::TZemBtnMenu(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TZemBtnMenu::SetCaption(const QString& caption) {
    caption_ = caption;
    FitCaption();
    update();
}

void TZemBtnMenu::SetActive(bool active) {
    active_ = active;
    update();
}

QSize TZemBtnMenu::sizeHint() const {
    // A caption 60 wide in a font 16 high gives 73 by 26.
    return {fontMetrics().horizontalAdvance(caption_) + kMargeLargeur, fontMetrics().height() + kMargeHauteur};
}

QSize TZemBtnMenu::minimumSizeHint() const { return sizeHint(); }

// A layout places the button at its hint; one without a layout is resized here.
void TZemBtnMenu::FitCaption() {
    updateGeometry();
    // A height already given is kept; just the width follows the caption.
    resize(sizeHint().width(), height() > 0 ? height() : sizeHint().height());
}

void TZemBtnMenu::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitCaption();
}

void TZemBtnMenu::paintEvent(QPaintEvent*) {
    const QColor ink = isEnabled() ? QColor(Qt::darkBlue) : QColor(Qt::gray);
    const QColor face = palette().color(QPalette::Button);
    const int w = width(), h = height();
    QPainter painter(this);
    // The corner is cut from (w - 11, 0) to (w - 1, 10); w - 1 and h - 1 are the last pixels
    // inside the widget.
    const QPolygon outer({{0, 0}, {w - 11, 0}, {w - 1, 10}, {w - 1, h - 1}, {0, h - 1}});
    const QPolygon inner({{1, 1}, {w - 11, 1}, {w - 2, 10}, {w - 2, h - 2}, {1, h - 2}});
    painter.setBrush(active_ ? ink : face);
    // Filled without a pen first, then outlined twice in ink without a brush, so the inner outline
    // does not cover the fill.
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(outer);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ink);
    painter.drawPolygon(outer);
    painter.drawPolygon(inner);
    // Ink and face swap when active, or the caption would vanish in the fill.
    painter.setPen(active_ ? face : ink);
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(caption_);
    // The point is the text's baseline, hence the ascent: height 26, font height 16 and ascent 13
    // give y = 18.
    painter.drawText(QPoint((w - textWidth) / 2 - 1, (h - metrics.height()) / 2 + metrics.ascent()), caption_);
}

void TZemBtnMenu::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the button cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace karvelon
