#include "platform/rowstore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <string>

namespace {

// The type of a cell, read from the cell itself (no call into the library).
inline const QtPrivate::QMetaTypeInterface* TypeOf(const QVariant& v) { return v.data_ptr().typeInterface(); }

template <class T>
inline const QtPrivate::QMetaTypeInterface* TypeFor()
{
    return QMetaType::fromType<T>().iface();
}

inline bool SameText(const QString& x, const QString& y)
{
    return x.size() == y.size() && (x.constData() == y.constData() || x == y);
}

// Whether cell holds v as that type (false may also mean the type could not
// be told apart this way: the caller then asks SameCell).
inline bool Holds(const QVariant& cell, const QString& v)
{
    return TypeOf(cell) == TypeFor<QString>() && SameText(*static_cast<const QString*>(cell.constData()), v);
}
inline bool Holds(const QVariant& cell, short v)
{
    return TypeOf(cell) == TypeFor<short>() && *static_cast<const short*>(cell.constData()) == v;
}
inline bool Holds(const QVariant& cell, int v)
{
    return TypeOf(cell) == TypeFor<int>() && *static_cast<const int*>(cell.constData()) == v;
}

inline QVariant CellOf(const QString& v) { return QVariant(v); }
inline QVariant CellOf(short v) { return QVariant::fromValue(v); }
inline QVariant CellOf(int v) { return QVariant(v); }

// A cell made in place after the last.
inline void Append(std::vector<QVariant>& cells, const QString& v) { cells.emplace_back(v); }
inline void Append(std::vector<QVariant>& cells, short v) { cells.emplace_back(QMetaType::fromType<short>(), &v); }
inline void Append(std::vector<QVariant>& cells, int v) { cells.emplace_back(v); }

bool SameCellSlow(const QVariant& a, const QVariant& b)
{
    const QMetaType type = a.metaType();
    if (type != b.metaType()) return false;
    if (!a.isValid()) return true;
    switch (type.id()) {
    case QMetaType::QString:
        return SameText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    case QMetaType::Short: return *static_cast<const short*>(a.constData()) == *static_cast<const short*>(b.constData());
    case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    // A number with a fraction is the same by its bits: -0 and 0 compare
    // equal, yet a file read and written again keeps which one it held.
    case QMetaType::Double:
        return std::bit_cast<quint64>(*static_cast<const double*>(a.constData())) ==
               std::bit_cast<quint64>(*static_cast<const double*>(b.constData()));
    case QMetaType::Float:
        return std::bit_cast<quint32>(*static_cast<const float*>(a.constData())) ==
               std::bit_cast<quint32>(*static_cast<const float*>(b.constData()));
    default: return a == b;
    }
}

// The same value of the same type: Empty, Null and "" are three values.
// Texts and the integers the tables keep are compared directly, the rest as
// QVariant compares them.
inline bool SameCell(const QVariant& a, const QVariant& b)
{
    const auto* type = TypeOf(a);
    if (type == TypeOf(b)) {
        if (!type) return true;
        if (type == TypeFor<QString>())
            return SameText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
        if (type == TypeFor<int>()) return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
        if (type == TypeFor<short>())
            return *static_cast<const short*>(a.constData()) == *static_cast<const short*>(b.constData());
    }
    return SameCellSlow(a, b);
}

// The stores number their states apart: each store that changes takes a
// number of its own once (then again after 2^20 changes), and counts its
// changes under it, so that no two states of any stores share a revision
// while a change costs no more than a count.
quint64 NewRevisionNumber()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

}  // namespace

RowStore::RowStore(const RowStore& other)
    : rowLower_(other.rowLower_), rows_(other.rows_), colLower_(other.colLower_), columns_(other.columns_),
      revision_(other.revision_)
{
    // The copy shares the revision of the state it copies; its first change
    // takes a number of its own.
    for (const KeyIndex& x : other.indexes_) indexes_.push_back(KeyIndex{x.columns, x.key, false, 0, {}});
}

RowStore::RowStore(RowStore&& other) noexcept
    : rowLower_(other.rowLower_), rows_(other.rows_), colLower_(other.colLower_), columns_(std::move(other.columns_)),
      indexes_(std::move(other.indexes_)), watched_(other.watched_), revision_(other.revision_)
{
    other.rowLower_ = 1;
    other.rows_ = 0;
    other.colLower_ = 0;
    other.columns_.clear();
    other.indexes_.clear();
    other.watched_ = 0;
    other.bump();
}

