/*
 * Leaves the check box's own text empty and shows the caption in a child label, whose clicks are
 * passed on as toggle().
 */
#include "display/controls/LocalizerCheckBox.h"

#include <QtGui/QMouseEvent>

namespace karvelon {

TLocalizerCheckBox::TLocalizerCheckBox(QWidget* parent) : QCheckBox(parent), label_(MakeChild<TZemCaptionLabel>(this)) {
    label_->move(19, 1);
    label_->OnClick = [this] { toggle(); };
}

void TLocalizerCheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    setText(QString());
    label_->setText(caption);
    updateGeometry();
    // The label must take its new size first, since the next line reads it: a 60-pixel label gives
    // a width of 86.
    label_->adjustSize();
    resize(label_->width() + 26, height());
}

void TLocalizerCheckBox::mousePressEvent(QMouseEvent* event) {
    // Kept from QCheckBox; the signal follows on release.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QCheckBox::mousePressEvent(event);
}

void TLocalizerCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit RightClicked(isChecked() ? 0 : 1, Tag());
        return;
    }
    QCheckBox::mouseReleaseEvent(event);
}

}  // namespace karvelon
