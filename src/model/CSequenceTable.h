// The test sequence (table id 11, "MAIN" only): one row per sequence line.
// Columns: 0 SeqNum, 1 Command, 2 Parameter, 3 description (derived: the
// command's description, or the message text for a message command),
// 4 Version, 5 sequenceNum, 6 netlist.
#pragma once

#include "model/CTable.h"

#include <QList>
#include <functional>
#include <vector>

class CSequenceTable : public CTable {
public:
    static constexpr qint32 MaxCommands = 1024;
    // The most characters of a command: the longest of the command list.
    static constexpr qint32 CommandLength = 14;

    CSequenceTable();

    // Stores one sequence line; a row number above 1024 is refused with the
    // table's limit message and false is returned. The Description given is
    // not stored: column 3 is derived from the command (or the message).
    bool AddRecord_v1(qint32 iRowNumber, qint16 SeqNum, const QString& Command, const QString& Parameter,
                      const QString& Description, const QString& Version, const QVariant& sequenceNum,
                      const QVariant& netlist);
    // The same whatever the row number: a reader holds the lines it leaves
    // out among those it keeps until the import's admission takes them out
    // together, the table's limit counting only the lines kept.
    void StoreLine(qint32 iRowNumber, qint16 SeqNum, const QString& Command, const QString& Parameter,
                   const QString& Version, const QVariant& sequenceNum, const QVariant& netlist);
    // Column 0 := the row number, for every row.
    void UpdateSequenceNumbers();
    // Lines numbered other than by their places (a gap, a number twice: a
    // damaged file) are numbered by place, each branch target with the line
    // it named (modGridSupport::NumberLinesByPlace); a branch naming no line
    // keeps its target and is named (refusedrows).
    void NumberLinesByPlace();
    // The same for the sequence lines of another store (a sequence being
    // brought in): the lines (by place) whose branch names no line, each
    // named unless tell is false (the caller names those it keeps,
    // NumberedByPlaceText).
    static QList<int> NumberLinesByPlace(RowStore& rows, bool tell = true);
    // How a line NumberLinesByPlace returns is named.
    static QString NumberedByPlaceText(const RowStore& rows, int line);
    // "3 (GOTO 9)": a line of a store (by place) as the words name it, its
    // command and parameter as stored.
    static QString LineText(const RowStore& rows, int line);
    // The words every import names a line kept with, given as LineText
    // gives it, without a capital or a full stop: its branch names a line
    // the sequence does not have; or the file's line number its branch gave
    // was no line's (or, repeated, more than one line's), so that it stays
    // as written while the lines are numbered by their places.
    static QString BranchToNoLineWords(const QString& line);
    static QString NumberedByPlaceWords(const QString& line, bool repeated = false);
    // The lines at positions (from 1) leave the table together, as the
    // window deletes lines: the others are numbered again with their branch
    // targets; a branch to a leaving line goes on to the next line that
    // stays (or, none staying, is kept as written), and is named with what
    // it now names (refusedrows).
    void RemoveLines(const std::vector<int>& positions);
    // Gives every message line (a command of type 4) the text of its message
    // in MAIN's Messages table as its description, writing only a
    // description that differs; returns whether one did.
    bool UpdateMessages();
    // UpdateMessages when MAIN's Messages table or this table changed since
    // the message lines last followed their messages; the window showing the
    // lines shows them again when a description changed. Every change of the
    // program's tables passes it (modGlobals::SetDataChanged), so that what
    // the lines show, print and save is always the messages' texts.
    void FollowMessages();
    // Whether the parameter of a line of that command may name a netlist:
    // those of the number, line and message commands (types 1, 3 and 4) are
    // numbers, never netlist names; every other may.
    static bool ParameterMayNameNetlist(const QString& Command);
    // Whether line row (a row of the store) names the netlist or manual
    // netlist name: its parameter may name one and is the same name
    // (modNames). What renames or removes a netlist goes by it.
    bool LineNamesNetlist(int row, const QString& name) const;
    // The first row that names it; 0 when none does.
    int FirstLineNaming(const QString& name) const;
    // Gives every line that names the netlist (LineNamesNetlist) the new name.
    void RenameNetlist(const QString& stOldNetlistName, const QString& stNewNetlistName);

    // The description column 3 would get for a command and parameter: the
    // text of the message whose number the parameter is (type 4; "" when the
    // parameter is not a message number or no such message exists), else the
    // command's description (trimmed).
    static QString DescriptionFor(const QString& Command, const QString& Parameter);

    // "Record:<n> not added.", a line break and the limit line.
    static QString LimitText(qint32 rowNumber);

