/*
 * Lists readings in a sortable table and wraps that table with a header strip. SetRows fills a
 * source model whose cells hold a shown text and a separate sort key, and a proxy orders them for
 * the view. Row numbers taken or returned by the grid are those of the proxy, so they follow the
 * current sort and not the order of loading. User input reaches the base class first and is then
 * announced through signals, provided a row is current.
 */
#include "display/panels/zemReadingGrid.h"

#include <QtGui/QStandardItemModel>
#include <QtCore/QSortFilterProxyModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "display/controls/zemQtSupport.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// Dates keep their number under this role, since their text would sort by its leading characters:
// 02/01/2021 would come before 03/01/2020. Rows and CurrentField also read the dates back from it.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr std::array<int, 5> kWidths{120, 120, 80, 104, 776};

QStandardItem* DateItem(TDateTime date, const TZemFormatSettings& settings) {
    auto item = std::make_unique<QStandardItem>(ToQString(FormatDateTimeZem(
        settings.ShortDateFormat + " " + settings.ShortTimeFormat, date, settings)));
    item->setData(date, kSortRole);
    return item.release();  // the model takes it
}

QStandardItem* TextItem(const std::string& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto item = std::make_unique<QStandardItem>(ToQString(text));
    item->setData(item->text().toCaseFolded(), kSortRole);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item.release();  // the model takes it
}

}  // namespace

// The place in kReadingFields is the column number, so that table must keep the order in which
// SetRows appends the cells. The match is exact, including case.
int ReadingFieldColumn(const std::string& field) {
    for (std::size_t i = 0; i < kReadingFields.size(); ++i)
        if (field == kReadingFields[i]) return static_cast<int>(i);
    return -1;
}

TzemReadingGrid::TzemReadingGrid(const std::array<QString, 5>& titles, QWidget* parent)
    : QTableView(parent),
      model_(MakeChild<QStandardItemModel>(0, 5, this)),
      proxy_(MakeChild<QSortFilterProxyModel>(this)) {
    for (int c = 0; c < 5; ++c) model_->setHeaderData(c, Qt::Horizontal, titles[static_cast<std::size_t>(c)]);
    model_->setHeaderData(2, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(kSortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    setModel(proxy_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Widths can be set only once setModel has given the header its sections. The last section
    // stretches, so its width follows the room left.
    for (int c = 0; c < 5; ++c) setColumnWidth(c, kWidths[static_cast<std::size_t>(c)]);
}

void TzemReadingGrid::SetRows(const TReadingRows& rows) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    // removeRows keeps the column titles, which clear() would drop along with the rows.
    model_->removeRows(0, model_->rowCount());
    for (const TReadingRow& row : rows)
        model_->appendRow({DateItem(row.DHBegin, settings), DateItem(row.DHEnd, settings),
                           TextItem(row.DHDuree, Qt::AlignRight), TextItem(row.TXT1),
                           TextItem(row.TXT2)});
    // Index 0 of the proxy is the first row as sorted, which need not be the first one given. An
    // empty list leaves no current row.
    if (proxy_->rowCount() > 0) setCurrentIndex(proxy_->index(0, 0));
}

int TzemReadingGrid::RowCount() const { return proxy_->rowCount(); }

TReadingRows TzemReadingGrid::Rows() const {
    TReadingRows rows;
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        auto texte = [this, r](int column) { return proxy_->index(r, column).data(Qt::DisplayRole).toString().toStdString(); };
        // The dates come from the sort role as numbers, so nothing cut off by the display format
        // is lost.
        rows.push_back({proxy_->index(r, 0).data(kSortRole).toDouble(), proxy_->index(r, 1).data(kSortRole).toDouble(),
                        texte(2), texte(3), texte(4)});
    }
    return rows;
}

bool TzemReadingGrid::SortByIndex(const std::string& indexName) {
    // Splits a name such as "TXT1DSC" into the field "TXT1" and the order "DSC". The size test
    // keeps the unsigned subtraction below from wrapping; a refused name leaves the sort and the
    // current row alone.
    if (indexName.size() <= 3) return false;
    const std::string suffix = indexName.substr(indexName.size() - 3);
    const int column = ReadingFieldColumn(indexName.substr(0, indexName.size() - 3));
    if (column < 0 || (suffix != "ASC" && suffix != "DSC")) return false;
    sortByColumn(column, suffix == "ASC" ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (proxy_->rowCount() > 0) setCurrentIndex(proxy_->index(0, 0));
    return true;
}

bool TzemReadingGrid::HasCurrentRow() const { return currentIndex().isValid(); }

QVariant TzemReadingGrid::CurrentField(const std::string& field) const {
    const int column = ReadingFieldColumn(field);
    if (column < 0 || !HasCurrentRow()) return {};
    const QModelIndex index = proxy_->index(currentIndex().row(), column);
    return column < 2 ? index.data(kSortRole) : index.data(Qt::DisplayRole);
}

QString TzemReadingGrid::CellText(int row, const std::string& field) const {
    const int column = ReadingFieldColumn(field);
    if (column < 0 || row < 0 || row >= proxy_->rowCount()) return {};
    return proxy_->index(row, column).data(Qt::DisplayRole).toString();
}

// The handlers below call this after the base class, so a move made by the click or key is already
// in the current row. It does not test for a change: the same row can be announced repeatedly, for
// example by focus and then by the press that gave it.
void TzemReadingGrid::Touched() {
    if (HasCurrentRow()) emit RowTouched();
}

void TzemReadingGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (HasCurrentRow()) emit RowDoubleClicked();
}

void TzemReadingGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    Touched();
}

void TzemReadingGrid::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    Touched();
}

void TzemReadingGrid::wheelEvent(QWheelEvent* event) {
    QTableView::wheelEvent(event);
    Touched();
}

void TzemReadingGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    Touched();
}

TzemReadingListPart::TzemReadingListPart(const std::array<QString, 5>& titles, QWidget* parent)
    : QWidget(parent),
      header_(MakeChild<QWidget>(this)),
      print_(MakeChild<QToolButton>(header_)),
      grid_(MakeChild<TzemReadingGrid>(titles, this)) {
    auto* strip = MakeChild<QHBoxLayout>(header_);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->addStretch(1);
    strip->addWidget(print_);
    print_->setToolTip(QStringLiteral("Imprimer"));
    print_->setText(QStringLiteral("Imprimer"));
    print_->hide();
    // The action is looked up at the time of the click, so replacing it later needs no new
    // connection.
    QObject::connect(print_, &QToolButton::clicked, this, [this] {
        if (printAction_) printAction_();
    });
    auto* column = MakeChild<QVBoxLayout>(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(grid_, 1);
}

void TzemReadingListPart::AddToHeader(QWidget& widget) {
    auto* strip = static_cast<QHBoxLayout*>(header_->layout());
    // The strip ends with the stretch and the print button, so count - 2 is the place just before
    // the stretch: 0 for the first widget, 1 for the second. Widgets thus line up on the left in
    // the order added.
    strip->insertWidget(strip->count() - 2, &widget);
}

void TzemReadingListPart::SetPrintAction(std::function<void()> action) {
    printAction_ = std::move(action);
    // Tests the member because action has been moved from; an empty function hides the button
    // again.
    print_->setVisible(static_cast<bool>(printAction_));
}

}  // namespace karvelon
