/*
 * Edits the two connector/pin ends of each pair and leaves the validation itself to the table. A
 * typed value goes through BeforeColUpdate to CheckField, and the whole row later goes through
 * CheckRow to CheckRecord. Both treat NotInPinTable as acceptable and must agree on it, or a value
 * accepted in its cell would block the row. In a started row, OnBeforeRowColChange also stops the
 * cursor from leaving an empty end cell.
 */
#include "editors/frame/frmReverseTable.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "model/CReverseTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// Locking is the opposite of visibility here, so a hidden column can never be an editable one.
GridColumn column(int store, const char* caption, bool visible, int width = 1100)
{
    return GridColumn::Of(store, QString::fromLatin1(caption), visible, !visible, width);
}

}  // namespace

TableWindowDescriptor frmReverseTable::Descriptor()
{
    TableWindowDescriptor d;
    d.setsCheckFailed = false;
    d.deleteMakesSelectedRowCurrent = true;
    d.objectName = QStringLiteral("frmReverseTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Reversible Pairs");
    GridColumn number = column(CReverseTable::colID, "Number", true, 900);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    d.columns = {number,
                 column(CReverseTable::colConnector1, "Connector 1", true),
                 column(CReverseTable::colPin1, "Pin 1", true, 800),
                 column(CReverseTable::colConnector2, "Connector 2", true),
                 column(CReverseTable::colPin2, "Pin 2", true, 800),
                 column(CReverseTable::colSequenceNum, "Sequence", false),
                 column(CReverseTable::colNetlist, "Netlist", false)};
    d.checkedColumns = 5;
    d.copyWidth = 5;
    d.clearQuestion = QStringLiteral("Clear Reversible Pairs Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Reversible Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Reverse Record?");
    d.pluralDeleteFromSelected = 2;
    d.deleteLinesEndsWithAdd = true;
    return d;
}

frmReverseTable::frmReverseTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

void frmReverseTable::CreateButtons(QHBoxLayout* row)
{
    // The three button members are null until this call fills them, so the connections have to
    // follow it.
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete}) row->addWidget(b);
}

void frmReverseTable::SetButtonsEnabled(bool enabled)
{
    // The null test lets this run before CreateButtons has made the buttons.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete})
        if (b) b->setEnabled(enabled);
}

void frmReverseTable::OnActivate()
{
    // Reopening is skipped while an edit is in progress or the row has unsaved changes, so that
    // switching windows does not disturb them.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
}

void frmReverseTable::OnBeforeRowColChange(bool& cancel)
{
    if (controller_.addNewState() != 2) return;
    const int col = controller_.col();
    // The grid position is compared with store column constants. This holds only while Descriptor
    // lists the columns in store order, with the four end columns next to each other.
    if (col < CReverseTable::colConnector1 || col > CReverseTable::colPin2) return;
    if (!gridModel().cellText(controller_.bookmark(), col).isEmpty()) return;
    ports::MsgBox(QStringLiteral("Value must be Entered!"));
    cancel = true;
    controller_.setFocus();
}

void frmReverseTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    // Once Escape was pressed the value is being abandoned, so it is neither checked nor reported.
    if (escapePressed_) return;
    const int b = controller_.bookmark();
    auto cell = [&](int c) { return QVariant(gridModel().cellText(b, c)); };
    const bool newRow = controller_.isNewRow();
    QVariant row;
    QVariant p2, p3, p4;
    // The order of the partner values depends on the column. Pin 2 sends Connector 2, its own
    // connector, and then Connector 1 and Pin 1 as the other end; the remaining columns send
    // Connector 1, Connector 2 and Pin 2.
    if (col == CReverseTable::colPin2) {
        if (!newRow && b >= 1) row = b;
        p2 = cell(CReverseTable::colConnector2);
        p3 = cell(CReverseTable::colConnector1);
        p4 = cell(CReverseTable::colPin1);
    } else {
        if (!newRow) row = b;
        p2 = cell(CReverseTable::colConnector1);
        p3 = cell(CReverseTable::colConnector2);
        p4 = cell(CReverseTable::colPin2);
    }
    auto* table = static_cast<CReverseTable*>(table_);
    // For a new row the variable row is still invalid and is sent as Null, which tells the check
    // that there is no stored row number.
    checkResult_ = table->CheckField(col, controller_.text(), 1, row.isValid() ? row : legacy::Null(), p2, p3, p4);
    if (checkResult_ == 0) {
        modGlobals::ShowRecordCount(true);
        return;
    }
    // Returning without setting cancel keeps the typed value in the cell.
    if (checkResult_ == NotInPinTable) {
        modGlobals::SetStatusText(QStringLiteral("Connector/Pin Does Not Exist in Pin Table"));
        return;
    }
    modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
    cancel = true;
    // The message is shown; the grid adds none of its own.
    suppressGridError_ = true;
    modGridSupport::RefreshGridEdit(controller_);
}

qint32 frmReverseTable::CheckRow(qint32& errCol, const QVariant& bookmark)
{
    const QString connector1 = gridModel().cellText(controller_.bookmark(), CReverseTable::colConnector1);
    const qint32 code = table_->CheckRecord(errCol, 0, bookmark, connector1);
    // Only this one code becomes 0; any other code is returned unchanged and errCol stays as
    // CheckRecord left it.
    return code == NotInPinTable ? 0 : code;
}

