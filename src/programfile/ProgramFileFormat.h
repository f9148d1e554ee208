// The record types of the program file and the field layout of each row:
// one table that the writer and the reader share.
#pragma once

#include "programfile/RecordStream.h"

#include <QString>
#include <optional>
#include <vector>

namespace programfile {

enum RecordType : qint16 {
    recFixture = 10,
    recConnector = 20,
    recWire = 30,
    recColor = 40,
    recComponent = 50,
    recPin = 60,
    recGroup = 70,
    recMessage = 80,
    recPLabel = 81,
    recPLabel2 = 82,
    recTestParameter = 90,
    recReverse = 100,
    recSplice = 110,
    recSwitch = 120,
    recSequence = 130,
    recSystemParams = 140,
    recNetlist = 150,
    recCode = 160,
    recFeatureCodes = 214,
    recNetlistInfo = 215,
    recAssemblyOrder = 216,
    recEnd = 999,
};

// The netlist index of the three ZEV records.
constexpr qint16 ZevNetlistIndex = 9999;
// The format version text of the file header.
inline const char* const FormatVersion = "2";
inline const char* const ApplicationTitle = "TAVO 6.0";

// A field of a table row: its type and the row-store column it comes from
// (RowPosition: the row's number in the table, 1 to count).
constexpr int RowPosition = -1;
struct FieldSpec {
    FieldType type;
    int column;
};

// One table record type in the version the writer writes.
struct TableRecord {
    qint16 type;
    qint16 version;
    qint16 tableId;
    const char* writeLabel;  // the writer's step label
    const char* readLabel;   // the reader's step label
    bool mainOnly;           // used in "MAIN" only
    const char* mainOnlyMessage;  // the reader's refusal of such a record elsewhere (or null)
    const char* versionMessage;
    std::vector<FieldSpec> fields;
};

// The table records in the order the writer writes them (80 stands for 80, 81
// and 82, written netlist by netlist).
const std::vector<TableRecord>& TableRecords();
// The record of a type (the current version's layout), or null.
const TableRecord* FindTableRecord(qint16 type);

// The type of the field a table's rows write store column column to (the
// table's own record: for the message table its messages, record 80); none
// when the column is not written.
std::optional<FieldType> TableFieldType(int tableId, int column);

// The field types of an older version of a record (wire, colour and group
// version 1); empty when the version has no layout of its own.
std::vector<FieldType> OldLayout(qint16 type, qint16 version);

}  // namespace programfile
