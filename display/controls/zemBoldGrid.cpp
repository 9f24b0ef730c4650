/*
 * Shows the objects of a list handle as table rows and keeps the view's current row and the list's
 * current element the same. The model holds one path watch per data cell, so a change in the
 * objects repaints just that cell, while a change of the list or the columns rebuilds every watch.
 * Each model reset leads back to the grid, which shares out the widths again and selects the
 * list's current row. Moves made in the view go to the list through currentChanged, and a flag
 * stops the two directions from echoing each other.
 */
#include "display/controls/zemBoldGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

// Column 0: the button-face band with a triangle on the current row.
class TIndicatorDelegate final : public QStyledItemDelegate {
public:
    explicit TIndicatorDelegate(QTableView& view) : QStyledItemDelegate(&view), view_(view) {}

    // The fill covers the whole cell, selection colour included. The current row is read from the
    // view at paint time, so a move of the current row needs both indicator cells repainted;
    // currentChanged and FollowCurrent update the whole viewport for that.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->fillRect(option.rect, view_.palette().color(QPalette::Button));
        if (index.row() != view_.currentIndex().row()) return;
        const QRect r = option.rect;
        // A row 20 pixels high gives h = min(10, 8) = 8: the triangle runs from 3 pixels left of
        // the centre to 3 right, and 4 above to 4 below, which fits the indicator's 11 pixels.
        const int h = std::min(r.height() / 2, 8);
        const QPoint c = r.center();
        const QPolygon triangle({QPoint(c.x() - h / 4 - 1, c.y() - h / 2), QPoint(c.x() - h / 4 - 1, c.y() + h / 2),
                                 QPoint(c.x() + h / 4 + 1, c.y())});
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(view_.palette().color(QPalette::WindowText));
        painter->drawPolygon(triangle);
        painter->restore();
    }

private:
    QTableView& view_;
};

}  // namespace

// ---- columns ----

TzemBoldGridColumn::TzemBoldGridColumn(TzemBoldGrid& grid, QString title, std::string expression, int largeur)
    : Title(std::move(title)), Expression(std::move(expression)), grid_(&grid), largeur_(largeur) {}

int TzemBoldGridColumn::GetLargeur() {
    // LayoutColumns reads its weights through here, so columns left at 0 count as 100 and share
    // the room evenly instead of getting no width.
    if (largeur_ == 0) largeur_ = 100;
    return largeur_;
}

void TzemBoldGridColumn::SetLargeur(int largeur) {
    largeur_ = largeur;
    // A weight only means something against the sum of all weights, so changing one resizes every
    // data column.
    grid_->LayoutColumns();
}

std::vector<int> GridColumnWidths(int clientWidth, int indicatorWidth, const std::vector<int>& weights) {
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (weights.empty() || sum == 0) return {};
    // For a client width of 400, an indicator of 11 and weights 100, 100, 200, the factor is 384 /
    // 400 = 0.96. The first two columns get 96 each and the last 400 - 11 - 192 - 8 = 189, so
    // rounding differences end up in the last column and 8 pixels stay free.
    const double factor = static_cast<double>(clientWidth - 5 - indicatorWidth) / sum;
    std::vector<int> widths;
    int total = 0;
    for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
        widths.push_back(static_cast<int>(DelphiRound(weights[i] * factor)));
        total += widths.back();
    }
    widths.push_back(clientWidth - indicatorWidth - total - 8);
    return widths;
}

