#include "platform/rowstore.h"

#include <algorithm>
#include <string>

namespace {

// The same value of the same type: Empty, Null and "" are three values.
bool SameCell(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType()) return false;
    if (!a.isValid()) return true;
    return a == b;
}

}  // namespace

void RowStore::ReDim(int rowLower, int rowUpper, int colLower, int colUpper)
{
    const int newRows = rowUpper >= rowLower ? rowUpper - rowLower + 1 : 0;
    const int newCols = colUpper >= colLower ? colUpper - colLower + 1 : 0;
    const bool sameCols = newCols == cols_ && colLower == colLower_;
    if (!sameCols || newRows == 0 || rows_ == 0) {
        unshareAll();
    } else if (rowLower < rowLower_ || rowUpper > rowLower_ + rows_ - 1) {
        // Rows that come in start Empty: a shared column stays shared only
        // when its value is Empty.
        unshareNonEmpty();
    }
    ++revision_;
    const int width = sameCols ? stored_ : newCols;
    std::vector<QVariant> cells(size_t(newRows) * size_t(width));
    for (int r = 0; r < newRows; ++r) {
        const int row = rowLower + r;
        if (row < rowLower_ || row >= rowLower_ + rows_) continue;
        for (int c = 0; c < newCols; ++c) {
            const int col = colLower + c;
            if (col < colLower_ || col >= colLower_ + cols_ || isShared(col)) continue;
            const int to = sameCols ? slot_[size_t(c)] : c;
            cells[size_t(r) * size_t(width) + size_t(to)] = std::move(cells_[index(row, col)]);
        }
    }
    cells_ = std::move(cells);
    if (!sameCols) {
        slot_.resize(size_t(newCols));
        for (int c = 0; c < newCols; ++c) slot_[size_t(c)] = c;
        shared_.assign(size_t(newCols), QVariant());
        stored_ = newCols;
    }
    rowLower_ = rowLower;
    rows_ = newRows;
    colLower_ = colLower;
    cols_ = newCols;
}

int RowStore::LowerBound(int dim) const { return dim == 1 ? rowLower_ : colLower_; }
int RowStore::UpperBound(int dim) const { return dim == 1 ? rowLower_ + rows_ - 1 : colLower_ + cols_ - 1; }
int RowStore::Count(int dim) const { return dim == 1 ? rows_ : cols_; }

bool RowStore::Contains(int row, int col) const
{
    return row >= rowLower_ && row < rowLower_ + rows_ && col >= colLower_ && col < colLower_ + cols_;
}

void RowStore::check(int row, int col) const
{
    if (!Contains(row, col))
        throw RowStoreError("Subscript out of range (row " + std::to_string(row) + ", column " + std::to_string(col) + ")");
}

size_t RowStore::index(int row, int col) const
{
    return size_t(row - rowLower_) * size_t(stored_) + size_t(slot_[size_t(col - colLower_)]);
}

const QVariant& RowStore::Value(int row, int col) const
{
    check(row, col);
    if (isShared(col)) return shared_[size_t(col - colLower_)];
    return cells_[index(row, col)];
}

void RowStore::SetValue(int row, int col, const QVariant& v)
{
    check(row, col);
    ++revision_;
    if (isShared(col)) {
        if (SameCell(v, shared_[size_t(col - colLower_)])) return;
        QVariant copy = v;  // v may be a cell that the unsharing moves
        unshare(col);
        cells_[index(row, col)] = std::move(copy);
        return;
    }
    cells_[index(row, col)] = v;
}

void RowStore::SetValue(int row, int col, QVariant&& v)
{
    check(row, col);
    ++revision_;
    if (isShared(col)) {
        if (SameCell(v, shared_[size_t(col - colLower_)])) return;
        QVariant moved = std::move(v);
        unshare(col);
        cells_[index(row, col)] = std::move(moved);
        return;
    }
    cells_[index(row, col)] = std::move(v);
}

