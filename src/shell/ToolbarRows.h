// The main window's toolbars along its top in as many rows as they need: a
// toolbar that does not fit beside the ones before it in its row starts a row
// of its own, and goes back beside them when the window is wide enough again
// (at 1024 pixels "Main" and "Netlist" take two rows instead of each hiding
// its last tools behind its arrow). The rows the user made (a toolbar dragged
// to a row of its own) stay: only the breaks made here come and go, and the
// window's state is saved without them.
#pragma once

#include <QByteArray>

class QMainWindow;

namespace toolbarrows {

// Keeps the rows of main's top toolbars from now on: after every change of
// the window's width and of a toolbar's tools, size or visibility.
void Keep(QMainWindow& main);
// Lays the rows out now. The window calls it at the end of its own resize
// event too, once its layout has taken the new width: the workspace below
// the toolbars then has its height before anything is placed in it.
void Relayout(QMainWindow& main);
// The window's state (QMainWindow::saveState) with only the rows the user made.
QByteArray SaveState(QMainWindow& main);

}  // namespace toolbarrows
