// The grid routines every table window shares: inserting an empty row, the
// key filters that ask a column rule, re-showing a refused cell, the delete
// question and keeping an inserted row in view. (The column-rule maker
// NewFieldDef, AddDetailRecord and the line renumbering of the test sequence
// live with the tables: model/CFieldDef.h, model/modDetailDialog.h,
// model/CSequenceTable.h.)
#pragma once

#include <QString>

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
// The rule of the current column for a character pasted into its cell: the
// character as typing puts it in (keyAscii), or 0 when typing would refuse
// it; no beep, and no length (the pasted text is measured whole). A column
// without a rule takes what a key types and the file holds.
void GridCellPastedKey(TableEditorTemplate& window, int& keyAscii);
// The same for text box index of a detail dialog (rule index + 1 there).
qint16 DetailTextKeyPress(IRecordDetailDialog& dialog, int index, int& keyAscii, int selStart = 0, int selLength = 0);

}  // namespace modGridSupport
