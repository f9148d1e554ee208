// What a step acts on, as the step declares it while it runs, and the state
// before it: the checks allow what the step itself does and nothing more.
#pragma once

#include "Screen.h"
#include "TableSnapshot.h"
#include "TypedRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <set>
#include <vector>

class CNetList;
class CTable;
class TableEditorTemplate;

namespace explorer {

// A text the step entered into one cell (by Replace, a dialog, an import):
// the cell stores it as entered, or the step showed a refusal.
struct Entry {
    const CTable* table = nullptr;
    // Or the table by its netlist's name and its id, found after the step
    // (an import makes the netlist).
    QString netlist;
    int tableId = 0;
    QString key;  // the table's key, for the report
    int row = 0;  // 0: any row holding match in column matchColumn
    // A text pasted into a cell: the window's row, while still being typed,
    // shows it in that grid column.
    QPointer<TableEditorTemplate> window;
    int gridColumn = -1;
    int column = 0;
    int matchColumn = -1;
    QString match;
    QString text;
    QString road;
    // A refusal shown from the moment the text was entered (a message box,
    // a beep) excuses it, and so does a message naming it (an import's line).
    qsizetype shownAt = 0;
    int beepsAt = 0;
    QString named;
    // What the cell showed as the text was entered into it: a refusal keeps
    // it (a new line's parameter its command filled in, not stored yet).
    std::optional<QString> cellShown;
    // The text pasted into it and where: the keys turn what they put in
    // into the column's letter case, and leave what the cell held.
    QString pasted;
    int pastedAt = 0;
    int replacedLength = 0;
    // Entered in a dialog of a command that then replaces tables (a row
    // stored before a PID import asked Add New Wire): the replacement may
    // take the row away.
    bool beforeTablesReplaced = false;
};

// A notch of the wheel over an open list cell: the cell holds, after it,
// the neighbour in the wheel's direction of the entry it held, or that entry
// when it has none (a text that is no entry stands before the first).
struct WheelNotch {
    QPointer<TableEditorTemplate> window;
    QString before;
    QStringList allowed;
};

// A row copied from one netlist and pasted into the empty table of the
// same kind of another: the cells the copy gave, the source row's cells as
// stored, and the table pasted into.
struct PasteIntoEmpty {
    const CTable* into = nullptr;
    QString where;          // "N2/6", for the report
    QStringList source;     // the source row's stored cells
    QStringList copied;     // the values the copy gave
};

struct Effects {
    bool acted = false;  // false: the step found nothing to act on
    std::set<QString> mayChange;  // tables the step may change
    bool broad = false;           // it may change any table (a command, a dialog's buttons)
    // Windows whose row being typed the user's own action ends (keys typed
    // into it, a line tool, Clear Table).
    std::set<const TableEditorTemplate*> rowsActedOn;
    bool everyRowActedOn = false;  // Abort Edit
    // Windows whose lines the step deletes (Delete Line, Cut, the window's
    // Del button): the row being typed there may go on the user's OK.
    std::set<const TableEditorTemplate*> linesDeletedIn;
    // The cell (window, grid column) the step's own text went into: it
    // shows the text typed before with the step's text added.
    std::set<std::pair<const TableEditorTemplate*, int>> cellsTypedInto;
    bool tablesReplaced = false;   // a command that stores the rows and then replaces their tables
    // A command that replaces tables with rows as they stand, held to no
    // rule between rows (all those of tablesReplaced but the two imports).
    bool replacedAsTheyStand = false;
    // Save As, Save As Template: the program is read again from the file
    // written, and holds what the file keeps (a number comes back as one).
    bool readsProgramAgain = false;
    // An import ran (Import PID File, Copy Table from Other File), by any
    // road: it brings its file's rows as the import admits them.
    bool imported = false;
    // The tables (ids) Copy Table from Other File was given for, by any
    // road: the window active as the command was given.
    std::set<int> copiedFromFileInto;
    // Compile ran: the program holds the compile date it gave.
    bool compiled = false;
    // Copy Table from Other Tab ran: it copies a table's rows as they are,
    // with no check (rows naming a connector the netlist lacks included).
    bool copiedFromAnotherTab = false;
    // The tables as they stood when a step's copy into the Connectors (from
    // another tab or another file) began, after the PID file it first
    // imports to set it up (none: as the step began). That import brings
    // its own sections whole: the switch rows it replaces are its, not the
    // copy's.
    std::optional<Snapshot> tablesBeforeCopy;
    // A command that ends the rows being typed with "New data will be
    // lost." (it hides or discards their windows): only OK gives them up.
    bool endsRows = false;
    bool exited = false;           // Exit ended the program
    // The step opens, shows or clicks, and types or chooses nothing.
    bool choosesNothing = false;
    std::vector<Entry> entries;
    // The workspace's window a click landed in, or Tab moved the keys into:
    // the click or the key itself brings it forward, whatever the program
    // then does.
    const void* clickedWindow = nullptr;
    // A step of several commands: the screen before the one its Cancel
    // stopped.
    std::optional<Screen> screenBeforeCancel;
    // The screen before the step's last command.
    std::optional<Screen> screenBeforeLastCommand;
    std::optional<WheelNotch> wheel;
    // A Find Next clicked that ended neither on a cell holding the text
    // sought nor with a word (a message, a beep): what it was.
    QString silentFindNext;
    // A Find Next that found nothing ("Search text not found") and stored a
    // row being typed, or took it out of edit: what it did.
    QString searchTookTypedRow;
    // Escape on a list open in a dialog closed the dialog or took a choice
    // made in it away: what it did.
    QString listEscape;
    // A row copied and pasted into an empty table of another netlist.
    std::optional<PasteIntoEmpty> pastedIntoEmpty;
    // The tables as the step left them for another program (Close, New,
    // Open after a cut).
    std::optional<Snapshot> programLeft;
    // The program the step read (Close then New or Open, Save As) as it
    // stood before the step pasted into it: the checks judge the paste
    // from there.
    struct ReadBeforePaste {
        Snapshot tables;
        std::map<QString, int> rowRuleBreaks;
        std::map<QString, int> valueBreaks;
    };
    std::optional<ReadBeforePaste> readBeforePaste;
    // The step read a program, then imported into it (Copy Table from Other
    // File on the template read first): the import is judged from the
    // program read, as an import into the program open is.
    bool importedAfterRead = false;
};

// The state before a step.
struct Before {
    Snapshot tables;
    QString file;
    bool open = false;
    QByteArray hash;
    std::vector<TypedRow> typed;
    Screen screen;
    QString where;
    // Tables with a row in edit or a cell changed in its editor...
    std::set<QString> editedTables;
    // ... and those with a cell editor open, changed or not.
    std::set<QString> editorTables;
    std::set<const TableEditorTemplate*> inEdit;
    // Their rows in edit, each as its table's key and its row (from 1): a
    // snapshot holds them as the table does.
    std::set<std::pair<QString, int>> rowsInEdit;
    qsizetype shown = 0;
    int beeps = 0;
    // The netlists (folded names) the sequence or a ZEV record named that
    // the program did not hold.
    std::set<QString> unheldNetlists;
    // The netlists that shared a name (NameClashes).
    std::set<QString> nameClashes;
    // The connectors the switch, fixture and pin rows named (ConnectorsNamed),
    // and each netlist's name then (a step may rename one).
    std::set<QString> connectorsNamed;
    std::map<const CNetList*, QString> netlistNames;
    QString focus;
    QString edit;
    // The settings the File Settings boxes edit, as the program held them.
    std::map<QString, QVariant> settings;
    // The program's compile date, and the compile date each program file the
    // step may choose held before it (none for a file that is no program or
    // holds none).
    QDateTime compileDate;
    std::map<QString, QDateTime> fileCompileDates;
    // The files chosen in an open dialog so far (FilesChosenToOpen).
    quint64 filesChosen = 0;
    // The rows that break a rule their window's typing holds them to, each
    // with how many rows (or wire ends) it counts (RowRuleBreaks).
    std::map<QString, int> rowRuleBreaks;
    // The same, the rows in edit counted as the table holds them: a row the
    // step gives up is its stored row again.
    std::map<QString, int> rowRuleBreaksWithEdits;
    // The stored values that break their column's rule (ValueBreaks), and
    // the same with the rows in edit as the table holds them.
    std::map<QString, int> valueBreaks;
    std::map<QString, int> valueBreaksWithEdits;
    // The text of a compile's results on screen, once its run has ended.
    QString compileResults;
    // The clipboard's text (the program's, and the toolkit's the cell
    // editors copy to).
    QString clipboard;
    QString toolkitClipboard;
};

}  // namespace explorer
