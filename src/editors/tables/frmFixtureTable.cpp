/*
 * Lets the user edit the rows that tie test points to connector pins, and shows where a netlist's
 * rows differ from MAIN's. The netlist and its gridMain flag choose a layout; ApplyLayout then
 * binds the model to the matching row store, reopens the controller and sets up columns, splits
 * and buttons, and Show and OnActivate repeat this when the choice has changed. Typed values are
 * checked by cell in BeforeColUpdate and by row in RowRefusal, and both can open the connector
 * dialog for an unknown name and go on with the name it returns. Checks and message boxes can move
 * the focus and so re-enter these handlers, which is why skipNextCheck_, checkingCell_ and the
 * global CheckFailed must be set before such calls.
 */
#include "editors/tables/frmFixtureTable.h"
#include "editors/tables/ConnectionDescriptor.h"
#include "editors/tables/ReservedConnector.h"

#include "core/AutoGenCommand.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ParamValues.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CPinTable.h"
#include "model/ValidationCodes.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using tablewindows_params::ParamValue;

namespace {

constexpr int colTestPoint = CFixtureTable::colTestPoint;
constexpr int colConnector = CFixtureTable::colConnector;
constexpr int colPin = CFixtureTable::colPin;
constexpr int colMainConnector = CFixtureTable::colMainConnector;
constexpr int colMainPin = CFixtureTable::colMainPin;

const QString kCommon = QStringLiteral("0");
// The pin of the One Common for All Switches.
const QString kCommonPin = QStringLiteral("COM");

// Gives empty text for a row or column the store does not contain, so callers can compare and copy
// without a bounds test.
QString storeText(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::ToText(rows.Value(r, c)) : QString();
}

// The grid's background in the colour of the buttons.
void buttonFaceBackground(QWidget* w)
{
    // ApplyLayout passes Split1 here untested, so null has to be accepted.
    if (!w) return;
    QPalette p = w->palette();
    // Item views paint their background with the Base role; copying Button into it recolours the
    // grid and leaves its other roles alone.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    w->setPalette(p);
}

}  // namespace

TableWindowDescriptor frmFixtureTable::Descriptor()
{
    TableWindowDescriptor d = editors::ConnectionWindowDescriptor();
    d.objectName = QStringLiteral("frmFixtureTable");
    d.caption = QStringLiteral("Fixture Connections");
    // Keep this list in column-number order: the locks below and the width lookup in ApplyLayout
    // index it by column constant, so a misplaced entry would lock or size the wrong column.
    d.columns = {editors::BoundColumn(colTestPoint, "TestPoint", true, 1000),
                 editors::BoundColumn(colConnector, "Connector", true, 1400),
                 editors::BoundColumn(colPin, "Pin", true, 1200),
                 editors::BoundColumn(CFixtureTable::colSequenceNum, "Sequence", false, 1200),
                 editors::BoundColumn(CFixtureTable::colNetlist, "Netlist", false, 1200),
                 editors::BoundColumn(colMainConnector, "Connector", true, 1400),
                 editors::BoundColumn(colMainPin, "Pin", true, 1200)};
    // MAIN's connector and pin are shown, never edited.
    d.columns[colMainConnector].locked = true;
    d.columns[colMainPin].locked = true;
    d.checkedColumns = 3;
    d.copyWidth = 3;
    d.clearQuestion = QStringLiteral("Clear Fixture Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Fixture Records?");
    d.deleteRowQuestion = QStringLiteral("Delete Fixture Record?");
    // CheckFailed is set only while the Add New Connector dialog is open.
    return d;
}

frmFixtureTable::frmFixtureTable(CTable& table) : TableEditorTemplate(table, Descriptor())
{
    // The hook works out the colour when it is asked for, so a change of store or of comparisonOn_
    // calls for a repaint but not for a new hook.
    model_.setCellStyleHook([this](int bookmark, int col) { return CellTextColor(bookmark, col); });
}

// ---------------------------------------------------------------- tables

CNetList* frmFixtureTable::Owner() const
{
    // Can still be null when the table has no netlist and none is current; callers test for it.
    return table_->netlist() ? table_->netlist() : modGlobals::g().CurrentNetlist;
}

