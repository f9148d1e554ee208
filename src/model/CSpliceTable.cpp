#include "model/CSpliceTable.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modWireEnds.h"
#include "platform/legacy.h"

#include <optional>

using modGridSupport::NewFieldDef;

CSpliceTable::CSpliceTable() : CTable(tblSplice, 110, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, true, 5, 1, 2047));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    CreateWindows(false);
}

void CSpliceTable::AddRecord_v1(qint16 iRowNumber, qint16 SpliceNum, const QString& WireName,
                                qint32 sequenceNum, qint16 netlist)
{
    gridarray.SetShort(iRowNumber, colSpliceNum, SpliceNum);
    SetTrimmedText(iRowNumber, colWire, WireName);
    gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetInt(iRowNumber, colNetlist, netlist);
}

qint32 CSpliceTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                const QVariant& optData1, const QVariant&)
{
    if (fld != colWire) return code;
    std::optional<NetlistLookups> window;
    const RuleLookups& lookups = Lookups(window);
    const QString wire = legacy::Trim(legacy::ToText(fldData));
    // The ends are counted whatever the column rule said: a wire with two
    // ends already is refused as such, even when its name is too long.
    const qint32 ends = lookups.WireEnds(wire, modWireEnds::Skip{tblSplice, optData1, -1});
    if (modWireEnds::TooManyEnds(ends, wire)) return modDataValidation::TooManyWireEnds;
    if (code == 0 && !lookups.HoldsWire(wire)) return modDataValidation::UnknownWire;
    return code;
}
