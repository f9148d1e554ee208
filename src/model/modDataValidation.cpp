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

QString fixedText(qint32 code)
{
    switch (code) {
    case 11: return QStringLiteral("Value already Exists! Enter a unique value.");
    case 12: return QStringLiteral("Valid value must be entered!");
    case 13: return QStringLiteral("Numeric value must be Entered!");
    case 18: return QStringLiteral("Invalid Number!");
    case 20: return QStringLiteral("This Pin Exceeds the Maximum Number of Pins defined for this Connector !");
    case 21: return QStringLiteral("No Duplicate Test Pin Locations!");
    case 22: return QStringLiteral("Invalid Test Pin Format or Value!");
    case 30: return QStringLiteral("Connector Name Does Not Exist!");
    case 31: return QStringLiteral("Number of Pins Exceeded Quantity Defined in Connectors Table!");
    case 32: return QStringLiteral("Group ID is a Required Field!");
    case 33: return QStringLiteral("Connector Name is a Required Field!");
    case 34: return QStringLiteral("Pin Number is a Required Field!");
    case 36: return QStringLiteral("No Duplicate Connector/Pin Designations!");
    case 37: return QStringLiteral("No Duplicate Switch Names!");
    case 70: return QStringLiteral("Wire Does Not Exist!");
    case 71: return QStringLiteral("Component Does Not Exist!");
    case 72: return QStringLiteral("Wire Can Not Appear More than Twice!");
    case 80: return QStringLiteral("Enter Valid Netlist!");
    case 81: return QStringLiteral("Sequential Instruction Does Not Exist!");
    case 82: return QStringLiteral("Enter Valid Parameter!");
    case 85: return QStringLiteral("Message Does Not Exist!");
    case 86: return QStringLiteral("Can Not Branch to Itself!");
    case 90: return QStringLiteral("Wire Already Exists as Double!");
    case 114: return QStringLiteral("Connector/Pin/Wire Exists!");
    case 115: return QStringLiteral("Connector/Pin Already Contains Wire Definition!");
    case 116: return QStringLiteral("Connector/Pin is Unconnected Elsewhere!");
    default: return QString();
    }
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
    case 10: {
        QString t = QStringLiteral("Entered data exceeds Maximum allowed Length");
        if (a.kind == MsgArg::Rule) return t;  // an object has no text
        if (argHasValue(a)) return t + QStringLiteral(" of ") + legacy::ToText(a.value) + QStringLiteral(" char!");
        return t + QStringLiteral("!");
    }
    case 14:
    case 15: {
        if (!argHasValue(a))
            return code == 14 ? QStringLiteral("Number is Below the Lower Limit!")
                              : QStringLiteral("Number is Above the Upper Limit!");
        if (a.kind != MsgArg::Rule) return QString();  // a plain value has no limits to read
        const QVariant limit = code == 14 ? a.rule->MinValue : a.rule->MaxValue;
        return (code == 14 ? QStringLiteral("Number must be Greater Than or Equal To ")
                           : QStringLiteral("Number must be Less Than or Equal To "))
            + legacy::ToText(limit) + QStringLiteral("!");
    }
    case 83:
    case 84: {
        auto text = [](const MsgArg& x) { return x.kind == MsgArg::Value ? legacy::ToText(x.value) : QString(); };
        return QStringLiteral("Parameter must be from ") + text(a) + QStringLiteral(" to ") + text(b);
    }
    default: return fixedText(code);
    }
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
    if (legacy::IsEmpty(value) || text.isEmpty() || trimmed.isEmpty()) return required ? 12 : 0;
    const auto max = legacy::TryCLng(maxLength);
    if (!maxLength.isValid() || !max || trimmed.size() <= *max) return 0;
    if (modGlobals::g().ParamList) {
        const auto sw = legacy::TryCLng(modGlobals::g().ParamList->Val(QStringLiteral("SwitchType")));
        if (sw && *sw == 3) return 0;
    }
    return 10;
}

qint32 CheckNumber(const QVariant& value, bool required, const QVariant& minValue, const QVariant& maxValue)
{
    if (legacy::IsEmpty(value) || legacy::Trim(legacy::ToText(value)).isEmpty()) return required ? 13 : 0;
    if (legacy::IsNull(value) || !legacy::IsNumeric(value)) return 13;
    const auto d = legacy::ToDouble(value);
    if (!d) return 18;
    if (minValue.isValid()) {
        const auto lo = legacy::ToDouble(minValue);
        if (!lo) return 18;
        if (*lo > *d) return 14;
    }
    if (maxValue.isValid()) {
        const auto hi = legacy::TryCLng(maxValue);
        if (!hi) return 18;
        if (*d > double(*hi)) return 15;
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
