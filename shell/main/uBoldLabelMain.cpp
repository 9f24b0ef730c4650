/*
 * Keeps a label's text in step with its member follower: a new handle, a new expression and the
 * follower's own callback all end in Refresh, and losing the object clears it.
 */
#include "shell/main/uBoldLabelMain.h"

#include "display/controls/zemQtSupport.h"

namespace karvelon {

TBoldLabelMain::TBoldLabelMain(QWidget* parent) : QLabel(parent), follower_([this] { Refresh(); }) {
    setTextFormat(Qt::PlainText);
    follower_.SetOnLost([this] { clear(); });
}

void TBoldLabelMain::SetHandle(TModelReferenceHandle* handle) {
    follower_.SetHandle(handle);
    Refresh();
}

void TBoldLabelMain::SetExpression(std::string expression) {
    follower_.SetExpression(std::move(expression));
    Refresh();
}

void TBoldLabelMain::Refresh() { setText(ToQString(follower_.Text())); }

}  // namespace karvelon
