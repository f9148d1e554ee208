/*
 * Checks a component row against the rest of the program: its type must be a known device, and its
 * wires must exist without being given too many ends. The constructor lays down the rules of the
 * single columns, and AddRecord_v1 writes a row's cells without calling a check itself. TableRules
 * receives the code already reached for a cell and either passes it on or replaces it with its own
 * finding.
 */
#include "model/CComponentTable.h"

#include "model/CNetList.h"
#include "model/ITableWindow.h"
#include "model/modDataValidation.h"
#include "model/modDeviceFiles.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modWireEnds.h"
#include "platform/legacy.h"

using modGridSupport::NewFieldDef;

CComponentTable::CComponentTable() : CTable(tblComponent, 50, ColumnCount)
{
    // The rules stand in column order, colComponentType to colParameter; the sequence number and
    // netlist columns get none.
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, true, 3, 1, 999));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    // The value is saved as a 16-bit number: nothing above 32767 would survive.
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 5, 0, MaxValue));
    // The minimum of 0 also makes TakesMinus false, so "-5" is refused. "012" reads as 12, which
    // is in range, but its three characters exceed the length of 2 and it is too long.
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 2, 0, 99));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, false, 2, 0, 99));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, true, 2, 0, 15));
    CreateWindows(false);
}

void CComponentTable::AddRecord_v1(qint16 iRowNumber, const QString& ComponentType, qint16 ComponentNum,
                                   const QString& Wire1, const QString& Wire2, qint16 iValue, qint16 LowerTol,
                                   qint16 uppertol, const QString& stParameter, const QVariant& sequenceNum,
                                   const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, colComponentType, legacy::Trim(ComponentType));
    gridarray.SetValue(iRowNumber, colComponentNum, QVariant::fromValue(ComponentNum));
    gridarray.SetValue(iRowNumber, colWire1, legacy::Trim(Wire1));
    gridarray.SetValue(iRowNumber, colWire2, legacy::Trim(Wire2));
    gridarray.SetValue(iRowNumber, colValue, QVariant::fromValue(iValue));
    gridarray.SetValue(iRowNumber, colLowerTol, QVariant::fromValue(LowerTol));
    gridarray.SetValue(iRowNumber, colUpperTol, QVariant::fromValue(uppertol));
    gridarray.SetValue(iRowNumber, colParameter, legacy::Trim(stParameter));
    gridarray.SetValue(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetValue(iRowNumber, colNetlist, netlist);
}

bool CComponentTable::ComponentExists(const QString& stComponent)
{
    return modFileManagement::FindDevice(stComponent) != nullptr;
}

void CComponentTable::FillComponentValueItems(QStringList& vItems)
{
    vItems.clear();
    for (const CComponent& device : modGlobals::g().DeviceList) vItems.append(device.ComponentName);
}

qint32 CComponentTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                   const QVariant& optData1, const QVariant&)
{
    const QString value = legacy::ToText(fldData);
    if (fld == colComponentType) {
        const NetlistLookups window(netlist());
        // An unknown device replaces whatever code came in, even that of another failed rule.
        return Lookups(window).HoldsDevice(value) ? code : qint32(modDataValidation::UnknownComponent);
    }
    if (fld != colWire1 && fld != colWire2) return code;

    const QString wire = legacy::Trim(value);
    const NetlistLookups current(modGlobals::g().CurrentNetlist);
    // Ends are counted in the current netlist, whereas the wire's existence is looked up below
    // through netlist(). The table, row and column handed over identify the cell being judged.
    qint32 ends = Lookups(current).WireEnds(wire, modWireEnds::Skip{tblComponent, optData1, fld});
    // A new row is in no table yet: its other wire cell, as its window holds
    // it, is an end too (a component from W1 to W1 is two ends of W1).
    const bool newRow = legacy::TryCLng(optData1).value_or(0) < 1;
    const int other = fld == colWire1 ? colWire2 : colWire1;
    // A row number that is missing, not numeric or below 1 means a new row. For an existing row,
    // say 3, nothing is added here.
    if (newRow && (JudgingRows() || TableForm) &&
        modNames::SameName(legacy::Trim(legacy::ToText(RowValue(other))), wire))
        ++ends;
    // Too many ends overrides the incoming code; an unknown wire is reported only when that code
    // is 0.
    if (modWireEnds::TooManyEnds(ends, wire)) return modDataValidation::TooManyWireEnds;
    const NetlistLookups owner(netlist());
    if (code == 0 && !Lookups(owner).HoldsWire(wire)) return modDataValidation::UnknownWire;
    return code;
}
