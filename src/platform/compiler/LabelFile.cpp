/*
 * Turns the bytes of a label file into entries and problems, line by line. A line that is neither
 * blank nor a comment ends as one entry or one problem, and a problem never stops the reading.
 * Callers therefore have to look at both lists.
 */
#include "platform/compiler/LabelFile.h"

#include "platform/textcodec.h"

#include <QSet>

namespace labelfile {

// Any kind other than 2 gets the range of kind 1.
int FirstId(int kind)
{
    return kind == 2 ? 100 : 80;
}

// The last id is itself valid: 100 + 20 - 1 = 119 for kind 2.
int LastId(int kind)
{
    return FirstId(kind) + kMaxLabels - 1;
}

Result Parse(const QByteArray& bytes, int kind)
{
    Result result;
    const QString text = textcodec::DecodeWindows1252(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QSet<qint32> seen;
    int labels = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;

        // The id ends at the first blank; a line with an id alone gives an entry with empty text.
        qsizetype sep = 0;
        while (sep < trimmed.size() && !trimmed[sep].isSpace()) ++sep;
        bool ok = false;
        const qint32 id = trimmed.left(sep).toInt(&ok);
        if (!ok) {
            result.problems.push_back({lineNo, QStringLiteral("\"%1\" does not begin with a label id").arg(trimmed)});
            continue;
        }
        // Counted before the range and repeat checks, so a line refused by those uses up one of
        // the twenty as well.
        ++labels;
        if (labels > kMaxLabels) {
            result.problems.push_back(
                {lineNo, QStringLiteral("more than %1 label messages; label %2 is left out").arg(kMaxLabels).arg(id)});
            continue;
        }
        if (id < FirstId(kind) || id > LastId(kind)) {
            result.problems.push_back(
                {lineNo, QStringLiteral("label id %1 is outside %2 to %3").arg(id).arg(FirstId(kind)).arg(LastId(kind))});
            continue;
        }
        if (seen.contains(id)) {
            result.problems.push_back({lineNo, QStringLiteral("label id %1 is given twice").arg(id)});
            continue;
        }
        // Only accepted ids are remembered, so the first valid line of an id wins.
        seen.insert(id);
        result.entries.push_back({id, trimmed.mid(sep).trimmed(), lineNo});
    }
    return result;
}

}  // namespace labelfile
