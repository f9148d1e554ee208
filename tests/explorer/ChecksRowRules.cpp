// The rules a window's typing holds each row to against the other rows,
// written here as the explorer holds them (never asked of the program's
// checks): no twin where typing refuses one, a wire on at most two ends, a
// pin left unconnected in one row only. Names (connectors, wires, colours,
// and a connector a row names) are compared as the program compares names,
// letter case and outer blanks aside; pins and other texts trimmed, as they
// are. A stored row that breaks one came
// by a road that skipped the window's check: a fault, unless the road is one
// that brings rows as they come (a program read from its file, an import,
// Copy Table from Other Tab), whose rows the compile names.
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace explorer {

namespace {

const QString kNone = QStringLiteral("(none)");
const char* const kUnique = "Value already Exists! Enter a unique value.";
const char* const kConnectorPin = "No Duplicate Connector/Pin Designations!";

// How a column's cells are the same: a name of one kind (a connector, a
// wire, a colour: letter case and outer blanks aside, as the program
// compares names, modNames), or a text (a pin, a switch's name, a test
// point, a number: outer blanks aside, letters as they are).
enum class Same { Name, Text };

// A rule against twins: no two rows of the table hold the same values in
// these columns, each compared as its column compares. The columns a value is
// required in: a row without one there is the column rule's.
struct TwinRule {
    int table;
    std::vector<std::pair<int, Same>> columns;
    std::vector<int> required;
    const char* refusal;
};

constexpr auto kName = Same::Name;
constexpr auto kText = Same::Text;

const std::vector<TwinRule>& TwinRules()
{
    static const std::vector<TwinRule> rules{
        {tblConnector, {{0, kName}}, {0}, kUnique},                    // the connector's name
        {tblWire, {{0, kName}}, {0}, kUnique},                         // the wire's name
        {tblColor, {{0, kText}}, {0}, kUnique},                        // the colour's number
        {tblColor, {{1, kName}}, {1}, kUnique},                        // the colour's name
        {tblMessage, {{0, kText}}, {0}, kUnique},                      // the message's number
        {tblReversible, {{0, kText}}, {0}, kUnique},                   // the pair's number
        {tblGroups, {{1, kName}, {2, kText}}, {1, 2}, kConnectorPin},  // connector and pin, in any group
        {tblFixture, {{0, kText}}, {0}, "No Duplicate Test Pin Locations!"},  // the test point
        {tblFixture, {{1, kName}, {2, kText}}, {1, 2}, kConnectorPin},        // connector and pin
        {tblPin, {{0, kName}, {1, kText}, {2, kName}}, {0, 1}, "Connector/Pin/Wire Exists!"},  // connector, pin, wire
        {tblSwitches, {{0, kName}, {1, kText}}, {0, 1}, "No Duplicate Switch Names!"},  // a switch's name in its connector
    };
    return rules;
}

QString Cell(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

// A cell as its column compares it (a name in the form names are kept in).
QString Key(const RowStore& rows, int r, int c, Same how)
{
    const QString cell = Cell(rows, r, c);
    return how == Same::Name ? modNames::NameKey(cell) : cell;
}

// The stored rows of a table (1-based) the judging takes: a row a window
// holds while it is typed is not stored yet.
std::vector<int> StoredRows(const CTable& t, const Judging& j)
{
    std::vector<int> out;
    for (int r = 1; r <= t.gridarray.UpperBound(1); ++r)
        if (!j.leftOut.count({&t, r})) out.push_back(r);
    return out;
}

void Twins(const CNetList& n, const CTable& t, const Judging& j, std::map<QString, int>& out)
{
    for (const TwinRule& rule : TwinRules()) {
        if (rule.table != t.TableIndex) continue;
        std::map<QStringList, std::vector<int>> held;
        for (int r : StoredRows(t, j)) {
            QStringList key;
            for (const auto& [c, how] : rule.columns) key << Key(t.gridarray, r, c, how);
            bool missing = false;
            for (int c : rule.required) missing = missing || Cell(t.gridarray, r, c).isEmpty();
            if (!missing) held[key].push_back(r);
        }
        for (const auto& [key, rows] : held) {
            if (rows.size() < 2) continue;
            const QString what = QStringLiteral("%1 %2 rows holding \"%3\" (typing refuses a twin: \"%4\")")
                                     .arg(j.NameOf(n), CNetList::GetTableName(qint16(t.TableIndex)), key.join(" | "),
                                          QLatin1String(rule.refusal));
            out[what] = int(rows.size());
            // Each but the one typed first.
            j.Place(what, t, rows, int(rows.size()) - 1);
        }
    }
}

// A wire's ends: its pin rows, splice rows and the components' two wire
// columns of one netlist. "(none)" is no wire, nor is an empty cell.
void WireEnds(const CNetList& n, const Judging& j, std::map<QString, int>& out)
{
    std::map<QString, int> ends;
    std::map<QString, std::vector<std::pair<const CTable*, int>>> at;
    const std::pair<const CTable*, std::vector<int>> places[] = {
        {n.PinTable.get(), {2}}, {n.SpliceTable.get(), {1}}, {n.ComponentTable.get(), {2, 3}}};
    for (const auto& [table, columns] : places) {
        if (!table || !j.Takes(n, table->TableIndex)) continue;
        for (int r : StoredRows(*table, j))
            for (int c : columns)
                if (const QString wire = Cell(table->gridarray, r, c); !wire.isEmpty() && wire != kNone) {
                    ++ends[modNames::NameKey(wire)];
                    at[modNames::NameKey(wire)].emplace_back(table, r);
                }
    }
    for (const auto& [wire, count] : ends) {
        if (count <= 2) continue;
        const QString what = QStringLiteral("%1 wire \"%2\" on its pin, splice and component rows (typing refuses a "
                                            "third end: \"Wire Can Not Appear More than Twice!\")")
                                 .arg(j.NameOf(n), wire);
        out[what] = count;
        // The rows holding the ends: two rows at most hold the two ends kept
        // (a component row may hold both), the others break the rule.
        std::map<const CTable*, std::vector<int>> rows;
        std::set<std::pair<const CTable*, int>> distinct(at[wire].begin(), at[wire].end());
        for (const auto& [table, r] : distinct) rows[table].push_back(r);
        const int breaking = std::max(1, int(distinct.size()) - 2);
        for (const auto& [table, list] : rows) j.Place(what, *table, list, breaking);
    }
}

// A pin left unconnected ("(none)" for its wire) stands in one row only:
// typing refuses another row of it ("Connector/Pin is Unconnected
// Elsewhere!", or "Connector/Pin Already Contains Wire Definition!" for an
// unconnected row of a pin that has a wire).
void UnconnectedPins(const CNetList& n, const Judging& j, std::map<QString, int>& out)
{
    const CTable* pins = n.PinTable.get();
    if (!pins || !j.Takes(n, tblPin)) return;
    std::map<QStringList, std::pair<std::vector<int>, bool>> held;  // rows, one unconnected
    for (int r : StoredRows(*pins, j)) {
        const QStringList pin{Key(pins->gridarray, r, 0, kName), Cell(pins->gridarray, r, 1)};
        if (pin[0].isEmpty() || pin[1].isEmpty()) continue;
        auto& [rows, unconnected] = held[pin];
        rows.push_back(r);
        unconnected = unconnected || Cell(pins->gridarray, r, 2) == kNone;
    }
    for (const auto& [pin, h] : held) {
        if (!h.second || h.first.size() < 2) continue;
        const QString what = QStringLiteral("%1 Pin rows of \"%2\", one unconnected (typing refuses another row of "
                                            "it: \"Connector/Pin is Unconnected Elsewhere!\")")
                                 .arg(j.NameOf(n), pin.join(" | "));
        out[what] = int(h.first.size());
        j.Place(what, *pins, h.first, 1);
    }
}

// A reversible pair's ends: the first end of a pair is no end of another
// pair, nor the second end of its own; second ends may repeat. Two pairs
// conflict when the first end of either is an end of the other, whichever
// stands first (typing either after the other is refused: "No Duplicate
// Connector/Pin Designations!"): one verdict whatever their order. Counted
// by the first end: the rows naming it at either end, where more than one
// does.
void ReversibleEnds(const CNetList& n, const Judging& j, std::map<QString, int>& out)
{
    const CTable* pairs = n.ReverseTable.get();
    if (!pairs || !j.Takes(n, tblReversible)) return;
    std::set<QStringList> firstEnds;
    std::map<QStringList, std::vector<int>> naming;  // rows naming an end, each row once
    for (int r : StoredRows(*pairs, j)) {
        const QStringList a{Key(pairs->gridarray, r, 1, kName), Cell(pairs->gridarray, r, 2)};
        const QStringList b{Key(pairs->gridarray, r, 3, kName), Cell(pairs->gridarray, r, 4)};
        const bool aHeld = !a[0].isEmpty() && !a[1].isEmpty();
        const bool bHeld = !b[0].isEmpty() && !b[1].isEmpty();
        if (aHeld && a == b) {
            const QString what =
                QStringLiteral("%1 Reversible rows whose two ends are both \"%2\" (typing refuses them: \"%3\")")
                    .arg(j.NameOf(n), a.join(" | "), QLatin1String(kConnectorPin));
            ++out[what];
            j.Place(what, *pairs, {r});
        }
        if (aHeld) {
            firstEnds.insert(a);
            naming[a].push_back(r);
        }
        if (bHeld && b != a) naming[b].push_back(r);
    }
    for (const QStringList& end : firstEnds) {
        const std::vector<int>& rows = naming[end];
        if (rows.size() < 2) continue;
        const QString what = QStringLiteral("%1 Reversible rows naming \"%2\", the first end of a pair, at either "
                                            "end (typing either after the other is refused: \"%3\")")
                                 .arg(j.NameOf(n), end.join(" | "), QLatin1String(kConnectorPin));
        out[what] = int(rows.size());
        // One of them at least: which depends on the other pairs refused.
        j.Place(what, *pairs, rows, 1);
    }
}

// A connector's Pins Qty bounds the pins its rows use: the pin rows naming
// it use no more pins (their pin texts, letter case aside) than it has, and
// the group rows naming it are no more than it has (typing the row that
// goes beyond is refused: "This Pin Exceeds the Maximum Number of Pins
// defined for this Connector !"). A connector the netlist does not hold, or
// holds twice, is another rule's.
void PinCounts(const CNetList& n, const Judging& j, std::map<QString, int>& out)
{
    const CTable* connectors = n.ConnectorTable.get();
    if (!connectors || !j.Takes(n, tblConnector)) return;
    std::map<QString, std::pair<QString, int>> held;  // name key -> name, Pins Qty
    std::map<QString, int> seen;
    for (int r : StoredRows(*connectors, j)) {
        const QString name = Cell(connectors->gridarray, r, 0);
        const QString key = modNames::NameKey(name);
        bool number = false;
        const int qty = Cell(connectors->gridarray, r, 1).toInt(&number);
        if (key.isEmpty() || ++seen[key] > 1 || !number) {
            held.erase(key);
            continue;
        }
        held[key] = {name, qty};
    }
    const std::pair<const CTable*, bool> tables[] = {{n.PinTable.get(), true}, {n.GroupTable.get(), false}};
    for (const auto& [table, pins] : tables) {
        if (!table || !j.Takes(n, table->TableIndex)) continue;
        const int connectorColumn = pins ? 0 : 1, pinColumn = pins ? 1 : 2;
        std::map<QString, std::set<QString>> used;
        std::map<QString, std::vector<int>> rows;
        for (int r : StoredRows(*table, j)) {
            const QString key = Key(table->gridarray, r, connectorColumn, kName);
            if (!held.count(key)) continue;
            used[key].insert(Cell(table->gridarray, r, pinColumn).toUpper());
            rows[key].push_back(r);
        }
        for (const auto& [key, list] : rows) {
            const int using_ = pins ? int(used[key].size()) : int(list.size());
            const auto& [name, qty] = held[key];
            if (using_ <= qty) continue;
            const QString what = QStringLiteral("%1 %2 rows on connector \"%3\" of Pins Qty %4 using more pins than "
                                                "it has (typing refuses the pin beyond: \"This Pin Exceeds the Maximum "
                                                "Number of Pins defined for this Connector !\")")
                                     .arg(j.NameOf(n), CNetList::GetTableName(qint16(table->TableIndex)), name)
                                     .arg(qty);
            out[what] = using_;
            // The rows of the pins beyond the count, whichever they are.
            j.Place(what, *table, list, using_ - std::max(0, qty));
        }
    }
}

}  // namespace

void Judging::Place(const QString& what, const CTable& t, const std::vector<int>& rows, int breaking) const
{
    if (!places) return;
    BreakRows& b = (*places)[what];
    for (int r : rows) b.rows.emplace(&t, r);
    b.breaking = breaking;
}

QString Judging::NameOf(const CNetList& n) const
{
    if (names)
        if (const auto was = names->find(&n); was != names->end()) return was->second;
    return n.NetlistName();
}

RowsLeftOut RowsBeingTyped()
{
    RowsLeftOut out;
    for (TableEditorTemplate* w : TableWindows())
        if (w->EditPending()) out.emplace(w->ParentTable(), w->grid().bookmark());
    return out;
}

std::map<QString, int> RowRuleBreaks(const Judging& j)
{
    std::map<QString, int> out;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id)
            if (const CTable* t = n->GetTable(qint16(id)); t && j.Takes(*n, id)) Twins(*n, *t, j, out);
        WireEnds(*n, j, out);
        UnconnectedPins(*n, j, out);
        ReversibleEnds(*n, j, out);
        PinCounts(*n, j, out);
    }
    return out;
}

