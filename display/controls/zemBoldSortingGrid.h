#pragma once
// The model-bound grid whose rows the user sorts by clicking a column title (by the cells' text),
// with the sort column and direction open to the forms.
#include <QtCore/QSortFilterProxyModel>

#include "display/controls/zemBoldGrid.h"

namespace karvelon {

class TzemBoldSortingGrid : public TzemBoldGrid {
    Q_OBJECT
public:
    explicit TzemBoldSortingGrid(QWidget* parent = nullptr);

    // The column the rows are sorted by (-1: none, in the list's order).
    int GetValueOrderCol() const;
    // Sorts by that column when it is below the number of columns; a larger one is ignored.
    void SetValueOrderCol(int column);
    bool GetValueOrderDescending() const;
    void SetValueOrderDescending(bool descending);

protected:
    QModelIndex ViewIndex(int row, int column) const override;
    int SourceRow(const QModelIndex& index) const override;

private:
    QSortFilterProxyModel* proxy_;  // a Qt child of the grid
};

}  // namespace karvelon
