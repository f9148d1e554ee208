// The main window's commands on the table windows of the current netlist as
// a group ("ID_ViewAllTables", "ID_HideAllTables") or on the active table
// window ("ID_PrintFromToolbar"), and the test whether the sequence is shown.
// The windows are those the current netlist's own tables hold, never windows
// found by name (which could belong to another netlist).
#pragma once

class QWidget;

namespace modTableWindows {

// Shows and focuses the windows of the current netlist's non-empty tables
// (connectors, wires, pins, splices, components, groups, fixture, reversible
// pairs; the fixture also when linked to MAIN; the code window of "MANUAL
// NETLISTS" always), then enables or disables the window tools.
void ViewAllTables();
// Hides the current netlist's open table windows; the line and window tools
// go off.
void HideAllTables();
// Prints the table of the active child window without a print dialog (the
// printer the reports install in the core, core::installTablePrinter), then
// gives that window the focus again. "Table/List not found or not selected."
// when there is no table window, no printer is installed or printing fails.
void PrintActiveTable(QWidget* activeChild);
// The tool "ID_Sequence" is switched on.
bool IsSequenceTableDisplayed();

// Registers the three commands with the dispatcher.
void RegisterCommands();

}  // namespace modTableWindows
