// The shell's shared helpers of modGlobals: the layout of the status bar,
// closing the child windows, and releasing the open program's objects. (The
// shared state is GlobalState in model/modGlobals.h; the status text, record
// count and data-changed marking are the windows' core, core/MainWindowCore.h;
// the tool states are modToolStates; the lock file is LockFile.h.)
#pragma once

#include "core/MainWindowCore.h"
#include "model/modGlobals.h"

#include <QString>

namespace modGlobals {

// Applies the panel widths (panel 1 fixed, 2 and 3 sharing the rest).
void LayoutStatusPanels();

// Closes every child window of the main window (one pass over the windows
// open now, so a window that refuses to close cannot hold the loop), and the
// docked sequence window when it is shown.
void UnloadChildForms();

// Releases the open program's objects: the row clipboard, the ZEV lists,
// every netlist (last tab first; "Destroying: " and its name to the debug
// window while tracing), the device and macro lists, MAIN and the current
// netlist.
void DestroyGlobals();

}  // namespace modGlobals
