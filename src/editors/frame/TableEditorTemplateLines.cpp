// The line commands of a table window: add, insert and delete a row, delete
// the selected rows, clear the table, and Escape.
#include "editors/frame/TableEditorTemplate.h"

#include "editors/frame/modGridSupport.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/ports.h"

#include <algorithm>
#include <functional>

namespace {

// With exactly one row selected, moves to it (it may not be the current row).
bool makeSelectedRowCurrent(GridController& grid)
{
    const QList<int>& selected = grid.selectedBookmarks();
    // Several rows selected, or none, leave the cursor where it is and still count as success.
    if (selected.size() != 1 || selected.first() == grid.bookmark()) return true;
    return grid.moveTo(selected.first(), grid.col());
}

}  // namespace

// ---------------------------------------------------------------- line operations

bool TableEditorTemplate::SendEscape()
{
    // TDBGrid1_KeyDown of another window calls this when the row in edit is here. The key goes
    // straight to the grid's handler, past Form_KeyDown.
    controller_.setFocus();
    int key = vbkeys::Escape;
    TDBGrid1_KeyDown(key, 0);
    return true;
}

bool TableEditorTemplate::cmdAdd_Click()
{
    // False means that this window has no line commands; a command that is refused or finds
    // nothing to do still returns true.
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    // Goes to the last stored row first, then one step down: with 3 rows, to row 3 and from there
    // past the stored rows. A refused move ends the command with the cursor unmoved.
    if (!controller_.moveTo(table_->gridarray.RowCount(), 0)) return true;
    controller_.setFocus();
    controller_.moveDown();
    return true;
}

bool TableEditorTemplate::cmdInsert_Click()
{
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    if (controller_.isAddNewRow() || table_->gridarray.RowCount() < 1 || insertPending_) return true;
    if (!gridFocused_) {
        ports::MsgBox(QStringLiteral("Select row to insert new row above"), ports::Buttons::OK,
                      ports::Icon::Exclamation, QStringLiteral("No Row Selected"));
        return true;
    }
    // Edits of the current row are stored (through their checks) first.
    if (controller_.rowDirty() && !controller_.update()) return true;
    if (RefuseRowsBeyondRecord(1) != 0) return true;
    // Set after the store above, because AfterUpdate clears it, and before the row goes in, so
    // that RowColChange already finds it set.
    insertPending_ = true;
    modGridSupport::InsertGridRow(*this);
    SetEditMode(true);
    return true;
}

bool TableEditorTemplate::cmdDelete_Click()
{
    if (!d_.hasLineCommands) return false;
    if (readOnly_) return true;
    try {
        if (controller_.isAddNewRow() || insertPending_ || table_->gridarray.RowCount() < 1) return true;
        if (gridFocused_ && d_.deleteMakesSelectedRowCurrent) makeSelectedRowCurrent(controller_);
        if (!gridFocused_) {
            ports::MsgBox(QStringLiteral("Select row to delete"), ports::Buttons::OK, ports::Icon::Exclamation,
                          QStringLiteral("No Row Selected"));
            return true;
        }
        const int selected = int(controller_.selectedBookmarks().size());
        // Below the descriptor's threshold even a selected row takes the single-row path, whose
        // question is BeforeDelete's. From the threshold on, one question here covers all the
        // rows, as DeleteLines asks nothing itself.
        if (selected > 0 && selected >= d_.pluralDeleteFromSelected) {
            if (ports::MsgBox(d_.deleteRowsQuestion, ports::Buttons::OKCancel) == ports::Answer::OK) DeleteLines();
            return true;
        }
        controller_.deleteCurrentRow();
        controller_.setFocus();
        if (d_.deleteLinesEndsWithAdd) controller_.setCol(0);
    } catch (const std::exception&) {
        // The delete ends where it failed.
    }
    return true;
}

bool TableEditorTemplate::DeleteLines()
{
    if (!d_.hasLineCopy) return false;
    if (readOnly_) return true;
    if (controller_.rowDirty() && !controller_.update()) return true;
    // Every selected row, highest first, each once.
    QList<int> rows;
    for (int b : controller_.selectedBookmarks())
        if (b >= 1 && b <= table_->gridarray.RowCount() && !rows.contains(b)) rows.append(b);
    // Each deletion moves the rows below it up by one. Deleting 5 and then 2 hits both; starting
    // with 2 would turn row 5 into row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Called while the rows are still in the store, with their bookmarks in descending order.
    BeforeDeleteLines(rows);
    const int lower = table_->gridarray.LowerBound(1);
    // Bookmarks count from 1, the store from its lower bound: with a lower bound of 0, bookmark 3
    // is index 2.
    for (int b : rows) table_->gridarray.DeleteRow(lower + b - 1);
    controller_.clearSelection();
    controller_.reopen();
    modGlobals::SetDataChanged(true);
    if (d_.deleteLinesEndsWithAdd) cmdAdd_Click();
    modGlobals::ShowRecordCount(true);
    return true;
}

bool TableEditorTemplate::ClearTable()
{
    if (!d_.hasClearTable) return false;
    if (readOnly_) return true;
    if (ports::MsgBox(d_.clearQuestion, ports::Buttons::OKCancel) != ports::Answer::OK) return true;
    BeforeClearTable();
    // An inserted row goes with the table. Left set, these flags would let a later
    // RemovePendingInsertedRow delete whatever stored row is current.
    insertPending_ = false;
    InsertMode = 0;
    table_->ReDimGrid(0, table_->gridColumns);
    controller_.clearSelection();
    controller_.reopen(1);
    if (modGlobals::g().EditInProgress) SetEditMode(false);
    modGlobals::SetDataChanged(true);
    modGlobals::ShowRecordCount(true);
    return true;
}
