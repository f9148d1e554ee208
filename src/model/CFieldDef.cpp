#include "model/CFieldDef.h"

#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

bool CFieldDef::TakesMinus() const
{
    if (!IsNumber()) return false;
    if (!MinValue.isValid()) return true;
    const auto lo = legacy::ToDouble(MinValue);
    return lo && *lo < 0;
}

namespace {
bool HasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The whole number a cell's text of one to nine ASCII digits alone writes
// (no blank, no sign, no point: the form a saved program gives back), read
// in place; none for any other cell.
std::optional<qint32> PlainDigits(const QVariant& value)
{
    const QString* s = legacy::HeldText(value);
    if (!s || s->isEmpty() || s->size() > 9) return std::nullopt;
    qint32 n = 0;
    for (const QChar c : *s) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') return std::nullopt;
        n = n * 10 + qint32(u - u'0');
    }
    return n;
}

// Whether each of the n characters at c is printable ASCII, the blank
// (0x20) only where blanks are taken and the tilde (0x7E) only where tildes
// are: four characters at a time, as the lanes of one 64-bit word (fewer
// than four taken again to fill one), the last four taken again where fewer
// are left.
bool PrintableAscii(const char16_t* c, qsizetype n, bool blanks, bool tilde)
{
    constexpr quint64 lanes = 0x0001000100010001ULL;
    constexpr quint64 tops = lanes * 0x8000;
    // Added to a lane, these set its top bit from the lowest code taken on,
    // and past the highest. A lane that carries into the next (one of
    // 0x8020 or more) has its top bit clear after the first: the word is
    // refused, rightly.
    const quint64 fromLow = blanks ? lanes * (0x8000 - 0x20) : lanes * (0x8000 - 0x21);
    const quint64 pastHigh = tilde ? lanes * (0x7FFF - 0x7E) : lanes * (0x7FFF - 0x7D);
    const auto within = [fromLow, pastHigh](quint64 w) { return ((w + fromLow) & ~(w + pastHigh) & tops) == tops; };
    if (n < 4) {
        if (n == 0) return true;
        return within(quint64(c[0]) | quint64(c[n / 2]) << 16 | quint64(c[n - 1]) << 32 | quint64(c[n - 1]) << 48);
    }
    quint64 w;
    for (qsizetype i = 0; i + 4 < n; i += 4) {
        std::memcpy(&w, c + i, sizeof w);
        if (!within(w)) return false;
    }
    std::memcpy(&w, c + n - 4, sizeof w);
    return within(w);
}

// CFieldDef::Check but for the texts of printable ASCII it reads in place.
[[gnu::noinline]] qint32 CheckInFull(const CFieldDef& rule, const QVariant& value)
{
    using modDataValidation::CheckNumber;
    using modDataValidation::CheckRange;
    switch (rule.eFieldType) {
    case CFieldDef::Text:
        if (const qint32 code = rule.CheckCharacters(value)) return code;
        return modDataValidation::CheckText(value, rule.Required, rule.Length);
    case CFieldDef::Integer:
    case CFieldDef::Decimal: {
        // Digits alone are a number of the form its keys type, whatever the
        // column: what the checks below answer for them is its range and
        // its length.
        if (const std::optional<qint32> n = PlainDigits(value)) {
            if (const qint32 code = CheckRange(double(*n), rule.MinValue, rule.MaxValue)) return code;
            if (rule.Length > 0 && legacy::HeldText(value)->size() > rule.Length) return modDataValidation::TooLong;
            return modDataValidation::Valid;
        }
        const QString text = legacy::IsNull(value) ? QString() : legacy::Trim(legacy::ToText(value));
        if (!text.isEmpty()) {
            // A sign its keys do not type (a minus where the range does not
            // go below zero, a plus anywhere): the range says why; where the
            // number is in range all the same ("-0", "+5"), the sign is why.
            if (rule.SignRefused(text)) {
                const qint32 range = CheckNumber(value, rule.Required, rule.MinValue, rule.MaxValue);
                return range != 0 ? range : modDataValidation::RefusedCharacter;
            }
            if (const qint32 code = rule.CheckCharacters(value)) return code;
        }
        if (const qint32 code = CheckNumber(value, rule.Required, rule.MinValue, rule.MaxValue)) return code;
        // No more digits than its keys let in ("0012" where three are).
        if (rule.Length > 0 && text.size() > rule.Length) return modDataValidation::TooLong;
        return modDataValidation::Valid;
    }
    default: return 0;
    }
}
}  // namespace

