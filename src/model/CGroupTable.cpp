/*
 * Keeps the rows that put connector pins into groups and holds them to rules of their own: the
 * connector must be known to the netlist, and it may take neither the same pin twice nor more pins
 * than its limit. A row check enters at CheckValues, which passes the row's connector down through
 * the base class as optData2, where the pin rule in TableRules picks it up. Writing a row applies
 * none of these rules; it only trims the names and brings both colours to their stored form.
 */
#include "model/CGroupTable.h"

#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "platform/legacy.h"

#include <optional>
#include <utility>

using modDataValidation::CountRows;
using modDataValidation::NameIn;
using modDataValidation::ValueIn;
using modGridSupport::NewFieldDef;

// The definitions are pushed in column order, group to stripe colour; the last two of the seven
// columns, sequenceNum and netlist, get none.
CGroupTable::CGroupTable() : CTable(tblGroups, 70, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 12));
    CreateWindows(false);
}

void CGroupTable::AddRecord_v1(qint16 iRowNumber, const QString& GroupName, const QString& Connector,
                               const QString& PinName, QString& baseColor, qint32 sequenceNum, qint16 netlist,
                               QString& stripeColor)
{
    baseColor = CColorTable::CellColor(baseColor);
    stripeColor = CColorTable::CellColor(stripeColor);
    // as_const selects the overload with const colours; without it the call would pick this same
    // overload again and recurse without end.
    AddRecord_v1(iRowNumber, GroupName, Connector, PinName, std::as_const(baseColor), sequenceNum, netlist,
                 std::as_const(stripeColor));
}

void CGroupTable::AddRecord_v1(qint16 iRowNumber, const QString& GroupName, const QString& Connector,
                               const QString& PinName, const QString& baseColor, qint32 sequenceNum,
                               qint16 netlist, const QString& stripeColor)
{
    SetTrimmedText(iRowNumber, colGroup, GroupName);
    SetTrimmedText(iRowNumber, colConnector, Connector);
    SetTrimmedText(iRowNumber, colPin, PinName);
    gridarray.SetText(iRowNumber, colBaseColor, CColorTable::CellColor(baseColor));
    gridarray.SetText(iRowNumber, colStripeColor, CColorTable::CellColor(stripeColor));
    gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetInt(iRowNumber, colNetlist, netlist);
}

qint32 CGroupTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                               const QVariant& optData1, const QVariant& optData2)
{
    if (code != 0 || (fld != colConnector && fld != colPin)) return code;
    std::optional<NetlistLookups> window;
    QString own;
    const QString& value = TextOf(fldData, own);
    if (fld == colConnector) {
        if (!Lookups(window).HoldsConnector(value)) return modDataValidation::UnknownConnector;
    } else {
        const QString connector = legacy::Trim(legacy::ToText(optData2));
        qint32 maxPins = 999;
        // An empty connector, or one for which no limit is found, is held to 999 pins.
        if (!connector.isEmpty()) maxPins = Lookups(window).MaxPins(connector).value_or(maxPins);
        const RowStore& rows = Compared();
        const qint32 used = CountRows(rows, {NameIn(colConnector, connector)}, SkipRow(optData1));
        // SkipRow keeps the row under check out of the count. With a limit of 4, four other rows
        // give TooManyPins even if the pin is a duplicate as well; with three, the duplicate test
        // below still decides.
        if (used >= maxPins) return modDataValidation::TooManyPins;
        // A row of the connector's pin is a row of the connector: where none
        // is, none is.
        if (used > 0
            && CountRows(rows, {NameIn(colConnector, connector), ValueIn(colPin, value)}, SkipRow(optData1)) > 0)
            return modDataValidation::DuplicateConnectorPin;
    }
    return code;
}

qint32 CGroupTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant&,
                                const RowValues& value, int columns)
{
    const legacy::TextCell connector(value(colConnector));
    return CTable::CheckValues(errCol, options, optData1, connector.get(), value, columns);
}

// The scan has no early exit, so each later match overwrites found. A group whose rows hold "RED"
// and then an empty colour therefore answers "(none)", not "RED". The group text must match
// exactly, capitals included.
QString CGroupTable::GetLastColor(const QString& groupID, const QVariant&) const
{
    QString found;
    if (gridarray.ColumnCount() > colBaseColor) {
        const QString group = legacy::Trim(groupID);
        for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
            if (modDataValidation::CellText(gridarray, r, colGroup) == group)
                found = modDataValidation::CellText(gridarray, r, colBaseColor);
        }
    }
    return CColorTable::CellColor(found);
}
