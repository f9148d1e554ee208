#include "model/CPinTable.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modWireEnds.h"
#include "platform/legacy.h"

using modDataValidation::CountRows;
using modDataValidation::NameIn;
using modDataValidation::ValueIn;
using modGridSupport::NewFieldDef;

static_assert(CPinTable::codeDouble == modDataValidation::PinUsedOnce);
static_assert(CPinTable::codeMultiple == modDataValidation::PinUsedTwice);

namespace {
const QString kNone = QStringLiteral("(none)");
}

CPinTable::CPinTable() : CTable(tblPin, 60, ColumnCount)
{
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(NewFieldDef(CFieldDef::Text, false, 12));
    CreateWindows(false);
}

void CPinTable::AddRecord_v1(qint16 iRowNumber, const QString& ConnectorName, const QString& PinName,
                             const QString& WireName, qint32 sequenceNum, qint16 netlist)
{
    SetTrimmedText(iRowNumber, colConnector, ConnectorName);
    SetTrimmedText(iRowNumber, colPin, PinName);
    SetTrimmedText(iRowNumber, colWire, legacy::Trim(WireName).isEmpty() ? kNone : WireName);
    gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
    gridarray.SetInt(iRowNumber, colNetlist, netlist);
}

bool CPinTable::IsUnconnectedElsewhere(const QString& connector, const QString& pin, const QVariant& row) const
{
    return CountRows(Compared(), {NameIn(colConnector, connector), ValueIn(colPin, pin), ValueIn(colWire, kNone)},
                     SkipRow(row))
        > 0;
}

bool CPinTable::HoldsPinColumns(const RowStore& rows)
{
    return rows.LowerBound(2) <= colConnector && colWire <= rows.UpperBound(2);
}

qint32 CPinTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                             const QVariant& optData2)
{
    return CheckField(fld, fldData, options, optData1, optData2, QVariant());
}

qint32 CPinTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                             const QVariant& optData2, const QVariant& optData3)
{
    const CFieldDef* rule = FieldDef(fld);
    if (!rule) return 0;
    const NetlistLookups window(modGlobals::g().CurrentNetlist);
    const RuleLookups& lookups = Lookups(window);
    const RowStore& rows = Compared();
    // A missing row stands for 0, which matches no row.
    static const QVariant noRow(qint32(0)), quiet(qint32(1));
    const QVariant& row = optData1.isValid() && !legacy::IsNull(optData1) ? optData1 : noRow;
    const QVariant* opts = &options;
    const QString value = legacy::ToText(fldData);

    qint32 code = 0;
    try {
        code = rule->Check(fldData);
        if (code == 0) {
            switch (fld) {
            case colConnector:
                if (!lookups.HoldsConnector(value)) code = modDataValidation::UnknownConnector;
                break;
            case colPin: {
                const QString connector = legacy::ToText(optData2);
                const qint32 same
                    = CountRows(rows, {NameIn(colConnector, connector), ValueIn(colPin, value)}, SkipRow(row));
                // A row unconnected elsewhere is a row of the connector's
                // pin: where none is, none is.
                if ((same > 0 || !HoldsPinColumns(rows)) && IsUnconnectedElsewhere(connector, value, row)) {
                    code = modDataValidation::PinUnconnectedElsewhere;
                    break;
                }
                // Without a connector table there is no pin count to hold to.
                const qint32 maxPins = lookups.MaxPins(connector).value_or(32767);
                // The pins the connector would have with the row as checked:
                // those of its other rows and this one (an edited row may
                // have come to the connector with its pin).
                const qint32 used = modDataValidation::CollectMatchingValues(rows, connector, colConnector, value,
                                                                             colPin, 0, SkipRow(row));
                if (used > maxPins) {
                    code = modDataValidation::TooManyPins;
                    break;
                }
                // Using a pin again is the window's question, never a message.
                opts = &quiet;
                if (same == 1) code = codeDouble;
                else if (same > 1) code = codeMultiple;
                break;
            }
            case colWire: {
                const QString connector = legacy::ToText(optData2);
                const QString pin = legacy::ToText(optData3);
                const QString wire = legacy::Trim(value);
                const qint32 ends = lookups.WireEnds(wire, modWireEnds::Skip{tblPin, row, -1});
                if (modWireEnds::TooManyEnds(ends, wire)) {
                    code = modDataValidation::TooManyWireEnds;
                } else {
                    // Both rules ask for a row of the connector's pin: where
                    // none is, neither breaks.
                    const qint32 pinRows
                        = CountRows(rows, {NameIn(colConnector, connector), ValueIn(colPin, pin)}, SkipRow(row));
                    const bool asked = pinRows > 0 || !HoldsPinColumns(rows);
                    if (asked
                        && CountRows(rows,
                                     {NameIn(colConnector, connector), ValueIn(colPin, pin), NameIn(colWire, wire)},
                                     SkipRow(row))
                               > 0)
                        code = modDataValidation::ConnectorPinWireExists;
                    else if (wire == kNone && pinRows > 0 && !IsUnconnectedElsewhere(connector, pin, row))
                        code = modDataValidation::PinHasWire;
                }
                if (code == 0 && wire != kNone && !lookups.HoldsWire(wire)) code = modDataValidation::UnknownWire;
                break;
            }
            default: break;
            }
        }
    } catch (const std::exception&) {
        // A failing step is skipped: the code reached so far stands.
    }
    if (code != 0 && code != modDataValidation::UnknownConnector && code != codeDouble && code != codeMultiple
        && modDataValidation::WantsMessage(*opts))
        modDataValidation::ShowValidationError(code, rule);
    return code;
}

qint32 CPinTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant&,
                              const RowValues& values, int columns)
{
    const legacy::TextCell connector(values(colConnector));
    const legacy::TextCell pin(values(colPin));
    qint32 code = 0;
    for (int i = 0; i < columns; ++i) {
        const legacy::TextCell value(values(i));
        code = CheckField(i, value.get(), options, optData1, connector.get(), pin.get());
        if (code != 0 && code != codeDouble && code != codeMultiple) {
            errCol = i;
            return code;
        }
    }
    return code;
}
