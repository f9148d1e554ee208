// The grid routines every table window shares: inserting an empty row, the
// key filters that ask a column rule, re-showing a refused cell, the delete
// question, keeping an inserted row in view, and the line renumbering of the
// test sequence. (The column-rule maker NewFieldDef and AddDetailRecord live
// with the tables: model/CFieldDef.h, model/modDetailDialog.h.)
#pragma once

#include "platform/rowstore.h"

#include <QString>
#include <functional>

class GridController;
class IRecordDetailDialog;
class TableEditorTemplate;

namespace modGridSupport {

// Inserts an empty row above the window's current row, makes it current in
// column 0 with its cell in edit, sets InsertMode to 1 and marks the data
// changed. The window's AfterRowInserted hook runs after the store insert.
void InsertGridRow(TableEditorTemplate& window);

// The name a Next button proposes after previous (the last stored name): a
// number written with fewer than five characters plus one ("0010" gives 11,
// "1.5" gives 2.5), else the text with its last character moved on by one
// code unless that is "Z" or "z" ("P9" gives "P:", "PZ" stays); empty for
// empty text.
QString NextName(const QString& previous);

// While InsertMode is above 0, puts the grid back on LastFirstRow/LastRow.
void KeepInsertRowVisible(TableEditorTemplate& window);

// Re-shows the current cell (after a refused check) and gives the grid the
// focus.
void RefreshGridEdit(GridController& grid);

// Asks question (OK/Cancel, application title); anything but OK sets cancel.
void ConfirmDelete(const QString& question, bool& cancel);

// Asks the rule of the current column about a typed key; the text is the
// cell's text without its selection. Returns the rule's answer (0 accepted,
// 16 refused; keyAscii 0 when refused).
qint16 GridCellKeyPress(TableEditorTemplate& window, int& keyAscii);
// The same for text box index of a detail dialog (rule index + 1 there).
qint16 DetailTextKeyPress(IRecordDetailDialog& dialog, int index, int& keyAscii, int selStart = 0, int selLength = 0);

// The sequence lines (column 0 the line number, 1 the command, 2 its
// parameter) around line b. delta +1: an empty row was just inserted at b;
// the rows from b on get their own numbers, and every branch target (the
// parameter of a command of type 3) that reads as a number of b or more
// moves up by one. delta -1: row b is about to leave the store (a deleted
// line, or an inserted line abandoned); each row after b gets the number it
// will carry, and every branch target above b of fewer than five characters
// (modGlobals::IsShortNumber) moves down by one; a target of b then names the
// line that moves up into b. Moved targets are written back as text; other
// parameters stay as they are.
void RenumberSequenceLines(RowStore& rows, int b, int delta, const std::function<int(const QString&)>& commandType);

}  // namespace modGridSupport