qint32 CFieldDef::Check(const QVariant& value) const
{
    // A text of printable ASCII (the blank and the tilde where the column
    // takes them) is read in place, in one pass: what the character and
    // length checks answer for it.
    if (eFieldType == Text) {
        if (const QString* s = legacy::HeldText(value)) {
            const char16_t* c = reinterpret_cast<const char16_t*>(s->constData());
            qsizetype begin = 0, end = s->size();
            while (begin < end && c[begin] == u' ') ++begin;
            while (end > begin && c[end - 1] == u' ') --end;
            if (PrintableAscii(c + begin, end - begin, TakesBlanks, TakesTilde)) {
                if (begin == end) return Required ? modDataValidation::ValueRequired : modDataValidation::Valid;
                if (end - begin <= Length) return modDataValidation::Valid;
            }
        }
    }
    return CheckInFull(*this, value);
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
    if (!value.isValid() || legacy::IsNull(value)) return value;
    switch (eFieldType) {
    case Text:
        if (value.typeId() == QMetaType::QString && legacy::HasOuterBlanks(value.toString()))
            return legacy::Trim(value.toString());
        return value;
    case Integer: {
        if (const std::optional<qint32> n = PlainDigits(value)) return QVariant(*n);
        if (legacy::Trim(legacy::ToText(value)).isEmpty() || !legacy::IsNumeric(value)) return value;
        const auto n = legacy::TryCLng(value);
        return n ? QVariant(*n) : value;
    }
    case Decimal: {
        if (const std::optional<qint32> n = PlainDigits(value)) return QVariant(double(*n));
        if (legacy::Trim(legacy::ToText(value)).isEmpty() || !legacy::IsNumeric(value)) return value;
        const auto d = legacy::ToDouble(legacy::Trim(legacy::ToText(value)));
        return d ? QVariant(*d) : value;
    }
    default: return value;
    }
}

const QString& CFieldDef::NoneMark()
{
    static const QString mark = QStringLiteral("(none)");
    return mark;
}

QString CFieldDef::Entered(const QString& text) const
{
    if (eFieldType != Text || text == NoneMark() || !UpperCase()) return text;
    return Entered(text, true);
}

QString CFieldDef::Entered(const QString& text, bool upperCaseOnly) const
{
    const bool capitals = CapsType == 1 || (CapsType == 2 && upperCaseOnly);
    if (eFieldType != Text || text == NoneMark() || !capitals) return text;
    return legacy::UCase(text);
}

QChar CFieldDef::Typed(QChar c) const
{
    if (eFieldType == Text && UpperCase()) return legacy::UCase(c);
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
    case Integer: return digit || (c == QLatin1Char('-') && TakesMinus());
    case Decimal: return digit || c == QLatin1Char('.') || (c == QLatin1Char('-') && TakesMinus());
    default: return true;
    }
}

numbers::Form CFieldDef::NumberForm() const
{
    return numbers::Form{eFieldType == Decimal, TakesMinus(), eFieldType == Decimal ? Decimals : -1};
}

qsizetype CFieldDef::NumberFormBreak(QStringView text) const { return numbers::FormBreak(text, NumberForm()); }

bool CFieldDef::SignRefused(QStringView text) const
{
    if (text.isEmpty() || !(text.front() == u'+' || (text.front() == u'-' && !TakesMinus()))) return false;
    return NumberFormBreak(text.mid(1)) < 0 && HasDigit(text);
}

qint32 CFieldDef::CheckCharacters(const QVariant& value, QString* named) const
{
    if (!value.isValid() || legacy::IsNull(value)) return modDataValidation::Valid;
    const QString text = legacy::Trim(legacy::ToText(value));
    if (text.isEmpty()) return modDataValidation::Valid;
    switch (eFieldType) {
    case Text:
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Printable ASCII but the blank and the tilde: every text column takes it.
            const char16_t u = text[i].unicode();
            if (u > 0x20 && u < 0x7F && u != u'~') continue;
            if (TakesCharacter(text[i])) continue;
            if (named) *named = textcodec::CharacterName(text, i);
            return textcodec::CanStore(text[i]) ? modDataValidation::RefusedCharacter
                                                : modDataValidation::UnstorableCharacter;
        }
        return modDataValidation::Valid;
    case Integer:
    case Decimal: {
        // A number signed as its keys do not type it: the sign.
        if (SignRefused(text)) {
            if (named) *named = textcodec::CharacterName(text, 0);
            return modDataValidation::RefusedCharacter;
        }
        // "1,5", "2.5" where no decimals are, "&H10" and "1e2" are no
        // numbers: a number is only what its keys type.
        const qsizetype at = NumberFormBreak(text);
        if (at < 0) return HasDigit(text) ? modDataValidation::Valid : modDataValidation::NumberRequired;
        const bool digit = text[at] >= u'0' && text[at] <= u'9';
        return digit ? modDataValidation::TooManyDecimals : modDataValidation::NumberRequired;
    }
    default: return modDataValidation::Valid;
    }
}

qint16 CFieldDef::KeyPress(qint16& keyAscii, const QString& currentText, int at) const
{
    QChar ch{char16_t(quint16(keyAscii))};
    bool refused = false;
    // The codes below 32 are the keys that edit (Backspace) or leave the cell.
    if (keyAscii >= 32 && !ReadOnly()) {
        ch = Typed(ch);
        refused = !TakesCharacter(ch) || currentText.size() >= Length;
        // A number keeps the form of one as it is typed ("-" first only, one ".").
        if (!refused && IsNumber()) {
            const qsizetype pos = at < 0 || at > currentText.size() ? currentText.size() : at;
            refused = NumberFormBreak(QString(currentText).insert(pos, ch)) >= 0;
        }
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
