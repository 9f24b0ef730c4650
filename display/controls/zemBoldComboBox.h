#pragma once
// The model-bound combo box: it offers the objects of a list handle and shows the object a
// single role (the member path from a handle's element) holds; picking an item makes it the
// list's current element and runs OnSelectChanged, which HookComboBox points at the model's
// selection handler (the picked object is written into the role). The item painter of the
// Bulgarian edition draws each item's text 2 pixels right of the item's left edge.
#include <functional>
#include <string>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyledItemDelegate>

#include "display/core/zemListHandle.h"

namespace karvelon {

enum class TBoldComboSelectChangeAction { bdcsNone, bdcsSetValue };

class TzemBoldComboBox : public QComboBox, private IObserver {
    Q_OBJECT
public:
    explicit TzemBoldComboBox(QWidget* parent = nullptr);
    ~TzemBoldComboBox() override;

    // Handles not owned (forgotten when destroyed).
    void SetBoldHandle(TModelReferenceHandle* handle) { follower_.SetHandle(handle); }
    TModelReferenceHandle* BoldHandle() const { return follower_.Handle(); }
    void SetExpression(std::string expression) { follower_.SetExpression(std::move(expression)); }
    const std::string& Expression() const { return follower_.Expression(); }
    void SetBoldListHandle(TModelListHandle* list);
    TModelListHandle* BoldListHandle() const { return list_; }

    TBoldComboSelectChangeAction SelectChangeAction = TBoldComboSelectChangeAction::bdcsSetValue;
    // The user may not pick an item.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    void SetColor(const QColor& color);
    // An empty first item stands for no object: the combo shows it when the role is empty, and
    // picking it empties the role (with the set-value action).
    bool EmptyFirstItem() const { return emptyFirst_; }
    void SetEmptyFirstItem(bool value);
    // The list's current element.
    TModelObject* SelectedObject() const { return list_ != nullptr ? list_->CurrentElement() : nullptr; }

    std::function<void(TzemBoldComboBox&)> OnSelectChanged;

protected:
    void showPopup() override;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Fill();
    void Display();
    void Picked(int index);
    void EmptyRole();

    TModelMemberFollower follower_;
    TModelListHandle* list_ = nullptr;
    bool readOnly_ = false;
    bool filling_ = false;
    bool emptyFirst_ = false;
};

// Installs the model's selection handler as OnSelectChanged when the combo has none.
void HookComboBox(TzemBoldComboBox& combo);

// Fills the item's rectangle and draws its text 2 pixels right of the left edge, at the top.
void ComboDrawItem(QPainter& painter, const QStyleOptionViewItem& option, const QString& text);

// The item painter: ComboDrawItem for every item, at a fixed item height.
class TComboItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace karvelon
