// Connector pins put into numbered groups: group, connector, pin, base and
// stripe colour.
#pragma once

#include "model/CTable.h"

class CGroupTable : public CTable {
public:
    enum Column : int {
        colGroup = 0,
        colConnector = 1,
        colPin = 2,
        colBaseColor = 3,
        colStripeColor = 4,
        colSequenceNum = 5,
        colNetlist = 6,
        ColumnCount = 7,
    };

    CGroupTable();

    // The stripe colour is the last parameter; a colour that says no colour
    // (CColorTable::IsNoColor) becomes "(none)", in the caller's variable too;
    // colours are stored untrimmed, names trimmed.
    void AddRecord_v1(qint16 iRowNumber, const QString& GroupName, const QString& Connector, const QString& PinName,
                      const QString& baseColor, qint32 sequenceNum, qint16 netlist,
                      const QString& stripeColor);
    // The same, turning no colour into "(none)" in the caller's colours as
    // well.
    void AddRecord_v1(qint16 iRowNumber, const QString& GroupName, const QString& Connector, const QString& PinName,
                      QString& baseColor, qint32 sequenceNum, qint16 netlist, QString& stripeColor);

    // The base colour of the last row of groupID as stored (trimmed); "(none)"
    // when the group has no row or its colour is empty, "0", "(none)" or "---".
    // currentRow does not affect the result.
    QString GetLastColor(const QString& groupID, const QVariant& currentRow = -1) const;

    // The row's own connector stands for optData2.
    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& value, int columns) override;

protected:
    // optData2 is the connector of the row (pin column).
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
