#pragma once
// A radio button whose caption is drawn by a label beside it; a click on the label checks it.
#include <QtWidgets/QRadioButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

class TLocalizerRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TLocalizerRadioButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QLabel* CaptionLabel() const { return label_; }
    // Room for the whole caption beside the box.
    QSize sizeHint() const override { return label_->ParentSizeHint(QRadioButton::sizeHint()); }
    QSize minimumSizeHint() const override { return label_->ParentSizeHint(QRadioButton::minimumSizeHint()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption_;
    TZemCaptionLabel* label_;
};

}  // namespace karvelon
