/*
 * Describes the rows of each table record in the program file as data, so that reading and writing
 * follow the same layout. One list, built on first use, holds the current version of the records;
 * the lookups search it from the top, either by record type or by table id and column. Layouts of
 * older versions are kept apart from it and give field types alone, without store columns. Nothing
 * here changes after it is built.
 */
#include "programfile/ProgramFileFormat.h"

#include "model/CTable.h"

namespace programfile {

namespace {
constexpr FieldType I = FieldType::Integer;
constexpr FieldType L = FieldType::Long;
constexpr FieldType D = FieldType::Double;
constexpr FieldType S = FieldType::String;
}  // namespace

const std::vector<TableRecord>& TableRecords()
{
    // The order of the entries is the order of writing, and the order within the braces is that of
    // the fields in a row, not of the store's columns. A colour row, {L, 2}, {I, 0}, {S, 1},
    // starts with the Long of column 2, followed by the Integer of column 0 and the String of
    // column 1. The list is static, so pointers into it stay good while the program runs.
    static const std::vector<TableRecord> records = {
        {recFixture, 1, tblFixture, "FIXTURE TABLES", "Fixture table", false, nullptr,
         "Fixture Record Version Unsupported", {{L, RowPosition}, {S, 0}, {S, 1}, {S, 2}}},
        {recConnector, 1, tblConnector, "CONNECTOR TABLES", "Connector table", false, nullptr,
         "Connector Record Version Unsupported",
         {{L, RowPosition}, {S, 0}, {I, 1}, {I, 2}, {I, 3}, {I, 4}, {S, 5}}},
        {recWire, 2, tblWire, "WIRES TABLES", "Wire table", false, nullptr, "Wire Record Version Unsupported",
         {{L, 3}, {S, 0}, {S, 1}, {S, 2}}},
        {recColor, 2, tblColor, "COLOR TABLES", "Color table", true, "Colors Must Be on MAIN Netlist!",
         "Color Record Version Unsupported", {{L, 2}, {I, 0}, {S, 1}}},
        {recComponent, 1, tblComponent, "COMPONENT TABLES", "Component table", false, nullptr,
         "Component Record Version Unsupported",
         {{L, 8}, {S, 0}, {I, 1}, {S, 2}, {S, 3}, {I, 4}, {I, 5}, {I, 6}, {S, 7}}},
        {recPin, 1, tblPin, "PINS TABLES", "Pin table", false, nullptr, "Pin Record Version Unsupported",
         {{L, 3}, {S, 0}, {S, 1}, {S, 2}}},
        {recGroup, 2, tblGroups, "GROUP TABLES", "Group table", false, nullptr, "Group Record Version Unsupported",
         {{L, 5}, {S, 0}, {S, 1}, {S, 2}, {S, 3}, {S, 4}}},
        {recMessage, 1, tblMessage, "MESSAGE TABLES", "Message table", true, "Messages Must Be on MAIN Netlist!",
         "Message Record Version Unsupported", {{L, 2}, {I, 0}, {S, 1}}},
        {recPLabel, 1, tblMessage, "MESSAGE TABLES", "Plabel table", true, "Messages Must Be on MAIN Netlist!",
         "Message Record Version Unsupported", {{L, 2}, {I, 0}, {S, 1}}},
        {recPLabel2, 1, tblMessage, "MESSAGE TABLES", "Plabel2 table", true, "Messages Must Be on MAIN Netlist!",
         "Message Record Version Unsupported", {{L, 2}, {I, 0}, {S, 1}}},
        {recTestParameter, 1, tblTestParameter, "PARAMETER TABLES", "Test parameter table", true,
         "Parameters Must Be on MAIN Netlist!", "Test Parameter Record Version Unsupported",
         {{L, 5}, {I, 0}, {D, 1}, {D, 2}, {D, 3}, {D, 4}}},
        {recReverse, 1, tblReversible, "REVERSE TABLES", "Reverse table", false, nullptr,
         "Reverse Record Version Unsupported", {{L, 5}, {I, 0}, {S, 1}, {S, 2}, {S, 3}, {S, 4}}},
        {recSplice, 1, tblSplice, "SPLICE TABLES", "Splice table", false, nullptr, "Splice Record Version Unsupported",
         {{L, 2}, {I, 0}, {S, 1}}},
        {recSwitch, 1, tblSwitches, "SWITCH TABLES", "Switch table", false, nullptr, "Switch Record Version Unsupported",
         {{L, 3}, {S, 0}, {S, 1}, {S, 2}}},
        {recSequence, 1, tblSequence, "SEQUENCE TABLES", "Sequence table", true, "Sequences Must Be on MAIN Netlist!",
         "Sequence Record Version Unsupported", {{L, 5}, {I, 0}, {S, 1}, {S, 2}, {S, 3}, {S, 4}}},
        {recCode, 1, tblCode, "CODE TABLES", "Manual netlist table", false, nullptr, "Code Record Version Unsupported",
         {{L, 4}, {S, 0}, {S, 1}, {S, 2}, {S, 3}}},
    };
    return records;
}

// Null also comes back for types that have no table layout, such as recNetlist (150). The reader
// handles those before it asks, and refuses a type that still gives null here.
const TableRecord* FindTableRecord(qint16 type)
{
    for (const TableRecord& r : TableRecords())
        if (r.type == type) return &r;
    return nullptr;
}

// For tblColor, column 2 gives Long and column 3 gives none. RowPosition (-1) is compared like any
// other column, so it matches in tables whose rows start with their position.
std::optional<FieldType> TableFieldType(int tableId, int column)
{
    for (const TableRecord& r : TableRecords()) {
        if (r.tableId != tableId) continue;
        for (const FieldSpec& f : r.fields)
            if (f.column == column) return f.type;
        // The search ends at the first entry of the table. Records 80, 81 and 82 share tblMessage,
        // so 80 has to stay ahead of the other two in the list to be the one that answers.
        return std::nullopt;
    }
    return std::nullopt;
}

// Wire and group rows of version 1 have one String fewer than the current ones: wire is L, S, S
// against L, S, S, S. Colour has the same types in both versions, but the reader splits its
// version 1 text into separate colours.
std::vector<FieldType> OldLayout(qint16 type, qint16 version)
{
    // Version 2 of these three is the current one and stands in TableRecords. A pin record of
    // version 1 gets an empty answer too, from the default below, because 1 is its current
    // version.
    if (version != 1) return {};
    switch (type) {
    case recWire: return {L, S, S};
    case recColor: return {L, I, S};
    case recGroup: return {L, S, S, S, S};
    default: return {};
    }
}

}  // namespace programfile
