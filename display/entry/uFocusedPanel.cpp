/*
 * Shows focus through the Window palette colour and selection through a frame drawn in paintEvent,
 * so the two states appear independently of each other.
 */
#include "display/entry/uFocusedPanel.h"

#include <QPainter>

namespace karvelon {

TFocusedPanel::TFocusedPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Read once, so a later palette change leaves the unfocused colour as it was.
    face_ = palette().color(QPalette::Button);
    Fond(face_);
}

void TFocusedPanel::Fond(const QColor& couleur) {
    QPalette p = palette();
    p.setColor(QPalette::Window, couleur);
    setPalette(p);
}

void TFocusedPanel::SetIsSelected(bool value) {
    if (value == selected_) return;
    selected_ = value;
    update();
}

void TFocusedPanel::focusInEvent(QFocusEvent* event) {
    Fond(QColor(128, 128, 128));
    QWidget::focusInEvent(event);
}

void TFocusedPanel::focusOutEvent(QFocusEvent* event) {
    Fond(face_);
    QWidget::focusOutEvent(event);
}

void TFocusedPanel::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TFocusedPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!selected_) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    // In a 100 by 30 panel the line covers x 1 to 98 and y 1 to 28, because drawRect with a
    // 1-pixel pen reaches one pixel past the given width and height.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

}  // namespace karvelon
