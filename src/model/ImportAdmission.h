// The one admission of what an import brings: a PID file, an older program
// archive and a table copied from another program file each read their file
// into rows as it writes them, then hand every row and setting to Admit
// before anything of it is stored (or, for the archive's new program, before
// it is shown or written). Admit holds them to the rules every other road
// is held to, in one place:
//  - every value of a row to its column's whole rule (CFieldDef::Check of
//    the value as the file wrote it, so "1,5", "&H10", "1e2" and "+5" are no
//    numbers), a text first put in as the column's keys put it with "Use
//    UPPER CASE Only" as the program has it when the import ends; a fixture
//    row's test point to the test-point form; a colour's name to the
//    colour table's rule of its names (CColorTable::NameRule: none the
//    colour cells read as no colour); a sequence line's parameter to its
//    command's rule (CSequenceTable::CheckParameter); a manual netlist
//    row's command to the manual netlist commands;
//  - a switch, fixture, pin, group or reversible-pair row to the connectors
//    its netlist holds when the import ends: a row naming one the import
//    refused goes with it, and so does a row naming one the netlist does
//    not hold (the fixture's common "0" aside; MAIN's fixture may name the
//    connectors of the netlists linked to it when the import ends);
//  - the rows to each other by the rules their windows hold a typed row to
//    (tablerules::Judge), a pin or group row to its connector's Pins Qty as
//    the netlist holds it when the import ends (the rows the import brings
//    for its connector table, else the program's);
//  - the rows of those kinds the program holds, in the tables the import
//    does not bring, of a netlist whose connectors the import brings (and
//    MAIN's fixture while a netlist it serves is one, or the netlists
//    linked to it change): a row naming a connector its netlist holds
//    before the import and no longer holds when it ends leaves with it
//    (Outcome::programRows, each under the netlist that held the
//    connector; a copy asks first, AskToDeleteProgramRows, an import tells
//    after, TellDeletedProgramRows; TakeOutProgramRows takes them out once
//    the import is stored);
//  - while the import leaves switch programming on, a switch row to its
//    connector's Switches Qty as the netlist holds it when the import ends:
//    a row beyond it is refused (the later rows of a connector, in the
//    file's order), and a program's switch row the import leaves beyond it
//    leaves (Outcome::programRows, asked or told as above); the rows a
//    connector then lacks are made once the import is stored
//    (MakeMissingSwitchRows), as the Connectors window makes them;
//  - a text's length by the "SwitchType" the import leaves (switch type 3
//    lifts it);
//  - a setting to the rule of the File Settings (modPropertyRules);
//  - the rows a table keeps to its limit (the sequence's 1024 lines, the
//    1024 messages, the 128 colours), counted over the rows kept: a row
//    kept beyond it is refused in the table's words, among the other
//    refusals in the file's order.
// The rows that pass stay, each value as CFieldDef::StoredValue keeps it; a
// refused row is taken out (the sequence's lines as deleting them in the
// window takes them out: branches follow their lines) or, where rows keep
// their places, emptied. What Admit refuses and what the rows left name
// that the program does not have is returned for the import to name in its
// own words.
#pragma once

#include "platform/rowstore.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class CTable;

