// The electrical test parameters (table id 10, "MAIN" only; its rows are
// those the program brings). Columns: 0 Index, 1 DriveVoltage, 2 SinkCurrent,
// 3 Threshold1, 4 Threshold2, 5 sequenceNum, 6 netlist.
#pragma once

#include "model/CTable.h"

class CTestParameterTable : public CTable {
public:
    CTestParameterTable();

    // The places after the point a value takes and is shown with.
    static constexpr qint32 Places = 2;

    // A value of columns 1 to 4 as the window and the report show it: a
    // number with two places ("5.00"); one of more places (a file written
    // before the columns took two) as it is held, so that what is shown is
    // what the program holds and compiles; anything that is no number as its
    // text; Empty and Null as "".
    static QString ValueText(const QVariant& value);

    // Whether row holds no set: its four values are nothing or zeros (the
    // sets a program keeps beyond those it was given, and those an import
    // left empty). The compile sends such a set as zeros; no rule of the
    // columns holds it, and landing on it starts no edit.
    static bool IsUnusedSet(const RowStore& rows, int row);

    void AddRecord_v1(qint32 iRowNumber, qint16 Index, double DriveVoltage, double SinkCurrent, double Threshold1,
                      double Threshold2, const QVariant& sequenceNum, const QVariant& netlist);
};
