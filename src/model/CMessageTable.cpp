/*
 * Stores numbered messages and two separate sets of label messages, all written through one row
 * writer so that their columns agree. AddRecord_v1 checks the limit and then hands over to
 * StoreRecord, which an import can call directly to skip that check. Both look-ups read a row's
 * number through NumberOfRow, so they agree on which rows count as numbered and on which of
 * several rows with one number wins.
 */
#include "model/CMessageTable.h"

#include "model/modDataValidation.h"
#include "model/RefusedRows.h"
#include "platform/legacy.h"

#include <cmath>
#include <optional>

namespace {

void WriteRow(RowStore& store, qint32 row, qint32 ID, const QString& Message, const QVariant& sequenceNum,
              const QVariant& netlist)
{
    store.SetValue(row, 0, qint16(ID));
    store.SetValue(row, 1, legacy::Trim(Message));
    store.SetValue(row, 2, sequenceNum);
    store.SetValue(row, 3, netlist);
}

// The message number row r holds: none for an empty number, or one no
// message number can be (not whole, or beyond 16 bits).
std::optional<qint16> NumberOfRow(const RowStore& rows, int r)
{
    const QVariant& id = rows.Value(r, 0);
    if (legacy::IsEmpty(id) || legacy::IsNull(id)) return std::nullopt;
    const auto n = legacy::ToDouble(id);
    // The range is tested before the cast, because converting a double that does not fit 16 bits
    // is undefined. 12 passes; 12.5 and 40000 give no number.
    if (!n || *n != std::trunc(*n) || *n < -32768 || *n > 32767) return std::nullopt;
    return qint16(*n);
}

}  // namespace

CMessageTable::CMessageTable() : CTable(9, 80, 4)
{
    // Bounds 1 to 0 make a store without rows that already has its four columns.
    plabelarray.ReDim(1, 0, 0, gridColumns - 1);
    plabel2array.ReDim(1, 0, 0, gridColumns - 1);
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Integer, true, 4, 0, 1023));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 80));  // capitals: the "UpperCase" parameter
    // A message is a sentence: it takes blanks and "~".
    FieldDefs.back().TakesBlanks = true;
    // back() is still the Message definition here, so both flags must be set before another
    // definition is pushed.
    FieldDefs.back().TakesTilde = true;
    CreateWindows(false);
}

QString CMessageTable::LimitText(qint32 rowNumber)
{
    return QStringLiteral("Record:%1 not added.\r\nMaximum number of messages is %2.").arg(rowNumber).arg(MaxMessages);
}

// Both limits are inclusive: row 1024 with ID 1024 is stored, while 1025 in either place is
// reported and leaves the store untouched. The report names the row number, even when the ID is
// what went over.
bool CMessageTable::AddRecord_v1(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                                 const QVariant& netlist)
{
    if (iRowNumber > MaxMessages || ID > MaxMessages) {
        refusedrows::Refuse(QStringLiteral("Message table"), LimitText(iRowNumber));
        return false;
    }
    StoreRecord(iRowNumber, ID, Message, sequenceNum, netlist);
    return true;
}

void CMessageTable::StoreRecord(qint32 iRowNumber, qint32 ID, const QString& Message, const QVariant& sequenceNum,
                                const QVariant& netlist)
{
    WriteRow(gridarray, iRowNumber, ID, Message, sequenceNum, netlist);
}

void CMessageTable::AddPLabelRecord_V1(qint32 iRowNumber, qint32 ID, const QString& Message,
                                       const QVariant& sequenceNum, const QVariant& netlist)
{
    WriteRow(plabelarray, iRowNumber, ID, Message, sequenceNum, netlist);
}

void CMessageTable::AddPLabel2Record_V1(qint32 iRowNumber, qint32 ID, const QString& Message,
                                        const QVariant& sequenceNum, const QVariant& netlist)
{
    WriteRow(plabel2array, iRowNumber, ID, Message, sequenceNum, netlist);
}

QString CMessageTable::GetMessage(qint16 number) const
{
    // An empty optional never equals a number, so rows without a valid number are passed over,
    // even when the number sought is 0.
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (NumberOfRow(gridarray, r) == number) return legacy::ToText(gridarray.Value(r, 1));
    return QString();
}

QHash<qint16, QString> CMessageTable::MessagesByNumber() const
{
    QHash<qint16, QString> texts;
    // The contains test keeps the first row of a number; a plain insert would let a later
    // duplicate replace it and disagree with GetMessage.
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r)
        if (const auto n = NumberOfRow(gridarray, r); n && !texts.contains(*n))
            texts.insert(*n, legacy::ToText(gridarray.Value(r, 1)));
    return texts;
}

void CMessageTable::Destroy()
{
    CTable::Destroy();
    plabelarray.Clear();
    plabel2array.Clear();
}

// Only the number column has a rule here, and only while no earlier check has set a code. The row
// named by optData1 is left out, so a row keeping its own number is not its own duplicate.
qint32 CMessageTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                 const QVariant& optData1, const QVariant&)
{
    if (fld == 0 && code == 0
        && modDataValidation::CountMatchingRows(Compared(), fldData, 0, QVariant(), -1, QVariant(), -1,
                                                SkipRow(optData1)) > 0)
        return modDataValidation::DuplicateValue;
    return code;
}
