// The switch rows a copy or an import brings or takes. While switch
// programming is on, a netlist's switch rows follow its connector rows: each
// connector holds as many as its Switches Qty (the Connectors window adds
// and takes them away as the count is typed). Copy Table from Other Tab of
// the Connectors brings each connector's switch rows as the other tab holds
// them; an import (a PID file, Copy Table from Other File) leaves every
// connector it brings with as many as its count. Rows a copy into the
// Connectors takes away with their connector are listed in its question or
// its report.
// Judged from the tables alone, never asking the program's checks.
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace explorer {

namespace {

constexpr int kConnectorName = 0, kConnectorSwitches = 2;
constexpr int kSwitchConnector = 0, kSwitchName = 1;

// One connector of a netlist as the switch rows see it: its Switches Qty as
// written, whether it is named once, and the names of its switch rows in
// their order.
struct Block {
    QString name;
    QString qty;
    int rows = 0;  // connector rows of that name
    QStringList switches;
    // The count its switch rows are held to; none for a connector named
    // twice or a count that is no number.
    std::optional<int> Count() const
    {
        if (rows != 1) return std::nullopt;
        if (qty.isEmpty()) return 0;
        bool ok = false;
        const int n = qty.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    bool Broken() const { return Count() && *Count() != int(switches.size()); }
    bool operator==(const Block& o) const { return qty == o.qty && switches == o.switches; }
};

QString CellOf(const QString& row, int c) { return legacy::Trim(row.section(QLatin1Char('\t'), c, c)); }

// Each netlist (by its key's name) with its connectors (by name key): the
// connectors of its connector rows and those its switch rows name.
using Blocks = std::map<QString, std::map<QString, Block>>;

Blocks BlocksOf(const Snapshot& s)
{
    Blocks out;
    for (const auto& [key, rows] : s) {
        const QString netlist = key.section(QLatin1Char('/'), 0, -2);
        const int table = key.section(QLatin1Char('/'), -1).toInt();
        if (netlist == QLatin1String("MANUAL NETLISTS")) continue;
        if (table == tblConnector) {
            for (const QString& r : rows) {
                const QString name = CellOf(r, kConnectorName);
                if (name.isEmpty()) continue;
                Block& b = out[netlist][modNames::NameKey(name)];
                b.name = name;
                b.qty = CellOf(r, kConnectorSwitches);
                ++b.rows;
            }
        } else if (table == tblSwitches) {
            for (const QString& r : rows) {
                const QString name = CellOf(r, kSwitchConnector);
                Block& b = out[netlist][modNames::NameKey(name)];
                if (b.name.isEmpty()) b.name = name;
                b.switches << modNames::NameKey(CellOf(r, kSwitchName));
            }
        }
    }
    return out;
}

bool SwitchesOn() { return legacy::TryCLng(modGlobals::g().ParamList ? modGlobals::g().ParamList->Val(QStringLiteral("Switches")) : QVariant()).value_or(0) != 0; }

// The rows of a connector table as the copy writes them: every column but
// the last (the owning netlist's index).
QStringList CopiedRows(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows) out << r.section(QLatin1Char('\t'), 0, -2);
    return out;
}

// The netlists a Copy Table from Other Tab of the Connectors wrote into:
// their connector rows changed in the step and are now another netlist's,
// column for column.
std::set<QString> CopiedInto(const Snapshot& before, const Snapshot& now)
{
    std::set<QString> out;
    const QString suffix = QStringLiteral("/%1").arg(tblConnector);
    for (const auto& [key, rows] : now) {
        if (!key.endsWith(suffix) || rows.isEmpty()) continue;
        const auto was = before.find(key);
        if (was != before.end() && was->second == rows) continue;
        const QStringList copied = CopiedRows(rows);
        for (const auto& [other, otherRows] : now)
            if (other != key && other.endsWith(suffix) && CopiedRows(otherRows) == copied) {
                out.insert(key.section(QLatin1Char('/'), 0, -2));
                break;
            }
    }
    return out;
}

// Whether some netlist other than netlist holds (or held before the step)
// the connector with the same count and switch rows: a copy brought it as
// it stands there.
bool HeldElsewhere(const Blocks& before, const Blocks& now, const QString& netlist, const QString& key, const Block& b)
{
    for (const Blocks* s : {&before, &now})
        for (const auto& [other, blocks] : *s) {
            if (other == netlist) continue;
            const auto it = blocks.find(key);
            if (it != blocks.end() && it->second.rows == 1 && it->second == b) return true;
        }
    return false;
}

QString Told(const Block& b)
{
    return QStringLiteral("connector \"%1\" of Switches Qty %2 with %3 switch row%4")
        .arg(b.name, b.qty.isEmpty() ? QStringLiteral("0") : b.qty)
        .arg(b.switches.size())
        .arg(b.switches.size() == 1 ? QString() : QStringLiteral("s"));
}

// Whether a message of the step names the text (a whole word, letter case
// aside), its details too.
bool StepNames(const CheckContext& c, const QString& text)
{
    const QString folded = text.toUpper();
    if (folded.isEmpty()) return false;
    const auto word = [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); };
    const auto& shown = c.x.Prompts().shown;
    for (qsizetype i = c.before.shown; i < shown.size(); ++i)
        for (const QString& t : {shown[i].text.toUpper(), shown[i].detail.toUpper()})
            for (qsizetype at = t.indexOf(folded); at >= 0; at = t.indexOf(folded, at + 1)) {
                const qsizetype end = at + folded.size();
                if ((at == 0 || !word(t[at - 1])) && (end == t.size() || !word(t[end]))) return true;
            }
    return false;
}

// Whether the connector is a row the user was typing before the step, while
// switch programming was off, now stored as typed with the switch rows its
// row held before: the step stored it (an import stores the rows in edit
// before it reads) while there were no switch rows to make, as for a row
// stored before the step.
bool TypedWhileSwitchesOff(const CheckContext& c, const QString& netlist, const QString& key, const Block& b)
{
    const auto on = c.before.settings.find(QStringLiteral("Switches"));
    if (on == c.before.settings.end() || legacy::TryCLng(on->second).value_or(0) != 0) return false;
    const Blocks before = BlocksOf(c.before.tables);
    const auto held = before.find(netlist);
    for (const TypedRow& t : c.before.typed) {
        if (!t.table || !TableExists(t.table) || t.table->TableIndex != tblConnector) continue;
        const QString tableKey = KeyOf(t.table);
        if (tableKey.section(QLatin1Char('/'), 0, -2) != netlist ||
            modNames::NameKey(legacy::Trim(t.texts.value(kConnectorName))) != key ||
            legacy::Trim(t.texts.value(kConnectorSwitches)) != b.qty)
            continue;
        // The switch rows of the name its row held before (none for a row
        // being added).
        QStringList switches;
        const auto rows = c.before.tables.find(tableKey);
        if (held != before.end() && rows != c.before.tables.end() && t.bookmark >= 1 && t.bookmark <= rows->second.size()) {
            const auto was = held->second.find(modNames::NameKey(CellOf(rows->second[t.bookmark - 1], kConnectorName)));
            if (was != held->second.end()) switches = was->second.switches;
        }
        if (switches == b.switches) return true;
    }
    return false;
}

// What the step left wrong: connectors of the netlists judged whose switch
// rows are not their count (held so before, unchanged, or as another tab
// holds them where a copy brought them, or typed and stored while switch
// programming was off, aside), and switch rows that went unsaid with their
// connector.
QStringList SwitchRowFaults(const CheckContext& c, const std::function<bool(const QString& netlist)>& judged)
{
    QStringList out;
    const Snapshot now = TakeSnapshot();
    const Blocks before = BlocksOf(c.before.tables), after = BlocksOf(now);
    const std::set<QString> copiedInto =
        c.effects.copiedFromAnotherTab ? CopiedInto(c.before.tables, now) : std::set<QString>();
    if (SwitchesOn()) {
        for (const auto& [netlist, blocks] : after) {
            if (!judged(netlist)) continue;
            const auto was = before.find(netlist);
            for (const auto& [key, b] : blocks) {
                if (!b.Broken()) continue;
                if (was != before.end()) {
                    const auto it = was->second.find(key);
                    if (it != was->second.end() && it->second == b && it->second.rows == b.rows) continue;
                }
                if (copiedInto.count(netlist) && HeldElsewhere(before, after, netlist, key, b)) continue;
                if (TypedWhileSwitchesOff(c, netlist, key, b)) continue;
                out << QStringLiteral("%1 %2").arg(netlist, Told(b));
            }
        }
    }
    // Switch rows gone with their connector in a copy into the Connectors
    // (from another tab or another file): the question the copy asks before
    // it takes rows of other tables away, or its report, names it (a
    // connector renamed by a row the command stored first takes its rows
    // along). A PID file brings the switch rows of the netlists it fills
    // with its own sections.
    const bool copiedConnectors = !copiedInto.empty() || c.effects.copiedFromFileInto.count(tblConnector) > 0;
    if (!copiedConnectors || c.ReadAProgram()) return out;
    const Blocks beforeCopy = c.effects.tablesBeforeCopy ? BlocksOf(*c.effects.tablesBeforeCopy) : before;
    for (const auto& [netlist, blocks] : beforeCopy) {
        const auto now_ = after.find(netlist);
        if (now_ == after.end() || !judged(netlist)) continue;
        for (const auto& [key, b] : blocks) {
            if (b.rows == 0 || b.switches.isEmpty()) continue;
            const auto it = now_->second.find(key);
            if (it != now_->second.end() && it->second.rows > 0) continue;
            if (it != now_->second.end() && !it->second.switches.isEmpty()) continue;  // the connectors' check's
            if (StepNames(c, b.name)) continue;
            bool renamed = false;
            for (const auto& [otherKey, other] : now_->second)
                if (other.rows > 0 && !blocks.count(otherKey) && other.switches == b.switches) renamed = true;
            if (renamed) continue;
            out << QStringLiteral("%1 connector \"%2\" went with its %3 switch row%4 (%5), and no message of the step "
                                  "named it")
                       .arg(netlist, b.name)
                       .arg(b.switches.size())
                       .arg(b.switches.size() == 1 ? QString() : QStringLiteral("s"))
                       .arg(b.switches.join(QLatin1String(", ")));
        }
    }
    return out;
}

bool Report(CheckContext& c, const QString& road, const QStringList& faults)
{
    if (faults.isEmpty()) return true;
    return c.x.Fail(QStringLiteral("%1 left switch rows other than their connectors ask (%2): %3")
                        .arg(road)
                        .arg(faults.size())
                        .arg(faults.mid(0, 6).join(QLatin1String("; "))));
}

}  // namespace

namespace checks {

// Copy Table from Other Tab: the netlists it wrote the connectors of another
// into hold each connector's switch rows as the other tab holds them.
bool SwitchRowsOfACopy(CheckContext& c)
{
    if (!c.effects.copiedFromAnotherTab || !modGlobals::g().ProgramOpen) return true;
    const std::set<QString> into = CopiedInto(c.before.tables, TakeSnapshot());
    if (into.empty()) return true;
    return Report(c, QStringLiteral("Copy Table from Other Tab"),
                  SwitchRowFaults(c, [&into](const QString& n) { return into.count(n) > 0; }));
}

// An import (a PID file, Copy Table from Other File): every connector it
// leaves holds as many switch rows as its count while switch programming is
// on, and none went unsaid.
bool SwitchRowsOfAnImport(CheckContext& c)
{
    if (!c.effects.imported || !modGlobals::g().ProgramOpen) return true;
    return Report(c, QStringLiteral("an import"), SwitchRowFaults(c, [](const QString&) { return true; }));
}

}  // namespace checks

}  // namespace explorer