std::vector<int> GridColumnWidthsForTitles(int clientWidth, int indicatorWidth, const std::vector<int>& weights,
                                           const std::vector<int>& titleWidths) {
    std::vector<int> widths = GridColumnWidths(clientWidth, indicatorWidth, weights);
    // Without one title width per column, as when the header is hidden and TitleWidths is empty,
    // the shares by weight stand.
    if (titleWidths.size() != widths.size()) return widths;
    int manque = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        manque += std::max(0, titleWidths[i] - widths[i]);
        widths[i] = std::max(widths[i], titleWidths[i]);
    }
    // The columns wider than their titles give the room back, the widest first.
    while (manque > 0) {
        // Widths 96, 96, 189 with titles 120, 40, 60 lack 24: the first column is raised to 120
        // and the third, 129 wider than its title, gives the 24 back. A column gives at most half
        // its surplus in one turn, but at least 1 pixel, so the loop ends. When no surplus is left
        // the columns stay wider than the client area.
        std::size_t large = 0;
        for (std::size_t i = 1; i < widths.size(); ++i)
            if (widths[i] - titleWidths[i] > widths[large] - titleWidths[large]) large = i;
        const int marge = widths[large] - titleWidths[large];
        if (marge <= 0) break;
        const int rendu = std::min(manque, std::max(1, marge / 2));
        widths[large] -= rendu;
        manque -= rendu;
    }
    return widths;
}

// ---- model ----

TzemBoldGridModel::TzemBoldGridModel(TzemBoldGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

TzemBoldGridModel::~TzemBoldGridModel() {
    if (list_ != nullptr) list_->Detach(this);
}

void TzemBoldGridModel::SetList(TModelListHandle* list) {
    if (list == list_) return;
    if (list_ != nullptr) list_->Detach(this);
    list_ = list;
    if (list_ != nullptr) list_->Attach(this);
    Reset();
    if (CurrentChanged) CurrentChanged();
}

void TzemBoldGridModel::Rebuild() { Reset(); }

void TzemBoldGridModel::Update(ISubject*, TSubjectStatus* status) {
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        // The pointer is cleared before Reset, which would otherwise read the list while it is
        // being removed; no Detach is made on this path.
        list_ = nullptr;
        Reset();
        return;
    }
    const auto* change = dynamic_cast<TModelListHandleChanged*>(status);
    // A status of another type, or none, counts as a change of both the list and the current
    // element. When only the current element moved, the cells and their watches are kept.
    if (change == nullptr || change->ListChanged) Reset();
    if ((change == nullptr || change->CurrentChanged) && CurrentChanged) CurrentChanged();
}

void TzemBoldGridModel::Reset() {
    beginResetModel();
    cells_.clear();
    // The count is cached so that the view sees a new number of rows only between beginResetModel
    // and endResetModel.
    rows_ = list_ != nullptr ? list_->Count() : 0;
    const int columns = grid_.ColumnCount();
    for (int row = 0; row < rows_; ++row) {
        for (int column = 1; column < columns; ++column) {
            // Row and column are captured by value; they stay right because any change of rows or
            // columns replaces all the watches. The order of creation, row by row from column 1,
            // is what Cell counts on. A column's Expression is read here, so a later change to it
            // shows only after the next reset.
            auto cell = std::make_unique<TModelPathWatch>([this, row, column] {
                const QModelIndex changed = index(row, column);
                emit dataChanged(changed, changed);
            });
            cell->Watch(list_->At(row), grid_.Column(column).Expression);
            cells_.push_back(std::move(cell));
        }
    }
    endResetModel();
}

const TModelPathWatch* TzemBoldGridModel::Cell(int row, int column) const {
    const int perRow = grid_.ColumnCount() - 1;
    if (row < 0 || column < 1 || column > perRow) return nullptr;
    // With three data columns, row 2, column 1 is at 2 * 3 + 1 - 1 = 6. The bound check below
    // covers the time when the columns and the watches do not match.
    const auto at = static_cast<std::size_t>(row * perRow + column - 1);
    return at < cells_.size() ? cells_[at].get() : nullptr;
}

TModelPathResult TzemBoldGridModel::CellTarget(int row, int column) const {
    const TModelPathWatch* cell = Cell(row, column);
    return cell != nullptr ? cell->Result() : TModelPathResult{};
}

std::string TzemBoldGridModel::CellText(int row, int column) const { return PathResultText(CellTarget(row, column)); }

int TzemBoldGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TzemBoldGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColumnCount(); }

