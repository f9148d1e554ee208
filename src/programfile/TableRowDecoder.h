// The rows of the table records (10 to 130 and 160, with the label lists 81
// and 82): one decoder that reads a row's fields as the record's type and
// version lay them out, and one step that adds a decoded row to a table
// through its AddRecord_v1. The program-file reader and the table import
// from another program file both read rows through it.
#pragma once

#include "programfile/RecordStream.h"

#include <QString>

class CTable;

namespace programfile {

// One decoded row. The leading Long of every table row is `sequence`; the
// other fields land in order of their kind: texts[0..], integers[0..],
// doubles[0..] (a connector row, for instance: texts[0] the connector,
// integers[0..3] the counts, texts[1] the grid text).
// Version 1 wire and group rows keep base and stripe colour in one
// "base/stripe" field: it is split here, so every wire and group row has
// both colours as texts of their own. A version 1 colour row's text is split
// the same way into texts[0] and texts[1].
struct TableRow {
    qint32 sequence = 0;
    qint16 integers[4] = {0, 0, 0, 0};
    double doubles[4] = {0, 0, 0, 0};
    QString texts[5];
    // Where in the data each text was decoded from (null: from elsewhere): the
    // same bytes in the next row leave the text as it is. Code that changes a
    // text clears its source.
    const char* sources[5] = {};
};

struct TableRecord;

// True for the record types whose rows ReadTableRow decodes.
bool IsTableRowRecord(qint16 type);

// The checks of a table record's header before its rows are read: a record
// of a MAIN-only kind on another netlist with rows gives its "Must Be on
// MAIN Netlist!" message, a version that has no layout its version message.
// Empty when the record passes.
QString RecordRefusal(const RecordHeader& h, const TableRecord& rec);

// Reads one row of a record of type h.type and version h.version
// (RecordReadError at a short file, or for a type that has no table rows).
void ReadTableRow(RecordReader& rd, const RecordHeader& h, TableRow& row);

enum class RowOutcome {
    Added,
    Refused,      // the table refused the row (its own message was shown)
    LinksToMain,  // a fixture row naming "MAIN": the netlist's fixture is linked to MAIN's
};

// Adds a decoded row of a record of type/version as row r of table with the
// netlist index netlist. The table must be the record's kind (its TableIndex
// is checked: RecordReadError otherwise). A version 1 colour row adds both
// halves as colours of their own (the row number is not used); a label row
// (81, 82) goes into the message table's label list, which the caller sized.
// heldPastLimit: a sequence row past the table's limit is stored all the
// same, for the caller's admission to count the limit over the rows it keeps
// (a table copied in from another file).
RowOutcome AddTableRow(CTable& table, qint16 type, qint16 version, const TableRow& row, int r, qint16 netlist,
                       bool heldPastLimit = false);

}  // namespace programfile