// A table without any owner counts as MAIN, so it gets the Main layout and no comparison split.
bool frmFixtureTable::OwnerIsMain() const
{
    const CNetList* owner = Owner();
    return !owner || owner->netlistIndex() == 0;
}

CFixtureTable* frmFixtureTable::MainFixture() const
{
    const CNetList* main = modGlobals::g().MainNetlist;
    return main && main->FixtureTable ? main->FixtureTable.get() : nullptr;
}

// The result can be used without a null test, because the window's own table stands in when MAIN
// has no fixture table. For example, netlist 2 with gridMain off gets its own rows; with gridMain
// on it gets MAIN's.
CFixtureTable* frmFixtureTable::BoundTable() const
{
    auto* own = static_cast<CFixtureTable*>(table_);
    if (!OwnerIsMain() && !own->gridMain) return own;
    CFixtureTable* main = MainFixture();
    return main ? main : own;
}

// Goes by the store the model really holds, not by the rule in BoundTable; the two can differ
// between a change of the link and the next rebind.
CFixtureTable* frmFixtureTable::ShownTable() const
{
    CFixtureTable* main = MainFixture();
    if (main && model_.store() == &main->gridarray) return main;
    return static_cast<CFixtureTable*>(table_);
}

// ---------------------------------------------------------------- layouts

void frmFixtureTable::OnLoad()
{
    // A flag left over from an earlier use would let one cell of the fresh grid go unchecked.
    skipNextCheck_ = false;
    ApplyLayout();
}

frmFixtureTable::Layout frmFixtureTable::WantedLayout() const
{
    // Tested before gridMain, so that flag has no effect on the MAIN netlist itself.
    if (OwnerIsMain()) return Layout::Main;
    return static_cast<CFixtureTable*>(table_)->gridMain ? Layout::Linked : Layout::Own;
}

void frmFixtureTable::Show()
{
    // The link to MAIN may be set after the window loaded (a netlist made
    // and shown first, then linked): the layout follows it.
    if (IsLoaded() && layout_ != WantedLayout()) ApplyLayout();
    TableEditorTemplate::Show();
}

void frmFixtureTable::ApplyLayout()
{
    // Set first: the column, palette, button and caption steps below all read layout_ or
    // comparisonOn_, which is derived from it.
    layout_ = WantedLayout();

    model_.setStore(&BoundTable()->gridarray);
    // Reopened only after the store is swapped, because the controller's old position belonged to
    // the previous rows.
    controller_.reopen(1);
    comparisonOn_ = layout_ == Layout::Own;
    for (int c : {colMainConnector, colMainPin}) {
        GridColumn& column = model_.column(c);
        column.visible = comparisonOn_;
        column.locked = true;
        // A column whose width is 0 or less would stay unseen even when made visible, so it gets
        // the descriptor's width, 1400 for the connector and 1200 for the pin. A positive width is
        // kept.
        if (comparisonOn_ && column.width <= 0) column.width = Descriptor().columns[size_t(c)].width;
        model_.columnChanged(c);
    }
    // The rows shown in the linked layout are MAIN's: nothing here changes them.
    SetReadOnly(layout_ == Layout::Linked);

    if (TDBGrid1) {
        // The split is made once and afterwards just hidden or shown with its pane, so repeated
        // layouts do not pile up views.
        if (!Split1) Split1 = AddSplitView();
        // Both views draw the same model. The left one hides MAIN's pair and the right one hides
        // the columns before it, so the pair appears on the right alone.
        TDBGrid1->setSplitColumnHidden(colMainConnector, true);
        TDBGrid1->setSplitColumnHidden(colMainPin, true);
        if (Split1) {
            for (int c = 0; c < colMainConnector; ++c) Split1->setSplitColumnHidden(c, true);
            Split1->syncColumns();
        }
        if (QWidget* pane = Split1Pane()) pane->setVisible(comparisonOn_);
        NameSplits();
        // Only the linked layout's grid has the colour of the buttons.
        if (layout_ == Layout::Linked) buttonFaceBackground(TDBGrid1);
        else TDBGrid1->setPalette(QPalette());
        if (layout_ == Layout::Own) buttonFaceBackground(Split1);
        const bool buttons = layout_ != Layout::Linked;
        for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNextIO, cmdNextPin, cmdNewPin, cmdFind})
            if (b) b->setVisible(buttons);
        // Without AutoGen, Find takes its place.
        if (cmdAutoGen) cmdAutoGen->setVisible(layout_ == Layout::Main);
        TDBGrid1->syncColumns();
    }
    // Comes last because it needs the store and comparisonOn_ in their new state; outside the Own
    // layout it returns at once.
    RefillSplits();
}

