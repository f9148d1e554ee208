/*
 * Holds the rules for the four test voltages and currents, and decides how a value is shown and
 * when a row counts as unused. The constructor sets up the column rules before the window is made.
 * AddRecord_v1 stores a row without checking it, so ValueText and IsUnusedSet both cope with cells
 * that are empty or no number.
 */
#include "model/CTestParameterTable.h"

#include "platform/numbers.h"

CTestParameterTable::CTestParameterTable() : CTable(10, 90, 7)
{
    // The index column is read-only and checks nothing.
    FieldDefs.push_back(modGridSupport::NewFieldDef(0, false, 0));
    // Columns 5 and 6 get no rule, so FieldDef answers null for them and a row check stops after
    // column 4.
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Decimal, true, 5, 2.0, 12.0));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Decimal, true, 4, 0.04, 6.0));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Decimal, true, 5, 0.0, 10.0));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Decimal, true, 5, 0.0, 10.0));
    // The window shows two places: it takes no more.
    for (size_t c = 1; c < FieldDefs.size(); ++c) FieldDefs[c].Decimals = Places;
    CreateWindows(false);
}

void CTestParameterTable::AddRecord_v1(qint32 iRowNumber, qint16 Index, double DriveVoltage, double SinkCurrent,
                                       double Threshold1, double Threshold2, const QVariant& sequenceNum,
                                       const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, 0, Index);
    gridarray.SetValue(iRowNumber, 1, DriveVoltage);
    gridarray.SetValue(iRowNumber, 2, SinkCurrent);
    gridarray.SetValue(iRowNumber, 3, Threshold1);
    gridarray.SetValue(iRowNumber, 4, Threshold2);
    gridarray.SetValue(iRowNumber, 5, sequenceNum);
    gridarray.SetValue(iRowNumber, 6, netlist);
}

QString CTestParameterTable::ValueText(const QVariant& value)
{
    if (legacy::IsEmpty(value) || legacy::IsNull(value)) return QString();
    const std::optional<double> d = numbers::ReadValue(value, numbers::Real);
    if (!d) return legacy::ToText(value);
    const QString shown = legacy::FormatNumber(*d, QStringLiteral("0.00"));
    // The short text stands only if it reads back as the same number: 5 gives "5.00", but 0.125
    // does not survive two places and is written in full.
    return shown.toDouble() == *d ? shown : legacy::NumberToText(*d);
}

bool CTestParameterTable::IsUnusedSet(const RowStore& rows, int row)
{
    for (int c = 1; c <= 4; ++c) {
        if (!rows.Contains(row, c)) continue;
        const QVariant& v = rows.Value(row, c);
        if (!v.isValid() || legacy::IsNull(v) || legacy::Trim(legacy::ToText(v)).isEmpty()) continue;
        const std::optional<double> d = numbers::ReadValue(v, numbers::Real);
        // Text that is no number counts as content, so such a row is in use.
        if (!d || *d != 0) return false;
    }
    return true;
}
