#include "model/modDataValidation.h"

#include "model/CFieldDef.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QSet>
#include <cmath>

namespace modDataValidation {

bool WantsMessage(const QVariant& options)
{
    const auto o = legacy::TryCLng(options);
    return ((o ? *o : 0) & 1) == 0;
}

namespace {

// The text of a code's row; a null text for a number that is no code and for
// a code without a message.
QString tableText(qint32 code)
{
    const ValidationText* row = FindValidationText(code);
    if (!row || row->text.empty()) return QString();
    return QString::fromUtf8(row->text.data(), qsizetype(row->text.size()));
}

bool argHasValue(const MsgArg& a)
{
    switch (a.kind) {
    case MsgArg::Missing: return false;
    case MsgArg::Rule: return true;  // an object counts as present
    case MsgArg::Value: return HasValue(a.value);
    }
    return false;
}

}  // namespace

QString GetValidationErrorText(qint32 code, const MsgArg& a, const MsgArg& b)
{
    switch (code) {
    case TooLong: {
        const QString t = QStringLiteral("Entered data exceeds Maximum allowed Length");
        if (a.kind == MsgArg::Rule) return t;  // an object has no text
        if (argHasValue(a)) return t + QStringLiteral(" of ") + legacy::ToText(a.value) + QStringLiteral(" char!");
        break;
    }
    case BelowMinimum:
    case AboveMaximum: {
        if (!argHasValue(a)) break;
        if (a.kind != MsgArg::Rule) return QString();  // a plain value has no limits to read
        const QVariant limit = code == BelowMinimum ? a.rule->MinValue : a.rule->MaxValue;
        return (code == BelowMinimum ? QStringLiteral("Number must be Greater Than or Equal To ")
                                     : QStringLiteral("Number must be Less Than or Equal To "))
            + legacy::ToText(limit) + QStringLiteral("!");
    }
    case ParameterBelowRange:
    case ParameterAboveRange: {
        auto text = [](const MsgArg& x) { return x.kind == MsgArg::Value ? legacy::ToText(x.value) : QString(); };
        return tableText(code).arg(text(a), text(b));
    }
    default: break;
    }
    return tableText(code);
}

void ShowValidationError(qint32 code, const MsgArg& a, const MsgArg& b)
{
    ports::Message m;
    m.text = GetValidationErrorText(code, a, b);
    m.title = QStringLiteral("TAVO Error - ") + QString::number(code);
    m.buttons = ports::Buttons::OK;
    m.icon = ports::Icon::None;
    ports::prompts().MsgBox(m);
}

qint32 CheckText(const QVariant& value, bool required, const QVariant& maxLength)
{
    const QString text = legacy::ToText(value);
    const QString trimmed = legacy::Trim(text);
    if (legacy::IsEmpty(value) || text.isEmpty() || trimmed.isEmpty()) return required ? ValueRequired : Valid;
    const auto max = legacy::TryCLng(maxLength);
    if (!maxLength.isValid() || !max || trimmed.size() <= *max) return Valid;
    if (modGlobals::g().ParamList) {
        const auto sw = legacy::TryCLng(modGlobals::g().ParamList->Val(QStringLiteral("SwitchType")));
        if (sw && *sw == 3) return Valid;
    }
    return TooLong;
}

qint32 CheckNumber(const QVariant& value, bool required, const QVariant& minValue, const QVariant& maxValue)
{
    if (legacy::IsEmpty(value) || legacy::Trim(legacy::ToText(value)).isEmpty()) return required ? NumberRequired : Valid;
    if (legacy::IsNull(value) || !legacy::IsNumeric(value)) return NumberRequired;
    const auto d = legacy::ToDouble(value);
    if (!d) return InvalidNumber;
    if (minValue.isValid()) {
        const auto lo = legacy::ToDouble(minValue);
        if (!lo) return InvalidNumber;
        if (*lo > *d) return BelowMinimum;
    }
    if (maxValue.isValid()) {
        const auto hi = legacy::TryCLng(maxValue);
        if (!hi) return InvalidNumber;
        if (*d > double(*hi)) return AboveMaximum;
    }
    return 0;
}

bool HasValue(const QVariant& v)
{
    if (!v.isValid()) return false;
    if (legacy::IsNull(v)) return false;  // converts to no text
    return !legacy::ToText(v).isEmpty();
}

qint32 ToLong(const QVariant& v)
{
    if (!legacy::IsNumeric(v)) return 0;
    return legacy::TryCLng(v).value_or(0);
}

QString NzString(const QVariant& v) { return legacy::IsNull(v) ? QString() : legacy::ToText(v); }

QString CellText(const RowStore& arr, int row, int col) { return legacy::Trim(legacy::ToText(arr.Value(row, col))); }

namespace {
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}
}  // namespace

bool IsNumberCell(const QVariant& cell) { return isNumberType(cell); }

bool SameCellValue(const QVariant& cell, const QVariant& candidate)
{
    if (isNumberType(cell) || isNumberType(candidate)) {
        const auto a = legacy::ToDouble(cell);
        const auto b = legacy::ToDouble(candidate);
        if (a && b && !legacy::Trim(legacy::ToText(cell)).isEmpty() && !legacy::Trim(legacy::ToText(candidate)).isEmpty())
            return *a == *b;
    }
    return legacy::Trim(legacy::ToText(cell)) == legacy::Trim(legacy::ToText(candidate));
}

qint32 CountMatchingRows(const RowStore& arr, const QVariant& value1, qint32 col1, const QVariant& value2, qint32 col2,
                         const QVariant& value3, qint32 col3, const QVariant& skipRow)
{
    const qint32 skip = (skipRow.isValid() && !legacy::IsNull(skipRow)) ? legacy::TryCLng(skipRow).value_or(-1) : -1;
    const bool use2 = value2.isValid();
    const bool use3 = value3.isValid();
    qint32 count = 0;
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        if (r == skip) continue;
        if (!SameCellValue(arr.Value(r, col1), value1)) continue;
        if ((use2 || use3) && col2 >= 0 && !SameCellValue(arr.Value(r, col2), value2)) continue;
        if (use3 && col3 >= 0 && !SameCellValue(arr.Value(r, col3), value3)) continue;
        ++count;
    }
    return count;
}

qint32 CollectMatchingValues(const RowStore& arr, const QVariant& value, qint32 keyCol, const QString& extra,
                             qint32 valueCol, qint16 flag)
{
    QSet<QString> seen;
    const QString key = legacy::ToText(value);
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        const QVariant& k = arr.Value(r, keyCol);
        if (legacy::ToText(k) == key && !legacy::IsEmpty(k)) seen.insert(legacy::UCase(legacy::ToText(arr.Value(r, valueCol))));
        else if (legacy::IsEmpty(k)) seen.insert(legacy::UCase(extra));
    }
    if (flag < 1) seen.insert(legacy::UCase(extra));
    return qint32(seen.size());
}

}  // namespace modDataValidation
