#include "platform/rowstore.h"

#include <string>

void RowStore::ReDim(int rowLower, int rowUpper, int colLower, int colUpper)
{
    const int newRows = rowUpper >= rowLower ? rowUpper - rowLower + 1 : 0;
    const int newCols = colUpper >= colLower ? colUpper - colLower + 1 : 0;
    std::vector<QVariant> cells(size_t(newRows) * size_t(newCols));
    for (int r = 0; r < newRows; ++r) {
        const int row = rowLower + r;
        if (row < rowLower_ || row >= rowLower_ + rows_) continue;
        for (int c = 0; c < newCols; ++c) {
            const int col = colLower + c;
            if (col < colLower_ || col >= colLower_ + cols_) continue;
            cells[size_t(r) * size_t(newCols) + size_t(c)] = std::move(cells_[index(row, col)]);
        }
    }
    cells_ = std::move(cells);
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
    return size_t(row - rowLower_) * size_t(cols_) + size_t(col - colLower_);
}

const QVariant& RowStore::Value(int row, int col) const
{
    check(row, col);
    return cells_[index(row, col)];
}

void RowStore::SetValue(int row, int col, const QVariant& v)
{
    check(row, col);
    cells_[index(row, col)] = v;
}

void RowStore::SetValue(int row, int col, QVariant&& v)
{
    check(row, col);
    cells_[index(row, col)] = std::move(v);
}

void RowStore::InsertRow(int row)
{
    if (row < rowLower_ || row > rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (insert row " + std::to_string(row) + ")");
    const auto at = cells_.begin() + std::ptrdiff_t(size_t(row - rowLower_) * size_t(cols_));
    cells_.insert(at, size_t(cols_), QVariant());
    ++rows_;
}

void RowStore::DeleteRow(int row)
{
    if (row < rowLower_ || row >= rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (delete row " + std::to_string(row) + ")");
    if (cols_ == 0) {
        --rows_;
        return;
    }
    const auto at = cells_.begin() + std::ptrdiff_t(index(row, colLower_));
    cells_.erase(at, at + cols_);
    --rows_;
}

void RowStore::Clear()
{
    cells_.clear();
    rowLower_ = 1;
    rows_ = 0;
    colLower_ = 0;
    cols_ = 0;
}
