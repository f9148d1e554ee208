#include "platform/rowstore.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

TEST(RowStore, NewStoreIsEmptyWithRowsFromOne)
{
    RowStore s;
    s.ReDim(1, 0, 0, 3);
    EXPECT_EQ(s.LowerBound(1), 1);
    EXPECT_EQ(s.UpperBound(1), 0);
    EXPECT_EQ(s.RowCount(), 0);
    EXPECT_EQ(s.ColumnCount(), 4);
    EXPECT_THROW(s.Value(1, 0), RowStoreError);
}

TEST(RowStore, ReDimKeepsCellsInsideBothBounds)
{
    RowStore s;
    s.ReDim(1, 3, 0, 2);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 2; ++c) s.SetValue(r, c, r * 10 + c);
    s.ReDim(1, 2, 0, 3);  // fewer rows, one more column
    EXPECT_EQ(s.Value(2, 2).toInt(), 22);
    EXPECT_FALSE(s.Value(2, 3).isValid());
    EXPECT_THROW(s.Value(3, 0), RowStoreError);
    s.ReDim(1, 4, 0, 1);  // more rows, fewer columns
    EXPECT_EQ(s.Value(1, 1).toInt(), 11);
    EXPECT_FALSE(s.Value(4, 0).isValid());
    EXPECT_THROW(s.Value(1, 2), RowStoreError);
}

TEST(RowStore, EmptyNullAndEmptyTextStayApart)
{
    RowStore s;
    s.ReDim(1, 1, 0, 2);
    s.SetValue(1, 1, QVariant::fromValue(nullptr));
    s.SetValue(1, 2, QString(""));
    EXPECT_FALSE(s.Value(1, 0).isValid());
    EXPECT_TRUE(s.Value(1, 1).isValid());
    EXPECT_EQ(s.Value(1, 1).metaType(), QMetaType::fromType<std::nullptr_t>());
    EXPECT_EQ(s.Value(1, 2).typeId(), QMetaType::QString);
}

TEST(RowStore, InsertAndDeleteShiftRows)
{
    RowStore s;
    s.ReDim(1, 3, 0, 1);
    for (int r = 1; r <= 3; ++r) s.SetValue(r, 0, r);
    s.InsertRow(2);
    ASSERT_EQ(s.RowCount(), 4);
    EXPECT_EQ(s.Value(1, 0).toInt(), 1);
    EXPECT_FALSE(s.Value(2, 0).isValid());
    EXPECT_EQ(s.Value(3, 0).toInt(), 2);
    s.InsertRow(5);  // append
    EXPECT_EQ(s.RowCount(), 5);
    s.DeleteRow(1);
    EXPECT_EQ(s.RowCount(), 4);
    EXPECT_FALSE(s.Value(1, 0).isValid());
    EXPECT_EQ(s.Value(3, 0).toInt(), 3);
    EXPECT_THROW(s.DeleteRow(5), RowStoreError);
    EXPECT_THROW(s.InsertRow(7), RowStoreError);
}

namespace {

// A plain row store to compare with: every cell kept.
struct PlainStore {
    int rowLower = 1, colLower = 0;
    std::vector<std::vector<QVariant>> rows;
    int cols = 0;
    void ReDim(int rl, int ru, int cl, int cu)
    {
        const int nr = ru >= rl ? ru - rl + 1 : 0, nc = cu >= cl ? cu - cl + 1 : 0;
        std::vector<std::vector<QVariant>> next(static_cast<size_t>(nr), std::vector<QVariant>(static_cast<size_t>(nc)));
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) {
                const int orow = rl + r - rowLower, ocol = cl + c - colLower;
                if (orow >= 0 && orow < int(rows.size()) && ocol >= 0 && ocol < cols) next[size_t(r)][size_t(c)] = rows[size_t(orow)][size_t(ocol)];
            }
        rows = std::move(next);
        rowLower = rl;
        colLower = cl;
        cols = nc;
    }
};

bool SameCell(const QVariant& a, const QVariant& b)
{
    return a.metaType() == b.metaType() && (!a.isValid() || a == b);
}

}  // namespace

