/*
 * ListModel keeps each row as a vector of texts with a serial that is never reused, plus an
 * optional hash from integer keys in one column to row positions; insert, edit, removal and sort
 * all keep that hash in step. ListBox, a QTableView, owns the model and runs every change of rows
 * through changeRows. As a result checkSelection raises change once, after the change, and only
 * when the selected row's serial differs. A delegate lets the window paint cell backgrounds, and
 * fitColumns narrows the design widths when the viewport is too narrow. Heading clicks sort
 * through pressHeading, and a repeat click on the sort column reverses it.
 */
#include "platform/ListBox.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

namespace platform {

// ---------------------------------------------------------------------------------------
// ListModel

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The table is flat: a valid parent (a cell) has no rows of its own.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; alignment, colours and the other roles fall to the view's
    // defaults.
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return cell(index.row(), index.column());
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return QVariant();
    if (role == Qt::DisplayRole) return heading(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but never edited, since ItemIsEditable is not given.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListModel::setColumns(const QStringList& headings)
{
    beginResetModel();
    headings_ = headings;
    // Rows are padded with empty texts or cut to the new heading count, so the text of dropped
    // columns is lost.
    for (Row& row : rows_) row.cells.resize(headings_.size());
    if (keyColumn_ >= int(headings_.size())) keyColumn_ = -1;
    indexKeys();
    endResetModel();
}

void ListModel::setKeyColumn(int column)
{
    // An out-of-range column gives -1, and indexKeys then leaves the hash empty.
    keyColumn_ = column >= 0 && column < int(headings_.size()) ? column : -1;
    indexKeys();
}

int ListModel::rowWithKey(qint64 key) const { return keyRows_.value(key, -1); }

// Rebuilds the whole hash in one pass over the rows, so this costs time in proportion to the row
// count.
void ListModel::indexKeys()
{
    keyRows_.clear();
    if (keyColumn_ < 0) return;
    keyRows_.reserve(qsizetype(rows_.size()));
    for (int row = 0; row < int(rows_.size()); ++row) addKey(row);
}

void ListModel::addKey(int row)
{
    bool ok = false;
    // A cell that is not a whole number, such as an empty one, is not indexed, and rowWithKey
    // gives -1 for it.
    const qint64 key = rows_[row].cells[keyColumn_].toLongLong(&ok);
    if (!ok) return;
    // Rows are added in increasing order, so an entry already there is the first row.
    auto it = keyRows_.find(key);
    // setCell can re-add a row above an existing duplicate; the lower row number wins, so a key
    // always maps to its first row.
    if (it == keyRows_.end())
        keyRows_.insert(key, row);
    else if (row < it.value())
        it.value() = row;
}

void ListModel::removeKey(int row)
{
    bool ok = false;
    const qint64 key = rows_[row].cells[keyColumn_].toLongLong(&ok);
    if (!ok) return;
    auto it = keyRows_.find(key);
    // Only the row the hash points at is removed; a duplicate that was never indexed leaves the
    // hash as it is.
    if (it == keyRows_.end() || it.value() != row) return;
    keyRows_.erase(it);
    // Another row with the same key takes its place.
    for (int other = 0; other < int(rows_.size()); ++other) {
        if (other != row && rows_[other].cells[keyColumn_] == rows_[row].cells[keyColumn_]) {
            keyRows_.insert(key, other);
            return;
        }
    }
}

QString ListModel::heading(int column) const { return headings_.value(column); }

// The texts are moved in. Serials come from nextSerial_, which clear does not reset, so a row
// added after emptying the list never shares a serial with an earlier row.
void ListModel::appendRows(std::vector<std::vector<QString>>&& rows)
{
    if (rows.empty()) return;
    const int first = int(rows_.size());
    // For example, 3 rows added to 5 are announced as rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    if (keyColumn_ >= 0) keyRows_.reserve(qsizetype(rows_.size() + rows.size()));
    for (auto& cells : rows) {
        cells.resize(headings_.size());
        rows_.push_back(Row{nextSerial_++, std::move(cells)});
        if (keyColumn_ >= 0) addKey(int(rows_.size()) - 1);
    }
    endInsertRows();
}

QString ListModel::cell(int row, int column) const
{
    // Out-of-range rows and columns read as an empty text instead of failing.
    if (row < 0 || row >= int(rows_.size())) return QString();
    const auto& cells = rows_[row].cells;
    return column >= 0 && column < int(cells.size()) ? cells[column] : QString();
}

void ListModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(headings_.size())) return;
    // The old key is removed first because removeKey reads the cell's current text; the new one is
    // then added from the new text.
    if (column == keyColumn_) {
        removeKey(row);
        rows_[row].cells[column] = text;
        addKey(row);
    } else {
        rows_[row].cells[column] = text;
    }
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ListModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    // removeKey must run before the erase because it reads the row being removed; every indexed
    // row above it then moves down one, so keys at rows 2 and 5 become row 4 after row 2 goes.
    if (keyColumn_ >= 0) {
        removeKey(row);
        for (auto it = keyRows_.begin(); it != keyRows_.end(); ++it)
            if (it.value() > row) --it.value();
    }
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// Headings, the key column and the serial counter are kept.
void ListModel::clear()
{
    beginResetModel();
    rows_.clear();
    keyRows_.clear();
    endResetModel();
}

quint64 ListModel::serial(int row) const
{
    // Serials start at 1, so 0 stands for "no row" and checkSelection compares against it when
    // nothing is selected.
    return row >= 0 && row < int(rows_.size()) ? rows_[row].serial : 0;
}

void ListModel::sortColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(headings_.size())) return;
    const auto before = [&](const Row& a, const Row& b) {
        // Cells are compared as text, so "10" sorts before "9"; descending order only reverses the
        // sign of the comparison.
        const int c = QString::compare(a.cells[column], b.cells[column], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    // The lists usually arrive in order from their query: nothing then moves.
    if (std::is_sorted(rows_.begin(), rows_.end(), before)) return;

    // Announced before anything moves so that the view and its persistent indexes can be remapped.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row positions are sorted rather than the rows themselves, so that each row's old position is
    // still known; the stable sort keeps equal rows in their current order.
    std::vector<int> permutation(rows_.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    std::stable_sort(permutation.begin(), permutation.end(),
                     [&](int a, int b) { return before(rows_[a], rows_[b]); });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    // newPosition maps old row to new; a permutation of [2,0,1] gives newPosition [1,2,0].
    std::vector<int> newPosition(rows_.size());
    for (int i = 0; i < int(permutation.size()); ++i) {
        sorted.push_back(std::move(rows_[permutation[i]]));
        newPosition[permutation[i]] = i;
    }
    rows_ = std::move(sorted);
    // Every key's row is carried to the row's new position.
    for (auto it = keyRows_.begin(); it != keyRows_.end(); ++it) it.value() = newPosition[it.value()];
    // The selection and the current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to.append(index(newPosition[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---------------------------------------------------------------------------------------
// ListBox

namespace {

// Lets the window paint a cell's background before the list draws the cell.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

    // The painter is translated and clipped so the handler draws from (0,0) within the cell; save
    // and restore keep that out of the default painting. A handled cell drops its selected state,
    // so the default paint does not cover the handler's background with the selection highlight.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        if (list_->onCellBackgroundPaint) {
            painter->save();
            painter->translate(option.rect.topLeft());
            painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
            const bool handled =
                list_->onCellBackgroundPaint(*painter, index.row(), index.column(), option.rect.size());
            painter->restore();
            if (handled) opt.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    ListBox* list_;
};

}  // namespace

// The model and the delegate are both parented to the list, so they are destroyed with it.
ListBox::ListBox(QWidget* parent) : QTableView(parent), model_(new ListModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // With this off, Tab moves focus out of the list instead of from cell to cell.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    // There is no horizontal scrolling; fitColumns narrows the columns to the width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSortingEnabled(false);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Fixed row heights keep long lists cheap to lay out.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* headings = horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setStretchLastSection(false);
    headings->setHighlightSections(false);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings->setSortIndicatorShown(false);
    connect(headings, &QHeaderView::sectionClicked, this, &ListBox::headingClicked);

    // Every selection change, whether from a click, the keyboard or code, goes through
    // checkSelection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { checkSelection(); });
}

template <class F>
void ListBox::changeRows(F&& f)
{
    // Only the outermost call clears the flag and checks, so selection signals raised inside f are
    // ignored and one check after f compares serials.
    const bool outer = !changingRows_;
    changingRows_ = true;
    f();
    if (outer) {
        changingRows_ = false;
        checkSelection();
    }
}

void ListBox::setColumns(const QStringList& headings, const QList<int>& widths)
{
    changeRows([&] { model_->setColumns(headings); });
    sortDirections_.assign(headings.size(), Qt::AscendingOrder);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    designWidths_.clear();
    for (int c = 0; c < headings.size(); ++c) {
        // A column with no width given gets 100.
        const int width = widths.value(c, 100);
        designWidths_.append(width);
        // A column of width 0 holds data the user never sees nor widens.
        setColumnHidden(c, width == 0);
    }
    // Resetting fittedTo_ forces the fit even when the viewport width has not changed.
    fittedTo_ = -1;
    fitColumns();
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Columns are refitted only when the width changes, because resize events also come for
    // changes of height alone.
    if (viewport()->width() != fittedTo_) fitColumns();
}

void ListBox::fitColumns()
{
    // The design widths fill the list without its scroll bar: where the room is less, what the
    // columns lack is taken from those with the most room beyond their heading, so that every
    // heading still shows whole.
    QHeaderView* headings = horizontalHeader();
    const int margins = 2 * headings->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, headings);
    const QFontMetrics metrics = headings->fontMetrics();
    QList<int> widths = designWidths_;
    QList<int> spare;
    for (int c = 0; c < widths.size(); ++c)
        spare.append(widths[c] > 0 ? widths[c] - metrics.horizontalAdvance(heading(c)) - margins : 0);
    const int room = viewport()->width();
    // For example, widths 100 and 100, headings needing 40 and 70 (spare 60 and 30) and room 170
    // give a lack of 30. One pixel at a time comes off the column with the most spare, so the
    // widths become 70 and 100.
    int lack = std::accumulate(widths.cbegin(), widths.cend(), 0) - room;
    while (lack > 0) {
        const auto most = std::max_element(spare.begin(), spare.end());
        // When no column has spare left, the rest of the lack stays and the columns are left wider
        // than the room.
        if (most == spare.end() || *most <= 0) break;
        --*most;
        --widths[static_cast<int>(most - spare.begin())];
        --lack;
    }
    for (int c = 0; c < widths.size(); ++c) {
        // Hidden columns are not given a width.
        if (widths[c] > 0) setColumnWidth(c, widths[c]);
    }
    fittedTo_ = room;
}

int ListBox::columnCount() const { return model_->columnCount(); }

QString ListBox::heading(int column) const { return model_->heading(column); }

void ListBox::setHeadingsVisible(bool visible) { horizontalHeader()->setVisible(visible); }

int ListBox::addRow(const QStringList& cells)
{
    std::vector<std::vector<QString>> rows(1);
    rows[0].assign(cells.begin(), cells.end());
    addRows(std::move(rows));
    return lastIndex_;
}

void ListBox::addRows(std::vector<std::vector<QString>>&& rows)
{
    if (rows.empty()) return;
    changeRows([&] { model_->appendRows(std::move(rows)); });
    // addRows appends, so the last row of the list is the one added last.
    lastIndex_ = model_->rowCount() - 1;
}

int ListBox::rowCount() const { return model_->rowCount(); }

QString ListBox::cell(int row, int column) const { return model_->cell(row, column); }

int ListBox::rowWithCell(int column, const QString& text) const
{
    // A linear scan from the top, so the first match wins; use the key column for fast lookups.
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, column) == text) return row;
    return -1;
}

