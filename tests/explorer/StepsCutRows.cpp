// Rows cut or copied in a table window and pasted by Edit > Paste:
// - into the same window of another netlist (or of the same one), where its
//   check may refuse them (the netlist lacks their connector, holds their
//   name already); then the user leaves what the paste left: Escape, Abort
//   Edit, a click away, another tab, the window's close box, or another
//   command (a second paste among them);
// - copied and pasted where typing the same row is refused: a twin in the
//   same window, a wire a third time;
// - cut, then Close and New or Open, then pasted into the program read;
// - copied from a program read back from its file (Save As, then Open now
//   and then) into the empty table of another netlist (one made for it by
//   New Netlist Tab where none has the table empty).
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "shell/CommandRowRules.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>

#include <functional>

namespace explorer {

namespace {

// The windows whose rows are cut, copied and pasted.
const QStringList& RowTools()
{
    static const QStringList tools{"ID_Pins",       "ID_Groups", "ID_Fixture",         "ID_Wires",
                                   "ID_Connectors", "ID_Splices", "ID_Components",     "ID_ReversiblePairs",
                                   "ID_Messages",   "ID_Colors"};
    return tools;
}

// What the user does after the paste.
const QStringList& Leavings()
{
    static const QStringList ways{"Escape", "Escape", "abort", "away", "tab", "close",
                                  "tool:ID_HideAllTables", "tool:ID_AddLine", "tool:ID_Save", "tool:ID_Paste"};
    return ways;
}

// The table the tool shows in the netlist on screen (MAIN's for its own
// windows).
CTable* TableOf(const QString& tool)
{
    const auto& g = modGlobals::g();
    const std::optional<shell::ShownTable> shown = shell::TableShownBy(tool);
    CNetList* n = shown && shown->ofMain ? g.MainNetlist : g.CurrentNetlist;
    return shown && n ? n->GetTable(shown->table) : nullptr;
}

bool RowsInEdit()
{
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) return true;
    return false;
}

// The row tools that show a table holding rows, each with its row count.
std::vector<std::pair<QString, int>> ToolsWithRows(Explorer& x, const QStringList& tools)
{
    std::vector<std::pair<QString, int>> out;
    for (const QString& t : tools) {
        const CTable* table = TableOf(t);
        if (x.Tools().Enabled(t) && table && table->RowCount() > 0) out.emplace_back(t, table->RowCount());
    }
    return out;
}

QStringList Cells(const CTable& t, int row)
{
    QStringList out;
    const RowStore& rows = t.gridarray;
    const int r = rows.LowerBound(1) + row - 1;
    for (int c = rows.LowerBound(2); c <= rows.UpperBound(2); ++c)
        out << (rows.Contains(r, c) ? legacy::ToText(rows.Value(r, c)) : QString());
    return out;
}

// The program the step read, as it stands before the step pastes into it.
void NoteReadBeforePaste(Effects& e)
{
    e.readBeforePaste = Effects::ReadBeforePaste{TakeSnapshot(), RowRuleBreaks(), ValueBreaks()};
}

// The user's way out of what the paste left.
void Leave(Explorer& x, const QString& then, const QString& pastedTab, TableEditorTemplate* t, Effects& e)
{
    // A Cancel to its question keeps the screen the paste left.
    const BeforeCommand before = MarkBeforeCommand(x);
    struct Stopped {
        Explorer& x;
        const BeforeCommand& before;
        Effects& e;
        ~Stopped() { StoppedByCancel(x, before, e); }
    } stopped{x, before, e};
    Step next;
    if (then == "Escape") {
        next.arg = then;
        steps::RunKey(x, next, e);
    } else if (then == "abort") {
        TriggerTool(x, "ID_AbortEdit", e);
    } else if (then == "away") {
        next.arg = "workspace";
        steps::RunAway(x, next, e);
    } else if (then == "tab") {
        const QStringList tabs = Tabs(x.Main());
        next.arg = tabs.value((int(tabs.indexOf(pastedTab)) + 1) % std::max<qsizetype>(1, tabs.size()));
        steps::RunTab(x, next, e);
    } else if (then == "close") {
        for (QWidget* p = t; p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) next.arg = p->windowTitle();
        if (!next.arg.isEmpty()) steps::RunClose(x, next, e);
    } else if (then.startsWith(QLatin1String("tool:"))) {
        TriggerTool(x, then.mid(5), e);
    }
}

// The window of a table tool, brought in front by its tool; none where a
// Cancel to a question on the way stopped the step, or it is not on screen.
TableEditorTemplate* WindowInFront(Explorer& x, const QString& tool, Effects& e, const std::function<bool()>& cancelled)
{
    if (!TriggerTool(x, tool, e)) return nullptr;
    e.broad = true;
    Explorer::Settle();
    if (cancelled()) return nullptr;
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || !OnScreen(*w) || !w->TDBGrid1 || !w->TDBGrid1->model() || !w->ParentTable()) return nullptr;
    return w;
}

