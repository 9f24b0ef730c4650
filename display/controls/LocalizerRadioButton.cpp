/*
 * Pairs a radio button without text with a child label, which is fitted again at each resize.
 */
#include "display/controls/LocalizerRadioButton.h"

namespace karvelon {

TLocalizerRadioButton::TLocalizerRadioButton(QWidget* parent)
    : QRadioButton(parent), label_(MakeChild<TZemCaptionLabel>(this)) {
    // click() also emits clicked, as a press on the button would; setChecked() would not.
    label_->OnClick = [this] { click(); };
    label_->FollowParent();
}

void TLocalizerRadioButton::SetCaption(const QString& caption) {
    caption_ = caption;
    setText(QString());
    label_->setText(caption);
    updateGeometry();
}

void TLocalizerRadioButton::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    label_->FollowParent();
}

}  // namespace karvelon
