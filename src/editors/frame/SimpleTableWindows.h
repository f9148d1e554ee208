// The windows of the simple tables (wire colours, components, switches, the
// sequence-instruction list, splices, test parameters, reversible pairs) and
// the table tools (Find, Find and Replace, Copy Table from Other Tab): their
// registration with the window factory and the command handlers, and the
// few helpers these windows share.
#pragma once

class QPushButton;
class QWidget;

#include "platform/grid/TableGridModel.h"

#include <QString>

class QWidget;
class TableEditorTemplate;
class GridController;

namespace editors {

// Registers the windows of tables 4, 7, 8, 10, 12, 13 and 14 with the table
// window factory, the handlers of "ID_Find" and "ID_CopyTablefromOtherTab",
// and Ctrl+H (Find and Replace) in the main window. Call once at start-up,
// before editors::installTableWindows() makes the first table.
void registerSimpleTableWindows();

// A button of a table window's button column, its size given in twips.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                        int widthTwips = 435);
// A grid column showing store column store: a hidden column is also locked.
GridColumn BoundColumn(int store, const char* caption, bool visible, int widthTwips);
// The Add, Ins and Del buttons of the line commands.
void MakeLineButtons(QWidget* parent, QPushButton*& cmdAdd, QPushButton*& cmdInsert, QPushButton*& cmdDelete);

// The main window's active child window (null when there is none), and the
// same as a table window (null when it is none).
QWidget* ActiveChildWidget();
TableEditorTemplate* ActiveTableWindow();


// The value of the program parameter "SwitchType" (0 when unset).
int SwitchType();

// Add New Wire for a wire the netlist of window's table lacks, as a wire
// cell of the splices and components windows offers it: true when the user
// added it (wire is then the name as the dialog stored it, and the wires
// window shows it).
bool AddNewWire(TableEditorTemplate& window, QString& wire);

}  // namespace editors