void RowStore::InsertRow(int row)
{
    if (row < rowLower_ || row > rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (insert row " + std::to_string(row) + ")");
    ++revision_;
    unshareNonEmpty();
    const auto at = cells_.begin() + std::ptrdiff_t(size_t(row - rowLower_) * size_t(stored_));
    cells_.insert(at, size_t(stored_), QVariant());
    ++rows_;
}

void RowStore::MoveLastRows(int count, int row)
{
    if (count < 0 || count > rows_ || row < rowLower_ || row > rowLower_ + rows_ - count)
        throw RowStoreError("Subscript out of range (move " + std::to_string(count) + " rows before row "
                            + std::to_string(row) + ")");
    ++revision_;
    // A column kept as one value holds it in every row: only the cells move.
    const auto first = cells_.begin() + std::ptrdiff_t(size_t(row - rowLower_) * size_t(stored_));
    const auto moved = cells_.begin() + std::ptrdiff_t(size_t(rows_ - count) * size_t(stored_));
    std::rotate(first, moved, cells_.end());
}

void RowStore::DeleteRow(int row)
{
    if (row < rowLower_ || row >= rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (delete row " + std::to_string(row) + ")");
    ++revision_;
    if (stored_ > 0) {
        const auto at = cells_.begin() + std::ptrdiff_t(size_t(row - rowLower_) * size_t(stored_));
        cells_.erase(at, at + stored_);
    }
    --rows_;
    if (rows_ == 0) unshareAll();
}

void RowStore::Clear()
{
    ++revision_;
    cells_.clear();
    slot_.clear();
    shared_.clear();
    stored_ = 0;
    rowLower_ = 1;
    rows_ = 0;
    colLower_ = 0;
    cols_ = 0;
}

void RowStore::Compact()
{
    if (rows_ < 2 || stored_ == 0) return;
    std::vector<bool> uniform(size_t(cols_), false);
    int keep = 0;
    for (int c = 0; c < cols_; ++c) {
        const int s = slot_[size_t(c)];
        if (s < 0) continue;
        const QVariant& first = cells_[size_t(s)];
        bool same = true;
        for (int r = 1; r < rows_ && same; ++r) same = SameCell(cells_[size_t(r) * size_t(stored_) + size_t(s)], first);
        uniform[size_t(c)] = same;
        if (!same) ++keep;
    }
    if (keep == stored_) return;
    std::vector<int> slot(size_t(cols_), -1);
    int next = 0;
    for (int c = 0; c < cols_; ++c) {
        const int s = slot_[size_t(c)];
        if (s < 0) continue;
        if (uniform[size_t(c)]) shared_[size_t(c)] = std::move(cells_[size_t(s)]);
        else slot[size_t(c)] = next++;
    }
    std::vector<QVariant> cells(size_t(rows_) * size_t(keep));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (slot[size_t(c)] >= 0)
                cells[size_t(r) * size_t(keep) + size_t(slot[size_t(c)])] =
                    std::move(cells_[size_t(r) * size_t(stored_) + size_t(slot_[size_t(c)])]);
    cells_ = std::move(cells);
    slot_ = std::move(slot);
    stored_ = keep;
}

int RowStore::SharedColumnCount() const { return cols_ - stored_; }

void RowStore::unshare(int col)
{
    const size_t c = size_t(col - colLower_);
    if (slot_[c] >= 0) return;
    // The column takes the last place of each row: the others keep theirs.
    const int width = stored_ + 1;
    std::vector<QVariant> cells(size_t(rows_) * size_t(width));
    for (int r = 0; r < rows_; ++r) {
        for (int s = 0; s < stored_; ++s)
            cells[size_t(r) * size_t(width) + size_t(s)] = std::move(cells_[size_t(r) * size_t(stored_) + size_t(s)]);
        cells[size_t(r) * size_t(width) + size_t(stored_)] = shared_[c];
    }
    cells_ = std::move(cells);
    slot_[c] = stored_;
    stored_ = width;
    shared_[c] = QVariant();
}

void RowStore::unshareNonEmpty()
{
    for (int c = 0; c < cols_; ++c)
        if (slot_[size_t(c)] < 0 && shared_[size_t(c)].isValid()) unshare(colLower_ + c);
}

void RowStore::unshareAll()
{
    for (int c = 0; c < cols_; ++c)
        if (slot_[size_t(c)] < 0) unshare(colLower_ + c);
}
