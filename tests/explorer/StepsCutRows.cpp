// A row cut or copied in a table window and pasted into the same window of
// another netlist (or of the same one), where its check may refuse it (the
// netlist lacks its connector, holds its name already); then the user leaves
// what the paste left: Escape, Abort Edit, a click away, another tab, the
// window's close box, or another command.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "shell/CommandRowRules.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>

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

}  // namespace

namespace steps {

bool GenCutRow(Explorer& x, Rng& rng, Step& s)
{
    if (!modGlobals::g().ProgramOpen) return false;
    // Taken from rows standing still: a row being typed is the other steps'.
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) return false;
    // A window whose table holds rows to take.
    const auto& g = modGlobals::g();
    QStringList tools;
    std::vector<int> counts;
    for (const QString& t : RowTools()) {
        const std::optional<shell::ShownTable> shown = shell::TableShownBy(t);
        CNetList* n = shown && shown->ofMain ? g.MainNetlist : g.CurrentNetlist;
        const CTable* table = shown && n ? n->GetTable(shown->table) : nullptr;
        if (!x.Tools().Enabled(t) || !table || table->RowCount() < 1) continue;
        tools << t;
        counts.push_back(table->RowCount());
    }
    const QStringList tabs = Tabs(x.Main());
    if (tools.isEmpty() || tabs.isEmpty()) return false;
    // The windows whose rows name another table's (a wire, a connector),
    // which a netlist without them refuses, more often than the others.
    static const QStringList naming{"ID_Pins", "ID_Groups", "ID_Fixture", "ID_Splices", "ID_Components",
                                    "ID_ReversiblePairs"};
    std::vector<int> weighted;
    for (int i = 0; i < int(tools.size()); ++i)
        for (int w = naming.contains(tools[i]) ? 3 : 1; w > 0; --w) weighted.push_back(i);
    const int at = weighted[size_t(rng.Pick(int(weighted.size())))];
    // Mostly into another netlist's window, where a check may refuse it.
    QStringList others = tabs;
    if (g.CurrentNetlist && others.size() > 1) others.removeAll(g.CurrentNetlist->NetlistName());
    s.arg = QStringList{rng.Chance(70) ? "cut" : "copy", tools[at], QString::number(1 + rng.Pick(counts[at])),
                        rng.Chance(80) ? rng.Of(others) : rng.Of(tabs), rng.Of(Leavings())}
                .join(' ');
    return true;
}

void RunCutRow(Explorer& x, const Step& s, Effects& e)
{
    // "cut|copy TOOL ROW TAB THEN": the tab's name may hold blanks.
    QStringList a = s.arg.split(' ');
    if (a.size() < 5) return;
    a = a.mid(0, 3) << a.mid(3, a.size() - 4).join(' ') << a.last();
    // The step cuts, copies and pastes: what its clicks and keys would
    // choose alone, it chooses.
    struct Chooses {
        Effects& e;
        ~Chooses() { e.choosesNothing = false; }
    } chooses{e};
    const QString& tool = a[1];
    // A Cancel to a question on the way (a row being typed elsewhere that
    // the tool would leave) keeps the user where the question found them:
    // the rest of the step is not done.
    const BeforeCommand start = MarkBeforeCommand(x);
    const auto cancelled = [&] { return StoppedByCancel(x, start, e); };
    // The source window, in front, its row chosen by its selector.
    if (!TriggerTool(x, tool, e)) return;
    e.broad = true;
    Explorer::Settle();
    if (cancelled()) return;
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || !OnScreen(*w) || !w->TDBGrid1 || !w->TDBGrid1->model()) return;
    const int row = a[2].toInt();
    if (row > w->TDBGrid1->model()->rowCount() - 1) return;  // the add-new row is no row to cut
    const std::optional<QPoint> at = RowSelectorPoint(*w, row);
    if (!at) return;
    Click(w->TDBGrid1->verticalHeader()->viewport(), *at);
    Explorer::Settle();
    if (cancelled() || !TriggerTool(x, a[0] == "cut" ? "ID_Cut" : "ID_Copy", e)) return;
    Explorer::Settle();
    if (cancelled()) return;

    // The same window of the netlist chosen, at its add-new row: Edit > Paste.
    Step tab;
    tab.arg = a[3];
    RunTab(x, tab, e);
    Explorer::Settle();
    if (cancelled() || !TriggerTool(x, tool, e)) return;
    Explorer::Settle();
    if (cancelled()) return;
    TableEditorTemplate* t = ActiveTableWindow(x);
    if (!t || !OnScreen(*t) || !t->TDBGrid1 || t->EditPending()) return;
    t->TDBGrid1->setFocus();
    PressKey(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    Explorer::Settle();
    if (cancelled() || !TriggerTool(x, "ID_Paste", e)) return;
    Explorer::Settle();
    if (cancelled()) return;

    // What the user does then; a Cancel to its question keeps the screen
    // the paste left.
    const QString& then = a[4];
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
        RunKey(x, next, e);
    } else if (then == "abort") {
        TriggerTool(x, "ID_AbortEdit", e);
    } else if (then == "away") {
        next.arg = "workspace";
        RunAway(x, next, e);
    } else if (then == "tab") {
        const QStringList tabs = Tabs(x.Main());
        next.arg = tabs.value((int(tabs.indexOf(a[3])) + 1) % std::max<qsizetype>(1, tabs.size()));
        RunTab(x, next, e);
    } else if (then == "close") {
        for (QWidget* p = t; p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) next.arg = p->windowTitle();
        if (!next.arg.isEmpty()) RunClose(x, next, e);
    } else if (then.startsWith(QLatin1String("tool:"))) {
        TriggerTool(x, then.mid(5), e);
    }
}

}  // namespace steps
}  // namespace explorer
