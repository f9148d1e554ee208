// Counts the ends a wire already has in a netlist: its rows in the pin table
// (column 2), the splice table (column 1) and the component table (columns 2
// and 3). The pin, splice and component checks each leave out the cell being
// edited, so the caller names the table, row and (for the component table)
// column to skip. A wire may have at most two ends; "(none)" is exempt.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class CNetList;

namespace modWireEnds {

inline constexpr int MaxWireEnds = 2;

struct Skip {
    qint16 table = 0;      // tblPin, tblSplice or tblComponent; 0 = skip nothing
    QVariant row;          // the row being edited; Empty or Null = none
    qint32 column = -1;    // component table only: the wire column being edited
};

// The columns of a table's rows that are ends of a wire: the pin table's
// wire, the splice table's wire, the component table's two wires (none for
// another table).
const std::vector<int>& EndColumns(qint16 table);

// The number of ends of wire (trimmed cells compared with the trimmed wire,
// case kept) over the tables of netlist; 0 when netlist is null.
qint32 CountWireEnds(const CNetList* netlist, const QString& wire, const Skip& skip = Skip());

// True when wire, having `ends` ends elsewhere, may not get another one.
bool TooManyEnds(qint32 ends, const QString& wire);

}  // namespace modWireEnds
