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
// Hides the current netlist's open table windows. A window left on screen
// (MAIN's shared windows on another tab) takes the keys and keeps its tools;
// with none left the line and window tools go off.
void HideAllTables();
// Prints the table of the active child window without a print dialog (the
// printer the reports install in the core, core::installTablePrinter), then
// gives that window the focus again. "Table/List not found or not selected."
// when there is no table window, no printer is installed or printing fails.
void PrintActiveTable(QWidget* activeChild);
// After windows were hidden (which switches the line tools off): the table
// window left on top of the workspace (MAIN's shared windows while another
// tab is current) takes the keys and has its tools, as a click into it gives
// them; with none left the line and window tools go off. going: a frame
// still on screen that is being hidden (a window the user closed).
void ToolsForWhatStays(const QWidget* going = nullptr);
// The tool "ID_Sequence" is switched on.
bool IsSequenceTableDisplayed();

// The window holding the row in edit: preferred when it holds one, else the
// first window of any netlist that does (the docked sequence window
// included); null when no row is in edit.
TableEditorForm* RowInEdit(TableEditorForm* preferred);

// Registers the three commands with the dispatcher.
void RegisterCommands();

}  // namespace modTableWindows
