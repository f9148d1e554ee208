// The manual netlists: name, command, parameters and note per row.
#pragma once

#include "model/CTable.h"

class CCodeTable : public CTable {
public:
    enum Column : int {
        colNetName = 0,
        colCommand = 1,
        colParameters = 2,
        colNotes = 3,
        colSequenceNum = 4,
        colNetlist = 5,
        ColumnCount = 6,
    };

    CCodeTable();

    void AddRecord_v1(qint16 iRowNumber, const QString& NetName, const QString& Command, const QString& Parameters,
                      const QString& Notes, const QVariant& sequenceNum, const QVariant& netlist);

    // The commands a row may give, in the order the Command cell lists them,
    // and whether a command is one of them (its outer blanks aside, letter
    // case ignored): the window, the imports and the compiler hold the
    // Command column to this one list (platform/manualnetlistcodes.h).
    static const QStringList& CommandCodes();
    static bool IsCommandCode(const QString& command);
    // The words that name a command outside the list: "\"NM\" is not a
    // manual netlist command".
    static QString UnknownCommandText(const QString& command);

    // Whether a row names the manual netlist (names compared as modNames
    // compares them: "a" is "A").
    bool HoldsManualNetlist(const QString& name) const;
    // The number of rows of the manual netlist name (column 0, compared as
    // HoldsManualNetlist compares).
    int RowsNamed(const QString& name) const;
    // Whether a row names the manual netlist spelt as the name is: both
    // trimmed, their letters as they stand ("a" is not "A"). A sequence line
    // names a manual netlist only so (CSequenceTable::NamesNetlist).
    bool SpellsManualNetlist(const QString& name) const;
};