void frmFixtureTable::NameSplits()
{
    // In the linked layout the left rows are MAIN's although the window belongs to another
    // netlist, so the caption says MAIN there too.
    SetSplitCaption(0, layout_ == Layout::Own && Owner() ? Owner()->NetlistName() : QStringLiteral("MAIN"));
    SetSplitCaption(1, QStringLiteral("MAIN"));
}

void frmFixtureTable::NetlistRenamed()
{
    if (TDBGrid1) NameSplits();
}

void frmFixtureTable::OnActivate()
{
    if (layout_ != WantedLayout()) ApplyLayout();
    // The rows the layout's rule binds, unless an edit is under way.
    if (!modGlobals::g().EditInProgress && !controller_.rowDirty()) {
        RowStore* bound = &BoundTable()->gridarray;
        if (model_.store() != bound) model_.setStore(bound);
        // Runs even if the store is unchanged, since its rows may have been altered from elsewhere
        // while the window was inactive.
        controller_.reopen();
    }
    // Getting the focus: MAIN's connector and pin again.
    RefillSplits();
}

void frmFixtureTable::RefillSplits()
{
    if (!comparisonOn_) return;
    // MAIN's pair is looked up again before the repaint. A change in it can turn a row red or
    // black in both views without the row's own cells changing, hence the style signal and the two
    // updates.
    static_cast<CFixtureTable*>(table_)->UpdateTableSplits();
    model_.stylesChanged();
    if (TDBGrid1) TDBGrid1->viewport()->update();
    if (Split1) Split1->viewport()->update();
}

// ---------------------------------------------------------------- IFixtureGrid

void frmFixtureTable::ReBind()
{
    // Unlike OnActivate, this does not ask whether a row is in edit before it reopens the
    // controller.
    RowStore* bound = &BoundTable()->gridarray;
    if (model_.store() != bound) model_.setStore(bound);
    controller_.reopen();
}

void frmFixtureTable::Refresh() { TableEditorTemplate::Refresh(); }

void frmFixtureTable::SetGridEnabled(bool enabled)
{
    if (TDBGrid1) TDBGrid1->setEnabled(enabled);
    if (Split1) Split1->setEnabled(enabled);
}

void frmFixtureTable::SetGridVisible(bool visible)
{
    if (TDBGrid1) TDBGrid1->setVisible(visible);
    if (Split1) Split1->setVisible(visible);
}

// Writes to the current row's pending values, not to the store, so the value is kept or dropped
// together with the row's edit. Bookmarks count from 1 and columns from 0; a call outside those
// ranges does nothing.
void frmFixtureTable::SetGridColumnValue(int col, const QVariant& value)
{
    const int b = controller_.bookmark();
    if (b < 1 || col < 0 || col >= model_.columnCount()) return;
    model_.beginPending(b);
    model_.setPendingValue(col, value);
}

QColor frmFixtureTable::CellTextColor(int bookmark, int) const
{
    if (!comparisonOn_) return QColor();
    const RowStore* rows = model_.store();
    if (!rows || bookmark < 1 || bookmark > rows->RowCount()) return QColor();
    // Bookmarks count from 1 whatever the store's lower bound: bookmark 3 is row 3 when the bound
    // is 1 and row 2 when it is 0.
    const int r = rows->LowerBound(1) + bookmark - 1;
    // Connectors are compared through SameName but pins by exact text, so pins "a1" and "A1"
    // differ. The column is ignored: one mismatch colours the whole row.
    const bool same = modNames::SameName(storeText(*rows, r, colConnector), storeText(*rows, r, colMainConnector))
                      && storeText(*rows, r, colPin) == storeText(*rows, r, colMainPin);
    return same ? QColor(0, 0, 0) : QColor(255, 0, 0);
}