QVariant TzemBoldGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() == 0) return QVariant();
    TzemBoldGridColumn& column = grid_.Column(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return ToQString(CellText(index.row(), index.column()));
        // An invalid QVariant leaves the background to the grid's own base colour.
        case Qt::BackgroundRole: return column.Color.isValid() ? QVariant(column.Color) : QVariant();
        case Qt::TextAlignmentRole: return QVariant(static_cast<int>(column.Alignment));
        default: return QVariant();
    }
}

QVariant TzemBoldGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section <= 0 || section >= grid_.ColumnCount())
        return QVariant();
    return grid_.Column(section).Title;
}

bool TzemBoldGridModel::MayEdit(int row, int column) const {
    if (grid_.ReadOnly() || column < 1 || grid_.Column(column).ReadOnly) return false;
    // A path that yields no member, or a member that is not an attribute, fails the cast and makes
    // the cell read-only. Bitmap attributes are refused because setData can only write text.
    const auto* attribute = dynamic_cast<const TModelAttribute*>(CellTarget(row, column).Member);
    return attribute != nullptr && !attribute->IsReadOnly() && !attribute->Owner().IsDeleted() &&
           attribute->Info().Type() != TModelType::BlobImageBMP;
}

Qt::ItemFlags TzemBoldGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (MayEdit(index.row(), index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TzemBoldGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !MayEdit(index.row(), index.column())) return false;
    try {
        // MayEdit has just shown that Member is a non-null attribute. dataChanged is not emitted
        // here: that is left to the cell's watch. A refused value is reported and the exception
        // stops here, since it must not pass through Qt's event handling.
        CellTarget(index.row(), index.column()).Member->SetAsText(ToStdString(value.toString()));
        return true;
    } catch (const std::exception& error) {
        ZemShowException(error);
        return false;
    }
}

// ---- grid ----

TzemBoldGrid::TzemBoldGrid(QWidget* parent) : QTableView(parent), model_(MakeChild<TzemBoldGridModel>(*this)) {
    // The indicator is column 0 and must exist before SetViewModel lays out the columns; data
    // columns therefore start at 1 throughout.
    columns_.push_back(std::make_unique<TzemBoldGridColumn>(*this, QString(), std::string(), 0));
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    // Qt keeps sections at least as wide as this minimum, and the style's default could be wider
    // than the indicator.
    horizontalHeader()->setMinimumSectionSize(kIndicatorWidth);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegateForColumn(0, MakeChild<TIndicatorDelegate>(*this));
    model_->CurrentChanged = [this] { FollowCurrent(); };
    SetViewModel(model_);
}

// The model is a Qt child, destroyed after the grid's own members, so a notice from the list in
// between must no longer reach FollowCurrent.
TzemBoldGrid::~TzemBoldGrid() { model_->CurrentChanged = nullptr; }

void TzemBoldGrid::SetViewModel(QAbstractItemModel* model) {
    setModel(model);
    // Connected after setModel so that it runs after the view's own reset, which drops the current
    // index that FollowCurrent then restores.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        LayoutColumns();
        FollowCurrent();
    });
    LayoutColumns();
}

void TzemBoldGrid::SetBoldHandle(TModelListHandle* list) { model_->SetList(list); }

TzemBoldGridColumn& TzemBoldGrid::AddColumn(QString title, std::string expression, int largeur) {
    columns_.push_back(std::make_unique<TzemBoldGridColumn>(*this, std::move(title), std::move(expression), largeur));
    // The new column shifts the position of every cell in the model, so all watches are rebuilt.
    model_->Rebuild();
    return *columns_.back();
}

TzemBoldGridColumn& TzemBoldGrid::Column(int index) {
    CheckListIndex(index, ColumnCount());
    return *columns_[static_cast<std::size_t>(index)];
}

void TzemBoldGrid::SetColor(const QColor& color) {
    color_ = color;
    QPalette colours = palette();
    // An invalid colour brings back the application's base colour rather than keeping the one set
    // before.
    colours.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette(this).color(QPalette::Base));
    setPalette(colours);
}

