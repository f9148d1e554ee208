#include "model/CMessageTable.h"

#include "model/modDataValidation.h"
#include "platform/legacy.h"
#include "platform/ports.h"

CMessageTable::CMessageTable() : CTable(9, 80, 4)
{
    plabelarray.ReDim(1, 0, 0, gridColumns - 1);
    plabel2array.ReDim(1, 0, 0, gridColumns - 1);
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Integer, true, 4, 1, 1024));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 40));
    CreateWindows(false);
}

bool CMessageTable::AddRecord_v1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                                 const QVariant& netlist)
{
    if (iRowNumber > 1024 || ID > 1024) {
        ports::MsgBox(QStringLiteral("Maximum number of messages is 1024."));
        return false;
    }
    gridarray.SetValue(iRowNumber, 0, ID);
    gridarray.SetValue(iRowNumber, 1, legacy::Trim(Message));
    gridarray.SetValue(iRowNumber, 2, sequenceNum);
    gridarray.SetValue(iRowNumber, 3, netlist);
    return true;
}

void CMessageTable::Destroy()
{
    CTable::Destroy();
    plabelarray.Clear();
    plabel2array.Clear();
}

qint32 CMessageTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                 const QVariant& optData1, const QVariant&)
{
    if (fld == 0 && code == 0
        && modDataValidation::CountMatchingRows(gridarray, fldData, 0, QVariant(), -1, QVariant(), -1, SkipRow(optData1)) > 0)
        return 11;
    return code;
}
