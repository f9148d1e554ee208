/*
 * Shows the rows of a store as a table, with an optional empty row below them for adding, and
 * buffers the edits of one row at a time. Reads take the buffer first and the store second, so the
 * views show typed values before they are stored. An edit opens the buffer on its row, changes it
 * there, and reaches the store only through commitPending. Rows are addressed by bookmarks counted
 * from 1, whatever lower bound the store has. Code that changes the store directly has to call
 * reload or catchUp, since the views learn of rows only through the model's signals.
 */
#include "platform/grid/TableGridModel.h"

#include "platform/legacy.h"

TableGridModel::TableGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // What the views were told of the rows, whoever told them.
    const auto told = [this] { announcedRows_ = storeRows(); };
    connect(this, &QAbstractItemModel::modelReset, this, told);
    connect(this, &QAbstractItemModel::rowsInserted, this, told);
    connect(this, &QAbstractItemModel::rowsRemoved, this, told);
}

void TableGridModel::setStore(RowStore* store)
{
    // The buffer holds values of the old store's rows, so it is emptied before endResetModel makes
    // the views read again.
    beginResetModel();
    store_ = store;
    pendingBookmark_ = 0;
    pendingDirty_ = false;
    pending_.clear();
    endResetModel();
}

void TableGridModel::setColumns(std::vector<GridColumn> columns)
{
    // pending_ is indexed by grid column, so a buffer filled under the old columns would not fit
    // the new ones.
    beginResetModel();
    columns_ = std::move(columns);
    pendingBookmark_ = 0;
    pendingDirty_ = false;
    pending_.clear();
    endResetModel();
}

// A column outside the list throws std::out_of_range; a negative one turns into a huge index and
// throws too.
GridColumn& TableGridModel::column(int col) { return columns_.at(size_t(col)); }
const GridColumn& TableGridModel::column(int col) const { return columns_.at(size_t(col)); }