RowStore& RowStore::operator=(const RowStore& other)
{
    if (this == &other) return *this;
    columns_ = other.columns_;
    rowLower_ = other.rowLower_;
    rows_ = other.rows_;
    colLower_ = other.colLower_;
    bump();
    dropIndexes();
    return *this;
}

RowStore& RowStore::operator=(RowStore&& other) noexcept
{
    if (this == &other) return *this;
    columns_ = std::move(other.columns_);
    rowLower_ = other.rowLower_;
    rows_ = other.rows_;
    colLower_ = other.colLower_;
    other.columns_.clear();
    other.rowLower_ = 1;
    other.rows_ = 0;
    other.colLower_ = 0;
    bump();
    other.bump();
    other.dropIndexes();
    dropIndexes();
    return *this;
}

void RowStore::takeRevisionNumber()
{
    revision_ = NewRevisionNumber() << kChangeBits;
    ownRevision_ = true;
}

void RowStore::ReDim(int rowLower, int rowUpper, int colLower, int colUpper)
{
    const int newRows = rowUpper >= rowLower ? rowUpper - rowLower + 1 : 0;
    const int newCols = colUpper >= colLower ? colUpper - colLower + 1 : 0;
    const bool sameCols = newCols == int(columns_.size()) && colLower == colLower_;
    const bool sameStart = rowLower == rowLower_;
    bump();
    // Rows taken away or added at the end leave the key indexes right when
    // the columns stay; anything else has them built again.
    if (sameCols && sameStart && watched_ != 0) {
        if (newRows < rows_) countRows(newRows, rows_ - 1, -1);
    } else {
        dropIndexes();
    }
    const int oldRows = rows_;
    if (!sameCols) {
        std::vector<Column> cols(static_cast<size_t>(newCols));
        for (int c = 0; c < newCols; ++c) {
            const int col = colLower + c;
            if (col >= colLower_ && col < colLower_ + int(columns_.size())) cols[size_t(c)] = std::move(column(col));
        }
        columns_ = std::move(cols);
    }
    for (Column& c : columns_) {
        if (!sameStart && oldRows > 0 && c.filled > 0) store(c);
        if (c.stored) {
            if (newRows == 0) {
                c = Column();
            } else if (sameStart) {
                if (c.cells.size() > size_t(newRows)) c.cells.resize(size_t(newRows));
            } else {
                std::vector<QVariant> cells(static_cast<size_t>(newRows));
                for (int r = 0; r < newRows; ++r) {
                    const int old = rowLower + r - rowLower_;
                    if (old >= 0 && size_t(old) < c.cells.size()) cells[size_t(r)] = std::move(c.cells[size_t(old)]);
                }
                c.cells = std::move(cells);
            }
        } else if (c.filled > newRows) {
            c.filled = newRows;
            if (c.filled == 0) c.value = QVariant();
        }
    }
    rowLower_ = rowLower;
    rows_ = newRows;
    colLower_ = colLower;
    if (watched_ != 0 && newRows > oldRows) countRows(oldRows, newRows - 1, +1);
}

const QVariant RowStore::kEmpty;

void RowStore::outOfRange(int row, int col)
{
    throw RowStoreError("Subscript out of range (row " + std::to_string(row) + ", column " + std::to_string(col) + ")");
}

// Defined inline (here only): every cell write passes through it.
inline void RowStore::check(int row, int col) const
{
    if (row < rowLower_ || row >= rowLower_ + rows_ || col < colLower_ || col >= colLower_ + int(columns_.size()))
        outOfRange(row, col);
}

inline bool RowStore::setShared(Column& c, size_t r, const QVariant& v)
{
    if (r < size_t(c.filled)) return SameCell(v, c.value);
    // The cell is Empty now.
    if (!v.isValid()) return true;
    if (r != size_t(c.filled)) return false;
    if (c.filled == 0) {
        c.value = v;
        c.filled = 1;
        return true;
    }
    if (!SameCell(v, c.value)) return false;
    ++c.filled;
    return true;
}

inline void RowStore::setStored(Column& c, size_t r, QVariant&& v)
{
    if (r < c.cells.size()) {
        c.cells[r] = std::move(v);
        return;
    }
    // Past the cells kept: those rows are Empty.
    if (!v.isValid()) return;
    if (r > c.cells.size()) c.cells.resize(r);
    c.cells.push_back(std::move(v));
}

