/*
 * Takes pin rows from typed cell to stored row and proposes new rows from the last one.
 * BeforeColUpdate checks single cells and RowRefusal whole rows; both offer an unknown connector
 * or wire to AddNew and then check again. cmdNewPin_Click starts a row and fills in its connector,
 * and the Same and Next buttons build on it by filling in the pin. skipNextCheck_ lets one cell
 * check pass, and rebindOnFocus_ decides whether gaining the focus rebinds the pin windows of all
 * netlists.
 */
#include "editors/tables/frmPinTable.h"
#include "editors/tables/ConnectionDescriptor.h"
#include "editors/tables/ReservedConnector.h"

#include "core/MainWindowCore.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ParamValues.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

using tablewindows_params::ParamValue;

namespace {

// Takes the place of an empty wire before a check, in the cell check and the row check alike, so a
// pin without a wire carries this text.
const QString kNone = QStringLiteral("(none)");

// The table of id of the current netlist, and its window when it is loaded.
CTable* CurrentTable(qint16 id)
{
    CNetList* net = modGlobals::g().CurrentNetlist;
    return net ? net->GetTable(id) : nullptr;
}

// Does nothing unless the table exists, has a window and that window is loaded.
void RefreshLoadedWindow(qint16 id)
{
    CTable* t = CurrentTable(id);
    if (t && t->TableForm && t->TableForm->IsLoaded()) t->TableForm->Refresh();
}

}  // namespace

TableWindowDescriptor frmPinTable::Descriptor()
{
    TableWindowDescriptor d = editors::ConnectionWindowDescriptor();
    d.objectName = QStringLiteral("frmPinTable");
    d.caption = QStringLiteral("Pins");
    d.columns = {editors::BoundColumn(CPinTable::colConnector, "Connector", true, 1500),
                 editors::BoundColumn(CPinTable::colPin, "Pin", true, 1200),
                 editors::BoundColumn(CPinTable::colWire, "Wire", true, 1500),
                 editors::BoundColumn(CPinTable::colSequenceNum, "Sequence", false, 1200),
                 editors::BoundColumn(CPinTable::colNetlist, "Netlist", false, 1200)};
    // Three stands for Connector, Pin and Wire, the leading entries of columns; Sequence and
    // Netlist are left out. copyWidth follows the same count.
    d.checkedColumns = 3;
    d.copyWidth = 3;
    d.clearQuestion = QStringLiteral("Clear Pins Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Pin Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Pin Record?");
    return d;
}

frmPinTable::frmPinTable(CTable& table) : TableEditorTemplate(table, Descriptor()) {}