// Columns kept as one value read, write, grow, shrink, insert and delete
// exactly as columns of cells do: random operations with compaction in
// between, compared cell by cell with a plain store.
TEST(RowStore, SharedColumnsBehaveLikeCells)
{
    const QVariant values[] = {QVariant(), QVariant::fromValue(nullptr), QString(), QStringLiteral("RED"), 3, qint16(3)};
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    int sharedSeen = 0;
    for (int round = 0; round < 200; ++round) {
        RowStore s;
        PlainStore p;
        s.ReDim(1, 4, 0, 3);
        p.ReDim(1, 4, 0, 3);
        for (int step = 0; step < 60; ++step) {
            const int rows = int(p.rows.size());
            switch (next(7)) {
            case 0:
            case 1:
                if (rows > 0) {
                    const int r = 1 + next(rows), c = next(p.cols);
                    const QVariant& v = values[next(6)];
                    s.SetValue(p.rowLower + r - 1, p.colLower + c, v);
                    p.rows[size_t(r - 1)][size_t(c)] = v;
                }
                break;
            case 2: {  // a column filled with one value
                if (p.cols == 0) break;
                const int c = next(p.cols);
                const QVariant& v = values[next(6)];
                for (int r = 0; r < rows; ++r) {
                    s.SetValue(p.rowLower + r, p.colLower + c, v);
                    p.rows[size_t(r)][size_t(c)] = v;
                }
                break;
            }
            case 3:
                s.Compact();
                sharedSeen += s.SharedColumnCount();
                break;
            case 4: {
                const int r = next(rows + 1);
                s.InsertRow(p.rowLower + r);
                p.rows.insert(p.rows.begin() + r, std::vector<QVariant>(size_t(p.cols)));
                break;
            }
            case 5:
                if (rows > 0) {
                    const int r = next(rows);
                    s.DeleteRow(p.rowLower + r);
                    p.rows.erase(p.rows.begin() + r);
                }
                break;
            case 6: {
                const int ru = next(7), cu = 1 + next(4);
                s.ReDim(1, ru, 0, cu);
                p.ReDim(1, ru, 0, cu);
                break;
            }
            }
            ASSERT_EQ(s.RowCount(), int(p.rows.size()));
            ASSERT_EQ(s.ColumnCount(), p.cols);
            for (int r = 0; r < int(p.rows.size()); ++r)
                for (int c = 0; c < p.cols; ++c)
                    ASSERT_TRUE(SameCell(s.Value(p.rowLower + r, p.colLower + c), p.rows[size_t(r)][size_t(c)]))
                        << "round " << round << " step " << step << " cell " << r << "," << c;
            // A column as it is kept gives the same cells, Empty after its
            // count; its count never passes the rows.
            for (int c = 0; c < p.cols; ++c) {
                const RowStore::ColumnCells cells = s.CellsOf(p.colLower + c);
                ASSERT_LE(cells.count, int(p.rows.size())) << "round " << round << " step " << step;
                for (int r = 0; r < int(p.rows.size()); ++r) {
                    const QVariant empty;
                    const QVariant& kept = r < cells.count ? cells.cells[cells.stored ? r : 0] : empty;
                    ASSERT_TRUE(SameCell(kept, p.rows[size_t(r)][size_t(c)]))
                        << "round " << round << " step " << step << " column cell " << r << "," << c;
                }
            }
        }
    }
    EXPECT_GT(sharedSeen, 0);  // the shared form was really exercised
}

// A value read from one cell and written into a shared column of the same
// row survives the column getting its cells back.
TEST(RowStore, WritingACellsOwnValueIntoASharedColumn)
{
    RowStore s;
    s.ReDim(1, 3, 0, 1);
    for (int r = 1; r <= 3; ++r) {
        s.SetValue(r, 0, QStringLiteral("N%1").arg(r));
        s.SetValue(r, 1, 7);
    }
    s.Compact();
    ASSERT_EQ(s.SharedColumnCount(), 1);
    s.SetValue(2, 1, s.Value(2, 0));
    EXPECT_EQ(s.Value(2, 1).toString(), "N2");
    EXPECT_EQ(s.Value(1, 1).toInt(), 7);
    EXPECT_EQ(s.Value(3, 0).toString(), "N3");
}