// ---------------------------------------------------------------- buttons

void frmFixtureTable::CreateButtons(QHBoxLayout* row)
{
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdNextIO = editors::MakeButton(this, "cmdNextIO", QStringLiteral("Next\nF5"), QStringLiteral("Next Test Point (F5)"), 780);
    cmdNextPin = editors::MakeButton(this, "cmdNextPin", QStringLiteral("Next Pin\nF6"),
                                     QStringLiteral("Next pin in same Connector (F6)"), 780);
    cmdNewPin = editors::MakeButton(this, "cmdNewPin", QStringLiteral("New Pin\nF7"),
                                    QStringLiteral("New pin in same connector (F7)"), 780);
    cmdAutoGen = editors::MakeButton(this, "cmdAutoGen", QStringLiteral("AutoGen\nF8"),
                                     QStringLiteral("Auto Generate Fixture Connections table"), 780);
    cmdFind = editors::MakeButton(this, "cmdFind", QStringLiteral("Find"), QStringLiteral("Find row (Ctrl+F)"), 780);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdNextIO, &QPushButton::clicked, this, [this] { cmdNextIO_Click(); });
    connect(cmdNextPin, &QPushButton::clicked, this, [this] { cmdNextPin_Click(); });
    connect(cmdNewPin, &QPushButton::clicked, this, [this] { cmdNewPin_Click(); });
    connect(cmdAutoGen, &QPushButton::clicked, this, [this] { cmdAutoGen_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNextIO, cmdNextPin, cmdNewPin, cmdAutoGen, cmdFind})
        row->addWidget(b);
}

void frmFixtureTable::SetButtonsEnabled(bool enabled)
{
    // The buttons are null until CreateButtons has run.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdNextIO, cmdNextPin, cmdNewPin, cmdAutoGen, cmdFind})
        if (b) b->setEnabled(enabled);
}

bool frmFixtureTable::FunctionKey(int keyCode)
{
    switch (keyCode) {
    case vbkeys::F5: cmdNextIO_Click(); return true;
    case vbkeys::F6: cmdNextPin_Click(); return true;
    case vbkeys::F7: cmdNewPin_Click(); return true;
    case vbkeys::F8: cmdAutoGen_Click(); return true;
    default: return false;
    }
}

// Reads the stored rows of the window's own table. The row just being added is not among them, so
// this is the row a new one is modelled on.
QString frmFixtureTable::LastRowText(int col) const
{
    const RowStore& rows = table_->gridarray;
    if (rows.RowCount() < 1) return QString();
    return storeText(rows, rows.LowerBound(1) + rows.RowCount() - 1, col);
}

// Text being typed is still in the controller and not yet in the model, so the current column has
// to be read from there.
QString frmFixtureTable::CellNow(int col) const
{
    if (col == controller_.col()) return controller_.text();
    return model_.cellText(controller_.bookmark(), col);
}

void frmFixtureTable::cmdNextIO_Click()
{
    if (ReadOnly()) return;
    cmdAdd_Click();
    if (!controller_.isAddNewRow()) return;  // the current row could not be left
    const RowStore& rows = table_->gridarray;
    // The row is not stored yet, so its index is one past the count: with 12 rows stored it is 13.
    newRowIndex_ = rows.RowCount() + 1;
    controller_.setCol(colTestPoint);
    const QString point =
        rows.RowCount() > 0 ? CFixtureTable::GetNextTestPoint(LastRowText(colTestPoint)) : QStringLiteral("0-000");
    // The test point is written while its cell is current; moving to the connector afterwards
    // leaves the cell as a typed entry would. The reverse order would put the text in the wrong
    // cell.
    controller_.setText(point);
    controller_.setCol(colConnector);
    SetEditMode(true);
}

