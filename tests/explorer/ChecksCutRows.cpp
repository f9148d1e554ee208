// A row the user cut is never lost: it stands in a table (stored, or in
// edit where a paste left it), or it is on the clipboard with Edit > Paste
// on, until a paste puts it in a table or the user's own new cut or copy
// (or another program's text the user put there) takes the clipboard's
// place; across Close, New and Open too, with Paste off while no program is
// open. Text the program puts on the clipboard by itself takes no cut row's
// place.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/toolbars/ToolCollection.h"

#include <algorithm>
#include <vector>

namespace explorer::checks {

namespace {

// The rows of the user's last cut, while no paste has put them in a table.
struct CutRows {
    QString text;          // the clipboard text the cut put there
    int table = 0;         // their table id
    std::vector<QStringList> rows;
    std::vector<int> left; // how many rows holding each the tables kept past the cut
};

CutRows& Held()
{
    static CutRows held;
    return held;
}

QString Folded(const QString& v) { return v.trimmed().toUpper(); }

// The table id of a snapshot key ("NETLIST/id").
int IdOf(const QString& key) { return key.section('/', -1).toInt(); }

// Whether the stored row (its cells joined by tabs) holds the values, in
// their order (a window copies some of its columns only).
bool Holds(const QString& stored, const QStringList& values)
{
    const QStringList cells = stored.split('\t');
    int c = 0;
    for (const QString& v : values) {
        const QString f = Folded(v);
        while (c < cells.size() && Folded(cells[c]) != f) ++c;
        if (c++ >= cells.size()) return false;
    }
    return true;
}

int Count(const Snapshot& s, int table, const QStringList& values)
{
    int n = 0;
    for (const auto& [key, rows] : s)
        if (IdOf(key) == table)
            n += int(std::count_if(rows.begin(), rows.end(), [&](const QString& r) { return Holds(r, values); }));
    return n;
}

// A row of the cut stands in edit in a window (a refused paste left it).
bool InEdit(const CutRows& held)
{
    for (TableEditorTemplate* w : TableWindows()) {
        const CTable* t = w->ParentTable();
        if (!w->EditPending() || !t || t->TableIndex != held.table) continue;
        const int b = w->grid().bookmark();
        if (b < 1 || b > t->gridarray.RowCount()) continue;
        QStringList cells;
        const RowStore& r = t->gridarray;
        const int row = r.LowerBound(1) + b - 1;
        for (int c = r.LowerBound(2); c <= r.UpperBound(2); ++c) cells << r.Value(row, c).toString();
        for (const QStringList& values : held.rows)
            if (Holds(cells.join('\t'), values)) return true;
    }
    return false;
}

// Whether the clipboard's row text holds each of the rows (of the held
// rows' table): a paste that stored some rows of a cut puts the rest back,
// which wait there for the next paste.
bool OnClipboard(const QString& clipboard, const CutRows& held, const std::vector<QStringList>& rows)
{
    const auto parsed = rowclipboard::FromClipboardText(clipboard);
    if (!parsed || parsed->tableIndex != held.table || held.rows.empty()) return false;
    const int width = int(held.rows.front().size());
    if (width < 1 || parsed->values.size() % width != 0) return false;
    for (const QStringList& row : rows) {
        bool found = false;
        for (int i = 0; !found && i + width <= parsed->values.size(); i += width) {
            const QStringList there = parsed->values.mid(i, width);
            found = std::equal(there.begin(), there.end(), row.begin(), row.end(),
                               [](const QString& a, const QString& b) { return Folded(a) == Folded(b); });
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

// Close, New and Open: the rows cut wait on the clipboard for a paste into
// the program open next. A program read (New, Open, an archive) starts the
// count of the rows holding each anew from its own tables, as the step read
// them (before it pasted into them).
void CountAnew(const CheckContext& c, CutRows& held)
{
    const Snapshot& read = c.effects.readBeforePaste ? c.effects.readBeforePaste->tables : TakeSnapshot();
    for (size_t i = 0; i < held.rows.size(); ++i) held.left[i] = Count(read, held.table, held.rows[i]);
}

bool CutRowsKept(CheckContext& c)
{
    CutRows& held = Held();
    // Exit ended the program, and with it the clipboard's rows: the program
    // started again begins with none.
    if (c.effects.exited) {
        held.rows.clear();
        return true;
    }
    const auto& g = modGlobals::g();
    const QString clipboard = c.x.Ports().clipboard->text;
    const bool pasteOn = c.x.Tools().Enabled(QStringLiteral("ID_Paste"));
    // With no program open there is nothing to paste into.
    if (!g.ProgramOpen && pasteOn)
        return c.x.Fail(QStringLiteral("Edit > Paste is on with no program open (%1)").arg(c.Where()));
    const bool across = !c.effects.exited && !c.effects.readsProgramAgain && (!g.ProgramOpen || c.ReadAProgram());
    // The program ended, or the user saved it as another: that took the
    // tables the rows were cut from.
    // (A program chosen in a file dialog may be the one open: read again.)
    if (!across && (c.effects.exited || !g.ProgramOpen || !c.before.open || c.before.file != g.ProgramFilePath ||
                    !c.x.Prompts().fileDialogs.isEmpty())) {
        held.rows.clear();
        return true;
    }
    const Snapshot now = TakeSnapshot();
    if (const std::optional<QString>& own = c.x.clipboardByUser) {
        // The user's new cut or copy, or other text: it takes the
        // clipboard's place. Its rows are followed as the cut left them
        // there, whatever the program put on the clipboard after it.
        held.rows.clear();
        const auto parsed = rowclipboard::FromClipboardText(*own);
        if (parsed && !parsed->values.isEmpty()) {
            // A cut took its rows out of a table of their id (the same step
            // may have pasted them into another).
            // (Taken from the tables as the step left them for another
            // program, where it did.)
            const Snapshot& cutFrom = c.effects.programLeft ? *c.effects.programLeft : now;
            int removed = 0;
            for (const auto& [key, rows] : c.before.tables) {
                const auto after = cutFrom.find(key);
                if (IdOf(key) == parsed->tableIndex && after != cutFrom.end())
                    removed += std::max(0, int(rows.size()) - int(after->second.size()));
            }
            if (removed > 0 && parsed->values.size() % removed == 0) {
                const int width = int(parsed->values.size()) / removed;
                held.text = *own;
                held.table = parsed->tableIndex;
                held.left.clear();
                for (int i = 0; i + width <= parsed->values.size(); i += width) {
                    held.rows.push_back(parsed->values.mid(i, width));
                    held.left.push_back(Count(c.before.tables, held.table, held.rows.back()) - 1);
                }
            }
        }
    }
    if (!g.ProgramOpen) return true;
    if (across) CountAnew(c, held);
    if (held.rows.empty()) return true;
    QStringList lost;
    std::vector<QStringList> lostRows;
    for (size_t i = 0; i < held.rows.size(); ++i)
        if (Count(now, held.table, held.rows[i]) <= held.left[i]) {
            lost << held.rows[i].join(' ');
            lostRows.push_back(held.rows[i]);
        }
    if (lost.isEmpty()) {
        // A paste that put every row in a table, none left in edit, turned
        // Paste off: they are the tables' now.
        if (!pasteOn && !InEdit(held)) held.rows.clear();
        return true;
    }
    if (pasteOn && (clipboard == held.text || OnClipboard(clipboard, held, lostRows))) return true;
    const QString paste = !pasteOn                ? QStringLiteral("off")
                          : clipboard.isEmpty()     ? QStringLiteral("on with the clipboard empty")
                                                    : QStringLiteral("on with other text");
    return c.x.Fail(QStringLiteral("a row the user cut (table %1: %2) is in no table, and Edit > Paste is %3: the row "
                                   "is lost (the clipboard %4; asked: %5; %6)")
                        .arg(held.table)
                        .arg(lost.join(" | "), paste,
                             clipboard == held.text ? QStringLiteral("holds the cut rows")
                                                    : QStringLiteral("was changed since by the program itself"),
                             c.AskedList(), c.Where()));
}

}  // namespace explorer::checks
