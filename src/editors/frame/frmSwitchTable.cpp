/*
 * Edits the connector and switch names of existing rows and keeps Common Name in step with them.
 * BeforeColUpdate cleans and checks a typed value, AfterColUpdate may show the derived name at
 * once, and BeforeUpdate checks the row and sets that name just before it is stored. OnLoad routes
 * Tab and the loss of focus through this window, so that leaving the last row commits it through
 * CommitAtEnd. Commands that would change the number of rows only show a refusal.
 */
#include "editors/frame/frmSwitchTable.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "model/CNetList.h"
#include "model/CSwitchesTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"

#include <QKeyEvent>

#include <utility>

namespace {

GridColumn column(int store, const char* caption, bool visible, bool locked, int width = 1400)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), visible, locked, width);
}

void refuse(const char* text) { ports::MsgBox(QString::fromLatin1(text), ports::Buttons::OK, ports::Icon::Critical); }

}  // namespace

TableWindowDescriptor frmSwitchTable::Descriptor()
{
    TableWindowDescriptor d;
    d.objectName = QStringLiteral("frmSwitchTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Switches");
    d.columns = {column(CSwitchesTable::colConnector, "Connector", true, false),
                 column(CSwitchesTable::colSwitchName, "Switch Name", true, false),
                 column(CSwitchesTable::colCommonName, "Common Name", true, true),
                 column(CSwitchesTable::colSequenceNum, "", false, true),
                 column(CSwitchesTable::colNetlist, "Netlist", false, true)};
    // The row check covers the typed columns; the common's name is derived.
    d.checkedColumns = 2;
    d.copyWidth = 0;
    d.hasLineCopy = false;
    d.placementInterval = 50;
    return d;
}

frmSwitchTable::frmSwitchTable(CTable& table) : TableEditorTemplate(table, Descriptor())
{
    // The set of rows is fixed, so the row for new entries is switched off before the grid is
    // reopened.
    gridModel().setAllowAddNew(false);
    controller_.reopen(1);
}

QString frmSwitchTable::StripTrailingHyphens(const QString& name)
{
    // Only hyphens at the end go: "A-B--" becomes "A-B", and "--" becomes an empty name.
    // CommonName adds a hyphen itself, so a kept one would be doubled.
    QString s = name;
    while (s.endsWith(QLatin1Char('-'))) s.chop(1);
    return s;
}

QString frmSwitchTable::CommonName(int switchType, const QString& switchName)
{
    if (switchType == 1 || switchType == 2) return QStringLiteral("COM");
    // Any type other than 1 and 2 ends up here; type 3 with "S1" gives "S1-".
    return switchName + QLatin1Char('-');
}

// The template's version is not called, so no row is touched. The three line commands below work
// the same way.
bool frmSwitchTable::ClearTable()
{
    refuse("Clear switches table not permitted");
    return true;
}

bool frmSwitchTable::cmdAdd_Click()
{
    refuse("Add line not permitted in Switches table");
    return true;
}

bool frmSwitchTable::cmdDelete_Click()
{
    refuse("Delete line not permitted in Switches table");
    return true;
}

bool frmSwitchTable::cmdInsert_Click()
{
    refuse("Insert line not permitted in Switches table");
    return true;
}

void frmSwitchTable::OnLoad()
{
    if (!TDBGrid1) return;
    // Tab and the loss of the focus have rules of their own in this window.
    auto keys = TDBGrid1->keyDownHandler;
    // The earlier handler is captured and still gets each key that TabKey does not consume;
    // without that call the template's own key handling would be lost.
    TDBGrid1->keyDownHandler = [this, keys](QKeyEvent* e) {
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && modGlobals::g().EditInProgress) {
            if (TabKey()) return true;
        }
        return keys ? keys(e) : false;
    };
    // This replaces the handler, so GridLostFocus has to call the template's rule itself where its
    // own does not apply.
    TDBGrid1->lostFocus = [this] { GridLostFocus(); };
}

