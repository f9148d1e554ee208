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
    case Text:
        if (const qint32 code = CheckCharacters(value)) return code;
        return modDataValidation::CheckText(value, Required, Length);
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

QChar CFieldDef::Typed(QChar c) const
{
    if (eFieldType == Text && UpperCase()) return legacy::UCase(QString(c)).at(0);
    return c;
}

bool CFieldDef::TakesCharacter(QChar c) const
{
    // No column takes a character no key types or the program file cannot hold.
    if (!textcodec::CanEnter(c)) return false;
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (eFieldType) {
    case Text:
        return (c != QLatin1Char(' ') || TakesBlanks) && (c != QLatin1Char('~') || TakesTilde);
    case Integer: return digit;
    case Decimal: return digit || c == QLatin1Char('.');
    default: return true;
    }
}

qint32 CFieldDef::CheckCharacters(const QVariant& value, QString* named) const
{
    if (!value.isValid() || legacy::IsNull(value)) return modDataValidation::Valid;
    const QString text = legacy::Trim(legacy::ToText(value));
    if (text.isEmpty()) return modDataValidation::Valid;
    switch (eFieldType) {
    case Text:
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (TakesCharacter(text[i])) continue;
            if (named) *named = textcodec::CharacterName(text, i);
            return textcodec::CanStore(text[i]) ? modDataValidation::RefusedCharacter
                                                : modDataValidation::UnstorableCharacter;
        }
        return modDataValidation::Valid;
    case Integer:
    case Decimal:
        return legacy::IsNumeric(value) ? modDataValidation::Valid : modDataValidation::NumberRequired;
    default: return modDataValidation::Valid;
    }
}

qint16 CFieldDef::KeyPress(qint16& keyAscii, const QString& currentText) const
{
    QChar ch{char16_t(quint16(keyAscii))};
    bool refused = false;
    // The codes below 32 are the keys that edit (Backspace) or leave the cell.
    if (keyAscii >= 32 && !ReadOnly()) {
        ch = Typed(ch);
        refused = !TakesCharacter(ch) || currentText.size() >= Length;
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