void TzemBoldGrid::LayoutColumns() {
    // Until the view's model has the same number of columns as the grid, widths are not touched;
    // the next model reset calls this again.
    if (model() == nullptr || model()->columnCount() != ColumnCount()) return;
    setColumnWidth(0, kIndicatorWidth);
    std::vector<int> weights;
    for (int i = 1; i < ColumnCount(); ++i) weights.push_back(Column(i).GetLargeur());
    const std::vector<int> widths = GridColumnWidthsForTitles(viewport()->width(), columnWidth(0), weights, TitleWidths());
    for (std::size_t i = 0; i < widths.size(); ++i) setColumnWidth(static_cast<int>(i) + 1, widths[i]);
}

std::vector<int> TzemBoldGrid::TitleWidths() const {
    std::vector<int> titres;
    if (horizontalHeader()->isHidden()) return titres;
    const int marges = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    // The title of the current cell's column is drawn in bold.
    QFont police = horizontalHeader()->font();
    police.setBold(horizontalHeader()->highlightSections());
    const QFontMetrics metriques(police);
    for (std::size_t i = 1; i < columns_.size(); ++i)  // beside the indicator
        titres.push_back(columns_[i]->Title.trimmed().isEmpty() ? 0 : metriques.horizontalAdvance(columns_[i]->Title) + marges);
    return titres;
}

// Titles of 60 and 40 pixels ask for a client width of 11 + 8 + 2 + 60 + 40 = 121, one spare pixel
// per column included; the frame and a visible vertical header come on top.
QSize TzemBoldGrid::minimumSizeHint() const {
    const QSize base = QTableView::minimumSizeHint();
    const std::vector<int> titres = TitleWidths();
    // Every title whole, with the slack the sharing keeps (see GridColumnWidths).
    const int client = std::accumulate(titres.begin(), titres.end(), kIndicatorWidth + 8 + static_cast<int>(titres.size()));
    const int entete = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    return {std::max(base.width(), client + 2 * frameWidth() + entete), base.height()};
}

QSize TzemBoldGrid::sizeHint() const {
    return {minimumSizeHint().width() + 16, QTableView::sizeHint().height()};
}

void TzemBoldGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    LayoutColumns();
}

QModelIndex TzemBoldGrid::ViewIndex(int row, int column) const { return model_->index(row, column); }

// Must be the inverse of ViewIndex in a derived grid. An invalid index gives -1, which
// currentChanged passes on to the list as its current index.
int TzemBoldGrid::SourceRow(const QModelIndex& index) const { return index.isValid() ? index.row() : -1; }

void TzemBoldGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // The key is accepted even when deleting is not allowed, so neither the base view nor a
        // parent widget acts on it.
        event->accept();
        if (allowKeyDelete_ && allowDelete_ && !readOnly_) DeleteCurrent();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TzemBoldGrid::DeleteCurrent() {
    TModelListHandle* list = BoldHandle();
    // What is deleted is the list's current element, not the view's index. The rows are not
    // touched here; they change when the list notifies the model.
    TModelObject* current = list != nullptr ? list->CurrentElement() : nullptr;
    if (current == nullptr) return;
    try {
        current->Delete();
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
}

void TzemBoldGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    TModelListHandle* list = BoldHandle();
    // While FollowCurrent moves the view, the list already holds the right index and must not be
    // written back to.
    if (following_ || list == nullptr) return;
    list->SetCurrentIndex(SourceRow(current));
}

void TzemBoldGrid::FollowCurrent() {
    TModelListHandle* list = BoldHandle();
    const int row = list != nullptr ? list->CurrentIndex() : -1;
    following_ = true;
    // With no current cell the column is -1 and becomes 1, so the indicator is not made current. A
    // grid without data columns gets an invalid index.
    const int column = std::max(1, currentIndex().column());
    setCurrentIndex(row >= 0 && column < ColumnCount() ? ViewIndex(row, column) : QModelIndex());
    following_ = false;
    viewport()->update();
}

}  // namespace karvelon
