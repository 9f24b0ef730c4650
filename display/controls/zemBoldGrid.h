#pragma once
// Model-bound grids: one row per object of a list handle, one column per member path from the
// row's object, column 0 being the indicator of the current row. Column widths are relative
// weights that follow the grid's width; the Delete key can be kept from deleting rows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QTableView>

#include "display/core/zemListHandle.h"

namespace karvelon {

class TzemBoldGrid;

class TzemBoldGridColumn {
public:
    TzemBoldGridColumn(TzemBoldGrid& grid, QString title, std::string expression, int largeur);

    QString Title;
    std::string Expression;  // member path from the row's object; empty: its default text
    QColor Color;            // background of the cells; invalid: the grid's
    bool ReadOnly = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // The relative width; a 0 reads (and is stored) as 100.
    int GetLargeur();
    void SetLargeur(int largeur);

private:
    TzemBoldGrid* grid_;
    int largeur_;
};

// The widths of the columns of a grid whose client area is clientWidth wide: column 0 keeps
// indicatorWidth, the others share the rest by weight (the last one takes what remains). Empty
// when there is no other column or every weight is 0.
std::vector<int> GridColumnWidths(int clientWidth, int indicatorWidth, const std::vector<int>& weights);
// The same, no column narrower than its title (titleWidths, one a column beside the indicator):
// what a column lacks is taken from the columns wider than their titles.
std::vector<int> GridColumnWidthsForTitles(int clientWidth, int indicatorWidth, const std::vector<int>& weights,
                                           const std::vector<int>& titleWidths);

// The rows and cells of a grid (the view's model, or the sorting grid's source).
class TzemBoldGridModel final : public QAbstractTableModel, private IObserver {
public:
    // A Qt child of the grid.
    explicit TzemBoldGridModel(TzemBoldGrid& grid);
    ~TzemBoldGridModel() override;

    void SetList(TModelListHandle* list);
    TModelListHandle* List() const { return list_; }
    // The columns changed.
    void Rebuild();
    // The text of a cell (column 0 has none).
    std::string CellText(int row, int column) const;
    TModelPathResult CellTarget(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Called when the list handle's current element changed.
    std::function<void()> CurrentChanged;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Reset();
    bool MayEdit(int row, int column) const;
    const TModelPathWatch* Cell(int row, int column) const;

    TzemBoldGrid& grid_;
    TModelListHandle* list_ = nullptr;
    int rows_ = 0;
    std::vector<std::unique_ptr<TModelPathWatch>> cells_;  // by row, then data column
};

class TzemBoldGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kIndicatorWidth = 11;

    explicit TzemBoldGrid(QWidget* parent = nullptr);
    ~TzemBoldGrid() override;

    // The list is not owned (forgotten when it is destroyed).
    void SetBoldHandle(TModelListHandle* list);
    TModelListHandle* BoldHandle() const { return model_->List(); }

    TzemBoldGridColumn& AddColumn(QString title, std::string expression, int largeur = 100);
    // The columns, the indicator (0) included.
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TzemBoldGridColumn& Column(int index);  // EListError

    // The Delete key reaches the grid, which then deletes the current row's object when
    // AllowDelete is on.
    bool AllowKeyDelete() const { return allowKeyDelete_; }
    void SetAllowKeyDelete(bool value) { allowKeyDelete_ = value; }
    bool AllowDelete() const { return allowDelete_; }
    void SetAllowDelete(bool value) { allowDelete_ = value; }
    // No cell may be edited.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Shares the client width between the columns by weight.
    void LayoutColumns();
    // Wide enough for every column title; a list beside a form's details asks little more.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The room each column title takes (0 for a blank title), beside the indicator.
    std::vector<int> TitleWidths() const;
    TzemBoldGridModel& GridModel() { return *model_; }
    const TzemBoldGridModel& GridModel() const { return *model_; }

protected:
    // The view's index of a source row, and back (the sorting grid sorts between them).
    virtual QModelIndex ViewIndex(int row, int column) const;
    virtual int SourceRow(const QModelIndex& index) const;
    void SetViewModel(QAbstractItemModel* model);

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TzemBoldGridColumn;
    void FollowCurrent();
    void DeleteCurrent();

    std::vector<std::unique_ptr<TzemBoldGridColumn>> columns_;
    TzemBoldGridModel* model_;  // a Qt child of the grid
    bool allowKeyDelete_ = true;
    bool allowDelete_ = true;
    bool readOnly_ = false;
    bool following_ = false;
    QColor color_;
};

}  // namespace karvelon
