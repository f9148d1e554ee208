// A limit counts the rows kept. MAIN's sequence, messages and colours hold
// at most so many rows (1,024 lines, 1,024 messages, the colours' most); a
// row past that is refused in the table's words ("Record:1025 not added.
// Maximum number of commands is 1024.", or the Sequence window's "Maximum
// number of Sequence commands is 1024." for a line typed). A row refused
// for the limit, by any road (typed, a file read, an import, a copy), is
// refused only once the table keeps that many rows: rows refused for their
// own values, or left out, take no place under it. And no road leaves more
// rows than the limit.
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"

#include "model/CTable.h"
#include "model/modGlobals.h"

#include <QRegularExpression>

#include <map>

namespace explorer {

namespace {

struct Limited {
    int table;
    const char* words;  // as the table's refusal names its rows
    int most;
};

constexpr Limited kLimited[] = {{tblSequence, "commands", 1024}, {tblMessage, "messages", 1024}, {tblColor, "colors", 128}};

int TableOf(const QString& words)
{
    for (const Limited& l : kLimited)
        if (words.compare(QLatin1String(l.words), Qt::CaseInsensitive) == 0) return l.table;
    if (words.compare(QLatin1String("Sequence commands"), Qt::CaseInsensitive) == 0) return tblSequence;
    return 0;
}

int RowsOf(const Snapshot& s, int table)
{
    const auto it = s.find(QStringLiteral("MAIN/%1").arg(table));
    return it == s.end() ? 0 : int(it->second.size());
}

}  // namespace

namespace checks {

bool LimitsCountTheRowsKept(CheckContext& c)
{
    if (!modGlobals::g().ProgramOpen) return true;
    // A row past the limit refused: "Record:N not added." with N past it, or
    // the Sequence window's refusal of a line still to come.
    static const QRegularExpression pastLimit(
        QStringLiteral("Record:\\s*(\\d+) not added\\.\\s*Maximum number of (commands|messages|colors) is (\\d+)"));
    static const QRegularExpression typedPastLimit(QStringLiteral("Maximum number of (Sequence commands) is (\\d+)"));
    std::map<int, int> refusedAt;  // table -> its limit, as the refusal says
    const auto& shown = c.x.Prompts().shown;
    for (qsizetype i = c.before.shown; i < shown.size(); ++i)
        for (const QString& t : {shown[i].text, shown[i].detail}) {
            for (auto m = pastLimit.globalMatch(t); m.hasNext();) {
                const QRegularExpressionMatch one = m.next();
                const int limit = one.captured(3).toInt();
                if (one.captured(1).toInt() > limit) refusedAt[TableOf(one.captured(2))] = limit;
            }
            for (auto m = typedPastLimit.globalMatch(t); m.hasNext();) {
                const QRegularExpressionMatch one = m.next();
                refusedAt[TableOf(one.captured(1))] = one.captured(2).toInt();
            }
        }
    refusedAt.erase(0);
    const Snapshot now = TakeSnapshot();
    for (const auto& [table, limit] : refusedAt) {
        const int kept = RowsOf(now, table);
        if (kept < limit)
            return c.x.Fail(QStringLiteral("MAIN's table %1 refused a row past its limit of %2 while it keeps %3 rows "
                                           "(the limit counted rows not kept)")
                                .arg(table)
                                .arg(limit)
                                .arg(kept));
    }
    // No more rows than the limit, where the step brought them there.
    for (const Limited& l : kLimited) {
        const int limit = l.most;
        const int kept = RowsOf(now, l.table);
        if (kept > limit && kept > RowsOf(c.before.tables, l.table))
            return c.x.Fail(QStringLiteral("MAIN's table %1 keeps %2 rows, past its limit of %3")
                                .arg(l.table)
                                .arg(kept)
                                .arg(limit));
    }
    return true;
}

}  // namespace checks

}  // namespace explorer
