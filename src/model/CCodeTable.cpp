/*
 * Holds the manual netlists as rows of text and answers whether a name is one of them.
 * AddRecord_v1 writes one row, and the name queries build on each other: SpellsManualNetlist asks
 * HoldsManualNetlist, which asks RowsNamed. The command functions pass straight to the shared list
 * in platform/manualnetlistcodes.h.
 */
#include "model/CCodeTable.h"

#include "model/modDataValidation.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/manualnetlistcodes.h"

using modGridSupport::NewFieldDef;

CCodeTable::CCodeTable() : CTable(tblCode, 160, ColumnCount)
{
    // Definitions are pushed in column order, name to notes, and must exist before the flags below
    // are set by index. The sequence number and netlist columns get none.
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
    return RowsNamed(name) > 0;
}

int CCodeTable::RowsNamed(const QString& name) const
{
    // A blank name names no netlist, so it never counts rows whose name cell is blank.
    if (legacy::Trim(name).isEmpty()) return 0;
    return modDataValidation::CountMatchingNames(gridarray, name, colNetName);
}

bool CCodeTable::SpellsManualNetlist(const QString& name) const
{
    // Only a name held in some letters can be held in these.
    if (!HoldsManualNetlist(name)) return false;
    const QString spelt = legacy::Trim(name);
    // With only a row "A", the name "a" passes the test above but finds no equal spelling here, so
    // the answer is false.
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (legacy::Trim(legacy::ToText(gridarray.Value(r, colNetName))) == spelt) return true;
    return false;
}

const QStringList& CCodeTable::CommandCodes()
{
    return manualnetlistcodes::Codes();
}

bool CCodeTable::IsCommandCode(const QString& command)
{
    return manualnetlistcodes::IsCode(command);
}

QString CCodeTable::UnknownCommandText(const QString& command)
{
    return QStringLiteral("\"%1\" is not a manual netlist command").arg(legacy::Trim(command));
}