// Builds on Next: the new row gets the next test point, then the last row's connector, or "1" in
// an empty table, and waits in the pin cell.
void frmFixtureTable::cmdNewPin_Click()
{
    if (ReadOnly()) return;
    cmdNextIO_Click();
    // The step before may have stopped early, in a refused move or a declined new row. Going on
    // then would write the connector into whatever cell is current.
    if (!controller_.isAddNewRow() || controller_.col() != colConnector) return;
    const bool empty = table_->gridarray.RowCount() < 1;
    controller_.setText(empty ? QStringLiteral("1") : LastRowText(colConnector));
    controller_.setCol(colPin);
}

// Adds the last step to the chain of Next and New Pin: the pin name after the last row's, or after
// "0" when the table is empty.
void frmFixtureTable::cmdNextPin_Click()
{
    if (ReadOnly()) return;
    cmdNewPin_Click();
    if (!controller_.isAddNewRow() || controller_.col() != colPin) return;
    const bool empty = table_->gridarray.RowCount() < 1;
    controller_.setText(modGridSupport::NextName(empty ? QStringLiteral("0") : LastRowText(colPin)));
    SendKeys(vbkeys::Tab);
}

void frmFixtureTable::cmdAutoGen_Click()
{
    if (ReadOnly()) return;
    modFormSupport::SaveFormLayout(*this);
    // The command is looked up at each press; when none is registered, saving the form's layout is
    // all that happens.
    if (core::IAutoGenCommand* command = core::autoGenCommand()) command->mnuAutoGen_Click();
}

void frmFixtureTable::cmdFind_Click() { frmFind::ShowFor(this); }

// ---------------------------------------------------------------- checks

void frmFixtureTable::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    // Set by the one-common rule, which has already settled the cell. Clearing it here limits the
    // exemption to a single check.
    if (skipNextCheck_) {
        skipNextCheck_ = false;
        return;
    }
    // The common's row is not checked.
    if (CellNow(colConnector) == kCommon) return;
    auto* fixture = static_cast<CFixtureTable*>(table_);
    const int b = controller_.bookmark();
    if (col == colTestPoint) {
        // What reads as a test point is written as one; text that does not is
        // left as typed for the check to refuse (the user keeps it to mend).
        const QString normal = CFixtureTable::GetTestPoint(controller_.text());
        if (!normal.isEmpty() && normal != controller_.text()) controller_.setText(normal);
        // A test point MAIN uses brings MAIN's connector and pin along.
        CFixtureTable* main = MainFixture();
        if (!OwnerIsMain() && main && !normal.isEmpty()) {
            const RowStore& rows = main->gridarray;
            for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
                // The first row of MAIN with this test point wins. Its connector and pin replace
                // those of the current row even if they were already filled in, so retyping the
                // test point of an old row changes them too.
                if (storeText(rows, r, colTestPoint) != normal) continue;
                model_.beginPending(b);
                model_.setPendingValue(colConnector, storeText(rows, r, colConnector));
                model_.setPendingValue(colPin, storeText(rows, r, colPin));
                break;
            }
        }
    }
    // The user is giving up the cell, so its text needs no verdict.
    if (escapePressed_) return;
    // A row not yet stored has no place in the table, so the check gets Null in place of a
    // bookmark.
    const QVariant rowArg = (b < 1 || NewRowPending()) ? legacy::Null() : QVariant(b);
    // A pin can be judged only together with its connector; the other columns are passed the row's
    // test point.
    const QVariant further = col == colPin ? QVariant(CellNow(colConnector)) : QVariant(CellNow(colTestPoint));
    if (checkingCell_) {
        cancel = true;
        suppressGridError_ = true;
        return;
    }
    checkingCell_ = true;
    checkResult_ = Checked([&] { return fixture->CheckField(col, controller_.text(), 0, rowArg, further); });
    checkingCell_ = false;
    if (checkResult_ == modDataValidation::UnknownConnector) {
        if (CellNow(colConnector) == kCommon) {
            checkResult_ = 0;
            return;
        }
        QString name = controller_.text();
        if (!AddNewConnector(name)) {
            cancel = true;
            suppressGridError_ = true;
            return;
        }
        // The cell takes the name the dialog stored, and is checked again.
        if (name != controller_.text()) controller_.setText(name);
        // The dialog can return the common's name, which the connector table does not hold, so a
        // second check would refuse it.
        if (name == kCommon) {
            checkResult_ = 0;
            return;
        }
        // The new name may still fail for another reason; such a code falls through to the general
        // refusal below.
        checkResult_ = fixture->CheckField(col, name, 0, rowArg, further);
        if (checkResult_ == modDataValidation::UnknownConnector) {
            // Stored elsewhere than where the check looks: refused, silently
            // as the check is.
            cancel = true;
            suppressGridError_ = true;
            return;
        }
    }
    if (checkResult_ == 0) return;
    cancel = true;
    suppressGridError_ = true;
    modGridSupport::RefreshGridEdit(controller_);
    SetEditMode(false);
    // The refused row is still in edit: the window's buttons stay off until
    // it is stored or given up.
    SetButtonsEnabled(false);
}