// Rows that come in beside a column kept as one value start Empty, whether
// they come by ReDim or by InsertRow; the rows already there keep the value.
TEST(RowStore, NewRowsBesideASharedColumnStartEmpty)
{
    for (int how = 0; how < 2; ++how) {
        RowStore s;
        s.ReDim(1, 3, 0, 1);
        for (int r = 1; r <= 3; ++r) {
            s.SetValue(r, 0, r);
            s.SetValue(r, 1, QStringLiteral("MAIN"));
        }
        s.Compact();
        ASSERT_EQ(s.SharedColumnCount(), 1);
        if (how == 0) s.ReDim(1, 4, 0, 1);
        else s.InsertRow(2);
        const int fresh = how == 0 ? 4 : 2;
        EXPECT_FALSE(s.Value(fresh, 1).isValid()) << how;
        for (int r = 1; r <= 4; ++r) {
            if (r != fresh) {
                EXPECT_EQ(s.Value(r, 1).toString(), "MAIN") << how << " row " << r;
            }
        }
    }
}

namespace {

// The key of the tests' index: the texts of columns 0 and 1 joined; no key
// for a row whose column 0 holds a number.
std::optional<QString> TwoColumnKey(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::Int) return std::nullopt;
    return a.toString() + QLatin1Char('|') + b.toString();
}

}  // namespace

// A key index answers as a count over every row would, whatever changed the
// cells since it was built: writes, inserted and deleted rows, ReDim of rows
// or columns, Clear, Compact, an assignment from a copy taken earlier (as an
// undo puts a table back), and rows it cannot key. Random operations, each
// followed by every question compared with a plain count.
TEST(RowStore, KeyIndexFollowsEveryChange)
{
    const QVariant values[] = {QVariant(), QVariant::fromValue(nullptr), QString(), QStringLiteral("A"),
                               QStringLiteral("B"), 7};
    const QStringList keys = {"|", "A|", "B|", "|A", "A|A", "A|B", "B|B", "|B", "B|A", "7|"};
    uint32_t seed = 777;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int round = 0; round < 100; ++round) {
        RowStore s;
        const int index = s.AddKeyIndex({0, 1}, [](const RowStore& st, int row) -> std::optional<QString> {
            return TwoColumnKey(st.Contains(row, 0) ? st.Value(row, 0) : QVariant(),
                                st.Contains(row, 1) ? st.Value(row, 1) : QVariant());
        });
        PlainStore p;
        s.ReDim(1, 5, 0, 2);
        p.ReDim(1, 5, 0, 2);
        RowStore saved = s;
        PlainStore savedPlain = p;
        for (int step = 0; step < 60; ++step) {
            const int rows = int(p.rows.size());
            switch (next(9)) {
            case 0:
            case 1:
                if (rows > 0 && p.cols > 0) {
                    const int r = next(rows), c = next(p.cols);
                    // Now and then a number, which leaves the row without a key.
                    const QVariant& v = values[next(c == 0 ? 6 : 5)];
                    s.SetValue(1 + r, c, v);
                    p.rows[size_t(r)][size_t(c)] = v;
                }
                break;
            case 2: {
                const int r = next(rows + 1), n = 1 + next(3);
                s.InsertRows(1 + r, n);
                p.rows.insert(p.rows.begin() + r, size_t(n), std::vector<QVariant>(size_t(p.cols)));
                break;
            }
            case 3:
                if (rows > 0) {
                    const int r = next(rows);
                    s.DeleteRow(1 + r);
                    p.rows.erase(p.rows.begin() + r);
                }
                break;
            case 4: {
                const int ru = next(8), cu = next(2) == 0 ? p.cols - 1 : 1 + next(3);
                s.ReDim(1, ru, 0, cu);
                p.ReDim(1, ru, 0, cu);
                break;
            }
            case 5:
                s.Compact();
                break;
            case 6:
                saved = s;
                savedPlain = p;
                break;
            case 7:
                s = saved;
                p = savedPlain;
                break;
            case 8:
                if (next(4) == 0) {
                    s.Clear();
                    p = PlainStore();
                }
                break;
            }
            std::optional<int> unknownFrom;
            for (const QString& key : keys) {
                int plain = 0;
                bool keyless = false;
                for (const auto& row : p.rows) {
                    const auto k = TwoColumnKey(p.cols > 0 ? row[0] : QVariant(), p.cols > 1 ? row[1] : QVariant());
                    if (!k) keyless = true;
                    else if (*k == key) ++plain;
                }
                const std::optional<int> indexed = s.RowsWithKey(index, key);
                if (keyless) {
                    ASSERT_FALSE(indexed.has_value()) << "round " << round << " step " << step;
                } else {
                    ASSERT_TRUE(indexed.has_value()) << "round " << round << " step " << step;
                    ASSERT_EQ(*indexed, plain) << "round " << round << " step " << step << " key " << key.toStdString();
                }
            }
        }
    }
}

