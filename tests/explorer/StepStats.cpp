/*
 * Turns the counts gathered during a run into one plain text report: a table with a row per kind,
 * then the row-ending commands, the settling time and the situations met.
 */
#include "StepStats.h"

#include <QStringList>

namespace explorer {

QString StepStats::Text() const
{
    // Widths and column order here must match the rows below; -10 pads on the right, and
    // "pairinsert" just fills it.
    QStringList lines{QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 %9 %10")
                          .arg("kind", -10)
                          .arg("ran", 7)
                          .arg("acted", 7)
                          .arg("changed", 7)
                          .arg("tables", 7)
                          .arg("windows", 7)
                          .arg("tab", 7)
                          .arg("focus", 7)
                          .arg("program", 7)
                          .arg("edit", 7)};
    // The map yields the kinds sorted by name, not in the order they ran.
    for (const auto& [kind, c] : kinds)
        lines << QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 %9 %10")
                     .arg(kind, -10)
                     .arg(c.ran, 7)
                     .arg(c.acted, 7)
                     .arg(c.changed, 7)
                     .arg(c.tables, 7)
                     .arg(c.windows, 7)
                     .arg(c.tab, 7)
                     .arg(c.focus, 7)
                     .arg(c.program, 7)
                     .arg(c.edit, 7);
    // Stays empty when no such command ran with a row in edit, and the line then reads "none".
    QStringList ending;
    for (const auto& [id, n] : rowEndingInEdit) ending << QStringLiteral("%1 %2").arg(id).arg(n);
    lines << "row-ending commands run with a row in edit: " + (ending.isEmpty() ? QStringLiteral("none") : ending.join(", "));
    lines << QStringLiteral("settling: %1 ms in all, %2 steps waited for a timer").arg(settleMs).arg(timerWaits);
    // The count is padded to five places, so 12 gets three spaces before it and the names line up.
    for (const auto& [what, n] : met) lines << QStringLiteral("met %1 times: %2").arg(n, 5).arg(what);
    return lines.join('\n');
}

}  // namespace explorer