void RowStore::SetValue(int row, int col, const QVariant& v)
{
    check(row, col);
    bump();
    if (watched(col)) return setWatched(row, col, v);
    Column& c = column(col);
    const size_t r = size_t(row - rowLower_);
    if (c.stored && r < c.cells.size()) {
        c.cells[r] = v;
        return;
    }
    if (!c.stored && setShared(c, r, v)) return;
    QVariant copy = v;  // v may be the column's own value
    store(c);
    setStored(c, r, std::move(copy));
}

void RowStore::SetValue(int row, int col, QVariant&& v)
{
    check(row, col);
    bump();
    if (watched(col)) return setWatched(row, col, std::move(v));
    Column& c = column(col);
    const size_t r = size_t(row - rowLower_);
    if (c.stored) return setStored(c, r, std::move(v));
    if (r == 0 && c.filled == 0 && v.isValid()) {
        c.value = std::move(v);
        c.filled = 1;
        return;
    }
    if (setShared(c, r, v)) return;
    QVariant moved = std::move(v);
    store(c);
    setStored(c, r, std::move(moved));
}

template <class T>
inline void RowStore::setTyped(int row, int col, const T& v)
{
    check(row, col);
    if (watched(col)) return SetValue(row, col, CellOf(v));
    bump();
    Column& c = column(col);
    const size_t r = size_t(row - rowLower_);
    if (c.stored) {
        if (r < c.cells.size()) {
            c.cells[r] = CellOf(v);
            return;
        }
        if (r > c.cells.size()) c.cells.resize(r);
        Append(c.cells, v);
        return;
    }
    // A value the column keeps already: nothing to make.
    if (r <= size_t(c.filled) && c.filled > 0 && Holds(c.value, v)) {
        if (r == size_t(c.filled)) ++c.filled;
        return;
    }
    QVariant cell = CellOf(v);
    if (r == 0 && c.filled == 0) {
        c.value = std::move(cell);
        c.filled = 1;
        return;
    }
    if (setShared(c, r, cell)) return;
    store(c);
    setStored(c, r, std::move(cell));
}

void RowStore::SetText(int row, int col, const QString& v) { setTyped(row, col, v); }
void RowStore::SetShort(int row, int col, short v) { setTyped(row, col, v); }
void RowStore::SetInt(int row, int col, int v) { setTyped(row, col, v); }

template <class V>
void RowStore::setWatched(int row, int col, V&& v)
{
    QVariant value = std::forward<V>(v);  // v may be a cell the count reads
    for (KeyIndex& x : indexes_)
        if (x.built && std::find(x.columns.begin(), x.columns.end(), col) != x.columns.end()) countRow(x, row, -1);
    const quint64 was = watched_;
    watched_ = 0;
    SetValue(row, col, std::move(value));
    watched_ = was;
    for (KeyIndex& x : indexes_)
        if (x.built && std::find(x.columns.begin(), x.columns.end(), col) != x.columns.end()) countRow(x, row, +1);
}

void RowStore::InsertRow(int row) { InsertRows(row, 1); }

