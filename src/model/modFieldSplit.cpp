/*
 * Cuts a line into fields by taking one after another off its front, and turns single fields into
 * counts or texts. NextField shortens the line it is given, and SplitFields relies on that to
 * reach its end.
 */
#include "model/modFieldSplit.h"

#include "platform/legacy.h"

#include <QRegularExpression>
#include <cmath>

namespace modOldTavo {

QString NextField(QString& line, bool commaMode)
{
    const QString t = legacy::Trim(line);
    const QChar separator = commaMode ? QLatin1Char(',') : QLatin1Char(' ');
    const qsizetype p = t.indexOf(separator);
    if (p < 0) {
        line.clear();
        return t;
    }
    line = legacy::Trim(t.mid(p + 1));
    return t.left(p);
}

qint32 SplitFields(QString& line, FieldArray& fields, bool commaMode)
{
    for (QString& f : fields) f.clear();
    qint32 n = 0;
    for (;;) {
        QString f = NextField(line, commaMode);
        // Only an empty field with nothing left behind it ends the loop: "A,,B" gives 3 fields,
        // "A,," gives 1.
        if (f.isEmpty() && line.isEmpty()) return n;
        if (n >= FieldSlots) throw FieldLimitError("more than 21 fields in one line");
        fields[size_t(n)] = f;
        ++n;
    }
}

qint32 NonNegativeValue(const QString& field)
{
    static const QRegularExpression number(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)? *$"));
    if (!number.match(field).hasMatch()) return 0;
    bool ok = false;
    const double d = legacy::Trim(field).toDouble(&ok);
    if (!ok) return 0;
    const double r = legacy::RoundHalfEven(d);
    // Checked before the cast, which is undefined outside the range; so "-3e9" throws, while "-7"
    // gives 0.
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0)
        throw legacy::ConversionError("Overflow");
    const qint32 v = qint32(r);
    return v < 0 ? 0 : v;
}

QString DashToEmpty(const QString& field)
{
    return field.startsWith(QLatin1Char('-')) ? QString() : field;
}

}  // namespace modOldTavo
