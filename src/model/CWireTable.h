// The wires of one netlist: name, base colour, stripe colour.
#pragma once

#include "model/CTable.h"

class CWireTable : public CTable {
public:
    enum Column : int {
        colWire = 0,
        colBaseColor = 1,
        colStripeColor = 2,
        colSequenceNum = 3,
        colNetlist = 4,
        ColumnCount = 5,
    };

    CWireTable();

    // The stripe colour is the last parameter. A colour that says no colour
    // (CColorTable::IsNoColor: nothing, the 0 of a program file, "---", the
    // blank colour of older files) becomes "(none)", in the caller's variable
    // too; colours are stored untrimmed, the wire name trimmed.
    void AddRecord_v1(qint16 iRowNumber, const QString& wire, const QString& baseColor, qint32 sequenceNum,
                      qint16 netlist, const QString& stripeColor);
    // The same, turning no colour into "(none)" in the caller's colours as
    // well.
    void AddRecord_v1(qint16 iRowNumber, const QString& wire, QString& baseColor, qint32 sequenceNum, qint16 netlist,
                      QString& stripeColor);

    // Whether a row's wire is the same name as name (modNames): the one
    // look-up of a wire by name.
    bool HoldsWire(const QString& name) const;

    // Opens "Add New Wire" with the name filled in: 1 when a wire was added
    // (wireName then holds the name as stored; the user may have changed it),
    // 2 when cancelled (wireName unchanged).
    qint16 ShowDetail(QString& wireName);

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