namespace importadmission {

// The rows an import brings for one table.
struct Rows {
    // The table they go to: its kind and its column rules.
    const CTable* table = nullptr;
    // The netlist whose table it is, by name ("MAIN" for MAIN's tables).
    QString netlist;
    // The rows from 1, laid out as the table's store: the values as the file
    // wrote them; a cell the import does not give (the program fills it)
    // holds an invalid QVariant.
    RowStore* rows = nullptr;
    // How the import names row r (origins[r - 1]). A row without a name is
    // not the file's (the program added it) and is left as it is.
    QStringList origins;
    // Rows the reader already left out (and named): they leave with the
    // rows refused.
    std::vector<int> leftOut;
    // The rows keep their places (the test-parameter sets, the label
    // messages): a row refused is emptied, not taken out.
    bool keepPlaces = false;
    // A test-parameter set of zeros is one the file gives, held to its
    // columns (a PID file); else it is a set of nothing, as a program file
    // and an archive write the sets they do not use.
    bool zerosAreSets = false;
    // The rows are the program's own, copied as they stand (from another
    // netlist of the program): they are held to no rule, but they are the
    // table when the import ends (the connectors a connector table holds).
    bool asTheyStand = false;
    // Switch rows that a connector table copied in brings with its
    // connectors: those of each connector they name take the place of the
    // netlist's rows of it (a netlist's row of it whose switch name they do
    // not bring leaves), and the netlist's rows of the other connectors
    // stay. Otherwise the rows of a switch table are the whole table.
    bool ofConnectorsBrought = false;
    // After Admit: for each row left, the row it was.
    std::vector<int> keptFrom;
};

// The rows a table copy brings into table (a netlist's table by Copy Table
// from Other Tab or from Other File): each named "Row N" by its place.
Rows RowsIntoTable(const CTable& table, RowStore& rows);

// A setting a file gives.
struct Setting {
    QString name;
    // As the file wrote it (a text for the value boxes of the File Settings).
    QVariant value;
    QString origin;
    // After Admit: refused (it is not to be stored).
    bool refused = false;
};

// A setting a row sets when it is kept (a PID file's switch line turns
// switch programming on, and so does a connector line counting switches).
struct RowSetting {
    // Intake::tables[table], row as brought.
    int table = -1;
    int row = 0;
    QString name;
    QVariant value;
    // Its place among the settings the import sets: after this many of
    // Intake::settings (and after the row settings before it).
    size_t settingsBefore = 0;
};

struct Intake {
    std::vector<Rows> tables;
    std::vector<Setting> settings;
    // The settings the rows set, in the order the import sets them among
    // settings: the rows are judged by the settings the import leaves (the
    // switch settings by which a fixture row on the connector "0" is the
    // common), those of the rows it keeps among them.
    std::vector<RowSetting> rowSettings;
    // "Use UPPER CASE Only" as the program has it when the import ends.
    bool upperCase = false;
    // A manual netlist row whose command is none of the list is kept, for
    // the compile to name at its row (a PID file's nets, as its sequence
    // lines keep a command the list does not hold).
    bool unknownCommandsKept = false;
    // Whether a netlist parameter of a sequence line names a netlist the
    // program holds when the import ends (null: CSequenceTable::NamesNetlist).
    std::function<bool(const QString&)> namesNetlist;
    // The netlists whose fixture is linked to MAIN's when the import ends
    // (none given: as the program has them).
    std::optional<QStringList> linkedToMain;
};

// One row or setting refused.
struct Refusal {
    // Intake::tables[table], row as brought; table -1: Intake::settings[row].
    int table = -1;
    int row = 0;
    QString origin;
    // A value its rule refuses: the value as written (in the letters its
    // keys put in), the rule's message and, when that is why, the name of
    // the character refused ("a tab"); missing: a required value is empty.
    int column = -1;
    QString value;
    QString why;
    QString character;
    bool missing = false;
    // A manual netlist row whose command is none of the manual netlist
    // commands (why: CCodeTable::UnknownCommandText).
    bool unknownCommand = false;
    // A row kept beyond the table's limit (the sequence's 1024 lines, the
    // 1024 messages, the 128 colours), which counts the rows kept: why is
    // the table's own limit text.
    bool overLimit = false;
    // A rule the row breaks against the other rows (a twin, a third end of
    // a wire, ...) or the common's connector "0": the later of two rows
    // that break a rule together is refused, as typing it is.
    bool rowRule = false;
    // A switch row beyond its connector's Switches Qty (a rule between
    // rows: why names the connector and its quantity).
    bool beyondQuantity = false;
    // Or the connector the row names, which the netlist does not hold when
    // the import ends; connectorRefused: because its own row was refused.
    QString connector;
    bool connectorRefused = false;
    bool NamesConnector() const { return !connector.isEmpty(); }
};

// A sequence line kept whose branch the admission names.
struct Branch {
    int table = -1;
    // The line now (from 1), its name, and its command and target as brought
    // ("GOTO 5").
    int line = 0;
    QString origin;
    QString brought;
    // A moved branch: false when no line followed the one it named, and it
    // is kept as brought, naming no line.
    bool lineAfter = true;
    // A moved branch: the line (as brought, from 1) it named, and the line
    // it names now (0: none, kept as brought).
    int named = 0;
    int nowNames = 0;
};

// A row the program holds, in a table the import does not bring, naming a
// connector its netlist does not hold when the import ends (for MAIN's
// fixture: nor a netlist linked to it then).
struct ProgramRow {
    QString netlist;
    qint16 table = 0;
    // The row (from 1) as the program holds it before the import.
    int row = 0;
    QString connector;
    // Its cells as the window shows them, one space apart ("J1 W01 COM").
    QString text;
    // The netlist that held the connector before the import: the row's own,
    // or for a fixture row of MAIN the netlist linked to it that did.
    QString heldBy;
    // A fixture row of MAIN whose connector heldBy still holds when the
    // import ends: heldBy left MAIN's fixture (its connectors stay its own).
    bool leftMainsFixture = false;
    // Why a switch row leaves whose connector stays: beyond the Switches Qty
    // the connector has when the import ends (quantity), or its connector's
    // switch rows brought in its place do not hold its switch name.
    enum class Switch { ConnectorGone, BeyondQuantity, NotBrought };
    Switch switchLeaves = Switch::ConnectorGone;
    qint32 quantity = 0;
    // "Switches row 1 of netlist MAIN (J1 W01 COM)".
    QString Name() const;
};

struct Outcome {
    std::vector<Refusal> refusals;
    // The program's rows that leave with the connectors the import took
    // away, by netlist, table and row.
    std::vector<ProgramRow> programRows;
    // Lines whose branch named a line taken out: it names the next line
    // kept, or, no line kept after it, it is kept as brought.
    std::vector<Branch> branchesMoved;
    // Lines whose branch names a line the sequence does not have.
    std::vector<Branch> branchesNowhere;
    // The netlists the sequence lines name that the program does not hold
    // when the import ends, each once, as first written.
    QStringList netlistsNotHeld;
    // The netlists whose connector or switch rows the import brings, each
    // once: those whose connectors may lack switch rows when it ends.
    QStringList switchNetlists;
    bool Refused() const { return !refusals.empty(); }
};

Outcome Admit(Intake& intake);

// Takes Outcome::programRows out of the program's tables (once the import
// is stored: the tables it did not bring are as Admit found them). The
// tables changed.
std::vector<CTable*> TakeOutProgramRows(const std::vector<ProgramRow>& programRows);

// While switch programming is on: every connector of the netlists named
// that has fewer switch rows than its Switches Qty gets the rows it lacks,
// made as the Connectors window makes them (CSwitchesTable::AddNewSwitch,
// after the connector's last row). For an import once it is stored, its
// settings among it (Outcome::switchNetlists). The tables changed.
std::vector<CTable*> MakeMissingSwitchRows(const QStringList& netlists);

// Every row of programRows, under the netlist that held its connector:
// "Netlist MAIN (connectors J1, J5):" then "   Switches row 1 (J1 W01 COM)"
// a line (a row of another netlist's table says whose).
QString DeletedRowsList(const std::vector<ProgramRow>& programRows);

// The one question of a copy (a table copied from another netlist or
// another file) before it changes anything: the rows it would delete, by
// netlist, with every row in the details. True on OK (and when there are
// none), false on Cancel.
bool AskToDeleteProgramRows(const std::vector<ProgramRow>& programRows);

// The one message of an import once it is stored: the rows it deleted, by
// netlist, with every row in the details. Nothing when there are none.
void TellDeletedProgramRows(const std::vector<ProgramRow>& programRows);

}  // namespace importadmission
