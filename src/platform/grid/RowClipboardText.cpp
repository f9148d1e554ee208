/*
 * Turns a list of copied cell values into one text joined with "~" and back, so that a value may
 * itself hold the separator. Writing escapes the values before joining; reading splits first and
 * decodes afterwards, which works because an escaped value has no raw "~" left. Reading gives a
 * result only once the marker, both numbers, the length and the closing elements agree.
 */
#include "platform/grid/RowClipboardText.h"

namespace rowclipboard {
namespace {

// "a%~b" becomes " a%25%7Eb", while "50%" holds no "~" and stays "50%"; the leading blank tells
// decodeValue which form it has.
QString encodeValue(const QString& v)
{
    if (!v.contains(QLatin1Char('~'))) return v;
    QString out = QStringLiteral(" ");
    for (const QChar c : v) {
        if (c == QLatin1Char('%')) out += QLatin1String("%25");
        else if (c == QLatin1Char('~')) out += QLatin1String("%7E");
        else out += c;
    }
    return out;
}

QString decodeValue(const QString& v)
{
    if (!v.startsWith(QLatin1Char(' '))) return v;
    QString out;
    for (qsizetype i = 1; i < v.size(); ++i) {
        // A "%" with fewer than two characters after it, or with another code, is kept as it
        // stands.
        if (v.at(i) == QLatin1Char('%') && i + 2 < v.size()) {
            const QString code = v.mid(i + 1, 2).toUpper();
            if (code == QLatin1String("25")) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (code == QLatin1String("7E")) {
                out += QLatin1Char('~');
                i += 2;
                continue;
            }
        }
        out += v.at(i);
    }
    return out;
}

std::optional<int> wholeNumber(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    // toInt accepts blanks around the number, so " 5" is refused by this comparison.
    if (!ok || s.trimmed() != s) return std::nullopt;
    return n;
}

}  // namespace

QString ToClipboardText(const QStringList& copyData)
{
    QStringList parts;
    parts.reserve(copyData.size());
    for (qsizetype i = 0; i < copyData.size(); ++i) parts.append(i < 3 ? copyData[i] : encodeValue(copyData[i]));
    return parts.join(QLatin1Char('~'));
}

bool IsCopyDataText(const QString& text)
{
    return text.section(QLatin1Char('~'), 0, 0) == QLatin1String(Marker);
}

std::optional<ParsedRows> FromClipboardText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('~'));
    if (parts.size() < 5 || parts[0] != QLatin1String(Marker)) return std::nullopt;
    const auto id = wholeNumber(parts[1]);
    const auto count = wholeNumber(parts[2]);
    if (!id || !count || *count < 0) return std::nullopt;
    // Two values make 7 parts; the match also keeps parts[3 + i] in range below.
    if (parts.size() != qsizetype(*count) + 5) return std::nullopt;
    if (!parts[parts.size() - 1].isEmpty() || !parts[parts.size() - 2].isEmpty()) return std::nullopt;
    ParsedRows rows;
    rows.tableIndex = *id;
    for (int i = 0; i < *count; ++i) rows.values.append(decodeValue(parts[3 + i]));
    return rows;
}

QStringList ToCopyData(const ParsedRows& rows)
{
    QStringList out{QString::fromLatin1(Marker), QString::number(rows.tableIndex), QString::number(rows.values.size())};
    out += rows.values;
    out << QString() << QString();
    return out;
}

}  // namespace rowclipboard
