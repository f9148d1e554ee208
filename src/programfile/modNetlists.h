// The rules by which the program's netlists are found, made current, named
// and chosen for deletion. Creating, renaming and deleting a netlist is the
// main window's work; the prompts here only return a name.
#pragma once

#include <QString>
#include <QStringList>

class CNetList;
class CTable;

namespace modNetlists {

// The reserved names.
inline const QString MainName = QStringLiteral("MAIN");
inline const QString ManualName = QStringLiteral("MANUAL NETLISTS");

// True for the tables every netlist holds (ids 1, 2, 3, 5, 6, 7, 8, 12, 14).
bool IsNetlistTable(qint16 tableId);
bool IsNetlistTable(const CTable& table);

// The netlist of that name, compared in capitals but untrimmed; null when none.
CNetList* GetNetlist(const QString& name);

// Makes the named netlist current; a name other than exactly "MAIN" is
// trimmed and upper-cased in the caller's variable. "Netlist Not Found!"
// when there is none.
void SelectNetlist(QString& name);

// The tab of the name (trimmed, in capitals), -1 when no tab carries it.
int GetNetlistTabIndex(const QString& name);

// Asks for the name of a new netlist (name empty) or a new name for the
// netlist name; empty when nothing was chosen. A name that is "MANUAL
// NETLISTS" in any case or with blanks around it is reserved ("Netlist Name
// is Reserved!"); one that a netlist has already is refused ("Netlist
// Exists!"); either way the dialog is asked again.
QString PromptNewNetlistName(QString& name);

// Lets the user choose the netlist to delete; empty when nothing may be
// deleted (Cancel, "MANUAL NETLISTS", or a netlist the sequence names).
QString DeleteNetlist();

// The main window's AddNetlist (through ShellHooks::AddNetlist when the
// shell has set it, else AddNetlistHeadless).
void AddNetlist(QString& name);
// What AddNetlist does without windows: enters the name in the netlist
// table of "MAIN", makes the netlist, appends it to NetlistCollection and
// selects it.
void AddNetlistHeadless(QString& name);
// Makes the netlist (name trimmed in place) with its row in the netlist table
// and its collection entry; null when there is no "MAIN".
CNetList* CreateNetlist(QString& name);

// --- The logic of the netlist dialogs ---
// The result of the name dialog in rename mode: typed, trimmed, when it
// differs from name apart from case and blanks; else empty.
QString RenameNetlistResult(const QString& name, const QString& typed);
// A character typed into the name box: 0 when it is refused (blank, "!",
// double quote, apostrophe: the caller beeps), else the code, a small letter
// made a capital when upperCase.
int FilterNameKey(int code, bool upperCase);
// Whether parameter "UpperCase" is 1.
bool NamesInCapitals();
// The longest name the box takes.
constexpr int MaxNameLength = 20;
// The names the delete dialog offers: every netlist but "MAIN" and "MANUAL
// NETLISTS", in collection order.
QStringList DeleteNetlistChoices();

}  // namespace modNetlists
