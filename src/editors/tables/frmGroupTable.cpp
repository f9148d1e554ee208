/*
 * Takes group rows from typed cell to stored row. BeforeColUpdate checks a typed cell,
 * OnBeforeRowColChange decides whether the cell may be left, and BeforeUpdate has RowRefusal check
 * the whole row, cancelling on a nonzero code. Both checks can open the connector dialog through
 * AddNewConnector and then check again. skipCellCheck_ links leaving a cell to the cell check, so
 * that a connector emptied on refusal is not checked once more. Colour keys, lists and messages
 * are shared with colors_, and new colours stay pending in the grid model until the row is stored.
 */
#include "editors/tables/frmGroupTable.h"
#include "editors/tables/ConnectionDescriptor.h"
#include "editors/tables/ReservedConnector.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ParamValues.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHBoxLayout>
#include <QPushButton>

using tablewindows_params::ParamValue;

namespace {

// A colour cell shows "(none)" for an empty value; the store keeps it empty.
GridColumn ColorColumn(int store, const char* caption)
{
    GridColumn c = editors::BoundColumn(store, caption, true, 1500);
    c.format = [](const QVariant& v) {
        const QString text = legacy::ToText(v);
        return text.isEmpty() ? colorcells::NoneText() : text;
    };
    return c;
}

// b counts rows from 1 whatever the lower bound of the store: with a lower bound of 0, b = 3 reads
// store row 2. A cell outside the store gives empty text.
QString StoreText(const RowStore& rows, int b, int col)
{
    const int r = rows.LowerBound(1) + b - 1;
    return rows.Contains(r, col) ? legacy::ToText(rows.Value(r, col)) : QString();
}

}  // namespace

TableWindowDescriptor frmGroupTable::Descriptor()
{
    TableWindowDescriptor d = editors::ConnectionWindowDescriptor();
    d.objectName = QStringLiteral("frmGroupTable");
    d.caption = QStringLiteral("Groups");
    d.columns = {editors::BoundColumn(CGroupTable::colGroup, "Group", true, 1200),
                 editors::BoundColumn(CGroupTable::colConnector, "Connector", true, 1500),
                 editors::BoundColumn(CGroupTable::colPin, "Pin", true, 1200),
                 ColorColumn(CGroupTable::colBaseColor, "Base Color"),
                 ColorColumn(CGroupTable::colStripeColor, "Stripe Color"),
                 editors::BoundColumn(CGroupTable::colSequenceNum, "Sequence", false, 1200),
                 editors::BoundColumn(CGroupTable::colNetlist, "Netlist", false, 1200)};
    // Five stands for the leading entries of columns, Group to Stripe Color; Sequence and Netlist
    // come after them. A column added before Sequence changes this number and copyWidth.
    d.checkedColumns = 5;
    // Copied rows hold every column shown, the stripe colour included.
    d.copyWidth = 5;
    d.clearQuestion = QStringLiteral("Clear Groups Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Group Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Group Record?");
    return d;
}

// Descriptor() is static, so it can be called for the base class before this object is built.
// colors_ gets the window itself and the two columns it looks after.
frmGroupTable::frmGroupTable(CTable& table)
    : NamedTableWindow(table, Descriptor(),
                       {QStringLiteral("Next Group number (F5)"), QStringLiteral("0"), QStringLiteral("Edit\nColors"),
                        QStringLiteral("Edit Colors table")}),
      colors_(*this, {CGroupTable::colBaseColor, CGroupTable::colStripeColor})
{
}

void frmGroupTable::CreateButtons(QHBoxLayout* row)
{
    // Must come first: cmdNext has to be in the row already. Were it not, indexOf would give -1
    // and Same would land at position 0 instead of right after Next.
    NamedTableWindow::CreateButtons(row);
    cmdSame = editors::MakeButton(this, "cmdSame", QStringLiteral("Same\nF6"), QStringLiteral("Same Group number (F6)"),
                                  792);
    connect(cmdSame, &QPushButton::clicked, this, [this] { cmdSame_Click(); });
    row->insertWidget(row->indexOf(cmdNext) + 1, cmdSame);
}

void frmGroupTable::SetButtonsEnabled(bool enabled)
{
    NamedTableWindow::SetButtonsEnabled(enabled);
    // cmdSame is null until CreateButtons has run.
    if (cmdSame) cmdSame->setEnabled(enabled);
}

