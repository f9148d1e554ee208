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
    return checkField(fld, fldData, options, optData1, optData2, QVariant(), nullptr);
}

qint32 CPinTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                             const QVariant& optData2, const QVariant& optData3)
{
    return checkField(fld, fldData, options, optData1, optData2, optData3, nullptr);
}

namespace {
// A missing row stands for 0, which matches no row.
const QVariant kNoRow(qint32(0));
const QVariant kQuiet(qint32(1));
}  // namespace

qint32 CPinTable::checkField(qint32 fld, const QVariant& fldData, const QVariant& options, const QVariant& optData1,
                             const QVariant& optData2, const QVariant& optData3, RowCounts* counts)
{
    const CFieldDef* rule = FieldDef(fld);
    if (!rule) return 0;
    std::optional<NetlistLookups> window;
    const RowStore& rows = Compared();
    const QVariant& row = optData1.isValid() && !legacy::IsNull(optData1) ? optData1 : kNoRow;
    const QVariant* opts = &options;
    // The rows of the connector's pin other than the row checked: counted
    // once for the pin's cell and the wire's of a row.
    const auto pinRows = [&](const QString& connector, const QString& pin) {
        if (counts && counts->pinRows) return *counts->pinRows;
        const qint32 n = CountRows(rows, {NameIn(colConnector, connector), ValueIn(colPin, pin)}, SkipRow(row));
        if (counts) counts->pinRows = n;
        return n;
    };

    qint32 code = 0;
    try {
        code = rule->Check(fldData);
        if (code == 0) {
            QString ownValue, ownConnector, ownPin;
            const QString& value = TextOf(fldData, ownValue);
            switch (fld) {
            case colConnector:
                if (!Lookups(window).HoldsConnector(value)) code = modDataValidation::UnknownConnector;
                break;
            case colPin: {
                const legacy::TextCell connectorCell(optData2);
                const QString& connector = TextOf(connectorCell.get(), ownConnector);
                const qint32 same = pinRows(connector, value);
                // A row unconnected elsewhere is a row of the connector's
                // pin: where none is, none is.
                if ((same > 0 || !HoldsPinColumns(rows)) && IsUnconnectedElsewhere(connector, value, row)) {
                    code = modDataValidation::PinUnconnectedElsewhere;
                    break;
                }
                // Without a connector table there is no pin count to hold to.
                const qint32 maxPins = Lookups(window).MaxPins(connector).value_or(32767);
                // The pins the connector would have with the row as checked:
                // those of its other rows and this one (an edited row may
                // have come to the connector with its pin).
                const qint32 used = modDataValidation::CollectMatchingValues(rows, connectorCell.get(), colConnector,
                                                                             value, colPin, 0, SkipRow(row));
                if (used > maxPins) {
                    code = modDataValidation::TooManyPins;
                    break;
                }
                // Using a pin again is the window's question, never a message.
                opts = &kQuiet;
                if (same == 1) code = codeDouble;
                else if (same > 1) code = codeMultiple;
                break;
            }
            case colWire: {
                const RuleLookups& lookups = Lookups(window);
                const QString& connector = TextOf(optData2, ownConnector);
                const QString& pin = TextOf(optData3, ownPin);
                const QString wire = legacy::Trim(value);
                const qint32 ends = lookups.WireEnds(wire, modWireEnds::Skip{tblPin, row, -1});
                if (modWireEnds::TooManyEnds(ends, wire)) {
                    code = modDataValidation::TooManyWireEnds;
                } else {
                    // Both rules ask for a row of the connector's pin: where
                    // none is, neither breaks.
                    const qint32 others = pinRows(connector, pin);
                    const bool asked = others > 0 || !HoldsPinColumns(rows);
                    if (asked
                        && CountRows(rows,
                                     {NameIn(colConnector, connector), ValueIn(colPin, pin), NameIn(colWire, wire)},
                                     SkipRow(row))
                               > 0)
                        code = modDataValidation::ConnectorPinWireExists;
                    else if (wire == kNone && others > 0 && !IsUnconnectedElsewhere(connector, pin, row))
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
    // Each cell is read once: the connector's and the pin's are also the
    // context of the cells after them.
    const legacy::TextCell connector(values(colConnector));
    const legacy::TextCell pin(values(colPin));
    RowCounts counts;
    qint32 code = 0;
    for (int i = 0; i < columns; ++i) {
        std::optional<legacy::TextCell> read;
        const QVariant& value
            = i == colConnector ? connector.get() : i == colPin ? pin.get() : read.emplace(values(i)).get();
        code = checkField(i, value, options, optData1, connector.get(), pin.get(), &counts);
        if (code != 0 && code != codeDouble && code != codeMultiple) {
            errCol = i;
            return code;
        }
    }
    return code;
}