std::map<QString, int> RowRuleBreaks(bool withRowsInEdit, const NetlistNames* names)
{
    Judging j;
    if (!withRowsInEdit) j.leftOut = RowsBeingTyped();
    j.names = names;
    return RowRuleBreaks(j);
}

namespace {
// For a break of a connector's Pins Qty: whether it is the step's rows'
// (the stored pin or group rows naming it changed in the step, or the
// netlist held that connector once with that count before); false where
// only the connector's count or name changed (its window takes any count:
// a count typed, a connector added by Add New Connector, a twin of it cut);
// true for any other break.
bool RowsBeyondTheirConnector(const QString& what, const Snapshot& before,
                              const std::set<std::pair<QString, int>>& inEditBefore)
{
    static const QRegularExpression count(
        QStringLiteral("^(.*) (\\S+) rows on connector \"(.*)\" of Pins Qty (\\d+) using more pins"));
    const QRegularExpressionMatch m = count.match(what);
    if (!m.hasMatch()) return true;
    const QString netlist = m.captured(1).toUpper();
    const int rowsTable = m.captured(2) == CNetList::GetTableName(tblGroups) ? tblGroups : tblPin;
    const QString rowsKey = netlist + "/" + QString::number(rowsTable);
    const Snapshot now = TakeSnapshot();
    std::set<std::pair<QString, int>> inEditNow;
    for (const auto& [table, row] : RowsBeingTyped()) inEditNow.emplace(KeyOf(table), row);
    // The stored rows naming the connector, as they were and as they are
    // (a row in edit, a refused paste's among them, is not stored yet and
    // counts for no break): the same rows, the break is the connector's
    // change.
    const int connectorColumn = rowsTable == tblGroups ? 1 : 0;
    const QString connector = modNames::NameKey(m.captured(3));
    const auto naming = [&](const Snapshot& s, const std::set<std::pair<QString, int>>& inEdit) {
        std::multiset<QString> out;
        if (const auto t = s.find(rowsKey); t != s.end())
            for (int r = 0; r < int(t->second.size()); ++r) {
                const QString& row = t->second[r];
                if (!inEdit.count({rowsKey, r + 1}) &&
                    modNames::NameKey(row.section('\t', connectorColumn, connectorColumn)) == connector)
                    out.insert(row);
            }
        return out;
    };
    if (naming(before, inEditBefore) != naming(now, inEditNow)) return true;
    // The same rows: the step's only where the netlist held the connector
    // with that count before, once (a connector held twice, a twin in other
    // letters among them, bounds no rows until one of the two goes).
    const auto table = before.find(netlist + "/" + QString::number(tblConnector));
    if (table == before.end()) return false;
    int held = 0;
    bool sameCount = false;
    for (const QString& row : table->second) {
        const QStringList cells = row.split('\t');
        if (modNames::NameKey(cells.value(0)) != connector) continue;
        ++held;
        sameCount = cells.value(1).trimmed() == m.captured(4);
    }
    return held == 1 && sameCount;
}
}  // namespace

