#include "TableSnapshot.h"

#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "programfile/ProgramFileFormat.h"

#include <algorithm>
#include <QMap>

namespace explorer {

QString TableKey(const CNetList& n, int id) { return n.NetlistName().toUpper() + "/" + QString::number(id); }

void ForEachTable(const std::function<void(const QString&, CTable&)>& f)
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id)
            if (CTable* t = n->GetTable(qint16(id))) f(TableKey(*n, id), *t);
    }
}

QString KeyOf(const CTable* t)
{
    QString key;
    if (t) ForEachTable([&](const QString& k, CTable& table) { if (&table == t) key = k; });
    return key;
}

bool TableExists(const CTable* t) { return t && !KeyOf(t).isEmpty(); }

Snapshot TakeSnapshot()
{
    Snapshot s;
    ForEachTable([&](const QString& key, CTable& t) {
        QStringList rows;
        const RowStore& r = t.gridarray;
        for (int row = 1; row <= r.UpperBound(1); ++row) {
            QStringList cells;
            for (int c = r.LowerBound(2); c <= r.UpperBound(2); ++c) cells << r.Value(row, c).toString();
            rows << cells.join('\t');
        }
        s[key] = rows;
    });
    return s;
}

QString SnapshotText(const Snapshot& s)
{
    QString out;
    for (const auto& [k, rows] : s) {
        out += "== " + k + "\n";
        for (const QString& r : rows) out += r + "\n";
    }
    return out;
}

namespace {

// Whether the file keeps column c of table as its own value. A column its
// record leaves out is given by the reader (the row's position, the index of
// the record's netlist) or by the program after reading: what memory holds
// there is bookkeeping nothing reads back. Tables without a record are
// compared whole.
bool KeptByTheFile(int table, int c)
{
    bool recorded = false;
    for (const programfile::TableRecord& r : programfile::TableRecords()) {
        if (r.tableId != table) continue;
        recorded = true;
        for (const programfile::FieldSpec& f : r.fields)
            if (f.column == c) return true;
    }
    return !recorded;
}

// The tables of a snapshot's text without the sequence-instruction list:
// the program builds it anew at every read, by the kind of file it reads
// (only a ".zev" program lists the pattern commands), and no file keeps it.
QStringList KeptLines(const QString& text) { return LinesWithout(text, tblSequenceList); }

}  // namespace

QStringList LinesWithout(const QString& text, int table)
{
    QStringList out;
    bool left = false;
    for (const QString& line : text.split('\n')) {
        if (line.startsWith("== ")) left = line.section('/', -1).toInt() == table;
        if (!left) out << line;
    }
    return out;
}

// A cell left empty in memory reads back as a number where the file keeps
// its column as numbers (0), and a column the file does not keep is not
// compared (KeptByTheFile). Every other cell, and every row, reads back as
// it is (a colour "(none)", which the file writes as 0, as "(none)").
bool SameTables(const QString& memory, const QString& disk)
{
    const QStringList a = KeptLines(memory);
    const QStringList b = KeptLines(disk);
    if (a.size() != b.size()) return false;
    int table = -1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].startsWith("== ")) table = a[i].section('/', -1).toInt();
        if (a[i] == b[i]) continue;
        const QStringList ca = a[i].split('\t');
        const QStringList cb = b[i].split('\t');
        if (ca.size() != cb.size()) return false;
        for (qsizetype c = 0; c < ca.size(); ++c) {
            if (ca[c] == cb[c] || !KeptByTheFile(table, int(c))) continue;
            const auto field = programfile::TableFieldType(table, int(c));
            bool number = false;
            cb[c].toLongLong(&number);
            const bool numberColumn = !field || *field != programfile::FieldType::String;
            if (ca[c].isEmpty() && number && numberColumn) continue;
            return false;
        }
    }
    return true;
}

namespace {

// The rows with the cells of the columns cleared.
QStringList WithoutColumns(const QStringList& rows, std::initializer_list<int> columns)
{
    QStringList out;
    for (const QString& row : rows) {
        QStringList cells = row.split('\t');
        for (int c : columns)
            if (cells.size() > c) cells[c].clear();
        out << cells.join('\t');
    }
    return out;
}

bool OnlyMessageTextsFollowed(const QString& key, const QStringList& before, const QStringList& after,
                              const std::set<QString>& messagesChanged)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || key != TableKey(*main, tblSequence) || !messagesChanged.count(TableKey(*main, tblMessage)))
        return false;
    constexpr int description = 3;  // of the sequence's stored row
    return WithoutColumns(before, {description}) == WithoutColumns(after, {description});
}

