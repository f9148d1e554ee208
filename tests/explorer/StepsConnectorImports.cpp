// Imports that take connectors away while rows name them: a PID file whose
// connector section replaces a netlist's connectors (or, with no lines,
// empties them), and Copy Table from Other File into the Connectors window,
// while switch, pin, fixture, group and reversible-pair rows of the netlist
// name its connectors.
// When no row names one, the step first imports a PID file that brings
// connectors with rows naming them. And Copy Table from Other Tab, of every
// kind of table, into Connectors while rows name them.
#include "Explorer.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "platform/grid/TableGridView.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QApplication>
#include <QFile>

namespace explorer::steps {

namespace {

// Between the files of one step: the file that brings rows, then the one
// that takes their connectors away.
const QString kNextFile = QStringLiteral("--next file--");

QString Cell(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

// The netlist on screen (MAIN for the manual netlists).
CNetList* Target()
{
    const auto& g = modGlobals::g();
    CNetList* n = g.CurrentNetlist ? g.CurrentNetlist : g.MainNetlist;
    return n && n->netlistType == 0 ? n : g.MainNetlist;
}

// The connectors the netlist holds that its switch, pin, fixture, group and
// reversible-pair rows name, each once.
QStringList NamedAndHeld(const CNetList& n)
{
    QStringList held, named;
    if (!n.ConnectorTable) return named;
    const RowStore& connectors = n.ConnectorTable->gridarray;
    for (int r = 1; r <= connectors.UpperBound(1); ++r)
        if (const QString name = Cell(connectors, r, 0); !name.isEmpty()) held << name;
    const std::pair<const CTable*, int> tables[] = {
        {n.SwitchesTable.get(), 0},         {n.PinTable.get(), 0}, {n.FixtureTable.get(), int(CFixtureTable::colConnector)},
        {n.GroupTable.get(), 1},            {n.ReverseTable.get(), 1},
        {n.ReverseTable.get(), 3}};
    for (const auto& [table, col] : tables) {
        if (!table) continue;
        const RowStore& rows = table->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r) {
            const QString name = Cell(rows, r, col);
            if (!name.isEmpty() && modNames::HasName(held, name) && !modNames::HasName(named, name)) named << name;
        }
    }
    return named;
}

QString NewName(Rng& rng) { return QStringLiteral("ZK%1").arg(rng.Pick(100000)); }

// The MANUAL NETLISTS tab: its code rows are the manual netlists.
bool IsTheTab(const CNetList& n) { return modNames::SameName(n.NetlistName(), QStringLiteral("MANUAL NETLISTS")); }

// A PID file that brings two connectors to the netlist with switch, pin,
// fixture, group and reversible-pair rows naming them; their names are put
// in named.
QStringList BringingLines(Rng& rng, const QString& netlist, QStringList& named)
{
    const QString a = NewName(rng), b = NewName(rng) + QStringLiteral("B");
    named = QStringList{a, b};
    return {"[netlist]",
            netlist,
            "[connectors]",
            a + " 4 1 0 0 - x -1",
            b + " 4 0 0 0 - x -1",
            "[switches]",
            a + " W01 COM",
            "[fixture]",
            QStringLiteral("%1 %2 1").arg(1 + rng.Pick(60)).arg(a),
            QStringLiteral("%1 %2 2").arg(61 + rng.Pick(60)).arg(b),
            "[pins]",
            b + " 1 *UNC*",
            "[groups]",
            QStringLiteral("G%1 %2 1 X RED").arg(rng.Pick(10)).arg(a),
            "[reverse]",
            QStringLiteral("1 %1 1 %2 2").arg(a, b)};
}

// The connectors of the file that takes them away: none, or one of those
// named kept with a new one, or new ones only.
QStringList KeptAndNew(Rng& rng, const QStringList& named, bool none)
{
    QStringList names;
    if (none) return names;
    if (!named.isEmpty() && rng.Chance(50)) names << rng.Of(named);
    for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i) names << NewName(rng);
    return names;
}

// The step's first file, when no row names a connector of the netlist (and
// now and then besides); for a copy, it brings them to MAIN, the netlist on
// screen after an import.
QStringList Prepare(Rng& rng, QStringList& files, QString& netlist, QStringList& named, bool copy)
{
    CNetList* n = Target();
    netlist = n ? n->NetlistName() : QStringLiteral("MAIN");
    named = n ? NamedAndHeld(*n) : QStringList();
    QStringList data;
    if (named.isEmpty() || rng.Chance(20)) {
        if (copy) netlist = QStringLiteral("MAIN");
        data = BringingLines(rng, netlist, named);
        data << kNextFile;
        files << QStringLiteral("Pid/explorer.pid");
    }
    return data;
}

// Imports one PID file of lines; false when a dialog is left up.
bool ImportPid(Explorer& x, const QStringList& lines, Effects& e, const char* kind = "connpid")
{
    QFile f(x.Path("Pid/explorer.pid"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write((lines.join('\n') + '\n').toUtf8());
    f.close();
    const PidImportMark mark = MarkPidImport(x);
    TriggerTool(x, "ID_ImportPID", e);
    Explorer::Settle();
    NotePidImport(x, kind, mark);
    return !QApplication::activeModalWidget();
}

}  // namespace

bool ImportPidLines(Explorer& x, const QStringList& lines, Effects& e, const char* kind)
{
    return ImportPid(x, lines, e, kind);
}

bool GenConnectorPid(Explorer&, Rng& rng, Step& s)
{
    if (!modGlobals::g().ProgramOpen) return false;
    QStringList files;
    QString netlist;
    QStringList named;
    QStringList data = Prepare(rng, files, netlist, named, false);
    data << "[netlist]" << netlist << "[connectors]";
    for (const QString& name : KeptAndNew(rng, named, rng.Chance(35))) data << name + " 4 1 0 0 - x -1";
    // Rows of the same file naming a connector it took away.
    if (!named.isEmpty() && rng.Chance(30)) data << "[switches]" << rng.Of(named) + " S1 C1";
    files << QStringLiteral("Pid/explorer.pid");
    s.data = data;
    s.files = files + s.files;
    return true;
}

void RunConnectorPid(Explorer& x, const Step& s, Effects& e)
{
    const qsizetype next = s.data.indexOf(kNextFile);
    if (next >= 0 && !ImportPid(x, s.data.mid(0, next), e)) return;
    ImportPid(x, s.data.mid(next + 1), e);
}

bool GenConnectorCopy(Explorer&, Rng& rng, Step& s)
{
    if (!modGlobals::g().ProgramOpen) return false;
    QStringList files;
    QString netlist;
    QStringList named;
    QStringList data = Prepare(rng, files, netlist, named, true);
    // Now and then with switch programming on and Switches Qty that differ
    // from the switch rows the target holds (a count of 0 where the rows
    // name one, or of 2): the copy leaves each connector as many switch rows
    // as its count; then Compile.
    const bool counts = rng.Chance(35);
    if (counts) {
        if (data.isEmpty()) {
            data << "[netlist]" << netlist << "[properties]" << "Switches 1" << kNextFile;
            files << QStringLiteral("Pid/explorer.pid");
        } else {
            data.insert(data.indexOf(kNextFile), "[properties]");
            data.insert(data.indexOf(kNextFile), "Switches 1");
        }
        s.arg = QStringLiteral("compile");
    }
    for (const QString& name : KeptAndNew(rng, named, false))
        data << (counts ? QStringLiteral("%1|%2|4|%3").arg(tblConnector).arg(name).arg(rng.Pick(3))
                        : QStringLiteral("%1|%2|4").arg(tblConnector).arg(name));
    files << QStringLiteral("Sources/conn%1.tvf").arg(rng.Pick(4));
    s.data = data;
    s.files = files + s.files;
    s.modal.prepend("ok");
    return true;
}

// The PID file first, if the step has one; then the copy into the
// Connectors window (the import leaves its netlist on screen, or MAIN).
void RunConnectorCopy(Explorer& x, const Step& s, Effects& e)
{
    const qsizetype next = s.data.indexOf(kNextFile);
    if (next >= 0 && !ImportPid(x, s.data.mid(0, next), e)) return;
    e.tablesBeforeCopy = TakeSnapshot();
    Step copy = s;
    copy.data = s.data.mid(next + 1);
    copy.files = QStringList{s.files.value(next >= 0 ? 1 : 0)};
    copy.arg.clear();
    RunCopyFile(x, copy, e);
    if (s.arg == QLatin1String("compile") && !QApplication::activeModalWidget())
        CompileNow(x, e, QStringLiteral("conncopy: Switches Qty against the switch rows"));
}

// Copy Table from Other Tab into a window of the netlist on screen, of
// every kind of table it copies; into Connectors mostly, while other tables
// of the netlist name its connectors. A PID file comes first where it is
// needed: one bringing connectors with rows naming them to the netlist, and
// a netlist of other connectors to copy from where there is only the one.
bool GenCopyTab(Explorer&, Rng& rng, Step& s)
{
    const auto& g = modGlobals::g();
    CNetList* target = Target();
    if (!g.ProgramOpen || !target) return false;
    static const QStringList tools{"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_Groups",
                                   "ID_Fixture", "ID_ReversiblePairs", "ID_Switches"};
    QString tool = rng.Chance(45) ? QStringLiteral("ID_Connectors") : rng.Of(tools);
    // Now and then into the MANUAL NETLISTS tab's fixture, the table of
    // its own its tab shows beside its code rows (another netlist's fixture
    // rows name connectors the tab lacks), then Compile.
    bool intoTheTab = false;
    for (CNetList* n : g.NetlistCollection.Items())
        if (n && IsTheTab(*n) && rng.Chance(30)) {
            target = n;
            intoTheTab = true;
            tool = QStringLiteral("ID_Fixture");
        }
    const QString netlist = target->NetlistName();
    QStringList others;
    for (const CNetList* n : g.NetlistCollection.Items())
        if (n && n != target && n->netlistType == 0) others << n->NetlistName();
    QStringList data, named;
    if (!intoTheTab && tool == "ID_Connectors" && (NamedAndHeld(*target).isEmpty() || rng.Chance(20)))
        data = BringingLines(rng, netlist, named);
    QString source = others.isEmpty() ? QString() : rng.Of(others);
    bool compile = intoTheTab;
    if (source.isEmpty() || rng.Chance(15)) {
        source = QStringLiteral("ZN%1").arg(rng.Pick(1000));
        data << "[netlist]" << source << "[connectors]";
        QStringList connectors;
        for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i) {
            connectors << NewName(rng);
            data << connectors.last() + " 4 1 0 0 - x -1";
        }
        // Now and then the netlist copied from holds rows of the table copied
        // that break a rule between rows (a twin, one in other letters); the
        // copy is then compiled, for the `gate` check.
        // Now and then, copying connectors, switch programming on and the
        // switch rows of each connector copied in the netlist copied from:
        // the copy brings them with their connectors; then Compile.
        if (tool == "ID_Connectors" && rng.Chance(35)) {
            data << "[properties]" << "Switches 1" << "[switches]";
            for (const QString& c : connectors) data << c + " W01 COM";
            compile = true;
        } else if (rng.Chance(40)) {
            const QString c = connectors.first(), w = QStringLiteral("ZW%1").arg(rng.Pick(100000));
            const QStringList twins = tool == "ID_ReversiblePairs"
                                          ? QStringList{"[reverse]", "7 " + c + " 1 " + c + " 2", "7 " + c + " 3 " + c + " 4"}
                                      : tool == "ID_Groups"  ? QStringList{"[groups]", "G1 " + c + " 1 X RED", "G2 " + c.toLower() + " 1 X RED"}
                                      : tool == "ID_Switches" ? QStringList{"[properties]", "Switches 1", "[switches]", c + " W01 COM", c + " W01 COM"}
                                      : tool == "ID_Pins"    ? QStringList{"[wires]", w + " X RED", "[pins]", c + " 1 *UNC*", c + " 1 " + w}
                                      : tool == "ID_Wires"   ? QStringList{"[wires]", w + " X RED", w.toLower() + " X BLU"}
                                      : tool == "ID_Connectors" ? QStringList{"[connectors]", c + " 4 1 0 0 - x -1", c.toLower() + " 4 1 0 0 - x -1"}
                                                                : QStringList();
            data += twins;
            compile = !twins.isEmpty();
        }
    }
    if (netlist.contains('|') || source.contains('|')) return false;
    if (!data.isEmpty()) s.files.prepend(QStringLiteral("Pid/explorer.pid"));
    s.data = data;
    s.arg = QStringList{netlist, tool, source}.join('|') + (compile ? QStringLiteral("|compile") : QString());
    s.modal.prepend("choose:" + source);
    return true;
}

// The PID file first, if the step has one; then the netlist's tab, its
// window, and the copy from the netlist chosen in the dialog.
void RunCopyTab(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    if (a.size() != 3 && a.size() != 4) return;
    // The step copies a table: what its clicks would choose alone, it chooses.
    const StepChooses chooses{e};
    if (!s.data.isEmpty() && !ImportPid(x, s.data, e)) return;
    e.tablesBeforeCopy = TakeSnapshot();
    const BeforeCommand start = MarkBeforeCommand(x);
    Step tab;
    tab.arg = a[0];
    RunTab(x, tab, e);
    Explorer::Settle();
    if (StoppedByCancel(x, start, e)) return;
    if (const CNetList* n = modGlobals::g().CurrentNetlist; n && IsTheTab(*n)) {
        // The tab shows its fixture window of itself: a click activates it
        // (one linked to MAIN's shows MAIN's rows, and takes no copy).
        auto* w = n->FixtureTable ? dynamic_cast<TableEditorTemplate*>(n->FixtureTable->TableForm.get()) : nullptr;
        if (a[1] != QLatin1String("ID_Fixture") || !w || !w->isVisible() || w->ReadOnly() || !w->TDBGrid1) return;
        NoteClickedWindow(w->TDBGrid1, e);
        Click(w->TDBGrid1->viewport(), QPoint(2, 2));
    } else if (!TriggerTool(x, a[1], e)) {
        return;
    }
    Explorer::Settle();
    if (QApplication::activeModalWidget() || StoppedByCancel(x, start, e)) return;
    // The copy is a command of its own: a Cancel to its question keeps the
    // screen the tab and the window's command left.
    const BeforeCommand copying = MarkBeforeCommand(x);
    TriggerTool(x, "ID_CopyTablefromOtherTab", e);
    Explorer::Settle();
    if (StoppedByCancel(x, copying, e)) return;
    // Then Compile, where the netlist copied from held rows breaking a rule
    // or the copy went into the MANUAL NETLISTS tab.
    if (a.value(3) == QLatin1String("compile"))
        CompileNow(x, e, (modNames::SameName(a[0], QStringLiteral("MANUAL NETLISTS")) ? "copytab into MANUAL NETLISTS: "
                                                                                   : "copytab: ") + a[1].mid(3));
}

}  // namespace explorer::steps