// Rows written in order from the first keep a column that holds one value as
// that value while they are written, and a column that holds one value in its
// first rows and Empty after them; a column is given cells only when a row
// differs.
TEST(RowStore, ColumnsWrittenInOrderStayOneValue)
{
    RowStore s;
    s.ReDim(1, 1000, 0, 3);
    for (int r = 1; r <= 1000; ++r) {
        s.SetValue(r, 0, r);                     // differs from the second row on
        s.SetValue(r, 1, QStringLiteral("MAIN"));
        if (r <= 600) s.SetValue(r, 2, QVariant::fromValue(qint16(3)));  // the rest stay Empty
        s.SetValue(r, 3, QString());
    }
    EXPECT_EQ(s.SharedColumnCount(), 3);
    EXPECT_EQ(s.Value(1000, 0).toInt(), 1000);
    EXPECT_EQ(s.Value(1000, 1).toString(), "MAIN");
    EXPECT_EQ(s.Value(600, 2).metaType(), QMetaType::fromType<qint16>());
    EXPECT_FALSE(s.Value(601, 2).isValid());
    EXPECT_EQ(s.Value(17, 3).typeId(), QMetaType::QString);
    s.SetValue(1000, 2, QVariant::fromValue(qint16(3)));  // past the run: the column gets its cells
    EXPECT_EQ(s.SharedColumnCount(), 2);
    EXPECT_FALSE(s.Value(999, 2).isValid());
    EXPECT_EQ(s.Value(1000, 2).toInt(), 3);
}