// "cut" or "copy", TOOL, ROW, TAB, THEN [, ROWS]: ROWS rows from ROW on of
// the window of TOOL chosen by their selectors (the first clicked, the
// others added with Ctrl), cut or copied; the same window of the netlist of
// TAB at its add-new row; Edit > Paste; then THEN. A Cancel to a question on the way (a row
// being typed elsewhere that a tool would leave) keeps the user where the
// question found them: the rest is not done.
void CopyAndPaste(Explorer& x, const QStringList& a, Effects& e, bool afterRead = false)
{
    if (a.size() < 5) return;
    // The step cuts, copies and pastes: what its clicks and keys would
    // choose alone, it chooses.
    const StepChooses chooses{e};
    const QString& tool = a[1];
    BeforeCommand start = MarkBeforeCommand(x);
    const auto cancelled = [&] { return StoppedByCancel(x, start, e); };
    // The source window, in front, its rows chosen by their selectors.
    TableEditorTemplate* w = WindowInFront(x, tool, e, cancelled);
    if (!w) return;
    // A Cancel from here on keeps the screen with the window in front.
    start = MarkBeforeCommand(x);
    const int row = a[2].toInt();
    const int count = std::max(1, a.value(5, "1").toInt());
    const CTable* from = w->ParentTable();
    const QStringList source = row >= 1 && row <= from->RowCount() ? Cells(*from, row) : QStringList();
    for (int r = row; r < row + count; ++r) {
        // The add-new row is no row to cut.
        const std::optional<QPoint> at =
            r <= w->TDBGrid1->model()->rowCount() - 1 ? RowSelectorPoint(*w, r) : std::nullopt;
        if (!at && r == row) return;
        if (!at) break;
        Click(w->TDBGrid1->verticalHeader()->viewport(), *at, Qt::LeftButton,
              r == row ? Qt::NoModifier : Qt::ControlModifier);
        Explorer::Settle();
        if (cancelled()) return;
    }
    if (!TriggerTool(x, a[0] == "cut" ? "ID_Cut" : "ID_Copy", e)) return;
    Explorer::Settle();
    if (cancelled()) return;
    const auto copied = rowclipboard::FromClipboardText(x.Ports().clipboard->text);

    // The same window of the netlist chosen, at its add-new row: Edit > Paste.
    Step tab;
    tab.arg = a[3];
    steps::RunTab(x, tab, e);
    Explorer::Settle();
    if (cancelled() || !TriggerTool(x, tool, e)) return;
    Explorer::Settle();
    if (cancelled()) return;
    TableEditorTemplate* t = ActiveTableWindow(x);
    if (!t || !OnScreen(*t) || !t->TDBGrid1 || t->EditPending()) return;
    t->TDBGrid1->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    Explorer::Settle();
    if (cancelled()) return;
    const CTable* into = t->ParentTable();
    const bool empty = into && into != from && TableExists(from) && into->RowCount() == 0;
    if (afterRead) NoteReadBeforePaste(e);
    if (!TriggerTool(x, "ID_Paste", e)) return;
    // A row copied into the empty table of another netlist.
    if (empty && copied && !source.isEmpty() && copied->tableIndex == into->TableIndex) {
        int rows = 0;
        for (int r = row; r < row + count && r <= from->RowCount(); ++r) ++rows;
        const qsizetype width = rows > 0 ? copied->values.size() / rows : 0;
        if (width > 0) e.pastedIntoEmpty = PasteIntoEmpty{into, KeyOf(into), source, copied->values.mid(0, width)};
    }
    Explorer::Settle();
    if (cancelled()) return;
    Leave(x, a[4], a[3], t, e);
}

}  // namespace