void RowStore::InsertRows(int row, int count)
{
    if (row < rowLower_ || row > rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (insert row " + std::to_string(row) + ")");
    if (count <= 0) return;
    bump();
    const size_t r = size_t(row - rowLower_);
    for (Column& c : columns_) {
        // Empty rows inside the run of a column's value give it its cells.
        if (!c.stored && r < size_t(c.filled)) store(c);
        if (c.stored && r < c.cells.size()) c.cells.insert(c.cells.begin() + std::ptrdiff_t(r), size_t(count), QVariant());
    }
    rows_ += count;
    if (watched_ != 0) countRows(int(r), int(r) + count - 1, +1);
}

void RowStore::DeleteRow(int row)
{
    if (row < rowLower_ || row >= rowLower_ + rows_)
        throw RowStoreError("Subscript out of range (delete row " + std::to_string(row) + ")");
    bump();
    const size_t r = size_t(row - rowLower_);
    if (watched_ != 0) countRows(int(r), int(r), -1);
    for (Column& c : columns_) {
        if (c.stored) {
            if (r < c.cells.size()) c.cells.erase(c.cells.begin() + std::ptrdiff_t(r));
        } else if (r < size_t(c.filled) && --c.filled == 0) {
            c.value = QVariant();
        }
    }
    --rows_;
    if (rows_ == 0)
        for (Column& c : columns_) c = Column();
}

void RowStore::MoveLastRows(int count, int row)
{
    if (count < 0 || count > rows_ || row < rowLower_ || row > rowLower_ + rows_ - count)
        throw RowStoreError("Subscript out of range (move " + std::to_string(count) + " rows before row "
                            + std::to_string(row) + ")");
    bump();
    const size_t first = size_t(row - rowLower_);
    const size_t moved = size_t(rows_ - count);
    if (count == 0 || first == moved) return;
    // The rows keep their cells, so every key index keeps its counts.
    for (Column& c : columns_) {
        // A column of one value in every row, or in none, reads the same.
        if (!c.stored && (c.filled == 0 || c.filled == rows_)) continue;
        store(c);
        // The rows past the cells kept are Empty: in the moved range only
        // when the cells end inside it.
        if (c.cells.size() <= first) continue;
        c.cells.resize(size_t(rows_));
        std::rotate(c.cells.begin() + std::ptrdiff_t(first), c.cells.begin() + std::ptrdiff_t(moved), c.cells.end());
    }
}

void RowStore::Clear()
{
    bump();
    columns_.clear();
    rowLower_ = 1;
    rows_ = 0;
    colLower_ = 0;
    dropIndexes();
}

void RowStore::store(Column& c) const
{
    if (c.stored) return;
    // Room for every row; the cells are made as rows are written.
    c.cells.reserve(size_t(rows_));
    c.cells.assign(size_t(c.filled), c.value);
    c.value = QVariant();
    c.filled = 0;
    c.stored = true;
}

void RowStore::share(Column& c) const
{
    if (!c.stored) return;
    // The run of one value from the first row, then nothing but Empty.
    size_t run = 0;
    while (!c.cells.empty() && !c.cells.back().isValid()) c.cells.pop_back();
    const size_t n = c.cells.size();
    if (n > 0 && c.cells[0].isValid()) {
        run = 1;
        while (run < n && SameCell(c.cells[run], c.cells[0])) ++run;
    }
    for (size_t r = run; r < n; ++r)
        if (c.cells[r].isValid()) return;
    c.value = run > 0 ? std::move(c.cells[0]) : QVariant();
    c.filled = int(run);
    c.cells = std::vector<QVariant>();
    c.stored = false;
}

void RowStore::Compact()
{
    for (Column& c : columns_) share(c);
}

int RowStore::SharedColumnCount() const
{
    int n = 0;
    for (const Column& c : columns_)
        if (!c.stored) ++n;
    return n;
}

RowStore::ColumnCells RowStore::CellsOf(int col) const
{
    if (col < colLower_ || col >= colLower_ + int(columns_.size())) outOfRange(rowLower_, col);
    const Column& c = column(col);
    if (c.stored) return {c.cells.data(), int(c.cells.size()), true};
    return {&c.value, c.filled, false};
}

int RowStore::AddKeyIndex(std::vector<int> columns, RowKey key)
{
    if (columns.empty()) throw std::invalid_argument("a key index reads at least one column");
    for (int col : columns)
        if (col < 0 || col >= 64) throw std::invalid_argument("a key index reads columns 0 to 63");
    indexes_.push_back(KeyIndex{std::move(columns), std::move(key), false, 0, {}});
    return int(indexes_.size()) - 1;
}

std::optional<int> RowStore::RowsWithKey(int index, const QString& key) const
{
    KeyIndex& x = indexes_.at(size_t(index));
    if (!x.built) build(x);
    if (x.unkeyed > 0) return std::nullopt;
    return x.counts.value(key, 0);
}

void RowStore::build(KeyIndex& x) const
{
    x.counts.clear();
    x.unkeyed = 0;
    x.built = true;
    for (int r = 0; r < rows_; ++r) countRow(x, rowLower_ + r, +1);
    for (int col : x.columns)
        if (col >= 0 && col < 64) watched_ |= quint64(1) << col;
}

void RowStore::countRow(KeyIndex& x, int row, int delta) const
{
    const std::optional<QString> key = x.key(*this, row);
    if (!key) {
        x.unkeyed += delta;
        return;
    }
    auto it = x.counts.find(*key);
    if (it == x.counts.end()) it = x.counts.insert(*key, 0);
    *it += delta;
    if (*it == 0) x.counts.erase(it);
}

void RowStore::countRows(int firstRow, int lastRow, int delta)
{
    for (KeyIndex& x : indexes_)
        if (x.built)
            for (int r = firstRow; r <= lastRow; ++r) countRow(x, rowLower_ + r, delta);
}

void RowStore::dropIndexes()
{
    for (KeyIndex& x : indexes_) {
        x.built = false;
        x.unkeyed = 0;
        x.counts.clear();
    }
    watched_ = 0;
}
