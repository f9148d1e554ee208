// The main window's commands on the table windows of the current netlist as
// a group ("ID_ViewAllTables", "ID_HideAllTables") or on the active table
// window ("ID_PrintFromToolbar"), and the test whether the sequence is shown.
// The windows are those the current netlist's own tables hold, never windows
// found by name (which could belong to another netlist).
#pragma once

class CNetList;
class QWidget;
class TableEditorForm;

namespace modTableWindows {

// Shows and focuses the windows of the current netlist's non-empty tables
// (connectors, wires, pins, splices, components, groups, fixture, reversible
// pairs; the fixture also when linked to MAIN; the code window of "MANUAL
// NETLISTS" always), then enables or disables the window tools.
void ViewAllTables();
// Hides the current netlist's open table windows; the line and window tools
// go off. A row being typed in them is given up first with the question
// leaving it asks; Cancel hides nothing and leaves the user in the row.
void HideAllTables();
// Prints the table of the active child window without a print dialog (the
// printer the reports install in the core, core::installTablePrinter), then
// gives that window the focus again. "Table/List not found or not selected."
// when there is no table window, no printer is installed or printing fails.
void PrintActiveTable(QWidget* activeChild);
// The tool "ID_Sequence" is switched on.
bool IsSequenceTableDisplayed();

// Before a command that discards the tables (Close, New, Open, Exit): each
// table window of every netlist with a row being typed asks the question
// closing it asks, one window after the other; OK gives that row up. With
// netlist given, only the windows a switch away from that netlist hides (its
// own, the sequence window stays; withSequence: the sequence window's too).
// false: the user chose Cancel.
bool AbandonPendingEdits(const CNetList* netlist = nullptr, bool withSequence = false);
// The window holding the row in edit: preferred when it holds one, else the
// first window of any netlist that does (the docked sequence window
// included); null when no row is in edit.
TableEditorForm* RowInEdit(TableEditorForm* preferred);
// Before a save: each row being typed is ended as leaving it ends it, so a
// row that passes its checks is saved with the rest. false: a check refused
// a row (the user stays in it with the check's message).
bool StorePendingEdits();

// Registers the three commands with the dispatcher.
void RegisterCommands();

}  // namespace modTableWindows