namespace steps {

bool GenCutRow(Explorer& x, Rng& rng, Step& s)
{
    if (!modGlobals::g().ProgramOpen) return false;
    // Taken from rows standing still: a row being typed is the other steps'.
    if (RowsInEdit()) return false;
    // A window whose table holds rows to take.
    const auto tools = ToolsWithRows(x, RowTools());
    const QStringList tabs = Tabs(x.Main());
    if (tools.empty() || tabs.isEmpty()) return false;
    // The windows whose rows name another table's (a wire, a connector),
    // which a netlist without them refuses, more often than the others.
    static const QStringList naming{"ID_Pins", "ID_Groups", "ID_Fixture", "ID_Splices", "ID_Components",
                                    "ID_ReversiblePairs"};
    std::vector<size_t> weighted;
    for (size_t i = 0; i < tools.size(); ++i)
        for (int w = naming.contains(tools[i].first) ? 3 : 1; w > 0; --w) weighted.push_back(i);
    const auto& [tool, rows] = tools[weighted[size_t(rng.Pick(int(weighted.size())))]];
    // Mostly into another netlist's window, where a check may refuse it.
    const auto& g = modGlobals::g();
    QStringList others = tabs;
    if (g.CurrentNetlist && others.size() > 1) others.removeAll(g.CurrentNetlist->NetlistName());
    const QString into = rng.Chance(80) ? rng.Of(others) : rng.Of(tabs);
    if (into.contains(QLatin1Char('|'))) return false;
    s.arg = QStringList{rng.Chance(70) ? "cut" : "copy", tool, QString::number(1 + rng.Pick(rows)), into,
                        rng.Of(Leavings())}
                .join('|');
    return true;
}

// (The fields are separated by "|", or by blanks in the older lists, where
// the tab's name, the fourth field, may hold blanks.)
void RunCutRow(Explorer& x, const Step& s, Effects& e)
{
    if (s.arg.contains('|')) return CopyAndPaste(x, s.arg.split('|'), e);
    QStringList a = s.arg.split(' ');
    if (a.size() > 5) a = a.mid(0, 3) << a.mid(3, a.size() - 4).join(' ') << a.last();
    CopyAndPaste(x, a, e);
}

// Rows copied and pasted where typing them is refused: into the same window
// of the same netlist (a twin of each, a wire's end once more); now and then
// several rows into another netlist's, where one of them may be refused
// after others were stored, and then pasted again.
bool GenTwinRow(Explorer& x, Rng& rng, Step& s)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || !g.CurrentNetlist || RowsInEdit()) return false;
    // Mostly the rows whose twins, and whose wires' ends, other rows weigh.
    static const QStringList tried{"ID_Pins", "ID_Pins", "ID_Pins", "ID_Groups", "ID_Groups", "ID_Splices",
                                   "ID_Splices", "ID_Components", "ID_ReversiblePairs", "ID_Fixture"};
    auto tools = ToolsWithRows(x, tried);
    if (tools.empty() || rng.Chance(30)) tools = ToolsWithRows(x, RowTools());
    const QStringList tabs = Tabs(x.Main());
    if (tools.empty() || !tabs.contains(g.CurrentNetlist->NetlistName())) return false;
    const auto& [tool, rows] = tools[size_t(rng.Pick(int(tools.size())))];
    const int first = 1 + rng.Pick(rows);
    const int count = std::min(rows - first + 1, 1 + rng.Pick(3));
    QString into = g.CurrentNetlist->NetlistName();
    QString then = rng.Of(Leavings());
    if (into.contains(QLatin1Char('|'))) return false;
    if (tabs.size() > 1 && rng.Chance(25)) {
        QStringList others = tabs;
        others.removeAll(into);
        into = rng.Of(others);
        if (rng.Chance(50)) then = QStringLiteral("tool:ID_Paste");
    }
    s.arg = QStringList{rng.Chance(85) ? "copy" : "cut", tool, QString::number(first), into, then,
                        QString::number(count)}
                .join('|');
    return true;
}

