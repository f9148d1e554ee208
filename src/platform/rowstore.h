// The two-dimensional row store every table keeps its rows in: rows counted
// from 1 (lower bound 1), columns from 0; cells are QVariants with Empty,
// Null and "" kept apart. Reading or writing outside the bounds throws
// RowStoreError, which the callers' error handling reports.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class RowStoreError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class RowStore {
public:
    RowStore() = default;
    // A copy has the cells and the key indexes of the store it copies (built
    // again when first asked). An assignment takes the cells only: the store
    // assigned to keeps its own key indexes, which follow the new cells.
    RowStore(const RowStore& other);
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(const RowStore& other);
    RowStore& operator=(RowStore&& other) noexcept;
    ~RowStore() = default;

    // Rows lower..upper, columns lower..upper. Cells inside both the old and
    // the new bounds keep their values; new cells are Empty. An upper bound
    // below the lower bound makes the dimension empty.
    void ReDim(int rowLower, int rowUpper, int colLower, int colUpper);

    // dim 1 = rows, 2 = columns.
    int LowerBound(int dim) const { return dim == 1 ? rowLower_ : colLower_; }
    int UpperBound(int dim) const { return dim == 1 ? rowLower_ + rows_ - 1 : colLower_ + int(columns_.size()) - 1; }
    int Count(int dim) const { return dim == 1 ? rows_ : int(columns_.size()); }
    int RowCount() const { return Count(1); }
    int ColumnCount() const { return Count(2); }
    bool IsEmpty() const { return rows_ == 0; }

    // Defined below: every cell read passes through it.
    const QVariant& Value(int row, int col) const;
    void SetValue(int row, int col, const QVariant& v);
    void SetValue(int row, int col, QVariant&& v);
    // The same for a cell of a text, an Integer-sized number (a QVariant of
    // short) or a Long-sized one (of int), without a QVariant made for it
    // first when the column keeps that value once already.
    void SetText(int row, int col, const QString& v);
    void SetShort(int row, int col, short v);
    void SetInt(int row, int col, int v);
    bool Contains(int row, int col) const
    {
        return row >= rowLower_ && row < rowLower_ + rows_ && col >= colLower_ && col < colLower_ + int(columns_.size());
    }

    // Inserts an Empty row before row (row = upper + 1 appends); the rows from
    // there move down by one.
    void InsertRow(int row);
    // Inserts count Empty rows before row at once.
    void InsertRows(int row, int count);
    // Deletes one row; the rows after it move up by one.
    void DeleteRow(int row);
    // Moves the last count rows to stand before row (row = upper - count + 1
    // leaves them where they are); the rows from there move down by count.
    // One pass over the rows, whatever count is.
    void MoveLastRows(int count, int row);
    // Drops every cell (bounds become rows 1..0, no columns).
    void Clear();

    // A column whose rows hold one value (same type and value: Empty, Null
    // and "" stay apart, so do -0 and 0), or one value in its first rows and Empty in the
    // rest, is kept as that value instead of one cell per row. Rows written
    // in order from the first keep such a column in that form as long as
    // they write the same value; Compact finds it in columns that got their
    // cells back. Nothing a caller reads changes either way.
    void Compact();
    // Columns kept as one value (for the tests and the benchmarks).
    int SharedColumnCount() const;
    // A column as it is kept, for a reader that walks it whole (valid until
    // the store changes): its first count rows hold cells[0] to
    // cells[count - 1] (stored) or *cells each (one value); the rows after
    // are Empty.
    struct ColumnCells {
        const QVariant* cells = nullptr;
        int count = 0;
        bool stored = false;
    };
    ColumnCells CellsOf(int col) const;

    // A key index counts the rows by a key drawn from some of their cells
    // (key(store, row); no key for a row it cannot stand for, which makes
    // the count unknown). It is built when first asked and kept in step with
    // every change of the cells, so asking costs the same for any number of
    // rows. columns names every column the key reads (0 to 63). Returns the
    // index's number for RowsWithKey.
    using RowKey = std::function<std::optional<QString>(const RowStore&, int row)>;
    int AddKeyIndex(std::vector<int> columns, RowKey key);
    // The rows whose key is key; none when a row has no key.
    std::optional<int> RowsWithKey(int index, const QString& key) const;

    // Changes with every change of a cell or of the bounds (an assignment
    // too): what was learnt from the cells holds while it stays the same. No
    // two states of any stores share a revision (a copy shares its store's,
    // as it shares its cells).
    quint64 Revision() const { return revision_; }

private:
    // One column: stored, its cells from the first row on (the rows past
    // the last cell are Empty); else value in its first filled rows and
    // Empty in the rest (value is Empty when filled is 0).
    struct Column {
        std::vector<QVariant> cells;
        QVariant value;
        int filled = 0;
        bool stored = false;
    };
    struct KeyIndex {
        std::vector<int> columns;
        RowKey key;
        bool built = false;
        int unkeyed = 0;
        QHash<QString, int> counts;
    };

    void check(int row, int col) const;
    [[noreturn]] static void outOfRange(int row, int col);
    static const QVariant kEmpty;
    Column& column(int col) { return columns_[size_t(col - colLower_)]; }
    const Column& column(int col) const { return columns_[size_t(col - colLower_)]; }
    // Writes row index r (from 0) of c; false when the column needs its cells.
    static bool setShared(Column& c, size_t r, const QVariant& v);
    static void setStored(Column& c, size_t r, QVariant&& v);
    template <class T>
    void setTyped(int row, int col, const T& v);
    // Gives a column its cells, every row holding what it reads.
    void store(Column& c) const;
    // Puts a column back into its one-value form when its cells allow.
    void share(Column& c) const;

    // The key indexes.
    bool watched(int col) const { return col >= 0 && col < 64 && ((watched_ >> col) & 1u); }
    void build(KeyIndex& x) const;
    void countRow(KeyIndex& x, int row, int delta) const;
    void countRows(int firstRow, int lastRow, int delta);
    void dropIndexes();
    template <class V>
    void setWatched(int row, int col, V&& v);

    int rowLower_ = 1;
    int rows_ = 0;
    int colLower_ = 0;
    std::vector<Column> columns_;
    mutable std::vector<KeyIndex> indexes_;
    mutable quint64 watched_ = 0;  // columns read by a built key index
    quint64 revision_ = 0;
    // Whether the revision is under a number of this store's own (a new or
    // copied store's first change takes one).
    bool ownRevision_ = false;
    // The revision of the next state: a count under the store's own number
    // (taken at its first change, and again when the count is spent).
    static constexpr int kChangeBits = 20;
    static constexpr quint64 kChangeMask = (quint64(1) << kChangeBits) - 1;
    void bump()
    {
        if (!ownRevision_ || (revision_ & kChangeMask) == kChangeMask) takeRevisionNumber();
        ++revision_;
    }
    void takeRevisionNumber();
};

inline const QVariant& RowStore::Value(int row, int col) const
{
    if (row < rowLower_ || row >= rowLower_ + rows_ || col < colLower_ || col >= colLower_ + int(columns_.size()))
        outOfRange(row, col);
    const Column& c = column(col);
    const size_t r = size_t(row - rowLower_);
    if (c.stored) return r < c.cells.size() ? c.cells[r] : kEmpty;
    return r < size_t(c.filled) ? c.value : kEmpty;
}
