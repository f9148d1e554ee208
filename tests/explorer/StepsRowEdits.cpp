// Rows typed over stored rows where a rule between rows may refuse them:
// a reversible pair typed into a line inserted above a stored pair (its
// first end the stored pair's second end, its second end the stored pair's
// first end, or neither), and a pin row's connector typed over with one of
// fewer pins than it would then use (or one with room). Each on a netlist
// of its own that a PID file brings first, the keys as the user's (a click
// on the cell, Insert Line, the texts typed, Tab between them), then the row
// left and Compile.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"

#include <QApplication>

namespace explorer::steps {

namespace {

// The grid column showing a store column of w; -1 when none is shown.
int GridColumn(TableEditorTemplate& w, int store)
{
    const TableGridModel& m = w.gridModel();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).storeColumn == store && m.column(c).visible && w.TDBGrid1 && !w.TDBGrid1->isColumnHidden(c))
            return c;
    return -1;
}

// The PID file imported, the netlist's tab clicked, its window of the table
// brought up by its tool: that window, or none where a question stopped
// the step or something else came.
TableEditorTemplate* BringUp(Explorer& x, const Step& s, const QString& netlist, const char* tool, int table,
                             const char* kind, Effects& e)
{
    if (!ImportPidLines(x, s.data, e, kind)) return nullptr;
    const BeforeCommand start = MarkBeforeCommand(x);
    Step tab;
    tab.kind = QStringLiteral("tab");
    tab.arg = netlist;
    RunTab(x, tab, e);
    Explorer::Settle();
    if (QApplication::activeModalWidget() || StoppedByCancel(x, start, e)) return nullptr;
    if (!TriggerTool(x, QLatin1String(tool), e)) return nullptr;
    Explorer::Settle();
    if (QApplication::activeModalWidget() || StoppedByCancel(x, start, e)) return nullptr;
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || !w->ParentTable() || w->ParentTable()->TableIndex != table || !w->ParentTable()->netlist() ||
        w->ParentTable()->netlist()->NetlistName().compare(netlist, Qt::CaseInsensitive) != 0)
        return nullptr;
    return w;
}

// A click on the cell of row (from 1) showing the store column.
bool ClickCell(Explorer& x, TableEditorTemplate& w, int row, int store, Effects& e)
{
    const int col = GridColumn(w, store);
    if (col < 0) return false;
    Step cell;
    cell.kind = QStringLiteral("cell");
    cell.arg = QStringLiteral("%1|%2|%3").arg(w.windowTitle()).arg(row).arg(col);
    RunCell(x, cell, e);
    Explorer::Settle();
    return !QApplication::activeModalWidget() && WindowOf(QApplication::focusWidget()) == &w;
}

// Each text typed where the keys are, then the key after it: as the type
// and key steps do.
bool TypeAndPress(Explorer& x, const QString& text, const QString& key, Effects& e)
{
    Step type;
    type.kind = QStringLiteral("type");
    type.arg = text;
    RunType(x, type, e);
    Explorer::Settle();
    if (QApplication::activeModalWidget()) return false;
    Step press;
    press.kind = QStringLiteral("key");
    press.arg = key;
    RunKey(x, press, e);
    Explorer::Settle();
    return !QApplication::activeModalWidget();
}

}  // namespace

// "netlist|number|connector|pin|connector|pin|what", the PID file's lines.
bool GenPairInsert(Explorer&, Rng& rng, Step& s)
{
    const QString n = QString::number(rng.Pick(100000));
    const QString netlist = "NR" + n, a = "ZP" + n, b = "ZP" + n + "B";
    s.data = QStringList{"[netlist]", netlist, "[connectors]", a + " 4 0 0 0 - x -1", b + " 4 0 0 0 - x -1",
                         "[reverse]", QStringLiteral("1 %1 1 %2 1").arg(a, b), "[fixture]"};
    int point = 100;
    for (const QString& c : {a, b})
        for (int pin = 1; pin <= 3; ++pin) s.data << QStringLiteral("1-%1 %2 %3").arg(point++).arg(c).arg(pin);
    QStringList pair;
    switch (rng.Pick(3)) {
    case 0: pair = QStringList{"2", b, "1", a, "2", "its first end the stored pair's second"}; break;
    case 1: pair = QStringList{"2", a, "3", a, "1", "its second end the stored pair's first"}; break;
    default: pair = QStringList{"2", a, "2", b, "2", "ends of its own"}; break;
    }
    s.arg = netlist + "|" + pair.join('|');
    s.files.prepend(QStringLiteral("Pid/explorer.pid"));
    return true;
}

void RunPairInsert(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    if (a.size() != 7 || !modGlobals::g().ProgramOpen) return;
    const StepChooses chooses{e};
    TableEditorTemplate* w = BringUp(x, s, a[0], "ID_ReversiblePairs", tblReversible, "pairinsert", e);
    if (!w || !ClickCell(x, *w, 1, 0, e)) return;
    const BeforeCommand insert = MarkBeforeCommand(x);
    if (!TriggerTool(x, QStringLiteral("ID_InsertLine"), e)) return;
    Explorer::Settle();
    if (QApplication::activeModalWidget() || StoppedByCancel(x, insert, e)) return;
    for (int i = 1; i <= 5; ++i)
        if (!TypeAndPress(x, a[i], i < 5 ? QStringLiteral("Tab") : QStringLiteral("Down"), e)) return;
    e.choosesNothing = false;
    CompileNow(x, e, "pairinsert: " + a[6]);
}

// "netlist|row|connector|what", the PID file's lines.
bool GenPinConnector(Explorer&, Rng& rng, Step& s)
{
    const QString n = QString::number(rng.Pick(100000));
    const QString netlist = "NQ" + n, four = "ZQ" + n, one = "ZQ" + n + "S", room = "ZQ" + n + "R";
    s.data = QStringList{"[netlist]", netlist, "[connectors]", four + " 4 0 0 0 - x -1", one + " 1 0 0 0 - x -1",
                         room + " 4 0 0 0 - x -1", "[pins]", four + " 1 *UNC*", four + " 2 *UNC*", one + " 1 *UNC*",
                         "[fixture]"};
    int point = 100;
    for (const QString& c : {four, one, room})
        for (int pin = 1; pin <= 2; ++pin) s.data << QStringLiteral("1-%1 %2 %3").arg(point++).arg(c).arg(pin);
    // The second pin row (pin 2 of the connector of four pins) given the
    // connector of one pin, which pin 1 uses already, or one with room.
    const bool beyond = rng.Chance(70);
    s.arg = QStringLiteral("%1|2|%2|%3").arg(netlist, beyond ? one : room,
                                           beyond ? QStringLiteral("a connector of fewer pins than it would use")
                                                  : QStringLiteral("a connector with room"));
    s.files.prepend(QStringLiteral("Pid/explorer.pid"));
    return true;
}

void RunPinConnector(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    if (a.size() != 4 || !modGlobals::g().ProgramOpen) return;
    const StepChooses chooses{e};
    TableEditorTemplate* w = BringUp(x, s, a[0], "ID_Pins", tblPin, "pinconn", e);
    if (!w || !ClickCell(x, *w, a[1].toInt(), 0, e)) return;
    if (!TypeAndPress(x, a[2], QStringLiteral("Down"), e)) return;
    e.choosesNothing = false;
    CompileNow(x, e, "pinconn: " + a[3]);
}

}  // namespace explorer::steps
