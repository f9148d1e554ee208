#pragma once

#include "model/CTable.h"

class CMessageTable : public CTable {
public:
    CMessageTable();

    // The two program-label stores, shaped like the message rows.
    RowStore plabelarray;
    RowStore plabel2array;

    // Stores one message row; refuses (with the table's message) a row number
    // or ID above 1024.
    bool AddRecord_v1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                      const QVariant& netlist);

    void Destroy() override;

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
