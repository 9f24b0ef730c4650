#pragma once
// A radio group whose items are drawn by labels beside caption-less radio buttons, laid out row
// by row in its number of columns (one row when it has as many columns as items).
#include <vector>

#include <QtCore/QStringList>
#include <QtWidgets/QGroupBox>

class QLabel;
class QRadioButton;

namespace karvelon {

class TLocalizerRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TLocalizerRadioGroup(QWidget* parent = nullptr);

    const QStringList& Items() const { return items_; }
    // Once the buttons exist, the texts go to their labels (the number of buttons never changes).
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    // Read when the buttons are built.
    void SetColumns(int columns) { columns_ = columns; }
    int ItemIndex() const { return itemIndex_; }
    // Stores the index; when it names a button, checks it (-1 unchecks them all).
    void SetItemIndex(int index);
    // The group and every inner button.
    void SetEnabled(bool enabled);

    // Builds one button and label per item for the group's size, once, when there are items.
    void ConstruireBoutons();
    const std::vector<QRadioButton*>& Buttons() const { return buttons_; }
    const std::vector<QLabel*>& Labels() const { return labels_; }

signals:
    // The user picked a button.
    void Click();

private:
    void BoutonClick(int tag);

    QStringList items_;
    int columns_ = 1;
    int itemIndex_ = -1;
    std::vector<QRadioButton*> buttons_;  // Qt children of the group
    std::vector<QLabel*> labels_;
};

}  // namespace karvelon
