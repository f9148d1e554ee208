// Programs built in memory for tests: netlists as the program-file reader
// makes them (all fifteen tables, each owned by its netlist).
#pragma once

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testsupport {

// Adds a netlist under its upper-cased name. The netlist of index 0 becomes
// "MAIN" and the current netlist.
inline CNetList* AddNetlist(const QString& name, qint32 index)
{
    auto& g = modGlobals::g();
    auto n = std::make_unique<CNetList>();
    n->setNetlistName(name);
    n->setNetlistIndex(index);
    n->InitMainTables();
    CNetList* raw = g.NetlistCollection.Add(std::move(n), legacy::UCase(name));
    if (index == 0) {
        g.MainNetlist = raw;
        g.CurrentNetlist = raw;
    }
    return raw;
}

// A program of "MAIN" alone, current.
inline CNetList* MakeMainNetlist() { return AddNetlist(QStringLiteral("MAIN"), 0); }

// Rows 1..n of a table, cell by cell from column 0.
template <class Rows>
inline void SetRowsOf(CTable& table, const Rows& rows)
{
    table.ReDimGrid(qint16(rows.size()), table.gridColumns);
    int r = 1;
    for (const QVariantList& row : rows) {
        for (int c = 0; c < row.size(); ++c) table.gridarray.SetValue(r, c, row[c]);
        ++r;
    }
}
inline void SetRows(CTable& table, std::initializer_list<QVariantList> rows) { SetRowsOf(table, rows); }

// Makes room for one more row and gives its number.
inline qint16 AppendRow(CTable& t)
{
    const qint16 row = qint16(t.RowCount() + 1);
    t.ReDimGrid(row, t.gridColumns);
    return row;
}

// The rows of a table, each as "cell|cell|..." over its first columns.
inline QStringList JoinedRows(const RowStore& t, int columns)
{
    QStringList out;
    for (int r = 1; r <= t.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << legacy::ToText(t.Value(r, c));
        out << cells.join('|');
    }
    return out;
}

// The rows of a table, each as "cell|cell|..." over the columns given.
inline QStringList JoinedRows(const RowStore& t, const std::vector<int>& columns)
{
    QStringList out;
    for (int r = 1; r <= t.RowCount(); ++r) {
        QStringList cells;
        for (int c : columns) cells << legacy::ToText(t.Value(r, c));
        out << cells.join('|');
    }
    return out;
}
inline QStringList JoinedRows(const CTable& t, const std::vector<int>& columns)
{
    return JoinedRows(t.gridarray, columns);
}

}  // namespace testsupport
