// Copying one table in from another program file: the second, lighter
// reader of the record stream. Open reads the other file's header and its
// netlist record and lists the netlists that can hold the table; ImportInto
// reads on to the chosen netlist's record of the table and replaces the
// target table's rows with it. The rows are decoded apart from the target
// and only a read that reached the end of the record replaces them: a
// failing import leaves the target as it was.
#pragma once

#include "programfile/TableRowDecoder.h"

#include <QByteArray>
#include <QString>
#include <vector>

class CTable;

namespace programfile {

// A netlist of the other file that can hold the table: its name and its
// position in that file's netlist collection (MAIN 0, the n-th row of the
// netlist record n), which is how the file's record headers name it.
struct ImportTab {
    QString name;
    qint16 position = 0;
};

class TableImportFile {
public:
    // Reads path's file header and netlist record and lists the netlists
    // that can hold table importTable (a table id): "MAIN" first unless it is
    // the code table, then the netlist rows in file order (the code table:
    // the rows of a type other than 0; the tables that only MAIN has: none).
    // Empty on success; else the message, and the file is closed:
    // "File Read Error", "File Data Format Error",
    // "Netlist Record Version Unsupported", "No relevant tabs found".
    QString Open(const QString& path, int importTable);

    const std::vector<ImportTab>& Tabs() const { return tabs_; }
    // The position of a listed netlist by its name; -1 when none.
    int PositionOf(const QString& name) const;
    bool IsOpen() const { return open_; }
    void Close();

    // Reads on from the netlist record to the record of target's kind
    // (its RecordIndex) for the netlist at position, and replaces target's
    // rows with that record's, giving every row the netlist index
    // destinationNetlist. A connector table reads on to that netlist's
    // switch record too: the switch rows of the connectors copied come with
    // them. Every record on the way is checked as the program reader checks
    // it. Empty on success; else the message ("Table not found.", "Data
    // format error.", a version or "Must Be on MAIN Netlist!" message, "File
    // Read Error") and target is unchanged. Closes the file.
    QString ImportInto(int position, CTable& target, qint16 destinationNetlist);
    // The other tables the last ImportInto changed: the rows naming the
    // connectors a copy into the connector table took away leave with them,
    // after the user said they may, and the switch rows of the connectors
    // copied take the place of the netlist's.
    const std::vector<CTable*>& AlsoChanged() const { return alsoChanged_; }
    // Whether the user answered Cancel to that question in the last
    // ImportInto: nothing was changed, and it returned no message.
    bool Cancelled() const { return cancelled_; }

private:
    std::vector<CTable*> alsoChanged_;
    bool cancelled_ = false;
    QByteArray bytes_;
    qsizetype afterNetlists_ = 0;
    QString headerVersion_;
    std::vector<ImportTab> tabs_;
    bool open_ = false;
};

}  // namespace programfile
