// The splices of one netlist: one row per wire joined at a splice.
#pragma once

#include "model/CTable.h"

class CSpliceTable : public CTable {
public:
    enum Column : int {
        colSpliceNum = 0,
        colWire = 1,
        colSequenceNum = 2,
        colNetlist = 3,
        ColumnCount = 4,
    };

    CSpliceTable();

    void AddRecord_v1(qint16 iRowNumber, qint16 SpliceNum, const QString& WireName, qint32 sequenceNum,
                      qint16 netlist);

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
