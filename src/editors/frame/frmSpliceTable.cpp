/*
 * Edits splice rows and speeds up their entry. cmdNext_Click and cmdSame_Click start a row, fill
 * its number, put the cursor on Wire and switch to edit mode, with newRow_ remembering the row.
 * When a cell is left, BeforeColUpdate has the table check it and offers an unknown wire to the
 * Add New Wire dialog; RowRefusal makes the same offer for the whole row.
 */
#include "editors/frame/frmSpliceTable.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modGridSupport.h"
#include "model/CNetList.h"
#include "model/CSpliceTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "core/MainWindowCore.h"

#include <QHBoxLayout>
#include <QPushButton>

TableWindowDescriptor frmSpliceTable::Descriptor()
{
    TableWindowDescriptor d;
    d.setsCheckFailed = false;
    d.deleteMakesSelectedRowCurrent = true;
    d.objectName = QStringLiteral("frmSpliceTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Splices");
    GridColumn number = editors::BoundColumn(CSpliceTable::colSpliceNum, "Number", true, 1000);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    d.columns = {number, editors::BoundColumn(CSpliceTable::colWire, "Wire", true, 1500),
                 editors::BoundColumn(CSpliceTable::colSequenceNum, "Sequence", false, 1200),
                 editors::BoundColumn(CSpliceTable::colNetlist, "Netlist", false, 1200)};
    d.checkedColumns = 2;
    d.copyWidth = 2;
    d.clearQuestion = QStringLiteral("Clear Splices Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Splice Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Splice Record?");
    d.pluralDeleteFromSelected = 2;
    d.deleteLinesEndsWithAdd = true;
    d.usesFindTool = true;
    return d;
}

frmSpliceTable::frmSpliceTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

void frmSpliceTable::CreateButtons(QHBoxLayout* row)
{
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdNext = editors::MakeButton(this, "cmdNext", QStringLiteral("Next\nF5"), QStringLiteral("Next Splice number (F5)"), 700);
    cmdSame = editors::MakeButton(this, "cmdSame", QStringLiteral("Same\nF6"), QStringLiteral("Same Splice number (F6)"), 700);
    cmdFind = editors::MakeButton(this, "cmdFind", QStringLiteral("Find"), QStringLiteral("Find row (Ctrl+F)"), 600);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdSame, &QPushButton::clicked, this, [this] { cmdSame_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNext, cmdSame, cmdFind}) row->addWidget(b);
}

void frmSpliceTable::SetButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNext, cmdSame, cmdFind})
        if (b) b->setEnabled(enabled);
}

void frmSpliceTable::OnActivate()
{
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

// Returns true for the two keys handled here and false for the others, which leaves those to the
// caller.
bool frmSpliceTable::FunctionKey(int keyCode)
{
    if (keyCode == vbkeys::F5) {
        cmdNext_Click();
        return true;
    }
    if (keyCode == vbkeys::F6) {
        cmdSame_Click();
        return true;
    }
    return false;
}

// Turns a row counted from 1 into a store index. With a lower bound of 0, row 3 is index 2; with a
// lower bound of 1 it is index 3. A row outside the store gives an empty string.
QString frmSpliceTable::StoredNumber(int row) const
{
    const RowStore& rows = table_->gridarray;
    const int r = rows.LowerBound(1) + row - 1;
    return rows.Contains(r, CSpliceTable::colSpliceNum) ? legacy::ToText(rows.Value(r, CSpliceTable::colSpliceNum))
                                                        : QString();
}

void frmSpliceTable::cmdNext_Click()
{
    cmdAdd_Click();
    if (!controller_.isAddNewRow()) return;  // the current row could not be left
    // The started row is not stored yet, so the count does not include it. With 4 stored rows
    // newRow_ becomes 5 and the previous number is read from row 4; an empty table gives newRow_ 1
    // and counts on from "0".
    newRow_ = table_->gridarray.RowCount() + 1;
    controller_.setCol(0);
    const QString previous = newRow_ > 1 ? StoredNumber(newRow_ - 1) : QStringLiteral("0");
    // The text goes into the current cell, so column 0 must be selected before this line and Wire
    // only after it.
    controller_.setText(modGridSupport::NextName(previous));
    controller_.setCol(1);
    SetEditMode(true);
}

void frmSpliceTable::cmdSame_Click()
{
    const int rows = table_->gridarray.RowCount();
    // The row is appended when the cursor is already on the new row, the grid lacks the focus or
    // the table is empty. Otherwise it is inserted at the current row.
    if (controller_.isAddNewRow() || !gridFocused_ || rows == 0) {
        cmdAdd_Click();
        if (!controller_.isAddNewRow()) return;
        newRow_ = table_->gridarray.RowCount() + 1;
    } else {
        // Unsaved changes in the current row are stored first, and if they are refused nothing is
        // inserted.
        if (controller_.rowDirty() && !controller_.update()) return;
        newRow_ = controller_.bookmark();
        insertPending_ = true;
        modGridSupport::InsertGridRow(*this);
    }
    controller_.setCol(0);
    // The number comes from the row above the new one. Inserting at row 3 copies the number of row
    // 2, while a row placed first has none above it and gets "1".
    const QString value = newRow_ > 1 ? StoredNumber(newRow_ - 1) : QStringLiteral("1");
    controller_.setText(value);
    controller_.setCol(1);
    // The started row is an edit in progress: the keys and the close
    // question treat it as such.
    SetEditMode(true);
}

void frmSpliceTable::cmdFind_Click() { frmFind::ShowFor(this); }

void frmSpliceTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    if (escapePressed_) return;
    // A new row has no stored position, so the check receives Null instead of a bookmark.
    const QVariant bookmark = controller_.isNewRow() ? legacy::Null() : QVariant(controller_.bookmark());
    checkResult_ = table_->CheckField(col, controller_.text(), 1, bookmark);
    if (checkResult_ == 0) return;
    if (checkResult_ == modDataValidation::UnknownWire) {
        // The unknown wire need not be in the cell being left. When another column is checked, its
        // name is read from the Wire cell of the same row.
        QString wire = col == CSpliceTable::colWire ? controller_.text()
                                                    : gridModel().cellText(controller_.bookmark(), CSpliceTable::colWire);
        if (editors::AddNewWire(*this, wire)) {
            // The cell takes the name as the dialog stored it.
            if (col == CSpliceTable::colWire) {
                if (controller_.text() != wire) controller_.setText(wire);
            } else {
                // Wire is not the cell being edited here, so the name cannot go in through setText
                // and is written to the row's pending values, which have to be opened first.
                gridModel().beginPending(controller_.bookmark());
                gridModel().setPendingValue(CSpliceTable::colWire, wire);
            }
        } else {
            // Without the new wire the value is refused. The user has already answered a dialog,
            // so the grid's own error is suppressed.
            cancel = true;
            suppressGridError_ = true;
        }
        return;
    }
    modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
    RefuseEdit(cancel);
}

qint32 frmSpliceTable::RowRefusal(qint32& errCol, bool& declined)
{
    // A wire the netlist lacks is offered to Add New Wire, as its cell does.
    return RowRefusalOfferingNewWires(errCol, declined);
}
