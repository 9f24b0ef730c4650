/*
 * Completes composite panels, holds their locked sizes and finds the child that takes the focus.
 * Loaded records the size and runs OnCreateComposite, on an explicit call or at the first polish
 * event; after that resizeEvent restores a locked dimension.
 */
#include "display/panels/VisualContainers.h"

#include <algorithm>
#include <vector>

#include <QtCore/QEvent>

#include "display/controls/ZemMessageDlg.h"

namespace karvelon {

namespace {

// The destructor comes through here too, and an exception leaving a destructor would end the
// program.
void RunHandler(const std::function<void(TCustomVisualContainer&)>& handler, TCustomVisualContainer& panel) {
    if (!handler) return;
    try {
        handler(panel);
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

// The widgets directly on container, in the order the focus chain visits them.
std::vector<QWidget*> ChildrenInTabOrder(QWidget& container) {
    std::vector<QWidget*> children;
    // The focus chain is a ring through the whole window, hence the stop at container and the
    // filter on direct children.
    for (QWidget* w = container.nextInFocusChain(); w != nullptr && w != &container; w = w->nextInFocusChain())
        if (w->parentWidget() == &container && !w->isWindow() &&
            std::find(children.begin(), children.end(), w) == children.end())
            children.push_back(w);
    return children;
}

bool CanTakeFocus(const QWidget& widget) { return widget.isEnabled() && !widget.isHidden(); }

bool IsTabStop(const QWidget& widget) { return (widget.focusPolicy() & Qt::TabFocus) != 0; }

}  // namespace

QWidget* FirstFocusableChild(QWidget& container) {
    for (QWidget* child : ChildrenInTabOrder(container)) {
        if (!CanTakeFocus(*child)) continue;
        if (IsTabStop(*child)) return child;
        if (QWidget* inner = FirstFocusableChild(*child)) return inner;
    }
    return nullptr;
}

TCustomVisualContainer::TCustomVisualContainer(QWidget* parent) : QWidget(parent) {}

// The derived panel's own members are already destroyed when this handler runs.
TCustomVisualContainer::~TCustomVisualContainer() { RunHandler(OnDestroyComposite, *this); }

void TCustomVisualContainer::Loaded() {
    if (loaded_) return;
    // Set before the handler, so that a nested call cannot run it twice.
    loaded_ = true;
    lockedWidth_ = width();
    lockedHeight_ = height();
    RunHandler(OnCreateComposite, *this);
}

bool TCustomVisualContainer::event(QEvent* event) {
    if (event->type() == QEvent::Polish) Loaded();
    return QWidget::event(event);
}

void TCustomVisualContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QSize wanted = size();
    // An unlocked dimension keeps being recorded, so a later lock holds the latest size.
    if (lockWidth_ && lockedWidth_ != 0 && loaded_) wanted.setWidth(lockedWidth_);
    else lockedWidth_ = width();
    if (lockHeight_ && lockedHeight_ != 0 && loaded_) wanted.setHeight(lockedHeight_);
    else lockedHeight_ = height();
    // This re-enters resizeEvent, which then finds the wanted size and stops.
    if (wanted != size()) resize(wanted);
}

void TCustomVisualContainer::SetFocus() {
    if (QWidget* first = FirstFocusableChild(*this)) first->setFocus(Qt::TabFocusReason);
}

}  // namespace karvelon
