/*
 * Keeps the box a mirror of the followed member: a click writes the opposite state to the member,
 * and Display then reads the member back.
 */
#include "display/controls/LocalizerBoldCheckBox.h"

#include "display/controls/ZemMessageDlg.h"

namespace karvelon {

TLocalizerBoldCheckBox::TLocalizerBoldCheckBox(QWidget* parent)
    : QCheckBox(parent), follower_([this] { Display(); }), label_(MakeChild<TZemCaptionLabel>(this)) {
    PlaceLabel();
    Display();
}

void TLocalizerBoldCheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    label_->setText(caption);
    updateGeometry();
}

void TLocalizerBoldCheckBox::Display() {
    const TVariant value = follower_.Variant();
    // An empty value shows as unchecked.
    setChecked(!value.IsEmpty() && value.AsBoolean());
}

void TLocalizerBoldCheckBox::nextCheckState() {
    if (readOnly_ || !follower_.MayModify()) return;
    try {
        follower_.WriteVariant(TVariant(!isChecked()));
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    // Runs after a failed write too, so the box shows what the member holds, not what was clicked.
    Display();
}

void TLocalizerBoldCheckBox::resizeEvent(QResizeEvent* event) {
    QCheckBox::resizeEvent(event);
    PlaceLabel();
}

void TLocalizerBoldCheckBox::PlaceLabel() { label_->FollowParent(); }

}  // namespace karvelon
