/*
 * Shows a netlist's connectors in a grid and keeps the rows of its switches table in step with
 * them. Storing or pasting a connector goes through SyncSwitches, which acts when the "Switches"
 * setting is 1; deleting or clearing goes through DeleteConnectorSwitches whatever the setting.
 * The delete and clear hooks run before the connector rows go, because the names are read from the
 * table's stored rows. Which optional columns show, and whether the Edit Switches button does, is
 * worked out from the settings at load and again at each activation.
 */
#include "editors/tables/frmConnectorTable.h"
#include "editors/tables/ConnectionDescriptor.h"
#include "editors/tables/ReservedConnector.h"

#include "core/MainWindowCore.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ParamValues.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CSwitchesTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHBoxLayout>
#include <QPushButton>

using tablewindows_params::ParamValue;

namespace {

// A cell outside the store reads as empty, so callers can pass a row that does not exist, such as
// that of a new record.
QString cellText(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

}  // namespace

// Starts from the descriptor shared by the connection windows and sets what differs. The columns
// must be listed in the order of their column numbers, since the loop below and SetVisibleColumns
// use those numbers as indexes into the list.
TableWindowDescriptor frmConnectorTable::Descriptor()
{
    TableWindowDescriptor d = editors::ConnectionWindowDescriptor();
    d.deleteMakesSelectedRowCurrent = true;
    d.objectName = QStringLiteral("frmConnectorTable");
    d.caption = QStringLiteral("Connectors");
    d.columns = {editors::BoundColumn(CConnectorTable::colConnector, "Connector", true, 1400),
                 editors::BoundColumn(CConnectorTable::colNumPins, "Pins Qty", true, 1000),
                 editors::BoundColumn(CConnectorTable::colNumSwitches, "Switches Qty", true, 1300),
                 editors::BoundColumn(CConnectorTable::colPDCBoard, "Lamp Board", true, 1200),
                 editors::BoundColumn(CConnectorTable::colPDCPoint, "Lamp Point", true, 1200),
                 editors::BoundColumn(CConnectorTable::colGrid, "Grid", true, 900),
                 editors::BoundColumn(CConnectorTable::colSequenceNum, "Sequence", false, 1200),
                 editors::BoundColumn(CConnectorTable::colNetlist, "Netlist", false, 1200)};
    for (int c = CConnectorTable::colNumPins; c <= CConnectorTable::colPDCPoint; ++c)
        d.columns[size_t(c)].alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Six takes in Connector to Grid; Sequence and Netlist, the two hidden columns, lie behind
    // them.
    d.checkedColumns = 6;
    d.copyWidth = 6;
    d.clearQuestion = QStringLiteral("Clear Connectors Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Connector Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Connector Record?");
    return d;
}

frmConnectorTable::frmConnectorTable(CTable& table)
    : NamedTableWindow(table, Descriptor(),
                       {QStringLiteral("Next Connector name (F5)"), QStringLiteral("P0"), QStringLiteral("Edit\nSwitches"),
                        QStringLiteral("Edit Switches table")})
{
    SetVisibleColumns();
}

void frmConnectorTable::OnLoad() { SetVisibleColumns(); }

void frmConnectorTable::OnActivate()
{
    // The grid is reopened only while no edit is in progress and the row holds no unstored change.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
    // The settings may have changed while another netlist's window was
    // current: the columns follow them now.
    TakeColumnsShown();
}

// Compares first, so an activation after which nothing differs leaves the grid's columns alone.
void frmConnectorTable::TakeColumnsShown()
{
    if (!ShowsWantedColumns()) SetVisibleColumns();
}

// Pairs each optional column with whether it should show; Connector and Pins Qty are not listed
// and so stay untouched. The count column needs "Switches" to be exactly 1, while the button goes
// by any value but 0: at 2 the button shows and the column does not. The tutorial hides all the
// optional columns.
std::vector<std::pair<int, bool>> frmConnectorTable::WantedColumns()
{
    const long switches = ParamValue("Switches");
    const bool tutorial = core::state().TutorialActive;
    const bool lamp = !tutorial && ParamValue("LampPin") != 0;
    return {{CConnectorTable::colNumSwitches, !tutorial && switches == 1},
            {CConnectorTable::colPDCBoard, lamp},
            {CConnectorTable::colPDCPoint, lamp},
            {CConnectorTable::colGrid, !tutorial && ParamValue("GridLocation") != 0},
            {CConnectorTable::colSequenceNum, false},
            {CConnectorTable::colNetlist, false}};
}

bool frmConnectorTable::ShowsWantedColumns() const
{
    for (const auto& [c, on] : WantedColumns()) {
        const GridColumn& col = model_.column(c);
        // A shown column must be unlocked and a hidden one locked, so equal values of locked and
        // on are a mismatch.
        if (col.visible != on || col.locked == on) return false;
    }
    // No button counts as a match. isVisibleTo answers even while the window itself is hidden.
    return !cmdEdit || cmdEdit->isVisibleTo(this) == (ParamValue("Switches") != 0);
}

void frmConnectorTable::SetVisibleColumns()
{
    // A fresh descriptor supplies the design widths, as the model's own may have been changed by a
    // saved layout.
    const std::vector<GridColumn> design = Descriptor().columns;
    for (const auto& [c, on] : WantedColumns()) {
        GridColumn& col = model_.column(c);
        col.visible = on;
        col.locked = !on;
        // A layout saved while the column was hidden holds no width for it.
        if (on && col.width <= 0) col.width = design[size_t(c)].width;
        model_.columnChanged(c);
    }
    // Without switches Find takes the place of Edit Switches.
    if (cmdEdit) cmdEdit->setVisible(ParamValue("Switches") != 0);
    // Comes after the loop, so the view takes over all the column changes at once.
    if (TDBGrid1) TDBGrid1->syncColumns();
}

// Takes a 1-based grid row: with a lower bound of 0, row 1 is array row 0. It reads the table and
// not the grid, so during an edit it still gives the name from before the edit.
QString frmConnectorTable::StoredName(int row) const
{
    const RowStore& rows = table_->gridarray;
    return cellText(rows, rows.LowerBound(1) + row - 1, CConnectorTable::colConnector);
}

void frmConnectorTable::cmdEdit_Click()
{
    CSwitchesTable* switches = Switches();
    if (!switches || !switches->TableForm) return;
    switches->TableForm->Show();
    auto* w = dynamic_cast<TableEditorTemplate*>(switches->TableForm.get());
    // The cursor is moved only when there is a row to stand on, and max keeps it at row 1 or
    // below.
    if (w && switches->RowCount() >= 1) w->grid().moveTo(std::max(1, w->grid().firstRow()), 1);
}

// ---------------------------------------------------------------- checks

void frmConnectorTable::BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel)
{
    // Works once: OnBeforeRowColChange sets the flag when it empties a refused name cell, and the
    // next cell update passes unchecked and clears it.
    if (skipCellCheck_) {
        skipCellCheck_ = false;
        return;
    }
    TableEditorTemplate::BeforeColUpdate(col, oldValue, cancel);
}

