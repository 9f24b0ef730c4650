#pragma once
// The base of every composite panel of the reading display. A derived panel builds its children
// in its constructor; Loaded then ends the construction (CreateComposite calls it, else the first
// showing does): the size becomes the one LockWidth and LockHeight hold, and OnCreateComposite
// runs. A panel can be made without a parent and placed later.
#include <functional>

#include <QtWidgets/QWidget>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

class TCustomVisualContainer : public QWidget {
    Q_OBJECT
public:
    explicit TCustomVisualContainer(QWidget* parent = nullptr);
    // Runs OnDestroyComposite first; its exceptions go to the application's handler.
    ~TCustomVisualContainer() override;

    // Bound by the derived panel; exceptions inside go to the application's handler.
    std::function<void(TCustomVisualContainer&)> OnCreateComposite;
    std::function<void(TCustomVisualContainer&)> OnDestroyComposite;

    // The width (height) may not change once loaded.
    bool LockWidth() const { return lockWidth_; }
    void SetLockWidth(bool value) { lockWidth_ = value; }
    bool LockHeight() const { return lockHeight_; }
    void SetLockHeight(bool value) { lockHeight_ = value; }
    int LockedWidth() const { return lockedWidth_; }
    int LockedHeight() const { return lockedHeight_; }

    // Ends the construction, once.
    void Loaded();
    bool IsLoaded() const { return loaded_; }
    // Gives the focus to the panel's first control in tab order that can take it (looking inside
    // the sub-containers that are not tab stops); nothing when there is none.
    void SetFocus();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool lockWidth_ = false;
    bool lockHeight_ = false;
    int lockedWidth_ = 0;
    int lockedHeight_ = 0;
    bool loaded_ = false;
};

// The first control, in tab order, of container's children that can take the focus; nullptr.
QWidget* FirstFocusableChild(QWidget& container);

// Makes a panel and ends its construction. The panel belongs to the parent given among the
// arguments; without one, the caller owns it.
template <class Panel, class... Args>
Panel* CreateComposite(Args&&... args) {
    Panel* panel = MakeChild<Panel>(std::forward<Args>(args)...);
    panel->Loaded();
    return panel;
}

}  // namespace karvelon
