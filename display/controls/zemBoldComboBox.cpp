/*
 * Shows the objects of a list handle in a combo box and turns a user's pick into a change of the
 * list's current element and, where set up, of the model. List notices lead through Update to
 * Fill, which rebuilds the rows and ends in Display; the follower calls Display directly to select
 * the row of the current value. Picks arrive in Picked. The filling_ flag is raised while the code
 * itself changes rows or selection, so that Picked ignores it. An optional blank first row shifts
 * row numbers by one against the list.
 */
#include "display/controls/zemBoldComboBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/persistence/uComboSelection.h"

namespace karvelon {

// Qt emits activated for a user's choice and not for setCurrentIndex, so selecting a row in code
// does not count as a pick.
TzemBoldComboBox::TzemBoldComboBox(QWidget* parent) : QComboBox(parent), follower_([this] { Display(); }) {
    connect(this, &QComboBox::activated, this, &TzemBoldComboBox::Picked);
}

TzemBoldComboBox::~TzemBoldComboBox() {
    if (list_ != nullptr) list_->Detach(this);
}

void TzemBoldComboBox::SetBoldListHandle(TModelListHandle* list) {
    if (list == list_) return;
    if (list_ != nullptr) list_->Detach(this);
    list_ = list;
    if (list_ != nullptr) list_->Attach(this);
    Fill();
}

// When the list is going away its pointer is dropped before anything else, so the destructor will
// not detach from it. Any other notice refills the rows, except a list change whose ListChanged is
// false.
void TzemBoldComboBox::Update(ISubject*, TSubjectStatus* status) {
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        list_ = nullptr;
        filling_ = true;
        clear();
        filling_ = false;
        return;
    }
    const auto* change = dynamic_cast<TModelListHandleChanged*>(status);
    if (change == nullptr || change->ListChanged) Fill();
}

void TzemBoldComboBox::SetEmptyFirstItem(bool value) {
    if (value == emptyFirst_) return;
    emptyFirst_ = value;
    Fill();
}

void TzemBoldComboBox::Fill() {
    filling_ = true;
    clear();
    if (emptyFirst_) addItem(QString());
    if (list_ != nullptr)
        for (int i = 0; i < list_->Count(); ++i) addItem(ToQString(list_->DisplayText(i)));
    filling_ = false;
    Display();
}

// Shows the object a single role points to or, without an expression, the followed element itself.
// With a blank first row, list index 2 selects row 3, and -1 selects the blank row 0.
void TzemBoldComboBox::Display() {
    const auto* role = dynamic_cast<const TModelSingleRole*>(follower_.Target().Member);
    const TModelObject* shown = role != nullptr ? role->Get() : follower_.Expression().empty() ? follower_.Element() : nullptr;
    filling_ = true;
    const int index = list_ != nullptr ? list_->IndexOf(shown) : -1;
    setCurrentIndex(emptyFirst_ ? index + 1 : index);
    filling_ = false;
}

void TzemBoldComboBox::showPopup() {
    if (!readOnly_) QComboBox::showPopup();
}

// The list's current element moves before the callback runs, so the callback can read the picked
// object. Display comes last, even after an exception, to show what the model really holds.
// Without a callback, a pick of an object just moves the list.
void TzemBoldComboBox::Picked(int index) {
    if (filling_ || readOnly_ || list_ == nullptr) return;
    if (emptyFirst_) --index;
    list_->SetCurrentIndex(index);
    if (index < 0) {
        EmptyRole();
        Display();
        return;
    }
    if (!OnSelectChanged) return;
    try {
        OnSelectChanged(*this);
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    Display();
}

// Clears the role under the conditions in which a pick would write it: the action sets the value
// and a callback is present.
void TzemBoldComboBox::EmptyRole() {
    auto* role = dynamic_cast<TModelSingleRole*>(follower_.Target().Member);
    if (role == nullptr || SelectChangeAction != TBoldComboSelectChangeAction::bdcsSetValue || !OnSelectChanged) return;
    try {
        role->Set(nullptr);
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

void TzemBoldComboBox::SetColor(const QColor& color) {
    QPalette colours = palette();
    const QColor base = color.isValid() ? color : QApplication::palette(this).color(QPalette::Base);
    colours.setColor(QPalette::Base, base);
    colours.setColor(QPalette::Button, base);
    setPalette(colours);
}

// A callback already set is kept. The new one reads the combo's settings at the time of the pick,
// so later changes to them still count.
void HookComboBox(TzemBoldComboBox& combo) {
    if (combo.OnSelectChanged) return;
    combo.OnSelectChanged = [](TzemBoldComboBox& selected) {
        ComboSelectChange(
            TComboLiaison{selected.BoldHandle(), selected.Expression(),
                          selected.SelectChangeAction == TBoldComboSelectChangeAction::bdcsSetValue},
            selected.SelectedObject());
    };
}

// ---- item painter ----

void ComboDrawItem(QPainter& painter, const QStyleOptionViewItem& option, const QString& text) {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter.fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(option.font);
    painter.drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // ComboDrawItem changes the pen and font of a painter the view goes on using, so its state is
    // saved and restored around the call.
    painter->save();
    ComboDrawItem(*painter, option, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize TComboItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 2);
}

}  // namespace karvelon
