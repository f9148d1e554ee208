/*
 * Keeps the connector rows of a netlist and finds them by name through modNames, so that spellings
 * differing only in case are one connector. The constructor builds a name index that
 * HoldsConnector asks first, while GetMaxPins walks the rows. CheckField may rewrite the caller's
 * value, and TableRules refuses a name another row already has. ShowDetail takes a name through a
 * modal dialog and, on OK, adds the record before any switch rows.
 */
#include "model/CConnectorTable.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modDetailDialog.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

using modGridSupport::NewFieldDef;

CConnectorTable::CConnectorTable() : CTable(tblConnector, 20, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, true, 3, 0, 999));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 3, 0, 128));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 2, 0, 15));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 3, 0, 127));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 6));
    // The key is built with NameKey, and HoldsConnector must build its search key the same way or
    // the index would miss names that differ only in form.
    nameIndex_ = gridarray.AddKeyIndex({colConnector}, [](const RowStore& s, int row) -> std::optional<QString> {
        return modNames::NameKey(modDataValidation::CellText(s, row, colConnector));
    });
    CreateWindows(true);
}

bool CConnectorTable::HoldsConnector(const QString& name) const
{
    // The index answers with a number of rows, and 0 is a full answer too. Only when it gives
    // none, or the store lacks the name column, does the walk below decide.
    if (gridarray.ColumnCount() > colConnector)
        if (const std::optional<int> rows = gridarray.RowsWithKey(nameIndex_, modNames::NameKey(name)))
            return *rows > 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (modNames::SameName(modDataValidation::CellText(gridarray, r, colConnector), name)) return true;
    return false;
}

void CConnectorTable::AddRecord_v1(qint16 iRowNumber, const QString& Connector, qint16 numPins, qint16 numSwitches,
                                   qint16 PDCBoard, qint16 PDCPoint, const QString& grid,
                                   qint32 sequenceNum, qint16 netlist)
{
    SetTrimmedText(iRowNumber, colConnector, Connector);
    gridarray.SetShort(iRowNumber, colNumPins, numPins);
    gridarray.SetShort(iRowNumber, colNumSwitches, numSwitches);
    gridarray.SetShort(iRowNumber, colPDCBoard, PDCBoard);
    gridarray.SetShort(iRowNumber, colPDCPoint, PDCPoint);
    SetTrimmedText(iRowNumber, colGrid, grid);
    gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetInt(iRowNumber, colNetlist, netlist);
}

qint32 CConnectorTable::GetMaxPins(const QString& Connector) const
{
    if (gridarray.ColumnCount() == 0) return 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        // The first match ends the walk, even when its pin count is not a number and 0 is
        // returned. So 0 does not prove that the connector is absent.
        if (modNames::SameName(modDataValidation::CellText(gridarray, r, colConnector), Connector))
            return legacy::TryCLng(gridarray.Value(r, colNumPins)).value_or(0);
    }
    return 0;
}

QString CConnectorTable::FormatField(qint32 col, const QString& value) const
{
    // Integer columns come back as a plain number and text columns unchanged; a column without a
    // rule also returns its text as it is.
    const CFieldDef* rule = FieldDef(col);
    return rule ? rule->Format(value) : value;
}

qint32 CConnectorTable::CheckField(qint32 fld, QVariant& fldData, const QVariant& options, const QVariant& optData1,
                                   const QVariant& optData2)
{
    // The check judges this copy, taken before any replacement, so the returned code speaks of the
    // empty value even though the caller's variable then holds "0". Null is left alone, and so is
    // a text of blanks.
    const QVariant value = fldData;
    const qint32 code = CTable::CheckField(fld, value, options, optData1, optData2);
    if (fld != colConnector && FieldDef(fld) && !legacy::IsNull(fldData) && legacy::ToText(fldData).isEmpty())
        fldData = QStringLiteral("0");
    return code;
}

// Duplicates are looked for only once the name has passed its other rules; the row given in
// optData1 is left out, so a name does not clash with itself.
qint32 CConnectorTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                   const QVariant& optData1, const QVariant&)
{
    // "j1" and "J1" are one name listed twice.
    if (fld == colConnector && code == 0
        && modDataValidation::CountMatchingNames(Compared(), fldData, colConnector, SkipRow(optData1)) > 0)
        return modDataValidation::DuplicateValue;
    return code;
}

qint16 CConnectorTable::ShowDetail(QString& connectorName)
{
    IRecordDetailDialog* dialog = modDetailDialog::RecordDialog(*this);
    if (!dialog) return 2;
    dialog->setTxtData(0, connectorName);
    dialog->ShowModal();
    // Anything but "OK" leaves this at 2 and connectorName untouched.
    qint16 result = 2;
    if (dialog->txtResult() == QStringLiteral("OK")) {
        result = 1;
        modDetailDialog::AddDetailRecord(*dialog);
        connectorName = dialog->txtData(colConnector);
        const CParamList* params = modGlobals::g().ParamList.get();
        const auto switches = legacy::TryCLng(params ? params->Val(QStringLiteral("Switches")) : QVariant());
        CNetList* current = modGlobals::g().CurrentNetlist;
        if (switches && *switches == 1 && current && current->SwitchesTable) {
            const qint32 count = modDataValidation::ToLong(dialog->txtData(colNumSwitches));
            // The count is bounded before it is narrowed to 16 bits: 40000 becomes 32767, where a
            // bare cast would give -25536, and -5 becomes 0.
            current->SwitchesTable->AddNewSwitch(dialog->txtData(colConnector),
                                                 qint16(qBound<qint32>(0, count, 32767)));
        }
    }
    // Unloading comes last because the fields are still read from the dialog above.
    dialog->Unload();
    return result;
}