// Rows cut, then Close (its question answered), then New or Open, then
// (mostly) Edit > Paste into the same window of the program read.
bool GenCutClose(Explorer& x, Rng& rng, Step& s)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || RowsInEdit() || !x.Tools().Enabled("ID_Close")) return false;
    const auto tools = ToolsWithRows(x, RowTools());
    if (tools.empty()) return false;
    const auto& [tool, rows] = tools[size_t(rng.Pick(int(tools.size())))];
    const bool open = rng.Chance(50);
    s.arg = QStringList{tool, QString::number(1 + rng.Pick(rows)), open ? "ID_Open" : "ID_New",
                        rng.Chance(80) ? "paste" : "keep"}
                .join(' ');
    // The question about the changes (where there are any): Yes or No; an
    // overwrite: OK.
    s.answers = QStringList{"OK", "OK", "Yes"};
    if (g.DataChanged) s.answers.prepend(rng.Chance(50) ? "Yes" : "No");
    // Open: the program's own file (read back) or another; New: the
    // template, then the name of the program made from it.
    const QString file = QDir(x.Folder()).relativeFilePath(g.ProgramFilePath);
    const bool own = !g.ProgramFilePath.isEmpty() && !file.startsWith(QLatin1String("..")) &&
                     !file.endsWith(QLatin1String(".tvt"), Qt::CaseInsensitive);
    QStringList files;
    if (g.ProgramFilePath.isEmpty()) files << QStringLiteral("Programs/P%1.tvf").arg(rng.Pick(4));
    if (open) files << (own && rng.Chance(60) ? file : QStringLiteral("Programs/Compiled.tvf"));
    else files << QStringLiteral("Templates/tavo_def.tvt") << QStringLiteral("Programs/P%1.tvf").arg(rng.Pick(4));
    s.files = files;
    return true;
}

void RunCutClose(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split(' ');
    if (a.size() != 4) return;
    const StepChooses chooses{e};
    const QString& tool = a[0];
    BeforeCommand start = MarkBeforeCommand(x);
    const auto cancelled = [&] { return StoppedByCancel(x, start, e); };
    TableEditorTemplate* w = WindowInFront(x, tool, e, cancelled);
    if (!w) return;
    // A Cancel from here on keeps the screen with the window in front.
    start = MarkBeforeCommand(x);
    const int row = a[1].toInt();
    if (row > w->TDBGrid1->model()->rowCount() - 1) return;
    const std::optional<QPoint> at = RowSelectorPoint(*w, row);
    if (!at) return;
    Click(w->TDBGrid1->verticalHeader()->viewport(), *at);
    Explorer::Settle();
    if (cancelled() || !TriggerTool(x, "ID_Cut", e)) return;
    Explorer::Settle();
    if (cancelled()) return;
    e.programLeft = TakeSnapshot();
    if (!TriggerTool(x, "ID_Close", e)) return;
    Explorer::Settle();
    if (cancelled() || modGlobals::g().ProgramOpen || !TriggerTool(x, a[2], e)) return;
    Explorer::Settle();
    if (cancelled() || !modGlobals::g().ProgramOpen || a[3] != "paste") return;
    if (!TriggerTool(x, tool, e)) return;
    Explorer::Settle();
    TableEditorTemplate* t = ActiveTableWindow(x);
    if (cancelled() || !t || !OnScreen(*t) || !t->TDBGrid1 || t->EditPending()) return;
    t->TDBGrid1->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    Explorer::Settle();
    if (cancelled()) return;
    NoteReadBeforePaste(e);
    TriggerTool(x, "ID_Paste", e);
}

