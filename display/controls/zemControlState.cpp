/*
 * Locks or unlocks a control after finding its class through a chain of casts. SetControlReadOnly
 * is the way in; Apply picks the branch and hands combo boxes and the sorting grid to helpers of
 * their own. Each branch works out its state from the one flag, so a later call with the opposite
 * flag switches the control over. For combo boxes the locked state includes an event filter kept
 * as a child of the box, which the next call looks up again.
 */
#include "display/controls/zemControlState.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldMemo.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/core/zemDisplayShell.h"

namespace karvelon {

namespace {

// The tag that marks a panel to be disabled in place of the combo box it holds.
constexpr int kTagPanelOfCombo = 30;
const char* const kNoPopupFilter = "zemNoPopup";

QColor StateColor(bool readOnly) { return ToQColor(readOnly ? kCouleurLectureSeule : clWhite); }

void SetBaseColor(QWidget& control, const QColor& color) {
    QPalette colours = control.palette();
    colours.setColor(QPalette::Base, color);
    // Button is set along with Base because a style may paint a combo box with the button colour.
    colours.setColor(QPalette::Button, color);
    control.setPalette(colours);
}

// Keeps a combo box's list from opening: what the simple style (an edit without a list) gives.
class TNoPopupFilter final : public QObject {
public:
    // The class has no Q_OBJECT, so this name is what tells the filter from the combo box's other
    // direct children when ComboStyle searches for it.
    explicit TNoPopupFilter(QObject* parent) : QObject(parent) { setObjectName(kNoPopupFilter); }

protected:
    // Returning true swallows the event before the combo box sees it. The key test ignores
    // modifiers, so Alt+Down is stopped like Down, while Tab passes and the focus can still move
    // on.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel: return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                return key == Qt::Key_F4 || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space ||
                       key == Qt::Key_PageUp || key == Qt::Key_PageDown;
            }
            default: return false;
        }
    }
};

void ComboStyle(QComboBox& combo, bool readOnly) {
    auto* filter = combo.findChild<TNoPopupFilter*>(kNoPopupFilter, Qt::FindDirectChildrenOnly);
    const bool bulgare = GetZemDisplayShell().ModeApplication() == kModeApplicationBulgare;
    if (readOnly) {
        // The box must be made editable first: lineEdit() is null on a combo box that is not. The
        // read-only line edit then shows the current text without accepting typing.
        combo.setEditable(true);
        combo.lineEdit()->setReadOnly(true);
        // Locking a box that is already locked finds the earlier filter and adds no second one.
        if (filter == nullptr) combo.installEventFilter(MakeChild<TNoPopupFilter>(&combo));
        if (bulgare) combo.setItemDelegate(MakeChild<QStyledItemDelegate>(&combo));
        return;
    }
    combo.setEditable(false);
    if (filter != nullptr) {
        combo.removeEventFilter(filter);
        filter->deleteLater();
    }
    if (bulgare) combo.setItemDelegate(MakeChild<TComboItemDelegate>(&combo));
}

void BoldCombo(TzemBoldComboBox& combo, bool readOnly) {
    combo.SetReadOnly(readOnly);
    combo.SetColor(StateColor(readOnly));
    auto* panel = qobject_cast<TZemPanel*>(combo.parentWidget());
    // A panel with the tag is disabled as a whole and the combo box keeps its style; under another
    // parent the box itself is restyled.
    if (panel != nullptr && WidgetTag(panel) == kTagPanelOfCombo) panel->setEnabled(!readOnly);
    else ComboStyle(combo, readOnly);
    HookComboBox(combo);
}

void SortingGrid(TzemBoldSortingGrid& grid, bool readOnly) {
    grid.setEnabled(!readOnly);
    grid.SetColor(StateColor(readOnly));
    // Column 0 is skipped: with four columns, 1 to 3 are set. Unlocking assigns an invalid colour,
    // not white, so these columns carry no colour of their own.
    for (int i = 1; i < grid.ColumnCount(); ++i) grid.Column(i).Color = readOnly ? StateColor(true) : QColor();
    grid.viewport()->update();
}

// The first matching class decides, in this order.
bool Apply(QWidget& control, bool readOnly) {
    // Derived classes have to be tested before their bases. If QComboBox came before
    // TzemBoldComboBox, or QPlainTextEdit before TzemBoldMemo, the general branch would take the
    // bound control and its own SetReadOnly would not run.
    if (auto* radio = qobject_cast<QRadioButton*>(&control)) {
        radio->setEnabled(!readOnly);
    } else if (auto* bound = qobject_cast<TLocalizerBoldCustomEdit*>(&control)) {
        bound->SetReadOnly(readOnly);
        bound->SetColor(StateColor(readOnly));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->setReadOnly(readOnly);
        SetBaseColor(*edit, StateColor(readOnly));
    } else if (qobject_cast<QDateTimeEdit*>(&control) != nullptr) {
        SetBaseColor(control, StateColor(readOnly));
    } else if (qobject_cast<TZemPanel*>(&control) != nullptr) {
        // Qt disables the children together with the panel.
        control.setEnabled(!readOnly);
    } else if (auto* boldCombo = qobject_cast<TzemBoldComboBox*>(&control)) {
        BoldCombo(*boldCombo, readOnly);
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        SetBaseColor(*combo, StateColor(readOnly));
        ComboStyle(*combo, readOnly);
    } else if (qobject_cast<QListView*>(&control) != nullptr) {
        SetBaseColor(control, StateColor(readOnly));
        control.setEnabled(!readOnly);
    } else if (auto* check = qobject_cast<TLocalizerBoldCheckBox*>(&control)) {
        check->SetReadOnly(readOnly);
        check->setEnabled(!readOnly);
    } else if (auto* group = qobject_cast<TLocalizerRadioGroup*>(&control)) {
        group->SetEnabled(!readOnly);
    } else if (qobject_cast<QGroupBox*>(&control) != nullptr || qobject_cast<QPushButton*>(&control) != nullptr ||
               qobject_cast<TzemSpeedDateTime*>(&control) != nullptr) {
        control.setEnabled(!readOnly);
    } else if (auto* boldMemo = qobject_cast<TzemBoldMemo*>(&control)) {
        boldMemo->SetReadOnly(readOnly);
        boldMemo->SetColor(StateColor(readOnly));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
        memo->setReadOnly(readOnly);
        SetBaseColor(*memo, StateColor(readOnly));
    } else if (auto* rich = qobject_cast<QTextEdit*>(&control)) {
        rich->setReadOnly(readOnly);
        SetBaseColor(*rich, StateColor(readOnly));
    } else if (auto* grid = qobject_cast<TzemBoldSortingGrid*>(&control)) {
        SortingGrid(*grid, readOnly);
    } else {
        // False means that no class matched and nothing was changed.
        return false;
    }
    return true;
}

}  // namespace

void SetControlReadOnly(QWidget* control, bool readOnly) {
    if (control == nullptr) return;
    // Starts as true because an exception skips the assignment below, and a known control that
    // failed must not be announced as an unknown class.
    bool known = true;
    try {
        known = Apply(*control, readOnly);
    } catch (...) {
        // A control that refuses the change stays as it is.
    }
    // A QSlider, for example, shows "ReadOnly : QSlider".
    if (!known) ZemShowMessage(QStringLiteral("ReadOnly : ") + WidgetClassName(control));
}

}  // namespace karvelon