void ListBox::setKeyColumn(int column) { model_->setKeyColumn(column); }

int ListBox::rowWithKey(qint64 key) const { return model_->rowWithKey(key); }

void ListBox::setCell(int row, int column, const QString& text) { model_->setCell(row, column, text); }

void ListBox::removeRow(int row)
{
    if (row < 0 || row >= rowCount()) return;
    changeRows([&] {
        // Qt would select the next row in place of a removed current one: the list is
        // to be left with no selection instead.
        if (currentIndex().row() == row)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        model_->removeRowAt(row);
    });
    // lastIndex_ follows its row as the rows below are removed.
    if (row == lastIndex_)
        lastIndex_ = -1;
    else if (row < lastIndex_)
        --lastIndex_;
}

void ListBox::deleteAllRows()
{
    changeRows([&] { model_->clear(); });
    lastIndex_ = -1;
}

int ListBox::listIndex() const
{
    const QItemSelection selection = selectionModel()->selection();
    // Single selection by whole rows, so the first range's top is the selected row.
    return selection.isEmpty() ? -1 : selection.first().top();
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= rowCount()) {
        // Any row out of range, such as -1, clears the selection but leaves the current index.
        selectionModel()->clearSelection();
        return;
    }
    // Makes the row current and selects it whole, replacing any earlier selection.
    selectionModel()->setCurrentIndex(model_->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListBox::setColumnSortDirection(int column, Qt::SortOrder order)
{
    if (column >= 0 && column < int(sortDirections_.size())) sortDirections_[column] = order;
}

Qt::SortOrder ListBox::columnSortDirection(int column) const
{
    return column >= 0 && column < int(sortDirections_.size()) ? sortDirections_[column] : Qt::AscendingOrder;
}

void ListBox::pressHeading(int column)
{
    // The direction is not flipped here; only headingClicked does that.
    if (column < 0 || column >= columnCount()) return;
    const Qt::SortOrder order = columnSortDirection(column);
    // The selection follows its row through the sort, so the serial stays the same and no change
    // is raised.
    changeRows([&] { model_->sortColumn(column, order); });
    sortedColumn_ = column;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
}

void ListBox::headingClicked(int column)
{
    // A second click on the sort column turns its direction round.
    if (column == sortedColumn_)
        setColumnSortDirection(column, columnSortDirection(column) == Qt::AscendingOrder
                                           ? Qt::DescendingOrder
                                           : Qt::AscendingOrder);
    pressHeading(column);
}

void ListBox::checkSelection()
{
    if (changingRows_) return;
    const quint64 now = model_->serial(listIndex());
    // Serials, not positions, are compared: a sort that moves the selected row raises nothing,
    // while removing it (serial becomes 0) or clearing the list raises change.
    if (now == selectedSerial_) return;
    selectedSerial_ = now;
    emit change();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // indexAt gives an invalid index below the last row.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton && onCellClick) {
        const QRect cellRect = visualRect(index);
        // The pointer is made relative to the cell's top-left corner.
        const QPoint p = event->position().toPoint() - cellRect.topLeft();
        // A handled click is consumed, so the usual row selection never happens.
        if (onCellClick(index.row(), index.column(), p.x(), p.y())) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
    // A click below the rows leaves none selected.
    if (!index.isValid() && event->button() == Qt::LeftButton) selectionModel()->clearSelection();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    // The base class handles the click first, and doubleClick is raised only for a left
    // double-click on a row.
    if (index.isValid() && event->button() == Qt::LeftButton) emit doubleClick();
}

}  // namespace platform
