// The "Import PID" command of the main window: the user picks a PID file,
// which is read into the open program (modPIDFile::ImportPIDFile), and the
// table windows are brought up to date.
#pragma once

#include <QList>

class CTable;

namespace modMDImain {

// Asks for the file ("Import PID File") and imports it. False when nothing
// was imported (Cancel, "Not a PID file", a failed read, or any error of its
// own steps); the dispatcher then shows "PID File Not Imported". True after
// a successful import: the program is open with its tool states, changed,
// and the windows show the new rows.
bool ImportPIDFile();

// Re-reads the rows of the open table windows of the current netlist (the
// program-wide tables of "MAIN" included) and of every window of tables, of
// whatever netlist; an edit in progress is kept.
void RefreshAllTableGrids(const QList<CTable*>& tables = {});

}  // namespace modMDImain