// SOURCETAB|OPEN|copy|TOOL|ROW|TARGETTAB|THEN: the program saved as
// a file and read back (Save As reads it; "open" reads it again by Open),
// a netlist made by New Netlist Tab where TARGETTAB is none yet, then a row
// of SOURCETAB copied and pasted into TARGETTAB's empty table of its kind.
bool GenReadBack(Explorer& x, Rng& rng, Step& s)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || !g.CurrentNetlist || RowsInEdit() || !x.Tools().Enabled("ID_SaveAs")) return false;
    // The tables of a netlist of their own; wires and groups hold colours.
    static const QStringList netlistTools{"ID_Wires", "ID_Wires", "ID_Groups", "ID_Groups", "ID_Pins",
                                          "ID_Connectors", "ID_Splices", "ID_Components", "ID_Fixture",
                                          "ID_ReversiblePairs"};
    const auto tools = ToolsWithRows(x, netlistTools);
    const QStringList tabs = Tabs(x.Main());
    const QString source = g.CurrentNetlist->NetlistName();
    if (tools.empty() || !tabs.contains(source)) return false;
    const auto& [tool, rows] = tools[size_t(rng.Pick(int(tools.size())))];
    const std::optional<shell::ShownTable> shown = shell::TableShownBy(tool);
    // A netlist whose table of that kind is empty, or a new one.
    QStringList empty;
    for (const CNetList* n : g.NetlistCollection.Items())
        if (n && n != g.CurrentNetlist && shown && tabs.contains(n->NetlistName()))
            if (const CTable* t = n->GetTable(shown->table); t && t->RowCount() == 0) empty << n->NetlistName();
    QString target;
    if (!empty.isEmpty() && rng.Chance(70)) {
        target = rng.Of(empty);
    } else {
        do target = QStringLiteral("RB%1").arg(rng.Pick(1000));
        while (tabs.contains(target, Qt::CaseInsensitive));
    if (source.contains('|') || target.contains('|')) return false;
    }
    // Another file than the program's own: Save As reads the program back.
    const QString own = QFileInfo(g.ProgramFilePath).fileName();
    QString file = QStringLiteral("RB%1.tvf").arg(rng.Pick(3));
    if (file.compare(own, Qt::CaseInsensitive) == 0) file = QStringLiteral("RB3.tvf");
    file.prepend(QStringLiteral("Programs/"));
    s.arg = QStringList{source, rng.Chance(40) ? "open" : "saveas", "copy", tool, QString::number(1 + rng.Pick(rows)),
                        target, rng.Chance(60) ? "away" : rng.Of(Leavings())}
                .join('|');
    // An overwrite: OK.
    s.answers = QStringList{"OK", "OK", "Yes"};
    s.files = QStringList{file, file};
    s.modal = QStringList{"name:" + target, "reject"};
    return true;
}

void RunReadBack(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    if (a.size() != 7) return;
    const StepChooses chooses{e};
    const BeforeCommand start = MarkBeforeCommand(x);
    const auto cancelled = [&] { return StoppedByCancel(x, start, e); };
    const QString file = modGlobals::g().ProgramFilePath;
    if (!TriggerTool(x, "ID_SaveAs", e)) return;
    Explorer::Settle();
    if (cancelled() || !modGlobals::g().ProgramOpen || modGlobals::g().ProgramFilePath == file) return;
    if (a[1] == "open") {
        if (!TriggerTool(x, "ID_Open", e)) return;
        Explorer::Settle();
        if (cancelled() || !modGlobals::g().ProgramOpen) return;
    }
    if (!Tabs(x.Main()).contains(a[5])) {
        if (!TriggerTool(x, "ID_NewNetlistTab", e)) return;
        Explorer::Settle();
        if (cancelled() || !Tabs(x.Main()).contains(a[5])) return;
    }
    Step tab;
    tab.arg = a[0];
    RunTab(x, tab, e);
    Explorer::Settle();
    if (cancelled()) return;
    CopyAndPaste(x, a.mid(2), e, true);
}

}  // namespace steps
}  // namespace explorer
