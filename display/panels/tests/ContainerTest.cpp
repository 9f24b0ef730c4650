// The container base of the composite panels.
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "display/panels/VisualContainers.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_Container {
namespace {

using karvelon::testing::GuiTest;

// A panel with a sub-container that holds nothing focusable, then two edits.
class TPanelA : public TCustomVisualContainer {
public:
    explicit TPanelA(QWidget* parent = nullptr) : TCustomVisualContainer(parent) {
        resize(200, 100);
        inner = MakeChild<QFrame>(this);
        MakeChild<QPushButton>(inner)->setFocusPolicy(Qt::NoFocus);
        first = MakeChild<QLineEdit>(this);
        second = MakeChild<QLineEdit>(this);
        OnCreateComposite = [this](TCustomVisualContainer&) { childrenWhenCreated = children().size(); };
    }
    QFrame* inner;
    QLineEdit* first;
    QLineEdit* second;
    qsizetype childrenWhenCreated = -1;
};

// A panel derived from another: both build their children before the panel is loaded.
class TPanelB : public TPanelA {
public:
    explicit TPanelB(QWidget* parent = nullptr) : TPanelA(parent) { third = MakeChild<QLineEdit>(this); }
    QLineEdit* third;
};

class ContainerTest : public GuiTest {};

TEST_F(ContainerTest, BuiltWithoutAParentAndPlacedLater) {
    std::unique_ptr<TPanelB> panel(CreateComposite<TPanelB>());
    EXPECT_TRUE(panel->IsLoaded());
    EXPECT_EQ(panel->childrenWhenCreated, 4);  // A's three and B's one
    QWidget window;
    panel->setParent(&window);
    window.show();
    EXPECT_TRUE(panel->third->isVisible());
    panel.release();  // the window owns it now
}

TEST_F(ContainerTest, SizeLocks) {
    QWidget window;
    window.resize(400, 400);
    auto* locked = CreateComposite<TPanelA>(&window);
    auto* free = CreateComposite<TPanelA>(&window);
    window.show();
    locked->SetLockWidth(true);
    locked->resize(300, 150);
    EXPECT_EQ(locked->size(), QSize(200, 150));  // the width snaps back, the height follows
    EXPECT_EQ(locked->LockedHeight(), 150);
    locked->SetLockHeight(true);
    locked->resize(250, 90);
    EXPECT_EQ(locked->size(), QSize(200, 150));
    free->resize(320, 40);
    EXPECT_EQ(free->size(), QSize(320, 40));
    EXPECT_EQ(free->LockedWidth(), 320);
}

TEST_F(ContainerTest, LoadedAtFirstShowingWhenNotCreatedLoaded) {
    QWidget window;
    auto* panel = MakeChild<TPanelA>(&window);
    EXPECT_FALSE(panel->IsLoaded());
    window.show();
    EXPECT_TRUE(panel->IsLoaded());
    EXPECT_EQ(panel->childrenWhenCreated, 3);
}

TEST_F(ContainerTest, HandlerFailuresGoToTheApplicationsHandler) {
    {
        TCustomVisualContainer panel;
        panel.OnCreateComposite = [](TCustomVisualContainer&) { throw EZEMException("création impossible"); };
        panel.OnDestroyComposite = [](TCustomVisualContainer&) { throw EZEMException("fin impossible"); };
        panel.Loaded();
        panel.Loaded();  // once only
    }
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"création impossible", "fin impossible"}));
}

TEST_F(ContainerTest, FocusGoesToTheFirstFocusableControl) {
    QWidget window;
    auto* panel = CreateComposite<TPanelA>(&window);
    ShowActive(window);
    panel->SetFocus();
    EXPECT_TRUE(panel->first->hasFocus());  // past the sub-container with nothing to focus
    panel->first->setEnabled(false);  // a control that cannot take the focus is passed over
    panel->SetFocus();
    EXPECT_TRUE(panel->second->hasFocus());
    panel->second->setEnabled(false);
    EXPECT_EQ(FirstFocusableChild(*panel), nullptr);
    panel->SetFocus();  // nothing happens
}

}  // namespace
}  // namespace karvelon::test_Container