void frmPinTable::CreateButtons(QHBoxLayout* row)
{
    // Creates the three line buttons, which must exist before the clicks are connected and the row
    // is filled below.
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdNextPin = editors::MakeButton(this, "cmdNextPin", QStringLiteral("Next Pin\nF5"),
                                     QStringLiteral("Next pin in same connector (F5)"), 792);
    cmdSamePin = editors::MakeButton(this, "cmdSamePin", QStringLiteral("Same Pin\nF6"),
                                     QStringLiteral("Same pin in same connector (F6)"), 792);
    cmdNewPin = editors::MakeButton(this, "cmdNewPin", QStringLiteral("New Pin\nF7"),
                                    QStringLiteral("New pin in same connector (F7)"), 792);
    cmdFind = editors::MakeButton(this, "cmdFind", QStringLiteral("Find"), QStringLiteral("Find row (Ctrl+F)"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdNextPin, &QPushButton::clicked, this, [this] { cmdNextPin_Click(); });
    connect(cmdSamePin, &QPushButton::clicked, this, [this] { cmdSamePin_Click(); });
    connect(cmdNewPin, &QPushButton::clicked, this, [this] { cmdNewPin_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNextPin, cmdSamePin, cmdNewPin, cmdFind})
        row->addWidget(b);
}

void frmPinTable::SetButtonsEnabled(bool enabled)
{
    // The buttons may not exist yet, hence the test for null.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdSamePin, cmdNewPin, cmdNextPin, cmdFind})
        if (b) b->setEnabled(enabled);
}

bool frmPinTable::FunctionKey(int keyCode)
{
    // The keys call the same handlers as the buttons. False tells the caller that the key was not
    // used here.
    switch (keyCode) {
    case vbkeys::F5: cmdNextPin_Click(); return true;
    case vbkeys::F6: cmdSamePin_Click(); return true;
    case vbkeys::F7: cmdNewPin_Click(); return true;
    default: return false;
    }
}

void frmPinTable::OnLoad()
{
    // Both flags start cleared, so the first focus after loading only arms rebindOnFocus_ and does
    // not rebind windows that were just filled.
    skipNextCheck_ = false;
    rebindOnFocus_ = false;
    // The grid's focus goes through this window's handler.
    if (TDBGrid1) TDBGrid1->gotFocus = [this] { TDBGrid1_GotFocus(); };
}

void frmPinTable::cmdFind_Click() { frmFind::ShowFor(this); }

// ---------------------------------------------------------------- rebinding

void frmPinTable::ReBind()
{
    // An inserted row counts as being edited even before anything is typed. Reopening is left to
    // the idle case, where the grid is also pointed at the table's store again.
    if (modGlobals::g().EditInProgress || controller_.rowDirty() || insertPending_) {
        // The row being edited stays in the grid's buffer.
        model_.reload();
        controller_.refresh();
        return;
    }
    model_.setStore(&table_->gridarray);
    controller_.reopen();
}

void frmPinTable::TDBGrid1_GotFocus()
{
    TableEditorTemplate::TDBGrid1_GotFocus();
    // The first focus after loading, or after a dialog opened by the cell check, finds the flag
    // cleared and only sets it. From the next focus on, the pin windows of all netlists are
    // rebound, this one included if its table is among them.
    if (rebindOnFocus_) {
        for (CNetList* net : modGlobals::g().NetlistCollection.Items()) {
            if (!net || !net->PinTable || !net->PinTable->TableForm) continue;
            // Only windows that offer IBoundGrid can be rebound; others are passed over.
            if (auto* grid = dynamic_cast<IBoundGrid*>(net->PinTable->TableForm.get())) {
                grid->ReBind();
                grid->Refresh();
            }
        }
    }
    rebindOnFocus_ = true;
}

// ---------------------------------------------------------------- placement

void frmPinTable::mouseReleaseEvent(QMouseEvent* event)
{
    TableEditorTemplate::mouseReleaseEvent(event);
    Form_MouseUp();
}

void frmPinTable::Form_MouseUp()
{
    // Lifts a window dropped below the top of the tab bar. The hook answers in twips while the
    // frame is placed in pixels, so both are compared in twips. At 15 twips per pixel and a tab
    // top of 9000, a frame at y = 620 (9300 twips) moves to (9000 - 100) / 15, cut to 593.
    auto& hook = modFormSupport::TabBarTopHook();
    if (!hook) return;
    const double tabTop = hook();
    // A tab bar not placed yet says nothing about where the window belongs.
    if (tabTop <= 0) return;
    QWidget* frame = frameWidget();
    const double ty = modFormSupport::TwipsPerPixelY();
    if (frame->y() * ty > tabTop) frame->move(frame->x(), int((tabTop - 100) / ty));
}

// ---------------------------------------------------------------- checks

bool frmPinTable::AddNew(qint32 code, QString& name, bool fromCellCheck)
{
    auto& g = modGlobals::g();
    // UnknownWire leads to the wire table and every other code to the connector table, so callers
    // pass only the two unknown codes.
    const qint16 id = code == modDataValidation::UnknownWire ? qint16(tblWire) : qint16(tblConnector);
    CTable* target = CurrentTable(id);
    if (fromCellCheck) modGlobals::ShowRecordCount(true);
    g.CheckFailed = true;
    // The focus comes back to the grid when the dialog closes. With the flag cleared, that focus
    // does not rebind the grid in the middle of the cell check.
    if (fromCellCheck) rebindOnFocus_ = false;
    const qint16 result = AskDetail([&]() -> qint16 {
        if (auto* connectors = dynamic_cast<CConnectorTable*>(target)) return connectors->ShowDetail(name);
        if (auto* wires = dynamic_cast<CWireTable*>(target)) return wires->ShowDetail(name);
        // Reached when the table is null or of another type. It counts as not added, just as a
        // dialog that was declined.
        return 2;
    });
    g.CheckFailed = false;
    if (result != 1) return false;
    // Lets waiting events, such as the returning focus, run before the check goes on. User input
    // is held back so that no key or click can change the cell meanwhile.
    if (fromCellCheck) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RefreshLoadedWindow(id);
    return true;
}

void frmPinTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    // Works once: the check that finds the flag set clears it and lets the cell pass.
    if (skipNextCheck_) {
        skipNextCheck_ = false;
        return;
    }
    if (escapePressed_) return;
    // The reserved connector "0" is refused when the cell is left (with its
    // own message), not offered to Add New Connector first.
    if (col == CPinTable::colConnector && controller_.text() == QLatin1String("0") && ParamValue("Switches") != 0)
        return;
    // Must come before the loop, which reads the cell text afresh on each pass and so checks
    // "(none)" instead of an empty wire.
    if (col == CPinTable::colWire && controller_.text().isEmpty()) controller_.setText(kNone);
    auto* pins = static_cast<CPinTable*>(table_);
    const int b = controller_.bookmark();
    // A row not stored yet is passed as an empty QVariant here, and as 0 in RowRefusal.
    const QVariant row = b < 1 || controller_.isNewRow() ? QVariant() : QVariant(b);
    // One flag is enough, since a check concerns one column and so either a connector or a wire.
    bool added = false;
    for (;;) {
        const QString text = controller_.text();
        checkResult_ = pins->CheckField(col, text, 1, row, gridModel().cellText(b, CPinTable::colConnector),
                                        gridModel().cellText(b, CPinTable::colPin));
        switch (checkResult_) {
        case 0: modGlobals::ClearStatusText(); return;
        // Double and multiple pins are accepted: the status bar tells the user, and cancel stays
        // untouched.
        case CPinTable::codeDouble: modGlobals::SetStatusText(QStringLiteral("Adding Connector/Pin as Double")); return;
        case CPinTable::codeMultiple:
            modGlobals::SetStatusText(QStringLiteral("Adding Connector/Pin as Multiple"));
            return;
        case modDataValidation::UnknownConnector:
        case modDataValidation::UnknownWire: {
            if (!added) {
                QString name = text;
                if (!AddNew(checkResult_, name, true)) {
                    cancel = true;
                    suppressGridError_ = true;
                    return;
                }
                added = true;
                // The dialog may have stored another name: the cell names
                // what was added, and is checked again.
                if (name != text) controller_.setText(name);
                continue;
            }
            // Added, yet still unknown: refused like any broken rule.
            [[fallthrough]];
        }
        default:
            modDataValidation::ShowValidationError(checkResult_, table_->FieldDef(col));
            RefuseEdit(cancel);
            return;
        }
    }
}

