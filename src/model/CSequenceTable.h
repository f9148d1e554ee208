// The test sequence (table id 11, "MAIN" only): one row per sequence line.
// Columns: 0 SeqNum, 1 Command, 2 Parameter, 3 description (derived: the
// command's description, or the message text for a message command),
// 4 Version, 5 sequenceNum, 6 netlist.
#pragma once

#include "model/CTable.h"

class CSequenceTable : public CTable {
public:
    static constexpr qint32 MaxCommands = 1024;

    CSequenceTable();

    // Stores one sequence line; a row number above 1024 is refused with the
    // table's limit message and false is returned. The Description given is
    // not stored: column 3 is derived from the command (or the message).
    bool AddRecord_v1(qint32 iRowNumber, qint16 SeqNum, const QString& Command, const QString& Parameter,
                      const QString& Description, const QString& Version, const QVariant& sequenceNum,
                      const QVariant& netlist);
    // Column 0 := the row number, for every row.
    void UpdateSequenceNumbers();
    // Refreshes the descriptions of the message commands (type 4).
    void UpdateMessages();
    // Replaces the netlist name in the parameters (trimmed, case ignored).
    // The parameters of the number, line and message commands (types 1, 3
    // and 4) are numbers, never netlist names, and are left alone.
    void RenameNetlist(const QString& stOldNetlistName, const QString& stNewNetlistName);

    // The description column 3 would get for a command and parameter: the
    // text of the message whose number the parameter is (type 4; "" when the
    // parameter is not a message number or no such message exists), else the
    // command's description (trimmed).
    static QString DescriptionFor(const QString& Command, const QString& Parameter);

    // "Record:<n> not added.", a line break and the limit line.
    static QString LimitText(qint32 rowNumber);
};
