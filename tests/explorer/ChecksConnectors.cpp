// The connectors the rows name: no switch, fixture, pin, group or
// reversible-pair row names a connector its netlist does not hold, unless a
// row of that table named it before the step (deleting a connector leaves
// the pins and fixture rows naming it, by design). An import brings no such
// row: a row naming a connector the import left out goes with it; and it
// leaves none: a row the program holds naming a connector the import took
// away (one held before the step) goes with it too. Copy Table from Other
// Tab brings its rows as that tab holds them, and takes away what an import
// takes away.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CFixtureTable.h"
#include "model/CGroupTable.h"
#include "model/CNetList.h"
#include "model/CReverseTable.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QFileInfo>

namespace explorer {

namespace {

// One row naming a connector.
struct Naming {
    QString key;  // "netlist|table|connector", folded
    const CNetList* netlist = nullptr;
    bool held = true;
    const CTable* table = nullptr;
    int row = 0;
    QString where;  // "N1 pins row 3"
    QString connector;
};

QString Cell(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

std::set<QString> ConnectorsOf(const CNetList& n)
{
    std::set<QString> out;
    if (!n.ConnectorTable) return out;
    const RowStore& rows = n.ConnectorTable->gridarray;
    for (int r = 1; r <= rows.UpperBound(1); ++r)
        if (const QString name = Cell(rows, r, 0); !name.isEmpty()) out.insert(modNames::NameKey(name));
    return out;
}

// Every switch, pin, fixture, group and reversible-pair row naming a
// connector (a pair names two), with whether its
// netlist holds it: the fixture's common "0" is none; a fixture linked to
// MAIN's keeps no rows of its own (MAIN's serve it), so MAIN's fixture may
// name the connectors of every netlist linked to it.
std::vector<Naming> Namings()
{
    std::vector<Naming> out;
    const auto& g = modGlobals::g();
    std::set<QString> linked;
    for (const CNetList* n : g.NetlistCollection.Items())
        if (n && n->FixtureTable && n->FixtureTable->gridMain)
            for (const QString& c : ConnectorsOf(*n)) linked.insert(c);
    for (const CNetList* n : g.NetlistCollection.Items()) {
        if (!n) continue;
        const std::set<QString> held = ConnectorsOf(*n);
        const bool main = n == g.MainNetlist;
        const std::pair<const CTable*, int> tables[] = {{n->SwitchesTable.get(), 0},
                                                        {n->PinTable.get(), 0},
                                                        {n->FixtureTable.get(), int(CFixtureTable::colConnector)},
                                                        {n->GroupTable.get(), int(CGroupTable::colConnector)},
                                                        {n->ReverseTable.get(), int(CReverseTable::colConnector1)},
                                                        {n->ReverseTable.get(), int(CReverseTable::colConnector2)}};
        for (const auto& [table, col] : tables) {
            if (!table) continue;
            const bool fixture = table == n->FixtureTable.get();
            if (fixture && n->FixtureTable->gridMain) continue;
            const RowStore& rows = table->gridarray;
            for (int r = 1; r <= rows.UpperBound(1); ++r) {
                const QString name = Cell(rows, r, col);
                if (name.isEmpty() || (fixture && name == QLatin1String("0"))) continue;
                const QString key = modNames::NameKey(name);
                Naming x;
                x.key = modNames::NameKey(n->NetlistName()) + '|' + QString::number(table->TableIndex) + '|' + key;
                x.netlist = n;
                x.held = held.count(key) || (fixture && main && linked.count(key));
                x.table = table;
                x.row = r;
                x.where = QStringLiteral("%1 %2 row %3").arg(n->NetlistName(), CNetList::GetTableName(table->TableIndex)).arg(r);
                x.connector = name;
                out.push_back(x);
            }
        }
    }
    return out;
}

// The step made the program an older archive's: every row is the import's.
bool ImportedArchive(const CheckContext& c)
{
    for (const QString& f : c.step.files)
        if (f.endsWith(QLatin1String(".tav"), Qt::CaseInsensitive)) return true;
    return false;
}

// The step imports a PID file or copies a table from another program file.
bool Imports(const CheckContext& c)
{
    for (const QString& f : c.step.files)
        if (f.endsWith(QLatin1String(".pid"), Qt::CaseInsensitive) || f.startsWith(QLatin1String("Sources/")))
            return true;
    return false;
}

}  // namespace

// Each key, and each key of a row whose netlist held the connector with
// "|held" added.
std::set<QString> ConnectorsNamed()
{
    std::set<QString> out;
    for (const Naming& x : Namings()) {
        out.insert(x.key);
        if (x.held) out.insert(x.key + QStringLiteral("|held"));
    }
    return out;
}

namespace checks {

bool ConnectorsHeld(CheckContext& c)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen) return true;
    // A program read from its file holds what the file holds (an older
    // program file opens whole); an archive's is the import's own.
    const bool another = !c.before.open || c.before.file != g.ProgramFilePath;
    // An archive refused or given up leaves the program as it was.
    const bool archive = ImportedArchive(c) && another;
    const bool opened = another || c.effects.readsProgramAgain || c.x.Prompts().ShowedFileDialog(QStringLiteral("Open"));
    if (opened && !archive) return true;
    // The copy from another tab brings the rows as that tab holds them (the
    // compile names a row whose connector its netlist does not define). A
    // copy into Connectors that takes away a connector rows named is the
    // copy's fault, as an import's is.
    const bool copied = c.effects.copiedFromAnotherTab;
    static const std::set<QString> none;
    const std::set<QString>& before = archive ? none : c.before.connectorsNamed;
    // A row its window holds while it is typed is not stored yet.
    std::set<std::pair<const CTable*, int>> inEdit;
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) inEdit.emplace(w->ParentTable(), w->grid().bookmark());
    const bool imports = Imports(c) || copied;
    // A netlist the step renamed (Rename Netlist Tab) is looked up before the
    // step by the name it had then.
    const auto nameBefore = [&c](const CNetList* n) {
        const auto it = c.before.netlistNames.find(n);
        return modNames::NameKey(it != c.before.netlistNames.end() ? it->second : n->NetlistName());
    };
    // A connector row the user was typing before the step, stored by it (as
    // every command stores the rows in edit first), may rename the
    // connector: the window carries the switch rows along and leaves the pin
    // and fixture rows naming the old name, as it does on any other road.
    std::set<QString> typedConnectors;  // "netlist|connector", folded
    for (const TypedRow& t : c.before.typed) {
        const QString key = KeyOf(t.table);
        const auto rows = c.before.tables.find(key);
        if (key.isEmpty() || rows == c.before.tables.end() || t.bookmark < 1 || t.bookmark > rows->second.size())
            continue;
        for (const CNetList* n : g.NetlistCollection.Items())
            if (n && t.table == n->ConnectorTable.get())
                typedConnectors.insert(nameBefore(n) + '|' +
                                       modNames::NameKey(rows->second[t.bookmark - 1].section('\t', 0, 0).trimmed()));
    }
    for (const Naming& x : Namings()) {
        if (x.held || inEdit.count({x.table, x.row})) continue;
        // An import that took away a connector a row named is the import's
        // fault; one the rows named while it was missing stays theirs.
        const QString key = x.netlist ? nameBefore(x.netlist) + '|' + x.key.section('|', 1) : x.key;
        const bool renamed = typedConnectors.count(key.section('|', 0, 0) + '|' + key.section('|', 2)) > 0;
        const bool takenAway = imports && !renamed && before.count(key + QStringLiteral("|held"));
        if ((before.count(key) || copied) && !takenAway) continue;
        return c.x.Fail(QStringLiteral("%1 names the connector \"%2\", which its netlist does not hold (%3; %4)")
                            .arg(x.where, x.connector,
                                 takenAway ? QStringLiteral("the %1 took it away and left the row")
                                                 .arg(copied ? QStringLiteral("copy") : QStringLiteral("import"))
                                           : QStringLiteral("no row of the table named it before the step"),
                                 c.Where()));
    }
    return true;
}

}  // namespace checks

}  // namespace explorer