namespace {
// The connectors the step may have renamed: "NETLIST/new name" (names as
// the program compares them) -> the old names it may have had. A connector
// row in its place with another name, and, where the step also added or
// took rows (a paste beside the rename moves the rows' places), each name
// the netlist held before and holds no more for each name it did not hold.
std::map<QString, std::set<QString>> RenamedConnectors(const Snapshot& before)
{
    std::map<QString, std::set<QString>> out;
    const QString connectors = QStringLiteral("/%1").arg(tblConnector);
    const auto names = [](const QStringList& rows) {
        std::set<QString> out;
        for (const QString& row : rows)
            if (const QString name = modNames::NameKey(row.section('\t', 0, 0)); !name.isEmpty()) out.insert(name);
        return out;
    };
    for (const auto& [key, rows] : TakeSnapshot()) {
        if (!key.endsWith(connectors)) continue;
        const auto was = before.find(key);
        if (was == before.end()) continue;
        const QString netlist = key.chopped(connectors.size());
        for (int r = 0; r < int(std::min(rows.size(), was->second.size())); ++r) {
            const QString now = modNames::NameKey(rows[r].section('\t', 0, 0));
            const QString then = modNames::NameKey(was->second[r].section('\t', 0, 0));
            if (!now.isEmpty() && !then.isEmpty() && now != then) out[netlist + "/" + now].insert(then);
        }
        const std::set<QString> held = names(was->second), holds = names(rows);
        for (const QString& now : holds) {
            if (held.count(now)) continue;
            for (const QString& then : held)
                if (!holds.count(then)) out[netlist + "/" + now].insert(then);
        }
    }
    return out;
}

// A twin of switch names under a connector the step renamed, as it stood
// under each old name it may have had: the switch rows follow their
// connector's name, and a twin the tables held before is no break of the
// step's.
QStringList AsBeforeTheRename(const QString& what, const std::map<QString, std::set<QString>>& renamed)
{
    static const QRegularExpression twin(QStringLiteral("^(.*) Switches rows holding \"(.*) \\| (.*)\" \\(typing"));
    const QRegularExpressionMatch m = twin.match(what);
    if (!m.hasMatch()) return {};
    const auto old = renamed.find(m.captured(1).toUpper() + "/" + m.captured(2));
    if (old == renamed.end()) return {};
    QStringList out;
    for (const QString& name : old->second) {
        QString was = what;
        out << was.replace(m.capturedStart(2), m.capturedLength(2), name);
    }
    return out;
}
}  // namespace

