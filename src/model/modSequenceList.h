// The built-in table of sequence commands (a resource of the program: one
// line per command, "name,0,type,minimum,maximum,description", ended by the
// line "ZEND") and the routine that fills the command list of "MAIN" from it.
#pragma once

#include <QString>
#include <QStringList>

namespace modSequenceList {

// The most rows the command list takes.
constexpr int MaxListRows = 250;

// The built-in lines in resource order, "ZEND" included.
QStringList BuiltInCommandLines();

}  // namespace modSequenceList

namespace modFileManagement {

// Rebuilds the command list (the SequenceListTable of MainNetlist) for the
// program file path: the pattern commands PBEGIN and PEND are listed only
// when its extension is "zev" (any case). Returns 6 when the list was built;
// 7 after "Error reading sequence list file" (titled "Abort File Read") on a
// damaged line, a missing "ZEND", more than 250 rows or no "MAIN" netlist.
qint16 LoadSystemSequenceList(const QString& path);
// The same from the given lines instead of the built-in ones.
qint16 LoadSystemSequenceList(const QString& path, const QStringList& lines);

}  // namespace modFileManagement