qint32 frmFixtureTable::Checked(const std::function<qint32()>& check)
{
    // The checks refresh the grid before their message: the focus leaving
    // the grid then is no leaving of the edit, and asks nothing.
    auto& g = modGlobals::g();
    // The former value is put back instead of plain false, so a check run inside another one does
    // not end the outer one's protection.
    const bool failedBefore = g.CheckFailed;
    g.CheckFailed = true;
    const qint32 result = check();
    g.CheckFailed = failedBefore;
    return result;
}

// Here name goes in as typed and comes out as stored. The dialog adds to the current netlist, with
// the owner as fallback, which need not be where the fixture check looks; callers therefore check
// again after a true result.
bool frmFixtureTable::AddNewConnector(QString& name)
{
    auto& g = modGlobals::g();
    CNetList* current = g.CurrentNetlist ? g.CurrentNetlist : Owner();
    if (!current || !current->ConnectorTable) return false;
    g.CheckFailed = true;
    const qint16 result = AskDetail([&] { return current->ConnectorTable->ShowDetail(name); });
    g.CheckFailed = false;
    if (result != 1) return false;
    RefreshConnectorWindow();
    return true;
}

void frmFixtureTable::RefreshConnectorWindow()
{
    // Chooses the netlist the same way as AddNewConnector, so the window refreshed is the one
    // whose table just gained a row.
    CNetList* current = modGlobals::g().CurrentNetlist ? modGlobals::g().CurrentNetlist : Owner();
    if (!current || !current->ConnectorTable || !current->ConnectorTable->TableForm) return;
    ITableWindow* w = current->ConnectorTable->TableForm.get();
    if (w->IsLoaded()) w->Refresh();
}

// Returns 0 when the row may be stored, otherwise the code, with errCol naming the cell at fault.
// It sets declined when the user has already answered or been told, as opposed to a plain failed
// check.
qint32 frmFixtureTable::RowRefusal(qint32& errCol, bool& declined)
{
    auto* fixture = static_cast<CFixtureTable*>(table_);
    const int b = controller_.bookmark();
    const QVariant rowArg = (b < 1 || NewRowPending()) ? QVariant(0) : QVariant(b);
    // The common's row meets the one-common rule of its connector cell; a
    // pin "COM" is the answer already given.
    if (CellNow(colConnector) == kCommon && CellNow(colPin) != kCommonPin) {
        switch (AskCommon()) {
        case Common::Refused:
            errCol = colConnector;
            declined = true;
            return editors::CommonRefused;
        case Common::Taken:
            model_.beginPending(b);
            // With the pin written, the condition above no longer holds, so storing the row again
            // does not repeat the question.
            model_.setPendingValue(colPin, kCommonPin);
            controller_.refresh();
            break;
        case Common::NotAsked: break;
        }
    }
    bool added = false;
    // Runs at most twice. If connector "J9" is unknown, the first pass opens the dialog and takes
    // the stored name; the second returns whatever the full check says, and added keeps the dialog
    // from opening again.
    for (;;) {
        errCol = 0;
        const qint32 code = Checked([&] { return fixture->CheckRecord(errCol, 0, rowArg, 0); });
        if (code != modDataValidation::UnknownConnector) return code;
        const QString connector = model_.cellText(b, colConnector);
        // The common "0" is no connector of the table.
        if (connector == kCommon) return 0;
        if (added) return code;  // still unknown after the dialog stored it
        QString name = connector;
        if (!AddNewConnector(name)) {
            errCol = colConnector;
            declined = true;
            return code;
        }
        added = true;
        // The row takes the name the dialog stored; the row check runs again
        // (it stopped at the connector, so the pin was never checked).
        TakeAnsweredName(colConnector, name);
    }
}

