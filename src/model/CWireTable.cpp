/*
 * Stores the wires of a netlist, refuses a name listed twice and lets the user add a wire through
 * the detail dialog. Both AddRecord_v1 forms end in the one taking const colours, which writes the
 * cells. The duplicate rule and HoldsWire share one name comparison, so they agree on what the
 * same name is.
 */
#include "model/CWireTable.h"

#include "model/CColorTable.h"
#include "model/modDataValidation.h"
#include "model/modDetailDialog.h"
#include "platform/legacy.h"

#include <utility>

using modGridSupport::NewFieldDef;

CWireTable::CWireTable() : CTable(tblWire, 30, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 12));
    CreateWindows(true);
}

void CWireTable::AddRecord_v1(qint16 iRowNumber, const QString& wire, QString& baseColor, qint32 sequenceNum,
                              qint16 netlist, QString& stripeColor)
{
    baseColor = CColorTable::CellColor(baseColor);
    stripeColor = CColorTable::CellColor(stripeColor);
    // std::as_const picks the overload with const colours; without it this call would choose
    // itself and recurse without end.
    AddRecord_v1(iRowNumber, wire, std::as_const(baseColor), sequenceNum, netlist, std::as_const(stripeColor));
}

void CWireTable::AddRecord_v1(qint16 iRowNumber, const QString& wire, const QString& baseColor, qint32 sequenceNum,
                              qint16 netlist, const QString& stripeColor)
{
    SetTrimmedText(iRowNumber, colWire, wire);
    gridarray.SetText(iRowNumber, colBaseColor, CColorTable::CellColor(baseColor));
    gridarray.SetText(iRowNumber, colStripeColor, CColorTable::CellColor(stripeColor));
    gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetInt(iRowNumber, colNetlist, netlist);
}

// A refusal by the column rule stands. SkipRow leaves out the row being edited, so a wire does not
// clash with itself; with a Null optData1 all rows are compared.
qint32 CWireTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                              const QVariant& optData1, const QVariant&)
{
    // "w1" and "W1" are one name listed twice.
    if (fld == colWire && code == 0
        && modDataValidation::CountMatchingNames(Compared(), fldData, colWire, SkipRow(optData1)) > 0)
        return modDataValidation::DuplicateValue;
    return code;
}

bool CWireTable::HoldsWire(const QString& name) const
{
    // Looks in the table's own rows, even while a RulesAgainst has the rules compare with others.
    return modDataValidation::CountMatchingNames(gridarray, name, colWire) > 0;
}

qint16 CWireTable::ShowDetail(QString& wireName)
{
    IRecordDetailDialog* dialog = modDetailDialog::RecordDialog(*this);
    // Without a dialog the caller gets the same answer as for a cancel.
    if (!dialog) return 2;
    dialog->setTxtData(0, wireName);
    dialog->ShowModal();
    qint16 result = 2;
    if (dialog->txtResult() == QStringLiteral("OK")) {
        result = 1;
        modDetailDialog::AddDetailRecord(*dialog);
        // Read back after the record is added and before the dialog is unloaded.
        wireName = dialog->txtData(colWire);
    }
    dialog->Unload();
    return result;
}
