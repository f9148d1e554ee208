// A search leaves the row being typed as typed. Find Next starts by leaving
// the current cell as the keys leave it; where it finds nothing ("Search
// text not found") the cursor goes back to the cell it left, in the row it
// never left: the row is still being typed, showing what was typed, and its
// table holds what it held (the search stored nothing).
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"

namespace explorer {

namespace {

const QString& NotFound()
{
    static const QString text = QStringLiteral("Search text not found");
    return text;
}

// The Find Next clicks of a search step, none of them Replace; -1 for a step
// that is no such search.
int FindNextClicks(const Step& s)
{
    if (s.kind != QLatin1String("replace")) return -1;
    const QString buttons = s.arg.section(QLatin1Char('\t'), 2, 2);
    if (buttons.isEmpty() || buttons.contains(QLatin1Char('R'))) return -1;
    return int(buttons.size());
}

}  // namespace

namespace checks {

// Judged where every Find Next of the step found nothing, and said so: each
// row being typed before it is still in edit in its window, showing what was
// typed (but a value a cell's check refused as the search left it), and its
// table is unchanged.
bool SearchLeavesTheTypedRow(CheckContext& c)
{
    if (c.before.typed.empty()) return true;
    const int clicks = FindNextClicks(c.step);
    if (clicks <= 0) return true;
    // Each click ended with its word; a cell the search left may have said
    // why it refused its value (the row stays in edit all the same).
    int notFound = 0;
    for (const auto& [text, answer] : c.x.Prompts().answered) notFound += text == NotFound() ? 1 : 0;
    if (notFound != clicks || c.x.DialogsShown() != 0) return true;
    const Snapshot now = TakeSnapshot();
    for (const TypedRow& r : c.before.typed) {
        if (!r.window || !TableExists(r.table)) continue;
        const QString key = KeyOf(r.table);
        const auto was = c.before.tables.find(key);
        const auto is = now.find(key);
        const bool unchanged = was != c.before.tables.end() && is != now.end() && was->second == is->second;
        if (RowInEditTakingBack(r) && unchanged) continue;
        return c.x.Fail(QStringLiteral("Find Next found nothing (\"%1\") and %2 the row being typed in %3 (%4)")
                            .arg(NotFound(), unchanged ? QStringLiteral("lost") : QStringLiteral("stored"), r.where,
                                 r.texts.join(QLatin1String(" | "))));
    }
    return true;
}

}  // namespace checks

}  // namespace explorer