void TableGridModel::columnChanged(int col)
{
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

void TableGridModel::setAllowAddNew(bool allow)
{
    // The add-new row counts in rowCount, so switching it changes the number of rows and needs a
    // reset.
    if (allow == allowAddNew_) return;
    beginResetModel();
    allowAddNew_ = allow;
    endResetModel();
}

void TableGridModel::setReadOnly(bool on)
{
    if (on == readOnly_) return;
    readOnly_ = on;
    // Edits not yet stored are dropped here; readOnly_ is already set, so views that react find
    // the cells no longer editable.
    if (on) discardPending();
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TableGridModel::setCellStyleHook(CellStyleHook hook)
{
    cellStyle_ = std::move(hook);
    stylesChanged();
}

QColor TableGridModel::cellForeground(int bookmark, int col) const
{
    if (!cellStyle_ || col < 0 || col >= int(columns_.size())) return QColor();
    return cellStyle_(bookmark, col);
}

void TableGridModel::stylesChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int TableGridModel::storeRows() const { return store_ ? store_->RowCount() : 0; }

QVariant TableGridModel::storeValue(int bookmark, int col) const
{
    if (!store_ || col < 0 || col >= int(columns_.size())) return QVariant();
    const int sc = columns_[size_t(col)].storeColumn;
    // With a lower bound of 0, bookmark 3 is store row 2; with a lower bound of 1 it is row 3.
    const int row = store_->LowerBound(1) + bookmark - 1;
    if (!store_->Contains(row, sc)) return QVariant();
    return store_->Value(row, sc);
}

QVariant TableGridModel::cellValue(int bookmark, int col) const
{
    // The buffer comes before the range check because the add-new row lies outside the store: with
    // 5 rows, bookmark 6 has values only here.
    if (bookmark == pendingBookmark_ && pendingBookmark_ > 0 && col >= 0 && col < pending_.size())
        return pending_[col];
    if (bookmark < 1 || bookmark > storeRows()) return QVariant();
    return storeValue(bookmark, col);
}

QString TableGridModel::cellText(int bookmark, int col) const { return legacy::ToText(cellValue(bookmark, col)); }

// A null result means that no item matches, which callers tell apart from an empty shown text with
// isNull. The first matching item wins.
QString TableGridModel::itemText(int col, const QString& text) const
{
    if (col < 0 || col >= int(columns_.size())) return QString();
    for (const auto& [stored, shown] : columns_[size_t(col)].valueItems)
        if (stored == text) return shown;
    return QString();
}

QString TableGridModel::editText(int bookmark, int col) const
{
    const QString text = cellText(bookmark, col);
    // Only the lookup ignores outer blanks; without a match the text is returned untrimmed.
    const QString shown = itemText(col, legacy::Trim(text));
    return shown.isNull() ? text : shown;
}

void TableGridModel::beginPending(int bookmark)
{
    // Beginning again on the same row keeps its edits. Beginning on another row drops the
    // uncommitted ones, so commit first.
    if (pendingBookmark_ == bookmark && bookmark > 0) return;
    pendingBookmark_ = bookmark;
    pendingDirty_ = false;
    pending_.clear();
    // The whole row is copied, since commitPending writes back every buffered column, not just the
    // edited ones.
    for (int c = 0; c < int(columns_.size()); ++c)
        pending_.append(bookmark <= storeRows() ? storeValue(bookmark, c) : QVariant());
}

void TableGridModel::setPendingValue(int col, const QVariant& value)
{
    if (pendingBookmark_ <= 0 || col < 0 || col >= pending_.size()) return;
    pending_[col] = value;
    pendingDirty_ = true;
    const int r = rowOfBookmark(pendingBookmark_);
    if (r >= 0 && r < rowCount()) emit dataChanged(index(r, col), index(r, col));
}

// Writes the buffer to the store and returns the bookmark of the stored row, or 0 when there is no
// buffer or no store. It does not ask whether the buffer is dirty.
int TableGridModel::commitPending()
{
    if (pendingBookmark_ <= 0 || !store_) return 0;
    int bookmark = pendingBookmark_;
    const bool append = bookmark > storeRows();
    if (append) {
        // With 5 stored rows the new one gets bookmark 6. The views already show it as model row 5
        // when adding is allowed, so model row 6 is announced; otherwise row 5 is. This must
        // precede InsertRow, which changes rowCount.
        bookmark = storeRows() + 1;
        // The add-new row becomes a stored row and a fresh add-new row
        // appears below it.
        if (allowAddNew_) beginInsertRows(QModelIndex(), bookmark, bookmark);
        else beginInsertRows(QModelIndex(), bookmark - 1, bookmark - 1);
        // A store without columns is first sized by the highest store column in use: 3 for columns
        // 0, 3 and 1.
        if (store_->ColumnCount() == 0) {
            int maxCol = 0;
            for (const auto& c : columns_) maxCol = std::max(maxCol, c.storeColumn);
            store_->ReDim(1, 0, 0, maxCol);
        }
        store_->InsertRow(store_->LowerBound(1) + store_->RowCount());
    }
    const int row = store_->LowerBound(1) + bookmark - 1;
    for (int c = 0; c < int(columns_.size()) && c < pending_.size(); ++c) {
        const int sc = columns_[size_t(c)].storeColumn;
        const auto& toStored = columns_[size_t(c)].stored;
        // The column's stored function, if set, converts the value on its way in; a cell the store
        // does not contain is skipped.
        if (store_->Contains(row, sc)) store_->SetValue(row, sc, toStored ? toStored(pending_[c]) : pending_[c]);
    }
    // Emptied before endInsertRows, whose signal makes views read at once: they should get the
    // stored values, not the buffered ones.
    pendingBookmark_ = 0;
    pendingDirty_ = false;
    pending_.clear();
    if (append) endInsertRows();
    // The insertion may have announced only the row below, so the stored row itself is reported as
    // changed.
    rowChanged(bookmark);
    return bookmark;
}

void TableGridModel::discardPending()
{
    // The bookmark is kept aside because the row may be repainted only after the buffer is empty,
    // or the dropped values would show again.
    const int bm = pendingBookmark_;
    pendingBookmark_ = 0;
    pendingDirty_ = false;
    pending_.clear();
    if (bm > 0) rowChanged(bm);
}

void TableGridModel::reload()
{
    beginResetModel();
    // Edits survive a reload while their bookmark is a stored row or the one after the last: with
    // 5 rows, 6 stays and 7 is dropped.
    if (pendingBookmark_ > storeRows() + 1) {
        pendingBookmark_ = 0;
        pendingDirty_ = false;
        pending_.clear();
    }
    endResetModel();
}

void TableGridModel::catchUp()
{
    // A reset makes views lose their selection and close their editor, so it is done only when
    // needed.
    if (behindStore()) reload();
}

void TableGridModel::rowChanged(int bookmark)
{
    const int r = rowOfBookmark(bookmark);
    // A bookmark outside the rows is ignored, and without columns there is no last cell to name.
    if (r < 0 || r >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void TableGridModel::setCurrentBookmark(int bookmark)
{
    if (bookmark == currentBookmark_) return;
    const int before = rowOfBookmark(currentBookmark_);
    currentBookmark_ = bookmark;
    const int after = rowOfBookmark(bookmark);
    // The mark is drawn in the row header, so the row losing it and the row getting it are both
    // repainted.
    for (int r : {before, after})
        if (r >= 0 && r < rowCount()) emit headerDataChanged(Qt::Vertical, r, r);
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return storeRows() + (allowAddNew_ ? 1 : 0);
}

int TableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return QVariant();
    const int bookmark = bookmarkOfRow(index.row());
    const GridColumn& c = columns_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = cellValue(bookmark, index.column());
        // A matching value item takes precedence over the column's format function, which then
        // never sees the value.
        if (const QString shown = itemText(index.column(), legacy::Trim(legacy::ToText(v))); !shown.isNull())
            return shown;
        return c.format ? c.format(v) : legacy::ToText(v);
    }
    case Qt::EditRole:
        return editText(bookmark, index.column());
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::ForegroundRole: {
        const QColor colour = cellForeground(bookmark, index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case ValueListRole:
        return c.valueList;
    case LockedRole:
        return c.locked;
    case BookmarkRole:
        return isAddNewBookmark(bookmark) ? 0 : bookmark;
    default:
        return QVariant();
    }
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Edits go through the pending buffer of their row.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount() || readOnly_) return false;
    if (columns_[size_t(index.column())].locked) return false;
    // The store is untouched when this returns true; the value waits in the buffer for
    // commitPending.
    beginPending(bookmarkOfRow(index.row()));
    setPendingValue(index.column(), value);
    return true;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(columns_.size())) return QVariant();
        if (role == Qt::DisplayRole) return columns_[size_t(section)].caption;
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        if (section < 0 || section >= rowCount()) return QVariant();
        // Tested before the add-new row, so that row shows the current-row mark instead of "*"
        // while the cursor is on it.
        if (bookmarkOfRow(section) == currentBookmark_) return currentRowMark();
        return isAddNewBookmark(bookmarkOfRow(section)) ? QStringLiteral("*") : QString();
    }
    return QVariant();
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same conditions under which setData refuses an edit, so no editor opens on a cell that
    // would reject its value.
    if (!columns_[size_t(index.column())].locked && !readOnly_) f |= Qt::ItemIsEditable;
    return f;
}
