#include "model/CFieldDef.h"

#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"

bool CFieldDef::UpperCase() const
{
    switch (CapsType) {
    case 0: return false;
    case 1: return true;
    case 2: {
        if (!modGlobals::g().ParamList) return false;
        const QVariant v = modGlobals::g().ParamList->Val(QStringLiteral("UpperCase"));
        if (v.typeId() == QMetaType::Bool) return v.toBool();
        const auto n = legacy::TryCLng(v);
        return n && *n != 0;
    }
    default: return false;
    }
}

qint32 CFieldDef::Check(const QVariant& value) const
{
    switch (eFieldType) {
    case Text: return modDataValidation::CheckText(value, Required, Length);
    case Integer:
    case Decimal: return modDataValidation::CheckNumber(value, Required, MinValue, MaxValue);
    default: return 0;
    }
}

QString CFieldDef::Format(const QString& value) const
{
    switch (eFieldType) {
    case Text: return value;
    case Integer: return QString::number(modDataValidation::ToLong(value));
    default: return QString();
    }
}

QVariant CFieldDef::StoredValue(const QVariant& value) const
{
    if (eFieldType != Integer || !value.isValid() || legacy::IsNull(value)) return value;
    if (legacy::Trim(legacy::ToText(value)).isEmpty() || !legacy::IsNumeric(value)) return value;
    const auto n = legacy::TryCLng(value);
    return n ? QVariant(*n) : value;
}

qint16 CFieldDef::KeyPress(qint16& keyAscii, const QString& currentText) const
{
    QChar ch{char16_t(quint16(keyAscii))};
    bool refused = false;
    if (keyAscii >= 32 && !ReadOnly()) {
        const QString s(ch);
        switch (eFieldType) {
        case Text:
            if (UpperCase()) ch = legacy::UCase(s).at(0);
            if (ch == QLatin1Char('~') || ch == QLatin1Char(' ')) refused = true;
            break;
        case Integer:
            refused = !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
            break;
        case Decimal:
            refused = !((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.'));
            break;
        default: break;
        }
        // No column takes a character the program file cannot hold.
        if (!textcodec::CanStore(ch)) refused = true;
        if (currentText.size() >= Length) refused = true;
    }
    if (refused) {
        keyAscii = 0;
        if (UseBeep) ports::beeper().Beep();
        return modDataValidation::KeyRefused;
    }
    keyAscii = qint16(ch.unicode());
    return 0;
}

namespace modGridSupport {

CFieldDef NewFieldDef(qint32 fieldType, bool required, qint32 maxLength, const QVariant& minValue,
                      const QVariant& maxValue, const QVariant& upperCase)
{
    CFieldDef f;
    f.eFieldType = fieldType;
    f.Required = required;
    f.Length = maxLength;
    if (minValue.isValid()) f.MinValue = minValue;
    if (maxValue.isValid()) f.MaxValue = maxValue;
    if (upperCase.isValid()) f.CapsType = upperCase.toBool() ? -1 : 0;
    return f;
}

}  // namespace modGridSupport
