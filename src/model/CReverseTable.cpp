/*
 * Stores pairs of connector pins as grid rows and judges a cell or a whole row before it is taken.
 * CheckField applies the column's field rule and then the table's own tests: a number no other row
 * has, a connector the lookups hold, a pin that no other pair blocks. CheckValues runs this over a
 * row from left to right and hands each pin its own end and the opposite one. The row given in
 * optData1 is left out of the counts, so an edited row does not conflict with itself.
 */
#include "model/CReverseTable.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <optional>

using modDataValidation::CountMatchingRows;
using modDataValidation::CountRows;
using modDataValidation::NameIn;
using modDataValidation::ValueIn;
using modGridSupport::NewFieldDef;

CReverseTable::CReverseTable() : CTable(tblReversible, 100, ColumnCount)
{
    // The rules are added in column order: the number, then connector and pin of both ends. The
    // two columns after them get no rule.
    FieldDefs.push_back(NewFieldDef(CFieldDef::Integer, true, 3, 1, 999));
    for (int i = 0; i < 4; ++i) FieldDefs.push_back(NewFieldDef(CFieldDef::Text, true, 12));
    CreateWindows(false);
}

void CReverseTable::AddRecord_v1(qint16 iRowNumber, qint16 ID, const QString& Connector1, const QString& Pin1,
                                 const QString& Connector2, const QString& Pin2, const QVariant& sequenceNum,
                                 const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, colID, QVariant::fromValue(ID));
    gridarray.SetValue(iRowNumber, colConnector1, legacy::Trim(Connector1));
    gridarray.SetValue(iRowNumber, colPin1, legacy::Trim(Pin1));
    gridarray.SetValue(iRowNumber, colConnector2, legacy::Trim(Connector2));
    gridarray.SetValue(iRowNumber, colPin2, legacy::Trim(Pin2));
    gridarray.SetValue(iRowNumber, colSequenceNum, legacy::Trim(legacy::ToText(sequenceNum)));
    gridarray.SetValue(iRowNumber, colNetlist, netlist);
}

qint32 CReverseTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options,
                                 const QVariant& optData1, const QVariant& optData2)
{
    // The opposite end is passed as invalid values here; CheckValues, which has the whole row,
    // supplies it.
    return CheckField(fld, fldData, options, optData1, optData2, QVariant(), QVariant());
}

qint32 CReverseTable::CheckField(qint32 fld, const QVariant& fldData, const QVariant& options,
                                 const QVariant& optData1, const QVariant& optData2, const QVariant& optData3,
                                 const QVariant& optData4)
{
    const CFieldDef* rule = FieldDef(fld);
    if (!rule) return 0;
    const QVariant row = SkipRow(optData1);
    const QString value = legacy::ToText(fldData);
    qint32 code = 0;
    try {
        code = rule->Check(fldData);
        switch (fld) {
        case colID:
            // The number is compared in the form the rule stores, not as typed, and only once the
            // rule has accepted it.
            if (code == 0 && CountMatchingRows(Compared(), rule->StoredValue(fldData), colID, QVariant(), -1, QVariant(), -1, row) > 0)
                code = modDataValidation::DuplicateValue;
            break;
        case colConnector1:
        case colConnector2: {
            // Whatever the rule said, an unknown connector is reported as such.
            std::optional<NetlistLookups> window;
            if (!Lookups(window).HoldsConnector(value)) code = modDataValidation::UnknownConnector;
            break;
        }
        case colPin1:
        case colPin2: {
            if (code != 0) break;
            // No end of a pair is another pair's first end, and no first end
            // is another pair's end (first or second): the rule holds both
            // ways, so two pairs break it together whichever came first.
            const QString connector = legacy::ToText(optData2);
            // With a pair A/1 to B/2 stored, a new first end B/2 is refused by the second count
            // and a new end A/1 by the first. A new second end B/2 passes, so several pairs may
            // share a second end. If the counts find nothing, a pair whose two ends are the same
            // pin is still refused.
            if (CountRows(Compared(), {NameIn(colConnector1, connector), ValueIn(colPin1, value)}, row) > 0 ||
                (fld == colPin1 &&
                 CountRows(Compared(), {NameIn(colConnector2, connector), ValueIn(colPin2, value)}, row) > 0))
                code = modDataValidation::DuplicateConnectorPin;
            else if (legacy::Trim(value) == legacy::Trim(legacy::ToText(optData4))
                     && modNames::SameName(legacy::ToText(optData2), legacy::ToText(optData3)))
                code = modDataValidation::DuplicateConnectorPin;
            break;
        }
        default: break;
        }
    } catch (const std::exception&) {
        // A failing step is skipped: the code reached so far stands.
    }
    if (code != 0 && modDataValidation::WantsMessage(options)) modDataValidation::ShowValidationError(code, rule);
    return code;
}

qint32 CReverseTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant&,
                                  const RowValues& values, int columns)
{
    auto text = [&values](int col) { return QVariant(legacy::ToText(values(col))); };
    for (int i = 0; i < columns; ++i) {
        const bool secondEnd = i == colPin2;
        // For the second pin the ends swap roles: its own connector is column 3, the other end
        // columns 1 and 2. CheckField ignores this context for the number and connector columns.
        const qint32 code = CheckField(i, text(i), options, optData1, text(secondEnd ? colConnector2 : colConnector1),
                                       text(secondEnd ? colConnector1 : colConnector2),
                                       text(secondEnd ? colPin1 : colPin2));
        if (code != 0) {
            errCol = i;
            return code;
        }
    }
    // errCol keeps its old value when no column fails.
    return 0;
}
