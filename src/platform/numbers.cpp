/*
 * Turns text into a number only when each character fits the form asked for. Both text readers
 * drop the outer blanks, let FormBreak turn down what the form does not take, and only then call
 * Qt's parser, so the wider syntax Qt knows, such as exponents, does not get through. ReadValue
 * sends text cells the same way and takes numeric cells at their own value.
 */
#include "platform/numbers.h"

#include <cmath>

namespace numbers {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QStringView WithoutOuterBlanks(QStringView text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

}  // namespace

qsizetype FormBreak(QStringView text, Form form)
{
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            // The distance from the point counts the decimals, this digit included: with places 2,
            // "1.234" has its point at 1 and breaks at 4, as 4 - 1 is 3.
            if (point >= 0 && form.places >= 0 && i - point > form.places) return i;
            continue;
        }
        if (c == QLatin1Char('.') && form.decimals && point < 0) {
            point = i;
            continue;
        }
        if (c == QLatin1Char('-') && i == 0 && form.negative) continue;
        return i;
    }
    return -1;
}

std::optional<double> Read(QStringView text, Form form)
{
    const QStringView t = WithoutOuterBlanks(text);
    if (t.isEmpty() || FormBreak(t, form) >= 0) return std::nullopt;
    // FormBreak lets "-", "." and "-." pass as numbers still being typed, so a finished number
    // must show a digit here.
    bool digit = false;
    for (QChar c : t)
        if (IsDigit(c)) digit = true;
    if (!digit) return std::nullopt;
    bool ok = false;
    const double d = t.toString().toDouble(&ok);
    // Digits alone can still run past the range of a double.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> ReadWhole(QStringView text, bool negative)
{
    const QStringView t = WithoutOuterBlanks(text);
    if (t.isEmpty() || FormBreak(t, Form{false, negative}) >= 0) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    // Fails beyond 64 bits and on a lone "-", which keeps the form.
    if (!ok) return std::nullopt;
    return n;
}

std::optional<double> ReadValue(const QVariant& value, Form form)
{
    // Booleans are not listed, so they give none, unlike in the legacy conversions.
    switch (value.typeId()) {
    case QMetaType::QString: return Read(value.toString(), form);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    default: return std::nullopt;
    }
}

}  // namespace numbers
