// A text pasted as a sequence line's parameter in the docked sequence
// window, mostly one its command refuses by the explorer's own rule: on a
// line the sequence holds (its parameter cell clicked, its editor opened by
// F2), or on a new line whose command is typed first (then Tab); by Ctrl+V
// or Edit > Paste; then the cell left by Tab, Return or Down, by a click
// away, or not at all.
#include "ColumnRule.h"
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/toolbars/ToolCollection.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>

namespace explorer {

namespace {

// The commands a new line is typed with: a count, a message, a line, a
// netlist, a label, each kind of parameter.
const QStringList& NewLineCommands()
{
    static const QStringList c{"DELAY", "MESSAGE", "GOTO", "TEST", "CONTINUITY", "PLABEL", "SOUND", "PBEGIN", "BSET"};
    return c;
}

// The texts pasted: numbers as a user may write them, past a command's
// range or its four characters, netlist names held or not, text, nothing.
const QStringList& Texts()
{
    static const QStringList t{"5",     "12",   "0",      "1",    "1023",  "1024", "5000", "12345", "99",   "-3",
                               "1,5",   "2.5",  "&H10",   "1e2",  "+7",    " 12 ", "007",  "abc",   "J9",   "A B",
                               "MAIN",  "main", "NOPE",   "THIS", "PATTERN1", "PATTERN2", "x~y", "",   " ",    "7\t"};
    return t;
}

TableEditorTemplate* SequenceWindow()
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable || !main->SequenceTable->TableForm) return nullptr;
    return dynamic_cast<TableEditorTemplate*>(main->SequenceTable->TableForm.get());
}

// The grid column showing the stored column; -1 for none.
int GridColumnOf(const TableEditorTemplate& w, int stored)
{
    const TableGridModel& m = w.gridModel();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).storeColumn == stored && m.column(c).visible) return c;
    return -1;
}

}  // namespace

namespace steps {

// The cell the keys are in is a sequence line's parameter, and the text
// pasted makes it one its command refuses: counted by the kind of step.
void NoteSequenceParameterPaste(Explorer& x, const QString& kind, const QString& pasted)
{
    TableEditorTemplate* w = WindowOf(QApplication::focusWidget());
    if (!w || !w->ParentTable() || w->ParentTable()->TableIndex != tblSequence) return;
    const GridController& c = w->grid();
    const int command = GridColumnOf(*w, 1);
    if (command < 0 || c.col() < 0 || c.col() >= w->gridModel().columnCount() ||
        w->gridModel().column(c.col()).storeColumn != 2)
        return;
    const QStringList shown = RowTexts(*w);
    QString now = c.editActive() ? c.text() : shown.value(c.col());
    const int start = c.editActive() ? std::clamp(c.selStart(), 0, int(now.size())) : 0;
    const int length = c.editActive() ? std::clamp(c.selLength(), 0, int(now.size()) - start) : int(now.size());
    now.replace(start, length, pasted);
    if (shown.value(command).trimmed().isEmpty() || RefusedSequenceParameter(shown.value(command), now).isEmpty())
        return;
    ++x.stats.met[kind + QStringLiteral(": a sequence line's parameter pasted that its command refuses")];
}

bool GenSequencePaste(Explorer& x, Rng& rng, Step& s)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!modGlobals::g().ProgramOpen || !main || !main->SequenceTable) return false;
    // The lines holding a command, by their place (1 the first).
    const RowStore& rows = main->SequenceTable->gridarray;
    QList<int> lines;
    QStringList commands;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        const QString command = rows.Contains(r, 1) ? legacy::Trim(legacy::ToText(rows.Value(r, 1))) : QString();
        if (command.isEmpty()) continue;
        lines << r - rows.LowerBound(1) + 1;
        commands << command;
    }
    int line = 0;
    QString command = rng.Of(NewLineCommands());
    if (!lines.isEmpty() && rng.Chance(60)) {
        const int at = rng.Pick(int(lines.size()));
        line = lines[at];
        command = commands[at];
    }
    // Mostly a text the command refuses.
    QStringList refused, taken;
    for (const QString& t : Texts()) (RefusedSequenceParameter(command, t).isEmpty() ? taken : refused) << t;
    const QStringList& from = !refused.isEmpty() && (taken.isEmpty() || rng.Chance(80)) ? refused : taken;
    // Edit > Paste only while it is on (after a Cut or Copy).
    const bool paste = x.Tools().Enabled(QStringLiteral("ID_Paste")) && rng.Chance(40);
    s.arg = QStringList{QString::number(line), command, paste ? "paste" : "ctrlv",
                        rng.Of(QStringList{"Tab", "Return", "Down", "away", "none"}), rng.Of(from)}
                .join('|');
    return true;
}

void RunSequencePaste(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    if (a.size() < 5) return;
    const int line = a[0].toInt();
    const QString& command = a[1];
    const QString& how = a[2];
    const QString& then = a[3];
    const QString text = a.mid(4).join('|');
    // The step types and pastes: what its clicks and keys would choose
    // alone, it chooses.
    const StepChooses chooses{e};
    // Each action in turn; a Cancel to a question it brings (a row being
    // typed elsewhere that it leaves) keeps the user where the question
    // found them, the screen as that action found it: the step ends there.
    const auto done = [&](const std::function<void()>& act) {
        const BeforeCommand before = MarkBeforeCommand(x);
        act();
        Explorer::Settle();
        return !StoppedByCancel(x, before, e);
    };
    Step next;
    const auto run = [&](const char* kind, const QString& arg, void (*runner)(Explorer&, const Step&, Effects&)) {
        next.kind = QLatin1String(kind);
        next.arg = arg;
        return done([&] { runner(x, next, e); });
    };
    TableEditorTemplate* w = SequenceWindow();
    if (!w || !OnScreen(*w)) {
        if (!done([&] { TriggerTool(x, "ID_Sequence", e); })) return;
        w = SequenceWindow();
    }
    if (!w || !OnScreen(*w) || !w->TDBGrid1 || !w->TDBGrid1->model()) return;
    const int commandColumn = GridColumnOf(*w, 1), parameterColumn = GridColumnOf(*w, 2);
    if (commandColumn < 0 || parameterColumn < 0) return;
    const int rows = w->TDBGrid1->model()->rowCount();
    const QString title = w->windowTitle();
    if (line >= 1 && line < rows) {
        // The line's parameter cell.
        if (!run("cell", QStringLiteral("%1|%2|%3").arg(title).arg(line).arg(parameterColumn), RunCell)) return;
    } else {
        // A new line: its command typed, then Tab into its parameter.
        if (!run("cell", QStringLiteral("%1|%2|%3").arg(title).arg(rows).arg(commandColumn), RunCell) ||
            WindowOf(QApplication::focusWidget()) != w || !run("type", command, RunType) ||
            !run("key", QStringLiteral("Tab"), RunKey))
            return;
    }
    if (WindowOf(QApplication::focusWidget()) != w || w->grid().col() != parameterColumn) return;
    // Its editor opened, then the paste.
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()) && !run("key", QStringLiteral("F2"), RunKey)) return;
    next.kind = s.kind;
    next.arg = how + ":" + text;
    if (!done([&] { RunClip(x, next, e); }) || then == "none") return;
    if (then == "away")
        run("away", QStringLiteral("workspace"), RunAway);
    else
        run("key", then, RunKey);
}

}  // namespace steps
}  // namespace explorer
