// The two-dimensional row store every table keeps its rows in: rows counted
// from 1 (lower bound 1), columns from 0; cells are QVariants with Empty,
// Null and "" kept apart. Reading or writing outside the bounds throws
// RowStoreError, which the callers' error handling reports.
#pragma once

#include <QVariant>
#include <stdexcept>
#include <vector>

class RowStoreError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class RowStore {
public:
    RowStore() = default;

    // Rows lower..upper, columns lower..upper. Cells inside both the old and
    // the new bounds keep their values; new cells are Empty. An upper bound
    // below the lower bound makes the dimension empty.
    void ReDim(int rowLower, int rowUpper, int colLower, int colUpper);

    // dim 1 = rows, 2 = columns.
    int LowerBound(int dim) const;
    int UpperBound(int dim) const;
    int Count(int dim) const;
    int RowCount() const { return Count(1); }
    int ColumnCount() const { return Count(2); }
    bool IsEmpty() const { return rows_ == 0; }

    const QVariant& Value(int row, int col) const;
    void SetValue(int row, int col, const QVariant& v);
    void SetValue(int row, int col, QVariant&& v);
    bool Contains(int row, int col) const;

    // Inserts an Empty row before row (row = upper + 1 appends); the rows from
    // there move down by one.
    void InsertRow(int row);
    // Deletes one row; the rows after it move up by one.
    void DeleteRow(int row);
    // Moves the last count rows to stand before row (row = upper - count + 1
    // leaves them where they are); the rows from there move down by count.
    // One pass over the rows, whatever count is.
    void MoveLastRows(int count, int row);
    // Drops every cell (bounds become rows 1..0, no columns).
    void Clear();

    // Keeps each column whose rows all hold the same value (same type and
    // value: Empty, Null and "" stay apart) as that one value instead of one
    // cell per row. Nothing a caller reads changes; a later write of another
    // value into such a column, or a new row that must start Empty, gives the
    // column its cells again. Called once a table has been read.
    void Compact();
    // Columns kept as one value (for the tests and the benchmarks).
    int SharedColumnCount() const;

    // Changes with every change of a cell or of the bounds: what was learnt
    // from the cells holds while it stays the same.
    quint64 Revision() const { return revision_; }

private:
    size_t index(int row, int col) const;
    void check(int row, int col) const;
    bool isShared(int col) const { return slot_[size_t(col - colLower_)] < 0; }
    // Gives a shared column its cells again, every row holding its value.
    void unshare(int col);
    // Gives every shared column whose value is not Empty its cells again
    // (before rows are added, which start Empty).
    void unshareNonEmpty();
    void unshareAll();

    int rowLower_ = 1;
    int rows_ = 0;
    int colLower_ = 0;
    int cols_ = 0;
    // Per column: its place among the cells kept per row, or -1 when the
    // column is kept as the one value in shared_.
    std::vector<int> slot_;
    std::vector<QVariant> shared_;
    int stored_ = 0;               // cells kept per row
    std::vector<QVariant> cells_;  // row-major, stored_ cells per row
    quint64 revision_ = 0;
};
