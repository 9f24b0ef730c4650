#pragma once
// The model-bound check box: it follows a Boolean member and writes each click into it. Its own
// caption stays empty; the caption is shown by a child label that the language layer renders,
// 19 pixels from the left, and a click on the label does not toggle the box.
#include <string>

#include <QtWidgets/QCheckBox>

#include "display/controls/zemQtSupport.h"
#include "display/core/zemModelWatch.h"

namespace karvelon {

class TLocalizerBoldCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TLocalizerBoldCheckBox(QWidget* parent = nullptr);

    // The handle is not owned; the expression is a member path from its element.
    void SetBoldHandle(TModelReferenceHandle* handle) { follower_.SetHandle(handle); }
    void SetExpression(std::string expression) { follower_.SetExpression(std::move(expression)); }
    const TModelMemberFollower& Follower() const { return follower_; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The user may not change the member.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    QLabel* CaptionLabel() const { return label_; }
    // Room for the whole caption beside the box.
    QSize sizeHint() const override { return label_->ParentSizeHint(QCheckBox::sizeHint()); }
    QSize minimumSizeHint() const override { return label_->ParentSizeHint(QCheckBox::minimumSizeHint()); }

protected:
    void nextCheckState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Display();
    void PlaceLabel();

    TModelMemberFollower follower_;
    QString caption_;
    bool readOnly_ = false;
    TZemCaptionLabel* label_;
};

}  // namespace karvelon