// Minus zero and zero are two values: a column of one and the other keeps
// each, whichever comes first, however the rows are written (by a copy or
// a move of the value, over a column kept as one value, or compacted).
TEST(RowStore, MinusZeroAndZeroStayApart)
{
    const struct {
        const char* name;
        QVariant first, second;
    } cases[] = {
        {"double 0 then -0", QVariant(0.0), QVariant(-0.0)},
        {"double -0 then 0", QVariant(-0.0), QVariant(0.0)},
        {"float 0 then -0", QVariant::fromValue(0.0f), QVariant::fromValue(-0.0f)},
        {"float -0 then 0", QVariant::fromValue(-0.0f), QVariant::fromValue(0.0f)},
    };
    const auto negative = [](const QVariant& v) { return std::signbit(v.toDouble()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool firstNegative = negative(c.first);
        for (int road = 0; road < 3; ++road) {
            SCOPED_TRACE(road);
            RowStore s;
            s.ReDim(1, 3, 0, 0);
            if (road == 0) {
                s.SetValue(1, 0, c.first);
                s.SetValue(2, 0, c.first);
                s.SetValue(3, 0, c.second);
            } else if (road == 1) {
                QVariant a = c.first, b = c.first, d = c.second;
                s.SetValue(1, 0, std::move(a));
                s.SetValue(2, 0, std::move(b));
                s.SetValue(3, 0, std::move(d));
            } else {
                // Cells given to the column, then the column compacted.
                s.SetValue(3, 0, c.second);
                s.SetValue(1, 0, c.first);
                s.SetValue(2, 0, c.first);
                s.Compact();
            }
            EXPECT_EQ(negative(s.Value(1, 0)), firstNegative);
            EXPECT_EQ(negative(s.Value(2, 0)), firstNegative);
            EXPECT_EQ(negative(s.Value(3, 0)), !firstNegative);
        }
    }
    // Either one alone is still kept as one value.
    RowStore s;
    s.ReDim(1, 3, 0, 0);
    for (int r = 1; r <= 3; ++r) s.SetValue(r, 0, -0.0);
    EXPECT_EQ(s.SharedColumnCount(), 1);
    EXPECT_TRUE(std::signbit(s.Value(3, 0).toDouble()));
}

// The rows a paste adds at the end move to their place in one pass; a column
// kept as one value stays one value for every row.
TEST(RowStore, LastRowsMoveBeforeARow)
{
    RowStore s;
    s.ReDim(1, 5, 0, 1);
    for (int r = 1; r <= 5; ++r) s.SetValue(r, 0, r);
    s.Compact();  // column 1 (all Empty) is one value
    ASSERT_EQ(s.SharedColumnCount(), 1);
    auto column = [&s] {
        QList<int> out;
        for (int r = 1; r <= s.RowCount(); ++r) out << s.Value(r, 0).toInt();
        return out;
    };
    s.MoveLastRows(2, 2);
    EXPECT_EQ(column(), (QList<int>{1, 4, 5, 2, 3}));
    s.MoveLastRows(0, 3);
    s.MoveLastRows(1, 5);  // already the last row
    EXPECT_EQ(column(), (QList<int>{1, 4, 5, 2, 3}));
    s.MoveLastRows(5, 1);
    EXPECT_EQ(column(), (QList<int>{1, 4, 5, 2, 3}));
    EXPECT_FALSE(s.Value(4, 1).isValid());
    EXPECT_THROW(s.MoveLastRows(2, 5), RowStoreError);
    EXPECT_THROW(s.MoveLastRows(6, 1), RowStoreError);
}

TEST(RowStore, EveryChangeGivesANewRevision)
{
    RowStore s;
    s.ReDim(1, 2, 0, 1);
    quint64 seen = s.Revision();
    auto changed = [&] {
        const bool c = s.Revision() != seen;
        seen = s.Revision();
        return c;
    };
    s.SetValue(1, 0, 5);
    EXPECT_TRUE(changed());
    QVariant v = QStringLiteral("x");
    s.SetValue(2, 0, std::move(v));
    EXPECT_TRUE(changed());
    s.InsertRow(1);
    EXPECT_TRUE(changed());
    s.MoveLastRows(1, 1);
    EXPECT_TRUE(changed());
    s.DeleteRow(1);
    EXPECT_TRUE(changed());
    s.ReDim(1, 3, 0, 1);
    EXPECT_TRUE(changed());
    (void)s.Value(1, 0);
    EXPECT_FALSE(changed());
    s.Clear();
    EXPECT_TRUE(changed());
    // Putting back a copy taken earlier (as an undo does) is a change too.
    s.ReDim(1, 2, 0, 1);
    const RowStore copy = s;
    s.SetValue(1, 0, 9);
    seen = s.Revision();
    s = copy;
    EXPECT_TRUE(changed());
}

// A copy shares the revision of the store it copies; from their next change
// on, the two (and a store moved from either) number their states apart.
TEST(RowStore, StoresChangedAfterACopyOrAMoveNeverShareARevision)
{
    RowStore a;
    a.ReDim(1, 1, 0, 0);
    a.SetValue(1, 0, 1);
    RowStore b = a;
    EXPECT_EQ(b.Revision(), a.Revision());
    a.SetValue(1, 0, 2);
    b.SetValue(1, 0, 2);
    EXPECT_NE(a.Revision(), b.Revision());
    RowStore c = std::move(b);
    c.SetValue(1, 0, 3);
    b.ReDim(1, 1, 0, 0);
    b.SetValue(1, 0, 3);
    a.SetValue(1, 0, 3);
    const QSet<quint64> revisions{a.Revision(), b.Revision(), c.Revision()};
    EXPECT_EQ(revisions.size(), 3);
}

// A column of one value in its first rows only, a column whose cells end
// early and a key index over them: moving the last rows moves every cell and
// leaves the index's counts as a count over the rows would give.
TEST(RowStore, MovedRowsKeepEveryColumnAndTheKeyIndex)
{
    RowStore s;
    s.ReDim(1, 6, 0, 2);
    for (int r = 1; r <= 6; ++r) s.SetValue(r, 0, QString::number(r));
    s.SetValue(1, 1, QStringLiteral("A"));
    s.SetValue(2, 1, QStringLiteral("A"));  // one value in rows 1-2, Empty below
    s.SetValue(5, 2, QStringLiteral("Z"));  // cells end at row 5
    s.Compact();
    const int index = s.AddKeyIndex({1}, [](const RowStore& st, int row) -> std::optional<QString> {
        return st.Value(row, 1).toString();
    });
    ASSERT_EQ(s.RowsWithKey(index, QStringLiteral("A")), 2);
    s.MoveLastRows(3, 2);  // rows 4-6 before row 2
    const QStringList col0 = {"1", "4", "5", "6", "2", "3"};
    const QStringList col1 = {"A", "", "", "", "A", ""};
    const QStringList col2 = {"", "", "Z", "", "", ""};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(s.Value(r, 0).toString(), col0[r - 1]) << r;
        EXPECT_EQ(s.Value(r, 1).toString(), col1[r - 1]) << r;
        EXPECT_EQ(s.Value(r, 2).toString(), col2[r - 1]) << r;
        EXPECT_EQ(s.Value(r, 1).isValid(), !col1[r - 1].isEmpty()) << r;
    }
    EXPECT_EQ(s.RowsWithKey(index, QStringLiteral("A")), 2);
    EXPECT_EQ(s.RowsWithKey(index, QString()), 4);
}

