// The reader of PID files (".pid"): plain text of bracketed section headers,
// comment lines beginning with ";" and data lines whose fields are separated
// by runs of blanks and tabs. Each section makes a netlist current, sets
// program parameters or replaces the rows of one table of the current
// netlist or of "MAIN".
//
// The file is read to its end and converted into an import plan first; the
// plan is applied to the open program only when the whole file has been
// read, so a damaged file, a refused header or a failed support list leaves
// the program exactly as it was.
#pragma once

#include "programfile/NetlistExists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class CTable;

namespace modPIDFile {

// The most fields a data line may hold.
constexpr int MaxFields = 31;
// Results of ImportPIDFile.
constexpr qint16 Imported = 6;
constexpr qint16 NotImported = 7;

// A line the reader cannot take (a field that does not convert, a 32nd
// field, a bad lamp value, ...); the import ends with the failure message.
class PIDReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a data line into its fields: every maximal run of characters other
// than blanks and tabs is a field, so no field is empty or holds a blank.
// Returns the index of the last field (-1 for a line without fields); a
// 32nd field throws PIDReadError.
qint16 SplitPIDFields(const QString& line, QStringList& fields);

// The text of a line after its first field, wherever that field stands,
// without the blanks and tabs around it ("  12\tInsert cable " gives
// "Insert cable"); empty when the line has one field or none.
QString TextAfterFirstField(const QString& line);

// Reads the PID file at path into the open program: 6 when it was imported,
// 7 when it was not (after the message that says why, or after Cancel at the
// unrecognised-header question). On 7 nothing of the program has changed.
// On 6 the notes carry the import line, "MAIN" is current and
// ChangedSinceCompile is set; replaced, when given, receives every table
// whose rows the import replaced (for the refresh of their windows). Lines
// refused for their values are named as they are met; lines left out on
// purpose (the data lines after a comment line, the "MAIN" line of a fixture
// section that holds rows or belongs to "MAIN", the rows of an earlier
// section of the same table that a later one replaces) are named, section by
// section, in a closing message, which also names the netlist on screen when
// sections before any netlist section filled it.
qint16 ImportPIDFile(const QString& path, QList<CTable*>* replaced = nullptr);

// Rebuilds the command list for the program file programPath (so a ".zev"
// program keeps its pattern commands) and loads the device and macro lists
// when they are empty. False when the command list could not be built or a
// definition file is damaged.
bool LoadSupportLists(const QString& programPath);

}  // namespace modPIDFile
