// The reversible pairs of one netlist: a pair number and two connector pins.
#pragma once

#include "model/CTable.h"

class CReverseTable : public CTable {
public:
    enum Column : int {
        colID = 0,
        colConnector1 = 1,
        colPin1 = 2,
        colConnector2 = 3,
        colPin2 = 4,
        colSequenceNum = 5,  // kept as its trimmed text
        colNetlist = 6,
        ColumnCount = 7,
    };

    CReverseTable();

    void AddRecord_v1(qint16 iRowNumber, qint16 ID, const QString& Connector1, const QString& Pin1,
                      const QString& Connector2, const QString& Pin2, const QVariant& sequenceNum,
                      const QVariant& netlist);

    // For the pin columns: optData2 the connector of the same end, optData3 the
    // connector and optData4 the pin of the other end.
    qint32 CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                      const QVariant& optData2, const QVariant& optData3, const QVariant& optData4);
    qint32 CheckField(qint32 fld, const QVariant& fldData, const QVariant& options = 0,
                      const QVariant& optData1 = QVariant(), const QVariant& optData2 = QVariant()) override;
    // Each pin column with its end's connector and the other end.
    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& values, int columns) override;
};
