#pragma once
// The grid of the reading lists: the rows "DHBegin", "DHEnd", "DHDuree", "TXT1", "TXT2" in a
// read-only table, sorted without regard to case by a column title click or by an index name
// ("DHBeginASC", "TXT2DSC" ...), with the current row readable by field name.
#include <array>
#include <functional>
#include <string>

#include <QtCore/QVariant>
#include <QtWidgets/QTableView>

#include "display/panels/zemReadingRows.h"

class QStandardItemModel;
class QSortFilterProxyModel;
class QToolButton;

namespace karvelon {

inline constexpr std::array<const char*, 5> kReadingFields{"DHBegin", "DHEnd", "DHDuree", "TXT1",
                                                            "TXT2"};

class TzemReadingGrid : public QTableView {
    Q_OBJECT
public:
    // The titles of the five columns, in field order.
    TzemReadingGrid(const std::array<QString, 5>& titles, QWidget* parent = nullptr);

    // Replaces the rows; the first row (in the current order) becomes current.
    void SetRows(const TReadingRows& rows);
    int RowCount() const;
    // The rows in the current order (the data set a list report prints).
    TReadingRows Rows() const;
    // The index name is a field followed by "ASC" or "DSC"; false for another name.
    bool SortByIndex(const std::string& indexName);
    // The field of the current row: the local instant (double) for the dates, the text otherwise;
    // invalid without a current row or for another name.
    QVariant CurrentField(const std::string& field) const;
    // The shown text of a cell, in the current order.
    QString CellText(int row, const std::string& field) const;
    bool HasCurrentRow() const;

signals:
    // A double click with a current row.
    void RowDoubleClicked();
    // A click, entry, key or wheel with a current row.
    void RowTouched();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Touched();

    QStandardItemModel* model_;     // Qt child
    QSortFilterProxyModel* proxy_;  // Qt child
};

// One part of a list panel: a header strip (check boxes, then the print button, hint "Imprimer",
// shown only while a print action is set) above a grid.
class TzemReadingListPart : public QWidget {
    Q_OBJECT
public:
    TzemReadingListPart(const std::array<QString, 5>& titles, QWidget* parent = nullptr);

    QWidget& Header() const { return *header_; }
    TzemReadingGrid& Grid() const { return *grid_; }
    QToolButton& PrintButton() const { return *print_; }
    // Adds a widget to the header strip, left of the print button.
    void AddToHeader(QWidget& widget);
    // The button runs the action; it is shown exactly when the action is set.
    void SetPrintAction(std::function<void()> action);

private:
    QWidget* header_;
    QToolButton* print_;
    TzemReadingGrid* grid_;
    std::function<void()> printAction_;
};

// The column of a field, -1 for another name.
int ReadingFieldColumn(const std::string& field);

}  // namespace karvelon
