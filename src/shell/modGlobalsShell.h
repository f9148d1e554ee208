// The shell's shared helpers of modGlobals: the status bar, the data-changed
// flag with its save tool, small text and number helpers, closing the child
// windows, the record count, and releasing the open program's objects. (The
// shared state itself is GlobalState in model/modGlobals.h; the tool states
// are modToolStates; the lock file is LockFile.h.)
#pragma once

#include "model/modGlobals.h"

#include <QString>
#include <stdexcept>

class QWidget;

namespace modGlobals {

// Status bar: panel 3 carries the status text. An index above the number of
// panels does nothing.
void SetStatusPanelText(int panel, const QString& text);
QString StatusPanelText(int panel);
void SetStatusText(const QString& text);
// Empties panel 3 and lets the event loop run once so that the bar repaints.
void ClearStatusText();
// Applies the panel widths (panel 1 fixed, 2 and 3 sharing the rest).
void LayoutStatusPanels();

// DataChanged := flag; True also sets ChangedSinceCompile and enables
// "ID_Save", False disables it.
void SetDataChanged(bool flag);
bool IsDataChanged();

// Selects the whole text of a line edit, combo box or text edit.
void SelectAllText(QWidget* control);

// The Side1 (side 1) or Side2 (any other side) text of the first device of
// DeviceList whose name, trimmed and in capitals, equals name likewise; "".
QString GetDeviceSideName(const QString& name, int side);
// The text reads as a number and has at most 4 characters.
bool IsShortNumber(const QString& text);

// Adds 1 in place; 32767 raises std::overflow_error.
void IncrementInteger(qint16& value);
inline qint16 MinInteger(qint16 a, qint16 b) { return b < a ? b : a; }
inline qint16 MaxInteger(qint16 a, qint16 b) { return b > a ? b : a; }

// The status text for the main window's active child window (see the .cpp).
void ShowRecordCount(bool show);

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
