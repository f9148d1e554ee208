// The connectors of one netlist: name, number of pins, number of switches,
// lamp board and point, grid location.
#pragma once

#include "model/CTable.h"

class CConnectorTable : public CTable {
public:
    enum Column : int {
        colConnector = 0,
        colNumPins = 1,
        colNumSwitches = 2,
        colPDCBoard = 3,
        colPDCPoint = 4,
        colGrid = 5,
        colSequenceNum = 6,
        colNetlist = 7,
        ColumnCount = 8,
    };

    CConnectorTable();

    // Writes columns 0 to 7 of row iRowNumber (the texts trimmed); the caller
    // has sized the store with ReDimGrid.
    void AddRecord_v1(qint16 iRowNumber, const QString& Connector, qint16 numPins, qint16 numSwitches,
                      qint16 PDCBoard, qint16 PDCPoint, const QString& grid, qint32 sequenceNum, qint16 netlist);

    // Whether a row's connector is the same name as name (modNames): the one
    // look-up of a connector by name. Costs the same for any number of rows.
    bool HoldsConnector(const QString& name) const;

    // The pin count of the first row of the connector named Connector
    // (modNames); 0 when none is.
    qint32 GetMaxPins(const QString& Connector) const;

    // The column rule's display text of value.
    QString FormatField(qint32 col, const QString& value) const;

    // Opens "Add New Connector" with the name filled in. 1 when a connector
    // was added (with its switch rows when "Switches" is 1): connectorName
    // then holds the name as stored (the user may have changed it); 2 when
    // cancelled (connectorName unchanged).
    qint16 ShowDetail(QString& connectorName);

    using CTable::CheckField;
    // As the frame's CheckField; in addition an empty value of a column other
    // than 0 is replaced by "0" in the caller's variable.
    qint32 CheckField(qint32 fld, QVariant& fldData, const QVariant& options = 0,
                      const QVariant& optData1 = QVariant(), const QVariant& optData2 = QVariant());

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;

private:
    int nameIndex_ = -1;  // the rows by trimmed connector name
};