void frmSwitchTable::OnActivate()
{
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

bool frmSwitchTable::AtEndOfTable() const
{
    const int rows = table_->gridarray.RowCount();
    // A single row is recognised by the first row's bookmark, whatever its value. With more rows
    // the bookmark must equal the count, so of 5 rows only bookmark 5 is the end, and an empty
    // table has no end.
    if (rows == 1 && controller_.bookmark() == controller_.firstRow()) return true;
    return rows > 0 && controller_.bookmark() == rows;
}

qint32 frmSwitchTable::CheckRow(qint32& errCol, const QVariant& bookmark)
{
    // The switch name is unique within its connector.
    const QString connector = gridModel().cellText(controller_.bookmark(), CSwitchesTable::colConnector);
    return table_->CheckRecord(errCol, 0, bookmark, connector);
}

void frmSwitchTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    // The hyphens are removed before the check, so the name that is checked is the one that will
    // be kept.
    if (col == CSwitchesTable::colSwitchName) {
        const QString text = controller_.text();
        const QString stripped = StripTrailingHyphens(text);
        if (stripped != text) controller_.setText(stripped);
    }
    if (escapePressed_) return;
    const QVariant bookmark = controller_.isNewRow() ? legacy::Null() : QVariant(controller_.bookmark());
    // While the connector itself is being edited, its new value is still only in the editor, so it
    // is taken from there and not from the row.
    const QString connector = col == CSwitchesTable::colConnector
                                  ? controller_.text()
                                  : gridModel().cellText(controller_.bookmark(), CSwitchesTable::colConnector);
    checkResult_ = table_->CheckField(col, controller_.text(), 1, bookmark, connector);
    if (checkResult_ != 0) {
        modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
        cancel = true;
        suppressGridError_ = true;
    }
}

void frmSwitchTable::AfterColUpdate(int col)
{
    modGlobals::SetDataChanged(true);
    // For type 3 the common's name follows the switch name, so it is refreshed as soon as the cell
    // is left: "K1" shows "K1-". BeforeUpdate sets it again for every type.
    if (col == CSwitchesTable::colSwitchName && editors::SwitchType() == 3) {
        gridModel().beginPending(controller_.bookmark());
        gridModel().setPendingValue(CSwitchesTable::colCommonName,
                                    gridModel().cellText(controller_.bookmark(), col) + QLatin1Char('-'));
    }
}

void frmSwitchTable::BeforeUpdate(bool& cancel)
{
    qint32 errCol = 0;
    checkResult_ = CheckRow(errCol, controller_.isNewRow() ? QVariant(0) : QVariant(controller_.bookmark()));
    if (checkResult_ != 0) {
        // The cursor moves to the column that failed, so the user lands on the value to correct.
        controller_.setCol(errCol);
        RefuseEdit(cancel);
        return;
    }
    const QString name = gridModel().cellText(controller_.bookmark(), CSwitchesTable::colSwitchName);
    gridModel().beginPending(controller_.bookmark());
    // This runs after the check, so a refused row gets no derived name. SwitchType is read at this
    // moment, which makes the stored name follow the current setting.
    gridModel().setPendingValue(CSwitchesTable::colCommonName, CommonName(editors::SwitchType(), name));
}

bool frmSwitchTable::CommitAtEnd(bool markChanged)
{
    if (markChanged) controller_.markRowChanged();
    // A refused row returns here, before the data is marked as changed and before edit mode ends.
    if (!controller_.update()) return false;
    modGlobals::SetDataChanged(true);
    if (modGlobals::g().EditInProgress) SetEditMode(false);
    controller_.refresh();
    return true;
}

void frmSwitchTable::FocusAfterEnd()
{
    // The table's own netlist comes first; the current one serves only when the table has none.
    CNetList* owner = table_->netlist() ? table_->netlist() : modGlobals::g().CurrentNetlist;
    ITableWindow* connectors = (owner && owner->ConnectorTable) ? owner->ConnectorTable->TableForm.get() : nullptr;
    // The connector window gets the focus only if it exists and is visible; otherwise the main
    // window does, if there is one.
    if (connectors && connectors->IsVisible()) {
        connectors->SetFocus();
    } else if (QWidget* main = modFormSupport::MainWindow()) {
        main->setFocus();
    }
}

bool frmSwitchTable::TabKey()
{
    if (!modGlobals::g().EditInProgress) return false;
    if (AtEndOfTable()) {
        // The edit ends only once the row is stored; a refused row stays
        // in edit with the check's message shown.
        if (CommitAtEnd(true)) FocusAfterEnd();
        return true;
    }
    // A refused row consumes the key, so the grid cannot move off it.
    if (!controller_.update()) return true;
    // From row 2 of 5 the cursor goes to row 3, column 0. Returning false then lets the grid apply
    // its own Tab movement from there.
    controller_.setBookmark(controller_.bookmark() + 1);
    controller_.setCol(0);
    return false;
}

void frmSwitchTable::GridLostFocus()
{
    auto& g = modGlobals::g();
    // After a failed check the loss of focus must not try to store the same row again.
    if (!g.EditInProgress || g.CheckFailed) return;
    if (AtEndOfTable()) {
        // A refused row stays in edit, its message shown, and the keys come
        // back to it once they have left.
        const bool before = std::exchange(storingAsKeysLeave_, true);
        const bool stored = CommitAtEnd(false);
        // The previous value is put back instead of false, so a nested call does not clear the
        // flag while an outer one still needs it.
        storingAsKeysLeave_ = before;
        // Only a stored row leads to a reopen, so a refused one keeps its edit.
        if (stored) controller_.reopen();
        return;
    }
    TDBGrid1_LostFocus();
}