qint32 frmPinTable::RowRefusal(qint32& errCol, bool& declined)
{
    auto* pins = static_cast<CPinTable*>(table_);
    const int b = controller_.bookmark();
    const QVariant row = b < 1 || controller_.isNewRow() ? QVariant(0) : QVariant(b);
    // Writes to the pending row only, so the store does not change if the row is refused.
    auto setCell = [&](int col, const QString& value) {
        gridModel().beginPending(b);
        gridModel().setPendingValue(col, value);
    };
    // The common's connector "0", as leaving its cell says.
    if (editors::RefusedAsTheCommon(gridModel().cellText(b, CPinTable::colConnector))) {
        errCol = CPinTable::colConnector;
        return editors::CommonRefused;
    }
    // A connector or wire the netlist lacks is offered to Add New Connector
    // or Add New Wire once each, as when its cell is typed.
    bool addedConnector = false;
    // Separate flags let one row ask for both. With connector X9 and wire W7 unknown, each gets
    // its own dialog, while a name still unknown after its dialog is reported as an error.
    bool addedWire = false;
    for (;;) {
        if (gridModel().cellText(b, CPinTable::colWire).isEmpty()) setCell(CPinTable::colWire, kNone);
        // The check shows no message: what is offered is asked instead.
        errCol = 0;
        const qint32 code = pins->CheckRecord(errCol, 1, row, gridModel().cellText(b, CPinTable::colConnector));
        if (code == 0) return 0;
        if (code == modDataValidation::UnknownWire && gridModel().cellText(b, CPinTable::colWire).isEmpty()) continue;
        const bool unknown = code == modDataValidation::UnknownConnector || code == modDataValidation::UnknownWire;
        // For codes other than the two unknown ones this refers to addedConnector, which does no
        // harm: unknown is false then and the flag is not read.
        bool& added = code == modDataValidation::UnknownWire ? addedWire : addedConnector;
        if (unknown && !added) {
            const int col = code == modDataValidation::UnknownWire ? CPinTable::colWire : CPinTable::colConnector;
            QString name = gridModel().cellText(b, col);
            if (!AddNew(code, name, false)) {
                // Names the column the user declined, so the caller knows which cell the refusal
                // is about. No further message is shown.
                errCol = col;
                declined = true;
                return code;
            }
            added = true;
            // The row names what was added and must pass the checks of the
            // columns after it as well.
            TakeAnsweredName(col, name);
            controller_.refresh();
            continue;
        }
        // Double and multiple are returned without a message, though still as nonzero codes, so
        // the caller decides what becomes of the row.
        if (code != CPinTable::codeDouble && code != CPinTable::codeMultiple)
            modDataValidation::ShowValidationError(code, table_->FieldDef(errCol));
        return code;
    }
}

