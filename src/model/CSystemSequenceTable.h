// The read-only list of sequence commands (table id 13, filled in "MAIN"
// only): one row per command, all cells text, blank-padded to the loader's
// widths. Columns: 0 Command (15), 1 Type1 (2), 2 Type2 = the type code (2),
// 3 LowValue (2), 4 HighValue (5), 5 Description (50), 6 Version (8).
#pragma once

#include "model/CTable.h"

class CSystemSequenceTable : public CTable {
public:
    // Command type codes (column 2).
    enum CommandType {
        NoParameter = 0,
        NumberParameter = 1,
        NetlistParameter = 2,
        LineParameter = 3,
        MessageParameter = 4,
        AutoNetlistParameter = 5,
        ExpandedMacro = 6,
        LabelMacro = 7,
    };

    CSystemSequenceTable();

    // Writes the seven texts unchanged into row iRowNumber (which must exist).
    void AddRecord_v1(qint32 iRowNumber, const QString& Command, const QString& Type1, const QString& Type2,
                      const QString& LowValue, const QString& HighValue, const QString& Description,
                      const QString& Version);

    // The type code of the first row whose command equals stCommand (both
    // trimmed, case ignored); -1 when there is none.
    qint16 GetCommandType(const QString& stCommand) const;
    // Whether a row holds the command (compared as GetCommandType compares).
    bool HasCommand(const QString& stCommand) const;
    // The description as stored (padded to 50), or "" when not listed.
    QString GetCommandDescription(const QString& stCommand) const;
    // The bounds of a command's parameter as stored (trimmed); "" when none.
    QString GetCommandLowValue(const QString& stCommand) const;
    QString GetCommandHighValue(const QString& stCommand) const;
    // Type 6 or 7.
    bool IsMacro(const QString& instruction) const;
    // Rows 0..n-1, columns 0..1: trimmed command and description in list
    // order; an empty list leaves xArr cleared.
    void FillValueItems(RowStore& xArr) const;

private:
    int FindRow(const QString& stCommand) const;
};
