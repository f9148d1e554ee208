// The program's start: the single-instance guard, the splash, the main window
// and the program named on the command line.
#pragma once

#include <QStringList>

namespace modGlobals {

// Runs the program inside an existing QApplication (with the Qt ports
// installed) and returns its exit code. args: the command line without the
// program name; "--debug-trace" opens the debug trace window, the first other
// argument names the program file to open.
int Main(const QStringList& args);

}  // namespace modGlobals
