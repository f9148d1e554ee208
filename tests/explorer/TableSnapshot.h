// Every table of every netlist, row by row as text, as the checks compare
// them before and after a step and with a saved file read back.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

class CNetList;
class CTable;

namespace explorer {

// "NETLIST/table id" -> rows, each row's cells joined by tabs.
using Snapshot = std::map<QString, QStringList>;

QString TableKey(const CNetList& n, int id);
// The key of a table of the program; empty for one that is no longer there.
QString KeyOf(const CTable* t);
bool TableExists(const CTable* t);
// Every table of the program with its key.
void ForEachTable(const std::function<void(const QString& key, CTable& table)>& f);

Snapshot TakeSnapshot();
QString SnapshotText(const Snapshot& s);
// The lines of a snapshot's text without the tables of one kind (of every
// netlist).
QStringList LinesWithout(const QString& text, int table);

// Whether tables read back from a file (disk) are those in memory, as far as
// the file holds them (see the definition).
bool SameTables(const QString& memory, const QString& disk);

// Whether rows of table key hold the same as before, but for what the
// program fills in from other tables: the descriptions of MAIN's sequence
// following MAIN's messages (where messagesChanged holds MAIN's Messages
// table), and a fixture's comparison columns, filled with MAIN's connection
// at each row's test point as its window loads or takes the keys (as MAIN's
// fixture in now has it).
bool SameButFilledIn(const QString& key, const QStringList& before, const QStringList& after,
                     const std::set<QString>& messagesChanged, const Snapshot& now);
// Whether the switches table key changed only as the connector table of its
// netlist, which the step may change (in mayChange), asks: the blocks of
// switch rows that changed are those of connectors whose rows were added,
// taken away, renamed or given another count of switches.
bool SwitchesFollowTheirConnectors(const QString& key, const QStringList& before, const QStringList& after,
                                   const std::set<QString>& mayChange, const Snapshot& tablesBefore,
                                   const Snapshot& now);

}  // namespace explorer
