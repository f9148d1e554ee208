// Which wire ends on which pin of which connector: connector, pin, wire
// ("(none)" marks an unconnected pin).
#pragma once

#include "model/CTable.h"

#include <optional>

class CPinTable : public CTable {
public:
    enum Column : int {
        colConnector = 0,
        colPin = 1,
        colWire = 2,
        colSequenceNum = 3,
        colNetlist = 4,
        ColumnCount = 5,
    };

    // Codes of the pin column that the pin window answers itself (no text).
    static constexpr qint32 codeMultiple = 112;  // the connector/pin is used twice already
    static constexpr qint32 codeDouble = 113;    // the connector/pin is used once already

    CPinTable();

    // The names are stored trimmed; no wire (an empty or blank name) is
    // stored as "(none)", as the window stores a Wire cell left empty.
    void AddRecord_v1(qint16 iRowNumber, const QString& ConnectorName, const QString& PinName,
                      const QString& WireName, qint32 sequenceNum, qint16 netlist);

    // optData1 the row being edited, optData2 its connector (pin and wire
    // columns), optData3 its pin (wire column). No message box for 30, 112, 113.
    qint32 CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                      const QVariant& optData2, const QVariant& optData3);
    qint32 CheckField(qint32 fld, const QVariant& fldData, const QVariant& options = 0,
                      const QVariant& optData1 = QVariant(), const QVariant& optData2 = QVariant()) override;
    // Goes on past 112 and 113; the result is then the last column's code.
    // The row's own connector and pin are the pin's and wire's context.
    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& values, int columns) override;

private:
    // What the check of a row counts once for several of its cells.
    struct RowCounts {
        // The rows of its connector's pin other than itself.
        std::optional<qint32> pinRows;
    };
    // CheckField; counts (none for a cell checked alone) holds what the
    // cells of one row checked before counted.
    qint32 checkField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                      const QVariant& optData2, const QVariant& optData3, RowCounts* counts);
    // Some row other than row holds connector/pin with the wire "(none)".
    bool IsUnconnectedElsewhere(const QString& connector, const QString& pin, const QVariant& row) const;
    // Whether rows hold the connector, pin and wire columns (a count of
    // rows reads its cells there without fail).
    static bool HoldsPinColumns(const RowStore& rows);
};
