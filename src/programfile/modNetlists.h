// The rules by which the program's netlists are found, made current, named,
// renamed and deleted. The prompts here only return a name; the main window
// asks, calls RenameNetlist or RemoveNetlist and keeps its tabs in step.
#pragma once

#include <QString>
#include <QStringList>

class CNetList;
class CTable;

namespace modNetlists {

// The reserved names.
inline const QString MainName = QStringLiteral("MAIN");
inline const QString ManualName = QStringLiteral("MANUAL NETLISTS");

// Whether name is "MANUAL NETLISTS" (names compared as modNames compares
// them): the manual netlists' tab, the one netlist of type 1.
bool IsManualName(const QString& name);

// True for the tables every netlist holds (ids 1, 2, 3, 5, 6, 7, 8, 12, 14).
bool IsNetlistTable(qint16 tableId);
bool IsNetlistTable(const CTable& table);

// The netlist of that name (names compared as modNames compares them); null
// when none.
CNetList* GetNetlist(const QString& name);

// Makes the named netlist current; a name other than exactly "MAIN" is
// trimmed and upper-cased in the caller's variable. "Netlist Not Found!"
// when there is none.
void SelectNetlist(QString& name);

// The tab of the name (trimmed, in capitals), -1 when no tab carries it.
int GetNetlistTabIndex(const QString& name);

// Asks for the name of a new netlist (name empty) or a new name for the
// netlist name; empty when nothing was chosen. The name is decided by
// modNetlistNames::ForNetlist: a name that is "MANUAL NETLISTS" in any case
// or with blanks around it is reserved ("Netlist Name is Reserved!"), one
// that a netlist has already is refused ("Netlist Exists!"), one the name
// rule refuses is named; either way the dialog is asked again. A manual
// netlist's name ends the command ("Only Unique Names Are Allowed").
QString PromptNewNetlistName(QString& name);

// Lets the user choose the netlist to delete; empty when nothing may be
// deleted (Cancel, "MANUAL NETLISTS", or a netlist the sequence names:
// modNetlistNames::ForRemoval).
QString DeleteNetlist();

// How many more netlists the open program can take: the netlist table of
// "MAIN" holds at most CNetList::MaxNetlistRows, the netlists besides "MAIN"
// that a program file can list.
int NetlistRoom();
// The refusal of adding that many netlists to the open program.
QString TooManyNetlistsText(int adding);
// Whether adding that many netlists fits; when not, the refusal is shown
// (exclamation icon, OK, application title).
bool RoomForNetlists(int adding);

// The main window's AddNetlist (through ShellHooks::AddNetlist when the
// shell has set it, else AddNetlistHeadless).
void AddNetlist(QString& name);
// What AddNetlist does without windows: enters the name in the netlist
// table of "MAIN", makes the netlist, appends it to NetlistCollection and
// selects it.
void AddNetlistHeadless(QString& name);
// Makes the netlist (name trimmed in place) with its row in the netlist table
// and its collection entry; null when there is no "MAIN", and null with the
// refusal shown, changing nothing, when the program holds as many netlists as
// it can.
CNetList* CreateNetlist(QString& name);
// "MANUAL NETLISTS" just made by a command (the file settings, an import):
// the manual netlist, its fixture MAIN's. (A program read keeps the link its
// file holds.)
void SetUpManualNetlist(CNetList& n);

// Renames the netlist oldName (trimmed, in capitals) to newName (trimmed)
// everywhere the program names it: the netlist itself, its key in
// NetlistCollection, its row in the netlist table of "MAIN", the sequence
// lines whose parameter names it, and the ZEV lists (zev::RenameNetlist).
// Marks the program changed. False, changing nothing, when there is no such
// netlist, it is "MAIN" or "MANUAL NETLISTS", or modNetlistNames::ForNetlist
// refuses newName for it.
bool RenameNetlist(const QString& oldName, const QString& newName);
// Deletes the netlist of that name (trimmed, in capitals) from the program:
// its windows are hidden, its row leaves the netlist table of "MAIN", its
// tables are destroyed, it leaves the ZEV lists (zev::RemoveNetlist; for
// "MANUAL NETLISTS" every manual netlist of its code table does too) and
// NetlistCollection, and the program is marked changed. A message then names
// the feature codes that changed. When it was the
// current netlist the current netlist is cleared before the netlist is freed
// and "MAIN" is then selected (SelectNetlist). False, changing nothing, when
// there is no such netlist or it is "MAIN".
bool RemoveNetlist(const QString& name);

// The manual netlists the rows of a code table name: each name (column 0,
// trimmed) once, as its first row spells it, in row order; blank names left
// out.
QStringList ManualNetlistNames(const CTable& codeTable);
// Those of the code table of "MANUAL NETLISTS"; none without it. What
// replaces the table's rows whole (an import) takes them before and hands
// them, with those after, to FollowManualNetlists.
QStringList ManualNetlistNames();
// Keeps the ZEV lists in step with a change of the rows of "MANUAL
// NETLISTS", as they are kept in step with the netlists: before and after
// are the manual netlists the rows named (ManualNetlistNames), renamedFrom and
// renamedTo the name the change gave rows of one manual netlist (empty when
// it gave none).
// - A rename that left no row of renamedFrom, to a name no other manual
//   netlist had, renamed that manual netlist: its ZEV records and the feature
//   codes that select it follow it (zev::RenameNetlist).
// - A manual netlist the rows after spell in other letters (an import bringing
//   "x1" for X1) keeps its ZEV records, under the new spelling.
// - Every other manual netlist no row names any more (rows deleted, the table
//   cleared, rows given another manual netlist's name) leaves the ZEV lists
//   (zev::RemoveNetlist), and a message per netlist names the feature codes
//   that changed, as for a deleted netlist.
// The names are compared as modNames compares them. The program is marked
// changed when the lists changed.
void FollowManualNetlists(const QStringList& before, const QStringList& after, const QString& renamedFrom = QString(),
                          const QString& renamedTo = QString());

// --- The logic of the netlist dialogs ---
// The result of the name dialog in rename mode: typed, trimmed, when it
// differs from name apart from case and blanks; else empty.
QString RenameNetlistResult(const QString& name, const QString& typed);
// Whether a netlist name may hold the character c: not "!", a double quote,
// an apostrophe, a comma (a feature code lists its netlists separated by
// commas, so it could never name such a netlist), a "~" (no text column takes
// it, so the sequence could never name such a netlist, nor follow its
// rename), a control character or one the program file cannot hold. A name
// may hold blanks ("MANUAL NETLISTS"); only the name box refuses the key.
bool IsNameCharacter(QChar c);
// A character typed into the name box: 0 when it is refused (a blank or no
// name character: the caller beeps), else the code, a small letter made a
// capital when upperCase.
int FilterNameKey(int code, bool upperCase);
// Whether parameter "UpperCase" is 1.
bool NamesInCapitals();
// The longest name the box takes.
constexpr int MaxNameLength = 20;
// The names the delete dialog offers: every netlist but "MAIN" and "MANUAL
// NETLISTS", in collection order.
QStringList DeleteNetlistChoices();

}  // namespace modNetlists
