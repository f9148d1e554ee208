/*
 * Runs the grid window of a netlist's wires on top of the shared table editor. Colour handling is
 * delegated to colors_, which acts after the base class on key presses and column updates, but
 * before it on posted events. Empty colour cells get the "none" text when a row is begun and again
 * before it is stored. Deleting starts in cmdDelete_Click, which does all the asking, so the
 * grid's own question before a delete is switched off.
 */
#include "editors/tables/frmWireTable.h"
#include "editors/tables/ConnectionDescriptor.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/frmWireDelete.h"
#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/CWireTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHBoxLayout>
#include <QPushButton>

TableWindowDescriptor frmWireTable::Descriptor()
{
    TableWindowDescriptor d = editors::ConnectionWindowDescriptor();
    d.objectName = QStringLiteral("frmWireTable");
    d.caption = QStringLiteral("Wires");
    d.columns = {editors::BoundColumn(CWireTable::colWire, "Wire", true, 1500),
                 editors::BoundColumn(CWireTable::colBaseColor, "Base Color", true, 1500),
                 editors::BoundColumn(CWireTable::colStripeColor, "Stripe Color", true, 1500),
                 editors::BoundColumn(CWireTable::colSequenceNum, "Sequence", false, 1500),
                 editors::BoundColumn(CWireTable::colNetlist, "Netlist", false, 1500)};
    // Both counts fit the name and the two colours that lead the column list, so they must follow
    // if columns are added there or moved.
    d.checkedColumns = 3;
    d.copyWidth = 3;
    d.clearQuestion = QStringLiteral("Clear Wires Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Wire Records?");
    return d;
}

frmWireTable::frmWireTable(CTable& table)
    : NamedTableWindow(table, Descriptor(),
                       {QStringLiteral("Next Wire name (F5)"), QStringLiteral("0"), QStringLiteral("Edit\nColors"),
                        QStringLiteral("Edit Colors table")}),
      colors_(*this, {CWireTable::colBaseColor, CWireTable::colStripeColor})
{
}

void frmWireTable::OnLoad()
{
    colors_.FillColorValueItems();
    if (TDBGrid1) {
        // The colour lists follow colours added meanwhile whenever the grid
        // gets the focus.
        auto gotFocus = TDBGrid1->gotFocus;
        // The handler already in place is kept and run first; assigning a new one alone would drop
        // its work.
        TDBGrid1->gotFocus = [this, gotFocus] {
            if (gotFocus) gotFocus();
            colors_.FillColorValueItems();
        };
    }
}

void frmWireTable::OnActivate()
{
    // The rows are reread only when no edit is under way, since reopening could lose what has been
    // typed. The colour lists are refreshed in either case.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
    colors_.FillColorValueItems();
}

// The model must point at the table's row store before the controller reopens and reads through
// it.
void frmWireTable::ReBind()
{
    model_.setStore(&table_->gridarray);
    controller_.reopen();
}

void frmWireTable::FilterKeyPress(int& keyAscii)
{
    TableEditorTemplate::FilterKeyPress(keyAscii);
    // Comes second, so the colour completion sees the key as the column's filter left it.
    colors_.KeyPress(keyAscii);
}

void frmWireTable::GridKeyDown(int& keyCode, int) { colors_.KeyDown(keyCode); }

void frmWireTable::cmdEdit_Click()
{
    CNetList* main = modGlobals::g().MainNetlist;
    // The colour table belongs to the main netlist, whichever netlist these wires are from;
    // without a window for it the button does nothing.
    if (!main || !main->ColorTable || !main->ColorTable->TableForm) return;
    main->ColorTable->TableForm->Show();
    main->ColorTable->TableForm->SetFocus();
}


// Keeps the cursor in an empty name or colour cell of a new row. Rows already stored are not held.
// The colours normally pass, as OnAddNew has put the "none" text in them.
void frmWireTable::OnBeforeRowColChange(bool& cancel)
{
    if (!controller_.isNewRow()) return;
    const int col = controller_.col();
    if (col < CWireTable::colWire || col > CWireTable::colStripeColor) return;
    if (!gridModel().cellText(controller_.bookmark(), col).isEmpty()) return;
    ports::MsgBox(QStringLiteral("Value must be Entered!"));
    cancel = true;
    controller_.setFocus();
}

void frmWireTable::SetEmptyColorsToNone()
{
    const int b = controller_.bookmark();
    for (int c : {int(CWireTable::colBaseColor), int(CWireTable::colStripeColor)}) {
        if (!gridModel().cellText(b, c).isEmpty()) continue;
        // setPendingValue names only a column, so the row has to be opened with beginPending
        // first.
        gridModel().beginPending(b);
        gridModel().setPendingValue(c, colorcells::NoneText());
    }
}

void frmWireTable::OnAddNew() { SetEmptyColorsToNone(); }

void frmWireTable::AfterColUpdate(int col)
{
    TableEditorTemplate::AfterColUpdate(col);
    colors_.AfterColUpdate(col);
}

void frmWireTable::BeforeUpdate(bool& cancel)
{
    TableEditorTemplate::BeforeUpdate(cancel);
    // Catches a colour emptied since the row was begun; a row the base class refuses is left as
    // typed.
    if (!cancel) SetEmptyColorsToNone();
}

// The wire window asks nothing when the grid deletes a row: its Delete
// asked already (or the "Delete Wire" dialog did).
void frmWireTable::BeforeDelete(bool&) {}

void frmWireTable::AfterDelete()
{
    TableEditorTemplate::AfterDelete();
    controller_.setFocus();
}

void frmWireTable::OnRowPasted(int b) { colors_.FinishPastedRow(b); }

void frmWireTable::PostEvent(int msgId)
{
    // A message colors_ takes as its own does not reach the base class.
    if (colors_.PostEvent(msgId)) return;
    TableEditorTemplate::PostEvent(msgId);
}

// Returns true on every path, so the result does not tell whether a row was deleted.
bool frmWireTable::cmdDelete_Click()
{
    try {
        // The blank new row, a pending insert and an empty table have no stored row to delete.
        if (controller_.isAddNewRow() || insertPending_ || table_->gridarray.RowCount() < 1) return true;
        if (!gridFocused_) {
            ports::MsgBox(QStringLiteral("Select row to delete"), ports::Buttons::OK, ports::Icon::Exclamation,
                          QStringLiteral("No Row Selected"));
            return true;
        }
        // Several selected rows are confirmed with one question and go without the "Delete Wire"
        // dialog.
        if (controller_.selectedBookmarks().size() >= 2) {
            if (ports::MsgBox(d_.deleteRowsQuestion, ports::Buttons::OKCancel) == ports::Answer::OK) DeleteLines();
            return true;
        }
        // Edits of the current row are stored (through their checks) first.
        if (controller_.rowDirty() && !controller_.update()) return true;
        // The dialog works on the current row. With the cursor in row 5 and only row 2 selected,
        // row 2 is made current first; if that move is refused the delete ends, or row 5 would go
        // instead.
        if (controller_.selectedBookmarks().size() == 1 && controller_.selectedBookmarks().first() != controller_.bookmark()
            && !controller_.moveTo(controller_.selectedBookmarks().first(), controller_.col()))
            return true;
        frmWireDelete::Instance().ShowFor(*this);
        controller_.setFocus();
        controller_.setCol(0);
    } catch (const std::exception&) {
        // The delete ends where it failed.
    }
    return true;
}
