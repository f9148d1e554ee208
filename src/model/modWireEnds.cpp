/*
 * Finds how many ends a wire has by adding up the matching cells of three tables, and tells
 * whether that leaves room for another. EndColumns says where to look in each table, and
 * CountWireEnds leaves out the cell under edit.
 */
#include "model/modWireEnds.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "platform/legacy.h"

namespace modWireEnds {
namespace {

// Rows of store whose column col is the wire (modNames), other than skipRow.
qint32 countIn(const CTable* table, int col, const QString& wire, const QVariant& skipRow)
{
    if (!table) return 0;
    const RowStore& store = table->gridarray;
    if (store.ColumnCount() == 0 || col > store.UpperBound(2)) return 0;
    return modDataValidation::CountMatchingNames(store, wire, col, skipRow);
}

}  // namespace

const std::vector<int>& EndColumns(qint16 table)
{
    static const std::vector<int> pin{2}, splice{1}, component{2, 3}, none;
    switch (table) {
    case tblPin: return pin;
    case tblSplice: return splice;
    case tblComponent: return component;
    default: return none;
    }
}

qint32 CountWireEnds(const CNetList* netlist, const QString& wire, const Skip& skip)
{
    if (!netlist) return 0;
    const QString w = legacy::Trim(wire);
    // A component row holds two ends, so only the edited column skips it: with column 2 of row 5
    // under edit, column 3 of row 5 still counts.
    auto skipFor = [&](qint16 table, qint32 column) {
        if (skip.table != table) return QVariant();
        if (table == tblComponent && skip.column != column) return QVariant();
        return CTable::SkipRow(skip.row);
    };
    qint32 ends = 0;
    for (const qint16 table : {qint16(tblPin), qint16(tblSplice), qint16(tblComponent)})
        for (const int column : EndColumns(table))
            ends += countIn(netlist->GetTable(table), column, w, skipFor(table, column));
    return ends;
}

// With the edited cell left out of ends, 1 leaves room for it and 2 does not.
bool TooManyEnds(qint32 ends, const QString& wire)
{
    return ends >= MaxWireEnds && legacy::Trim(wire) != QStringLiteral("(none)");
}

}  // namespace modWireEnds