namespace checks {

namespace {
// The step imported rows (a PID file, an older archive, Copy Table from
// Other File) or copied a table from another tab.
bool Imported(const CheckContext& c)
{
    static const QStringList imports{"pid", "archive", "copyfile", "conncopy", "connpid"};
    return imports.contains(c.step.kind) || c.effects.imported || c.effects.copiedFromAnotherTab;
}

// The step brought rows as they stand: a program read from its file (an
// older archive among them) or read again, Copy Table from Other Tab, or
// another command that replaces tables with rows no window checked. A PID
// file and Copy Table from Other File hold the rows they bring to these
// rules (the later of two that break one together is refused), so a step of
// theirs is judged.
bool BroughtAsTheyStand(const CheckContext& c)
{
    const Effects& e = c.effects;
    return e.copiedFromAnotherTab || e.replacedAsTheyStand || e.readsProgramAgain || c.ReadAProgram();
}
}  // namespace

// No stored row breaks a rule its window's typing holds it to, beyond what
// the tables broke before the step (the rows of a program read, of an
// import), unless the step brought rows as they come. A step that read a
// program and then pasted into it is judged from the program it read.
bool RowsMeetTheirWindowsRules(CheckContext& c)
{
    const auto& read = c.effects.readBeforePaste;
    if (!modGlobals::g().ProgramOpen ||
        (read ? Imported(c) && !c.effects.importedAfterRead : BroughtAsTheyStand(c)))
        return true;
    const std::map<QString, int>& before = read ? read->rowRuleBreaks : c.before.rowRuleBreaks;
    // A row in edit the step gave up (Escape, Abort Edit, OK to "New data
    // will be lost.") is its stored row again, as it stood before the step.
    const bool gaveUp = c.effects.everyRowActedOn || c.Answered(LostText(), true);
    const auto held = [&](const QString& what) {
        const auto was = before.find(what);
        int n = was == before.end() ? 0 : was->second;
        if (const auto with = c.before.rowRuleBreaksWithEdits.find(what);
            gaveUp && !read && with != c.before.rowRuleBreaksWithEdits.end())
            n = std::max(n, with->second);
        return n;
    };
    const std::map<QString, std::set<QString>> renamed = RenamedConnectors(read ? read->tables : c.before.tables);
    // Each netlist told by the name it had before the step: a netlist
    // renamed keeps the breaks it held.
    for (const auto& [what, count] : RowRuleBreaks(false, read ? nullptr : &c.before.netlistNames)) {
        int was = held(what);
        for (const QString& before : AsBeforeTheRename(what, renamed)) was = std::max(was, held(before));
        if (count <= was) continue;
        // Rows beyond a connector's Pins Qty that the step's change of the
        // connector made (a smaller count typed, a connector of that name
        // new): the connector's window takes such a count.
        if (!RowsBeyondTheirConnector(what, read ? read->tables : c.before.tables,
                                      read ? std::set<std::pair<QString, int>>() : c.before.rowsInEdit))
            continue;
        return c.x.Fail(QStringLiteral("a stored row breaks a rule its window's typing holds it to: %1: %2 of them, "
                                       "%3 before (asked: %4; %5)")
                            .arg(what)
                            .arg(count)
                            .arg(was)
                            .arg(c.AskedList(), c.Where()));
    }
    return true;
}

}  // namespace checks

}  // namespace explorer