bool frmGroupTable::FunctionKey(int keyCode)
{
    if (keyCode == vbkeys::F6) {
        cmdSame_Click();
        return true;
    }
    return NamedTableWindow::FunctionKey(keyCode);
}

void frmGroupTable::OnLoad()
{
    skipCellCheck_ = false;
    RefreshColorLists();
    if (TDBGrid1) TDBGrid1->gotFocus = [this] { TDBGrid1_GotFocus(); };
}

void frmGroupTable::OnActivate()
{
    // Reopening is held back while an edit is in progress or the row has unsaved changes. The
    // colour lists are refilled in either case.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) controller_.reopen();
    RefreshColorLists();
}

void frmGroupTable::TDBGrid1_GotFocus()
{
    TableEditorTemplate::TDBGrid1_GotFocus();
    RefreshColorLists();
}

void frmGroupTable::cmdEdit_Click()
{
    // The colours edited are those of the main netlist, not of the current one. Without a main
    // netlist, a colour table or its window the click does nothing.
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->ColorTable || !main->ColorTable->TableForm) return;
    main->ColorTable->TableForm->Show();
    main->ColorTable->TableForm->SetFocus();
}

void frmGroupTable::FilterKeyPress(int& keyAscii)
{
    // keyAscii is passed by reference, so colors_ sees the key as the frame left it.
    TableEditorTemplate::FilterKeyPress(keyAscii);
    colors_.KeyPress(keyAscii);
}

void frmGroupTable::GridKeyDown(int& keyCode, int) { colors_.KeyDown(keyCode); }

// ---------------------------------------------------------------- Same

void frmGroupTable::cmdSame_Click()
{
    // Either appends a row or inserts one at the current row, then copies group and colours from
    // the row above and leaves the pointer in Connector. With 4 rows, appending gives newRow 5 and
    // copies row 4; inserting at row 3 copies row 2. An empty table has nothing to copy.
    RowStore& rows = table_->gridarray;
    if (rows.RowCount() < 1) return;
    int newRow = 0;
    if (controller_.addNewState() != 0 || !gridFocused_) {
        cmdAdd_Click();
        if (!controller_.isAddNewRow()) return;  // the current row could not be left
        newRow = rows.RowCount() + 1;
    } else {
        // Edits of the current row are stored (through their checks) first.
        if (controller_.rowDirty() && !controller_.update()) return;
        if (controller_.isAddNewRow()) return;
        newRow = controller_.bookmark();
        // Raised before the insertion so that it already holds while InsertGridRow runs. An
        // InsertMode of 0 afterwards means no row was started, and the flag is taken back.
        insertPending_ = true;
        modGridSupport::InsertGridRow(*this);
        if (InsertMode == 0) {
            insertPending_ = false;
            return;
        }
    }
    controller_.setCol(CGroupTable::colGroup);
    // Inserting at row 1 gives above = 0: there is no row to copy, so the group becomes "1" and
    // the colours keep what the cells hold.
    const int above = newRow - 1;
    controller_.setText(above >= 1 ? StoreText(rows, above, CGroupTable::colGroup) : QStringLiteral("1"));
    const int b = controller_.bookmark();
    // The colours go into the pending row, not the store, so they are kept only if the row itself
    // is accepted.
    gridModel().beginPending(b);
    for (int c : {int(CGroupTable::colBaseColor), int(CGroupTable::colStripeColor)})
        gridModel().setPendingValue(c, above >= 1 ? StoreText(rows, above, c) : gridModel().cellValue(b, c));
    controller_.setCol(CGroupTable::colConnector);
    SetButtonsEnabled(false);
}

// ---------------------------------------------------------------- checks

bool frmGroupTable::AddNewConnector(QString& name)
{
    auto& g = modGlobals::g();
    CNetList* net = g.CurrentNetlist;
    CConnectorTable* connectors = net ? net->ConnectorTable.get() : nullptr;
    g.CheckFailed = true;
    const qint16 result = connectors ? AskDetail([&] { return connectors->ShowDetail(name); }) : qint16(2);
    g.CheckFailed = false;
    // Only 1 means added. Without a connector table the result is 2 and no dialog opens, so
    // connectors cannot be null past this line.
    if (result != 1) return false;
    if (connectors->TableForm && connectors->TableForm->IsLoaded()) connectors->TableForm->Refresh();
    return true;
}

void frmGroupTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    // skipCellCheck_ is set while OnBeforeRowColChange empties a refused connector; checking that
    // empty cell would bring a second message. An edit given up with Escape is not checked either.
    if (skipCellCheck_ || escapePressed_) return;
    // The reserved connector "0" is refused when the cell is left (with its
    // own message), not offered to Add New Connector first.
    if (col == CGroupTable::colConnector && controller_.text() == QLatin1String("0") && ParamValue("Switches") != 0)
        return;
    auto* groups = static_cast<CGroupTable*>(table_);
    const int b = controller_.bookmark();
    // A row not stored yet has no number and is passed as an empty QVariant here, whereas
    // RowRefusal passes 0 to CheckRecord.
    const QVariant row = b < 1 || controller_.isNewRow() ? QVariant() : QVariant(b);
    bool added = false;
    for (;;) {
        const QString text = controller_.text();
        // While Connector itself is checked, the typed text is the connector; for the other
        // columns it is read from the row.
        const QString connector = col == CGroupTable::colConnector
                                      ? text
                                      : gridModel().cellText(b, CGroupTable::colConnector);
        checkResult_ = groups->CheckField(col, text, 1, row, connector);
        if (checkResult_ == 0) {
            if (col != CGroupTable::colGroup) return;
            // An existing group gives the row the colours of its first row.
            const RowStore& rows = table_->gridarray;
            const QString name = legacy::Trim(text);
            // The search runs from the top and stops at the first match, with both names trimmed.
            // If group A has RED in row 2 and BLUE in row 5, typing A brings RED.
            for (int r = 1; r <= rows.RowCount(); ++r) {
                if (legacy::Trim(StoreText(rows, r, CGroupTable::colGroup)) != name) continue;
                gridModel().beginPending(b);
                for (int c : {int(CGroupTable::colBaseColor), int(CGroupTable::colStripeColor)})
                    gridModel().setPendingValue(c, rows.Value(rows.LowerBound(1) + r - 1, c));
                controller_.refresh();
                break;
            }
            return;
        }
        // The dialog is offered once per check. A connector still unknown after it was added falls
        // through to the validation message, which also ends the loop.
        if (checkResult_ == modDataValidation::UnknownConnector && !added) {
            QString name = text;
            if (!AddNewConnector(name)) {
                cancel = true;
                suppressGridError_ = true;
                return;
            }
            added = true;
            // The cell names the connector as added, and is checked again.
            if (name != text) controller_.setText(name);
            continue;
        }
        modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
        RefuseEdit(cancel);
        return;
    }
}

void frmGroupTable::AfterColUpdate(int col)
{
    TableEditorTemplate::AfterColUpdate(col);
    colors_.AfterColUpdate(col);
}

void frmGroupTable::OnBeforeRowColChange(bool& cancel)
{
    // Ends the exemption granted by an earlier refusal, so the next edit is checked again.
    skipCellCheck_ = false;
    const int b = controller_.bookmark();
    const int col = controller_.col();
    if (col == CGroupTable::colConnector && editors::RefusedAsTheCommon(gridModel().cellText(b, col))) {
        // Set before EmptyCellAndEndEdit, because ending the edit can bring BeforeColUpdate back
        // for the cell just emptied.
        skipCellCheck_ = true;
        cancel = true;
        EmptyCellAndEndEdit(col);
        return;
    }
    // Only a new row is held to filled cells here; a stored row may be left and is judged by
    // BeforeUpdate. OnAddNew has put "(none)" into empty colours, so they do not normally stop the
    // move.
    if (!controller_.isNewRow()) return;
    if (col < CGroupTable::colConnector || col > CGroupTable::colStripeColor) return;
    if (!gridModel().cellText(b, col).isEmpty()) return;
    ports::MsgBox(QStringLiteral("Value must be Entered!"));
    cancel = true;
    controller_.setFocus();
}