    // The check of a line's parameter when the cursor leaves it, by the
    // command's type in the command list of "MAIN": the message to show, or
    // "" when the parameter is accepted (free text that is not empty, no
    // parameter for a command that takes none, and commands the list does
    // not hold). A command that takes none (its parameter cell is locked)
    // holds no parameter.
    static QString CheckParameter(const QString& Command, const QString& Parameter);
    // Whether a command of the type takes no parameter: the window locks its
    // line's parameter cell.
    static bool TakesNoParameter(qint16 type);
    // The columns a line is held to by their rules: the number, the command
    // and the parameter (the program writes the description).
    int CheckedColumns() const override { return 3; }
    // The words for a parameter given to a command that takes none.
    static QString NoParameterText();
    // Whether a netlist parameter (types 2 and 5) names a netlist: "MAIN" and
    // every netlist of the program except "MANUAL NETLISTS" itself (names
    // compared as modNames compares them), and every manual netlist of its
    // code table spelt as its rows spell it (CCodeTable::SpellsManualNetlist:
    // a manual netlist in other letters is none). The window's check, the
    // compile's check of each line and the imports' netlists not held all
    // go by it.
    static bool NamesNetlist(const QString& Parameter);
    // Whether a netlist parameter is one the window takes in place of a
    // netlist name: "THIS", or "PATTERN" with the number 1 (case ignored).
    // Only the ZEV test compile puts a netlist in their place, inside a
    // pattern block.
    static bool IsPatternPlaceholder(const QString& Parameter);
    // The netlists the lines name (by a netlist parameter that is no
    // placeholder) that NamesNetlist does not find, each once, in the
    // letters of the first line naming it.
    QStringList NetlistsNotHeld() const;

private:
    // What the message lines last followed: MAIN's message rows (their
    // store and its revision; none before the first time) and this table's
    // own revision.
    const RowStore* followedMessages_ = nullptr;
    quint64 followedMessagesRevision_ = 0;
    quint64 followedRevision_ = 0;
};

namespace modGridSupport {

// The sequence lines (column 0 the line number, 1 the command, 2 its
// parameter) around line b. delta +1: an empty row was just inserted at b;
// the rows from b on get their own numbers, and every branch target (the
// parameter of a command of type 3) that reads as a number of b or more
// moves up by one. delta -1: row b is about to leave the store (a deleted
// line, or an inserted line abandoned): RenumberBeforeRemoval of b alone.
void RenumberSequenceLines(RowStore& rows, int b, int delta, const std::function<int(const QString&)>& commandType);

// The lines (row positions, counting from 1, in any order) are about to
// leave the store together, as if deleted one by one from the last: each
// other row gets the number it will carry, and every branch target of fewer
// than five characters (modGlobals::IsShortNumber) moves down by the number
// of leaving lines below it. A target naming a leaving line then names the
// next line that stays; when no line stays from it on, it is kept as
// written and names no line. Moved targets are written back as text; other
// parameters stay as they are, and so do the leaving rows. Returns the
// positions of the rows whose target named a leaving line, in order.
// keepNowhere: a target beyond the last line names no line and is kept as
// written (an import's lines left out move no branch that names no line).
// noLineAfter, when given, gets those of the returned rows whose target was
// kept as written, naming no line.
QList<int> RenumberBeforeRemoval(RowStore& rows, QList<int> lines,
                                 const std::function<int(const QString&)>& commandType, bool keepNowhere = false,
                                 QList<int>* noLineAfter = nullptr);

// What became of a branch whose target line was left out (a row returned by
// RenumberBeforeRemoval), as every report of it says it: it now names the
// line that followed, nowNames, or, when no line followed (nowNames 0), it
// is kept as written and names no line. Without a full stop. storedAs: the
// branch as it is stored ("GOTO 4") where that is not as the file wrote it
// (its lines numbered otherwise than by their places): a branch naming no
// line says so, in place of "kept as it was".
QString LeftOutBranchFate(int nowNames, const QString& storedAs = QString());

// Lines that carry numbers other than their places (a gap, a number twice:
// a damaged file) are numbered by place, 1, 2, 3 ..., and each branch
// target of fewer than five characters follows the line it named by its
// number then. A target naming no line, or a number more than one line
// carried, stays as it is; the positions of those rows are returned, in
// order. A target below 1 names no line and stays unnamed (DBNZS 0). Rows
// already numbered by place are left untouched.
QList<int> NumberLinesByPlace(RowStore& rows, const std::function<int(const QString&)>& commandType);

}  // namespace modGridSupport