bool OnlyComparisonColumnsRefilled(const QString& key, const QStringList& before, const QStringList& after,
                                   const Snapshot& now)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || key.section('/', -1).toInt() != tblFixture) return false;
    constexpr int testPoint = CFixtureTable::colTestPoint, connector = CFixtureTable::colConnector;
    constexpr int pin = CFixtureTable::colPin;
    constexpr int mainConnector = CFixtureTable::colMainConnector, mainPin = CFixtureTable::colMainPin;
    if (WithoutColumns(before, {mainConnector, mainPin}) != WithoutColumns(after, {mainConnector, mainPin}))
        return false;
    // Each refilled row names MAIN's connection at its test point, or none.
    const auto mainRows = now.find(TableKey(*main, tblFixture));
    QMap<QString, QPair<QString, QString>> wired;
    if (mainRows != now.end())
        for (const QString& row : mainRows->second) {
            const QStringList cells = row.split('\t');
            if (cells.size() > pin) wired.insert(cells[testPoint], {cells[connector], cells[pin]});
        }
    for (const QString& row : after) {
        const QStringList cells = row.split('\t');
        if (cells.size() <= mainPin || (cells[mainConnector].isEmpty() && cells[mainPin].isEmpty())) continue;
        const auto it = wired.constFind(cells[testPoint]);
        if (it == wired.constEnd() || it->first != cells[mainConnector] || it->second != cells[mainPin]) return false;
    }
    return true;
}

}  // namespace

// A connector row the step may change renamed its connector: the switch
// rows of the same netlist follow it, each row naming the old name taking
// the new one, nothing else changed.
bool SwitchesFollowTheirConnectors(const QString& key, const QStringList& before, const QStringList& after,
                                   const std::set<QString>& mayChange, const Snapshot& tablesBefore,
                                   const Snapshot& now)
{
    if (key.section('/', -1).toInt() != tblSwitches) return false;
    const QString connectors = key.section('/', 0, -2) + "/" + QString::number(tblConnector);
    const auto was = tablesBefore.find(connectors);
    const auto is = now.find(connectors);
    if (!mayChange.count(connectors) || was == tablesBefore.end() || is == now.end()) return false;
    auto name = [](const QString& row) { return row.section('\t', 0, 0).trimmed(); };
    // Each connector's row, and each connector's block of switch rows.
    auto byName = [&](const QStringList& rows) {
        std::map<QString, QStringList> out;
        for (const QString& row : rows) out[name(row)] << row;
        return out;
    };
    const auto connectorsWas = byName(was->second), connectorsIs = byName(is->second);
    auto changed = [&](const QString& connector) {
        const auto w = connectorsWas.find(connector), i = connectorsIs.find(connector);
        if (w == connectorsWas.end() || i == connectorsIs.end()) return true;
        return w->second != i->second;
    };
    auto rest = [](const QString& row) { return row.section('\t', 1); };
    // A connector row added, taken away, renamed or given another count of
    // switches: only the blocks of such connectors change, and a renamed
    // connector's block keeps its rows but for the name.
    const auto blocksWas = byName(before), blocksIs = byName(after);
    std::set<QString> names;
    for (const auto& [n, rows] : blocksWas) names.insert(n);
    for (const auto& [n, rows] : blocksIs) names.insert(n);
    for (const QString& n : names) {
        const auto w = blocksWas.find(n), i = blocksIs.find(n);
        const QStringList none;
        if ((w == blocksWas.end() ? none : w->second) == (i == blocksIs.end() ? none : i->second)) continue;
        if (!changed(n)) return false;
        // A connector renamed (its row the same but for the name) carries its
        // block along as it was, each row taking the new name; a later save
        // of its row (its name no longer being typed) brings the block to its
        // switch count, adding rows after it or taking the last ones away.
        const auto i2 = connectorsIs.find(n);
        if (i2 == connectorsIs.end() || connectorsWas.count(n) || i2->second.size() != 1) continue;
        for (const auto& [m, rows] : connectorsWas) {
            const auto old = blocksWas.find(m);
            if (connectorsIs.count(m) || rows.size() != 1 || old == blocksWas.end() ||
                rest(rows.first()) != rest(i2->second.first()))
                continue;
            QStringList carried;
            for (const QString& row : old->second) carried << n + '\t' + rest(row);
            if (i == blocksIs.end()) return false;
            const qsizetype count = i2->second.first().section('\t', 2, 2).trimmed().toLongLong();
            const qsizetype kept = std::min(count, carried.size());
            const bool broughtToCount =
                i->second.size() == count && i->second.mid(0, kept) == carried.mid(0, kept);
            if (carried != i->second && !broughtToCount) return false;
        }
    }
    return true;
}

bool SameButFilledIn(const QString& key, const QStringList& before, const QStringList& after,
                     const std::set<QString>& messagesChanged, const Snapshot& now)
{
    return before == after || OnlyMessageTextsFollowed(key, before, after, messagesChanged) ||
           OnlyComparisonColumnsRefilled(key, before, after, now);
}

}  // namespace explorer