qint32 frmGroupTable::RowRefusal(qint32& errCol, bool& declined)
{
    auto* groups = static_cast<CGroupTable*>(table_);
    const int b = controller_.bookmark();
    const QVariant row = b < 1 || controller_.isNewRow() ? QVariant(0) : QVariant(b);
    // The common's connector "0", as leaving its cell says.
    if (editors::RefusedAsTheCommon(gridModel().cellText(b, CGroupTable::colConnector))) {
        errCol = CGroupTable::colConnector;
        return editors::CommonRefused;
    }
    // Allows one dialog per row check: the second UnknownConnector is returned to the caller
    // instead of being asked again.
    bool added = false;
    for (;;) {
        const QString typed = gridModel().cellText(b, CGroupTable::colConnector);
        // Cleared on each pass, so a column reported before the connector was added does not
        // linger.
        errCol = 0;
        // The check shows its own messages ("Connector Name Does Not Exist!"
        // before the dialog).
        const qint32 code = groups->CheckRecord(errCol, 0, row, typed);
        if (code != modDataValidation::UnknownConnector || added) return code;
        QString name = typed;
        if (!AddNewConnector(name)) {
            declined = true;
            return code;
        }
        added = true;
        // The row names the connector as added and must pass the checks of
        // the columns after it as well.
        TakeAnsweredName(CGroupTable::colConnector, name);
        controller_.refresh();
    }
}

void frmGroupTable::BeforeUpdate(bool& cancel)
{
    qint32 errCol = 0;
    bool declined = false;
    // A declined dialog and a broken rule are treated alike: both give a nonzero code, and the row
    // stays unsaved.
    checkResult_ = RowRefusal(errCol, declined);
    if (checkResult_ == 0) {
        // Done only once the row has passed, as the last change before it is stored.
        SetEmptyColorsToNone();
        return;
    }
    // Refused: the current column stays where it is.
    cancel = true;
    suppressGridError_ = true;
}

void frmGroupTable::SetEmptyColorsToNone()
{
    const int b = controller_.bookmark();
    for (int c : {int(CGroupTable::colBaseColor), int(CGroupTable::colStripeColor)}) {
        if (!gridModel().cellText(b, c).isEmpty()) continue;
        // Begun only for an empty cell, so a row with both colours set gets no pending values from
        // here.
        gridModel().beginPending(b);
        gridModel().setPendingValue(c, colorcells::NoneText());
    }
}

void frmGroupTable::OnAddNew() { SetEmptyColorsToNone(); }

void frmGroupTable::Error(int dataError, int& response)
{
    // Only positive error numbers beep; the frame handles the error in both cases.
    if (dataError > 0) ports::beeper().Beep();
    TableEditorTemplate::Error(dataError, response);
}

// ---------------------------------------------------------------- base colour proposal

void frmGroupTable::RowColChange(int lastBookmark, int lastCol)
{
    TableEditorTemplate::RowColChange(lastBookmark, lastCol);
    // Only the step from Pin to Base Color counts, and only if the cell holds no colour yet. The
    // proposal is posted rather than made here, since it opens an edit while the pointer is still
    // being moved; PostEvent receives it as message 8.
    if (lastCol == CGroupTable::colPin && controller_.col() == CGroupTable::colBaseColor
        && !CColorTable::IsColorText(controller_.text()))
        controller_.postMessage(8);
}

void frmGroupTable::ProposeBaseColor()
{
    // The pointer may have moved on before the message came back.
    if (controller_.col() != CGroupTable::colBaseColor || controller_.bookmark() < 1
        || CColorTable::IsColorText(controller_.text()))
        return;
    colors_.ColorCellText.clear();
    const QString group = gridModel().cellText(controller_.bookmark(), CGroupTable::colGroup);
    colors_.ColorCellText = static_cast<CGroupTable*>(table_)->GetLastColor(group);
    const QString proposal = colors_.ColorCellText;
    // A group without a usable last colour leaves the cell as it is, with no edit opened.
    if (!CColorTable::IsColorText(proposal)) return;
    // The edit has to be open before the text is set and selected. If the grid refuses it, nothing
    // is proposed.
    if (!controller_.setEditActive(true)) return;
    controller_.setText(proposal);
    // Tab or Enter accepts it, any typing replaces it.
    controller_.setCellSelection(0, int(proposal.size()));
    controller_.refresh();
}

void frmGroupTable::OnRowPasted(int b) { colors_.FinishPastedRow(b); }

void frmGroupTable::PostEvent(int msgId)
{
    // colors_ has the first say, so message 8 reaches ProposeBaseColor only as long as colors_
    // does not answer it. Other numbers go on to the frame.
    if (colors_.PostEvent(msgId)) return;
    if (msgId == 8) {
        ProposeBaseColor();
        return;
    }
    TableEditorTemplate::PostEvent(msgId);
}
