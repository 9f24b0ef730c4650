#pragma once
// A header label of the main window bound to a handle: it shows the text of a member path from the
// handle's object (nothing while the handle is empty), as plain text.
#include <QtWidgets/QLabel>

#include "display/core/zemModelWatch.h"

namespace karvelon {

class TBoldLabelMain final : public QLabel {
public:
    explicit TBoldLabelMain(QWidget* parent);
    void SetHandle(TModelReferenceHandle* handle);
    void SetExpression(std::string expression);

private:
    void Refresh();

    TModelMemberFollower follower_;
};

}  // namespace karvelon