void frmConnectorTable::OnBeforeRowColChange(bool& cancel)
{
    // Drops a flag that no cell update has used up, which would otherwise let a later cell go
    // unchecked.
    skipCellCheck_ = false;
    const int b = controller_.bookmark();
    const int col = controller_.col();
    if (controller_.isNewRow() && col == CConnectorTable::colNumPins
        && gridModel().cellText(b, CConnectorTable::colNumPins).isEmpty()) {
        // Leaving the empty pin count of a new row fills in "0" as a pending value, so it is part
        // of the row edit and not yet in the table.
        gridModel().beginPending(b);
        gridModel().setPendingValue(CConnectorTable::colNumPins, QStringLiteral("0"));
    }
    if (col == CConnectorTable::colConnector && editors::RefusedAsTheCommon(gridModel().cellText(b, col))) {
        // Set before EmptyCellAndEndEdit, so that a cell update raised by that call already finds
        // it. The cancel keeps the cursor on the name.
        skipCellCheck_ = true;
        cancel = true;
        EmptyCellAndEndEdit(col);
    }
}

// Tests the name again for the whole row, ahead of the general checks, so that this refusal gets
// its own code and points at the Connector column.
qint32 frmConnectorTable::RowRefusal(qint32& errCol, bool& declined)
{
    // The common's connector "0", as leaving its cell says.
    if (editors::RefusedAsTheCommon(gridModel().cellText(controller_.bookmark(), CConnectorTable::colConnector))) {
        errCol = CConnectorTable::colConnector;
        return editors::CommonRefused;
    }
    return TableEditorTemplate::RowRefusal(errCol, declined);
}

// Brings the switch rows in line just before the connector row is stored. The base class decides
// first, as a cancelled row must not touch the switches. For a row renamed from P1 to P2 the table
// still gives P1 and the grid cell P2, and SyncSwitches needs both.
void frmConnectorTable::BeforeUpdate(bool& cancel)
{
    TableEditorTemplate::BeforeUpdate(cancel);
    if (cancel || ParamValue("Switches") != 1) return;
    const int b = controller_.bookmark();
    // The name the switch rows carry: the stored name of the row (none for a
    // new, inserted or refused pasted row), whatever the row edit did to the
    // cell meanwhile.
    const bool stored = !controller_.isNewRow() && InsertMode == 0 && !insertPending_ && b >= 1
                        && b <= table_->gridarray.RowCount();
    const QString oldName = stored ? StoredName(b) : QString();
    QString count = gridModel().cellText(b, CConnectorTable::colNumSwitches);
    if (legacy::Trim(count).isEmpty()) {
        // Set as a pending value too, so the stored row and the switch rows agree on 0.
        count = QStringLiteral("0");
        gridModel().beginPending(b);
        gridModel().setPendingValue(CConnectorTable::colNumSwitches, count);
    }
    SyncSwitches(oldName, legacy::Trim(gridModel().cellText(b, CConnectorTable::colConnector)), count);
}

