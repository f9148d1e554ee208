#include "model/CCodeTable.h"

#include "platform/legacy.h"

using modGridSupport::NewFieldDef;

CCodeTable::CCodeTable() : CTable(tblCode, 160, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 24));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 50));
    // Parameters and notes take blanks.
    FieldDefs[colParameters].TakesBlanks = true;
    FieldDefs[colNotes].TakesBlanks = true;
    CreateWindows(false);
}

void CCodeTable::AddRecord_v1(qint16 iRowNumber, const QString& NetName, const QString& Command,
                              const QString& Parameters, const QString& Notes, const QVariant& sequenceNum,
                              const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, colNetName, legacy::Trim(NetName));
    gridarray.SetValue(iRowNumber, colCommand, legacy::Trim(Command));
    gridarray.SetValue(iRowNumber, colParameters, legacy::Trim(Parameters));
    gridarray.SetValue(iRowNumber, colNotes, legacy::Trim(Notes));
    gridarray.SetValue(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetValue(iRowNumber, colNetlist, netlist);
}

bool CCodeTable::HoldsManualNetlist(const QString& name) const
{
    const QString wanted = legacy::Trim(name);
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (legacy::Trim(legacy::ToText(gridarray.Value(r, colNetName))) == wanted) return true;
    return false;
}

int CCodeTable::RowsNamed(const QString& name) const
{
    int n = 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (legacy::ToText(gridarray.Value(r, colNetName)) == name) ++n;
    return n;
}