void frmFixtureTable::BeforeUpdate(bool& cancel)
{
    // The base goes first because its checks can still change the row's connector or pin. The MAIN
    // pair is then brought up to date whether or not cancel was set.
    TableEditorTemplate::BeforeUpdate(cancel);
    static_cast<CFixtureTable*>(table_)->UpdateRowSplits();
}

// ---------------------------------------------------------------- leaving a cell

void frmFixtureTable::OnBeforeRowColChange(bool& cancel)
{
    // Cleared at the start of each move, so an exemption that was never used cannot pass to a
    // different cell.
    skipNextCheck_ = false;
    const int col = controller_.col();
    if (col == colConnector && CellNow(colConnector) == kCommon) {
        OneCommonRule(cancel);
        return;
    }
    // Emptiness is refused only in a row being added, and only from test point to pin; the
    // sequence, netlist and MAIN columns lie outside the range.
    if (controller_.addNewState() == 2 && col >= colTestPoint && col <= colPin && CellNow(col).isEmpty()) {
        ports::MsgBox(QStringLiteral("Value must be Entered!"), ports::Buttons::OK, ports::Icon::None,
                      ports::applicationTitle());
        cancel = true;
        controller_.setFocus();
    }
}

frmFixtureTable::Common frmFixtureTable::AskCommon()
{
    switch (tablerules::FixtureCommonRule(kCommon)) {
    case tablerules::Common::NotAsked: return Common::NotAsked;
    case tablerules::Common::Refused:
        ports::MsgBox(editors::ReservedConnectorText, ports::Buttons::OK, ports::Icon::None, ports::applicationTitle());
        return Common::Refused;
    case tablerules::Common::Asked: break;
    }
    const ports::Answer a =
        ports::MsgBox(QStringLiteral("Do you want to add this test point as the\r\n"
                                     "One Common for All Switches (with the Pin named \"COM\")?"),
                      ports::Buttons::YesNo, ports::Icon::Question, ports::applicationTitle());
    // Answering No is treated like a refusal by the rule, so both callers reject the connector.
    return a == ports::Answer::Yes ? Common::Taken : Common::Refused;
}

void frmFixtureTable::OneCommonRule(bool& cancel)
{
    switch (AskCommon()) {
    case Common::NotAsked: return;
    case Common::Refused: RefuseCommonCell(cancel); return;
    case Common::Taken: break;
    }
    // Yes: the row is the common; the move goes on.
    skipNextCheck_ = true;
    controller_.setFocus();
    const int b = controller_.bookmark();
    model_.beginPending(b);
    model_.setPendingValue(colPin, kCommonPin);
    SetEditMode(false);
    controller_.refresh();
}

void frmFixtureTable::RefuseCommonCell(bool& cancel)
{
    // Set before the cell is emptied, since ending the edit could otherwise have the empty
    // connector checked and reported a second time.
    skipNextCheck_ = true;
    cancel = true;
    EmptyCellAndEndEdit(colConnector);
}

// ---------------------------------------------------------------- moves

void frmFixtureTable::RowColChange(int lastBookmark, int lastCol)
{
    TableEditorTemplate::RowColChange(lastBookmark, lastCol);
    RereadPinWindows();
}

// Goes through all netlists and not just the owner, because linked ones use MAIN's fixture
// connections as well. Netlists without a loaded pin window are passed over.
void frmFixtureTable::RereadPinWindows()
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n || !n->PinTable || !n->PinTable->TableForm) continue;
        ITableWindow* w = n->PinTable->TableForm.get();
        if (!w->IsLoaded()) continue;
        if (auto* grid = dynamic_cast<IBoundGrid*>(w)) {
            // Rebinding comes first, so that the refresh draws the rows as they are now.
            grid->ReBind();
            grid->Refresh();
        }
    }
}
