// The switches of the connectors of one netlist: connector, switch name,
// common name. Generated rows are named "DS" and a number per connector.
#pragma once

#include "model/CTable.h"

#include <QStringList>

class CSwitchesTable : public CTable {
public:
    enum Column : int {
        colConnector = 0,
        colSwitchName = 1,
        colCommonName = 2,
        colSequenceNum = 3,  // generated rows: the switch number
        colNetlist = 4,
        ColumnCount = 5,
    };

    CSwitchesTable();

    void AddRecord_v1(qint16 iRowNumber, const QString& Connector, const QString& SwitchName,
                      const QString& CommonName, const QVariant& sequenceNum, const QVariant& netlist);

    // Makes ConnectorID hold exactly numSwitches rows: its bottom-most rows are
    // deleted, or new ones added after its last row.
    void AddNewSwitch(const QString& ConnectorID, qint16 numSwitches);

    // The switches of the connectors a connector table copied from another
    // netlist or another program file brings: this table's rows of those
    // connectors from has rows of are taken out and from's rows of them
    // (switch rows laid out as this table's store) follow the rows kept, in
    // from's order, as they stand there, each given the netlist index
    // netlist; a connector from has no rows of keeps its own (the copy's
    // admission holds them to its Switches Qty). Whether any row changed.
    bool TakeSwitchesOf(const QStringList& connectors, const RowStore& from, qint16 netlist);

    // Without a list: inserts numSwitches new switch rows after the
    // connector's last row (at the end when it has none). With a list: adds
    // the names they would get and inserts nothing. Names that are not "DS"
    // and a number are skipped when numbering.
    void GetExtraSwitchNames(const QString& Connector, qint16 numSwitches, QStringList* collNames = nullptr);

    // The row's own connector stands for optData2.
    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& value, int columns) override;
    // The connector and the switch name: the program fills the common.
    int CheckedColumns() const override { return colSwitchName + 1; }

protected:
    // optData2 is the connector of the row (switch-name column).
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
