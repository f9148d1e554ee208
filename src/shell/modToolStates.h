// The tool-state routines: which commands the user can use at a given
// moment. Each routine switches one group of tools when one kind of event
// happens; SetToolStatesForFile and SetToolStatesNoFile set the whole list for
// an open program and for no program. They write the tools of the main
// window's collection (and, where named, the tab bar's copies of the netlist
// tools), the two netlist popup items and the status bar (shell::ui()).
//
// The model reaches DisableLineTools, DisableWindowTools, EnableWindowTools
// and the table windows' routines through modGlobals::hooks(), which
// installHooks() fills.
#pragma once

namespace modToolStates {

void SetToolStatesForFile();
void SetToolStatesNoFile();

void EnableSaveTools();
void EnableSaveTool();
void DisableSaveTool();
void EnableNetlistTabTools();
void DisableNetlistTabTools();
void EnableSwitchesTool();
void DisableSwitchesTool();
// The table tools as the program's settings allow them ("Group" and
// "Switches"), on both components, with the groups tutorial for the group
// method: opening a program and choosing a netlist tab set them so.
void SetTableToolsBySettings();
// The same for the method chosen in the file settings ("Switches" keeps its
// state: the settings window sets it).
void SetGroupMethodTableTools();
void EnableAllTableTools();
void EnableDownloadTool();
void DisableDownloadTool();
// The manual netlists' tab: its table tools off. Tile and Cascade are left
// to the windows on screen.
void DisableTableWindowTools();
// Any other tab: SetTableToolsBySettings, and Tile and Cascade with "Default".
void EnableTableWindowTools();
void DisableWindowTools();
void EnableWindowTools();
void EnableEditStateTools();
void DisableEditStateTools();
void EnableLineTools();
void DisableLineTools();
void EnableFindTool();
void DisableFindTool();
// What the last Cut or Copy put on the clipboard (rows no paste has stored
// yet, or a cell's text) waits for Edit > Paste: Paste is on while a
// program is open, off while none is, and on again when one is opened.
void SetPasteWaiting(bool waiting);

// Fills the ShellHooks entries of the tool states, the status bar and the
// data-changed notice with the routines above.
void installHooks();

}  // namespace modToolStates
