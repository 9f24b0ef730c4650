#pragma once
// A check box whose caption is drawn by a label beside it, so that a translated caption of any
// length shows well. A click on the label toggles the box; a right click reports the box's state
// and Tag to its owner and changes nothing.
#include <QtWidgets/QCheckBox>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

class TLocalizerCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TLocalizerCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    // The box becomes as wide as the label + 26.
    void SetCaption(const QString& caption);
    int Tag() const { return WidgetTag(this); }
    void SetTag(int tag) { SetWidgetTag(this, tag); }
    QLabel* CaptionLabel() const { return label_; }
    // Room for the whole caption beside the box.
    QSize sizeHint() const override { return label_->ParentSizeHint(QCheckBox::sizeHint()); }
    QSize minimumSizeHint() const override { return label_->ParentSizeHint(QCheckBox::minimumSizeHint()); }

signals:
    // A right click: unchecked is 1 when the box is not checked, 0 when it is.
    void RightClicked(int unchecked, int tag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    TZemCaptionLabel* label_;
};

}  // namespace karvelon
