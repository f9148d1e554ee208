// The components of one netlist that sit between two wires: type, number,
// wires, value with tolerances, parameter.
#pragma once

#include "model/CTable.h"

#include <QStringList>

class CComponentTable : public CTable {
public:
    enum Column : int {
        colComponentType = 0,
        colComponentNum = 1,
        colWire1 = 2,
        colWire2 = 3,
        colValue = 4,
        colLowerTol = 5,
        colUpperTol = 6,
        colParameter = 7,
        colSequenceNum = 8,
        colNetlist = 9,
        ColumnCount = 10,
    };
    // The value is kept in a 16-bit field.
    static constexpr qint32 MaxValue = 32767;

    CComponentTable();

    void AddRecord_v1(qint16 iRowNumber, const QString& ComponentType, qint16 ComponentNum, const QString& Wire1,
                      const QString& Wire2, qint16 iValue, qint16 LowerTol, qint16 uppertol,
                      const QString& stParameter, const QVariant& sequenceNum, const QVariant& netlist);

    // Whether the device list holds a component of that name (trimmed, any case).
    static bool ComponentExists(const QString& stComponent);

    // The device names in device-list order, for the type column's drop-down
    // (each item's value and shown text are the name).
    static void FillComponentValueItems(QStringList& vItems);

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;
};
