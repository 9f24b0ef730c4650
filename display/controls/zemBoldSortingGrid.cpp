/*
 * Puts a sorting proxy between the base grid's model and its view, so rows move on screen while
 * the model keeps its own order. ViewIndex and SourceRow translate between the two row numberings.
 */
#include "display/controls/zemBoldSortingGrid.h"

#include <QtWidgets/QHeaderView>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

TzemBoldSortingGrid::TzemBoldSortingGrid(QWidget* parent)
    : TzemBoldGrid(parent), proxy_(MakeChild<QSortFilterProxyModel>(this)) {
    proxy_->setSourceModel(&GridModel());
    proxy_->setSortRole(Qt::DisplayRole);
    SetViewModel(proxy_);
    setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current section, so the indicator and the
    // proxy are both put back to no column.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    proxy_->sort(-1);
}

int TzemBoldSortingGrid::GetValueOrderCol() const { return proxy_->sortColumn(); }

void TzemBoldSortingGrid::SetValueOrderCol(int column) {
    if (column >= ColumnCount()) return;
    sortByColumn(column, proxy_->sortOrder());
    if (column < 0) proxy_->sort(-1);
}

bool TzemBoldSortingGrid::GetValueOrderDescending() const { return proxy_->sortOrder() == Qt::DescendingOrder; }

void TzemBoldSortingGrid::SetValueOrderDescending(bool descending) {
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Without a sort column only the direction is stored, and SetValueOrderCol reads it from the
    // proxy later.
    if (proxy_->sortColumn() >= 0) sortByColumn(proxy_->sortColumn(), order);
    else proxy_->sort(-1, order);
}

QModelIndex TzemBoldSortingGrid::ViewIndex(int row, int column) const {
    return proxy_->mapFromSource(GridModel().index(row, column));
}

int TzemBoldSortingGrid::SourceRow(const QModelIndex& index) const {
    return index.isValid() ? proxy_->mapToSource(index).row() : -1;
}

}  // namespace karvelon
