// The electrical test parameters (table id 10, "MAIN" only; its rows are
// those the program brings). Columns: 0 Index, 1 DriveVoltage, 2 SinkCurrent,
// 3 Threshold1, 4 Threshold2, 5 sequenceNum, 6 netlist.
#pragma once

#include "model/CTable.h"

class CTestParameterTable : public CTable {
public:
    CTestParameterTable();

    void AddRecord_v1(qint32 iRowNumber, qint16 Index, double DriveVoltage, double SinkCurrent, double Threshold1,
                      double Threshold2, const QVariant& sequenceNum, const QVariant& netlist);
};