// ---------------------------------------------------------------- switch rows

CSwitchesTable* frmConnectorTable::Switches() const
{
    // The pointer is borrowed from the netlist. It is null when there is no netlist or no switches
    // table, and each caller tests for that.
    CNetList* net = table_->netlist() ? table_->netlist() : modGlobals::g().CurrentNetlist;
    return net && net->SwitchesTable ? net->SwitchesTable.get() : nullptr;
}

void frmConnectorTable::RefreshSwitchesWindow()
{
    CSwitchesTable* switches = Switches();
    if (switches && switches->TableForm && switches->TableForm->IsLoaded()) switches->TableForm->Refresh();
}

// Renames the switch rows of oldName, then has AddNewSwitch take the count under the new name; in
// this order it meets rows that already carry that name. An empty oldName means there is nothing
// to rename.
void frmConnectorTable::SyncSwitches(const QString& oldName, const QString& name, const QString& count)
{
    CSwitchesTable* switches = Switches();
    if (!switches || name.isEmpty()) return;
    RowStore& rows = switches->gridarray;
    // This test is exact while the rows are matched with SameName, so a mere respelling that
    // SameName accepts is written to the switch rows as well.
    if (!oldName.isEmpty() && oldName != name && rows.ColumnCount() > 0) {
        for (int r = rows.UpperBound(1); r >= rows.LowerBound(1); --r)
            if (modNames::SameName(cellText(rows, r, CSwitchesTable::colConnector), oldName))
                rows.SetValue(r, CSwitchesTable::colConnector, name);
    }
    // The bounds keep the count within qint16: 70000 becomes 32767, where a bare cast would wrap
    // to 4464.
    const qint32 n = qBound<qint32>(0, modDataValidation::ToLong(count), 32767);
    switches->AddNewSwitch(name, qint16(n));
    RefreshSwitchesWindow();
}

void frmConnectorTable::DeleteConnectorSwitches(const QString& name)
{
    CSwitchesTable* switches = Switches();
    const QString n = legacy::Trim(name);
    // An empty name ends it here, so switch rows without a connector name are not swept up by
    // deleting an unnamed connector.
    if (!switches || n.isEmpty()) return;
    RowStore& rows = switches->gridarray;
    if (rows.ColumnCount() == 0) return;
    bool removed = false;
    // Runs from the end because a deletion moves the later rows up: going forward, with rows 3 and
    // 4 both matching, deleting 3 would put the old 4 in its place and the loop would step past
    // it.
    for (int r = rows.UpperBound(1); r >= rows.LowerBound(1); --r) {
        if (!modNames::SameName(cellText(rows, r, CSwitchesTable::colConnector), n)) continue;
        rows.DeleteRow(r);
        removed = true;
    }
    if (removed) RefreshSwitchesWindow();
}

void frmConnectorTable::BeforeDelete(bool& cancel)
{
    TableEditorTemplate::BeforeDelete(cancel);
    // Nothing is removed when the delete was called off, nor in insert mode, where the row at the
    // cursor has no stored name of its own.
    if (cancel || InsertMode != 0) return;
    DeleteConnectorSwitches(StoredName(controller_.bookmark()));
}

void frmConnectorTable::AfterDelete()
{
    RefreshSwitchesWindow();
    TableEditorTemplate::AfterDelete();
    controller_.setFocus();
}

void frmConnectorTable::BeforeDeleteLines(const QList<int>& rows)
{
    // Only the switches table shrinks in this loop, so the connector row numbers in the list stay
    // valid throughout.
    for (int b : rows) DeleteConnectorSwitches(StoredName(b));
}

// The pasted row is already in the table, so an empty count is written there directly and not as a
// pending value. SyncSwitches gets no old name, so it renames nothing and only passes on the
// count.
void frmConnectorTable::OnRowPasted(int b)
{
    if (ParamValue("Switches") != 1) return;
    RowStore& rows = table_->gridarray;
    const int r = rows.LowerBound(1) + b - 1;
    QString count = cellText(rows, r, CConnectorTable::colNumSwitches);
    if (count.isEmpty()) {
        count = QStringLiteral("0");
        rows.SetValue(r, CConnectorTable::colNumSwitches, count);
    }
    SyncSwitches(QString(), StoredName(b), count);
}

void frmConnectorTable::BeforeClearTable()
{
    // Goes connector by connector, so switch rows naming a connector that is not in this table are
    // kept.
    for (int b = 1; b <= table_->gridarray.RowCount(); ++b) DeleteConnectorSwitches(StoredName(b));
}
