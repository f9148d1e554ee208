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

qint32 CountWireEnds(const CNetList* netlist, const QString& wire, const Skip& skip)
{
    if (!netlist) return 0;
    const QString w = legacy::Trim(wire);
    auto skipFor = [&](qint16 table, qint32 column) {
        if (skip.table != table) return QVariant();
        if (table == tblComponent && skip.column != column) return QVariant();
        return CTable::SkipRow(skip.row);
    };
    qint32 ends = 0;
    ends += countIn(netlist->PinTable.get(), 2, w, skipFor(tblPin, 2));
    ends += countIn(netlist->SpliceTable.get(), 1, w, skipFor(tblSplice, 1));
    ends += countIn(netlist->ComponentTable.get(), 2, w, skipFor(tblComponent, 2));
    ends += countIn(netlist->ComponentTable.get(), 3, w, skipFor(tblComponent, 3));
    return ends;
}

bool TooManyEnds(qint32 ends, const QString& wire)
{
    return ends >= MaxWireEnds && legacy::Trim(wire) != QStringLiteral("(none)");
}

}  // namespace modWireEnds