// The typed writes (a text, a 16-bit or a 32-bit number) leave the same cells
// as writing the same values as QVariants: in columns kept as one value and
// in columns of cells, over a key index, in any order of rows. Random writes
// into two stores, compared cell by cell (type included) and by their form.
TEST(RowStore, TypedWritesLeaveTheCellsOfVariantWrites)
{
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("RED"), QStringLiteral("BLU")};
    uint32_t seed = 4242;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    auto key = [](const RowStore& s, int row) -> std::optional<QString> {
        return s.Value(row, 0).toString() + QLatin1Char('|') + s.Value(row, 1).toString();
    };
    for (int round = 0; round < 200; ++round) {
        RowStore typed, plain;
        const int rows = 1 + next(12);
        typed.ReDim(1, rows, 0, 2);
        plain.ReDim(1, rows, 0, 2);
        const bool indexed = round % 3 == 0;
        const int ti = typed.AddKeyIndex({0, 1}, key);
        const int pi = plain.AddKeyIndex({0, 1}, key);
        if (indexed) {
            typed.RowsWithKey(ti, "|");
            plain.RowsWithKey(pi, "|");
        }
        const bool inOrder = round % 2 == 0;
        for (int k = 0; k < 3 * rows; ++k) {
            const int row = inOrder ? 1 + k / 3 : 1 + next(rows);
            const int col = inOrder ? k % 3 : next(3);
            // Few distinct values, so runs of one value are common.
            switch (next(3)) {
            case 0: {
                const QString& t = texts[next(4)];
                typed.SetText(row, col, t);
                plain.SetValue(row, col, QVariant(t));
                break;
            }
            case 1: {
                const short v = short(next(2));
                typed.SetShort(row, col, v);
                plain.SetValue(row, col, QVariant::fromValue(v));
                break;
            }
            default: {
                const int v = next(2);
                typed.SetInt(row, col, v);
                plain.SetValue(row, col, QVariant(v));
                break;
            }
            }
        }
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c <= 2; ++c) {
                SCOPED_TRACE(testing::Message() << "round " << round << " row " << r << " column " << c);
                const QVariant& a = typed.Value(r, c);
                const QVariant& b = plain.Value(r, c);
                ASSERT_EQ(a.metaType(), b.metaType());
                ASSERT_TRUE(!a.isValid() || a == b);
                ASSERT_EQ(a.typeId() == QMetaType::QString && a.toString().isNull(),
                          b.typeId() == QMetaType::QString && b.toString().isNull());
            }
        ASSERT_EQ(typed.SharedColumnCount(), plain.SharedColumnCount()) << "round " << round;
        for (const QString& k : {QString("|"), QString("RED|"), QString("0|1"), QString("BLU|BLU")})
            ASSERT_EQ(typed.RowsWithKey(ti, k), plain.RowsWithKey(pi, k)) << "round " << round;
    }
}