void frmPinTable::OnBeforeRowColChange(bool& cancel)
{
    skipNextCheck_ = false;
    const int b = controller_.bookmark();
    const int col = controller_.col();
    if (col == CPinTable::colConnector && editors::RefusedAsTheCommon(gridModel().cellText(b, col))) {
        // Set before the cell is emptied, because ending the edit can call BeforeColUpdate, which
        // would check the empty connector.
        skipNextCheck_ = true;
        cancel = true;
        EmptyCellAndEndEdit(col);
        return;
    }
    if (!controller_.isNewRow()) return;
    // Wire is not required here, because BeforeColUpdate and RowRefusal turn an empty one into
    // "(none)".
    if ((col == CPinTable::colConnector || col == CPinTable::colPin) && gridModel().cellText(b, col).isEmpty()) {
        ports::MsgBox(QStringLiteral("Value must be Entered!"));
        cancel = true;
        controller_.setFocus();
    }
}

void frmPinTable::RowColChange(int lastBookmark, int lastCol)
{
    UpdateCutCopyTools();
    TableEditorTemplate::RowColChange(lastBookmark, lastCol);
}

void frmPinTable::AfterDelete()
{
    // Ends an insertion that may have been under way. The changed mark and the record count then
    // follow the deletion.
    InsertMode = 0;
    modGlobals::SetDataChanged(true);
    modGlobals::ShowRecordCount(true);
    controller_.setFocus();
}

// ---------------------------------------------------------------- New, Same and Next Pin

QString frmPinTable::LastRowCell(int col) const
{
    // Reads the last stored row. A row being added is not in the store yet, so for the proposals
    // this is the row before it.
    const RowStore& rows = table_->gridarray;
    if (rows.RowCount() < 1) return QString();
    const int r = rows.UpperBound(1);
    return rows.Contains(r, col) ? legacy::ToText(rows.Value(r, col)) : QString();
}

bool frmPinTable::ConnectorExists(const QString& name) const
{
    const auto* connectors = dynamic_cast<const CConnectorTable*>(CurrentTable(tblConnector));
    // Without a connector table the answer is true, which makes ProposalMoveTo leave the ordinary
    // check in force.
    return !connectors || connectors->HoldsConnector(name);
}

void frmPinTable::ProposalMoveTo(int col)
{
    // A proposed connector the table lacks is asked for when the row is
    // left (Add New Connector from the row check), not in the middle of
    // the proposal; so are the pins of such a connector.
    const QString connector = gridModel().cellText(controller_.bookmark(), CPinTable::colConnector);
    // Only a changed cell in an open edit has a check to skip. In the Connector column the
    // proposed text is looked up, in the others the connector of the row.
    const bool editing = controller_.editActive() && controller_.cellModified();
    if (editing && !ConnectorExists(legacy::Trim(controller_.col() == CPinTable::colConnector ? controller_.text()
                                                                                              : connector)))
        skipNextCheck_ = true;
    controller_.setCol(col);
    // Cleared here too: if the move ran no check, the flag would otherwise let a later, unrelated
    // edit pass.
    skipNextCheck_ = false;
}

void frmPinTable::cmdNewPin_Click()
{
    cmdAdd_Click();
    if (!controller_.isAddNewRow()) return;  // the current row could not be left
    // The new row is not counted yet, so 3 stored rows give 4, and the connector is copied from
    // row 3. In an empty table newRow_ is 1 and the connector becomes "1". Same Pin and Next Pin
    // rely on this value.
    newRow_ = table_->gridarray.RowCount() + 1;
    controller_.setCol(CPinTable::colConnector);
    controller_.setText(newRow_ > 1 ? LastRowCell(CPinTable::colConnector) : QStringLiteral("1"));
    ProposalMoveTo(CPinTable::colPin);
    // The move can be refused, so editing starts only if the pointer really reached Pin.
    if (controller_.col() == CPinTable::colPin) SetEditMode(true);
}

void frmPinTable::cmdSamePin_Click()
{
    cmdNewPin_Click();
    // Goes on only if New Pin has left the pointer in the Pin cell of a new row; otherwise the
    // text would overwrite some other cell.
    if (!controller_.isNewRow() || controller_.col() != CPinTable::colPin) return;
    controller_.setText(newRow_ > 1 ? LastRowCell(CPinTable::colPin) : QStringLiteral("1"));
    ProposalMoveTo(CPinTable::colWire);
}

void frmPinTable::cmdNextPin_Click()
{
    cmdNewPin_Click();
    if (!controller_.isNewRow() || controller_.col() != CPinTable::colPin) return;
    // The name is worked out from the pin of the last stored row. With no such row NextName starts
    // from "0", where Same Pin puts "1" directly.
    const QString previous = newRow_ > 1 ? LastRowCell(CPinTable::colPin) : QStringLiteral("0");
    controller_.setText(modGridSupport::NextName(previous));
    ProposalMoveTo(CPinTable::colWire);
    controller_.refresh();
}
