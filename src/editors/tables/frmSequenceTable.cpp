/*
 * Runs the grid in which the lines of a test sequence are typed. A key passes FilterKeyPress and
 * the command cell; leaving a cell goes through BeforeColUpdate, which may refuse it, and
 * AfterColUpdate, which fills in what follows from the command; BeforeUpdate then decides whether
 * the row may be stored. The command's type, looked up in the command list of the main netlist,
 * drives the locks, the accepted characters and the filled values. Steps that must wait until the
 * grid has finished an event are posted and done in PostEvent. The parameter column has a single
 * lock flag for the current row, so it has to be set again whenever that row or its command
 * changes.
 */
#include "editors/tables/frmSequenceTable.h"

#include "core/MainWindowCore.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "model/CMessageTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/CSystemSequenceTable.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QLayout>
#include <QScrollBar>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

namespace {

enum Col : int { colLine = 0, colCommand = 1, colParameter = 2, colDescription = 3, colVersion = 4 };

// Null while no main netlist is set, so each caller tests the result. It is looked up again on
// every use instead of being kept in a member.
const CSystemSequenceTable* CommandList()
{
    const CNetList* main = modGlobals::g().MainNetlist;
    return main ? main->SequenceListTable.get() : nullptr;
}

// Without a command list the type is -1, and RowColChange treats a negative type as a row that has
// no usable command yet.
int CommandType(const QString& command)
{
    const CSystemSequenceTable* list = CommandList();
    return list ? list->GetCommandType(command) : -1;
}

// A command of this type takes no parameter: its line's parameter cell is
// locked.
bool ParameterLocked(int type)
{
    return CSequenceTable::TakesNoParameter(qint16(type));
}

bool UpperCaseOn()
{
    const CParamList* params = modGlobals::g().ParamList.get();
    if (!params) return false;
    const QVariant v = params->Val(QStringLiteral("UpperCase"));
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // A setting that is not a Boolean counts as on when it converts to a number other than 0; a
    // value that does not convert counts as off.
    const auto n = legacy::TryCLng(v);
    return n && *n != 0;
}

GridColumn Column(int store, const char* caption, int widthTwips, bool visible, bool locked)
{
    GridColumn c = GridColumn::Of(store, QString::fromLatin1(caption), visible, locked, widthTwips);
    return c;
}

}  // namespace

TableWindowDescriptor frmSequenceTable::Descriptor()
{
    TableWindowDescriptor d;
    d.objectName = QStringLiteral("frmSequenceTable");
    d.caption = QStringLiteral("Sequence");
    // The entries stand in the order of Col, because the code below uses those values as positions
    // in the model's columns.
    d.columns = {Column(colLine, "Sequence", 600, true, true), Column(colCommand, "Command", 2000, true, false),
                 Column(colParameter, "Parameter", 2000, true, false),
                 Column(colDescription, "Desc/Notes/Mess", 4000, false, true),
                 Column(colVersion, "Version", 1000, false, true)};
    d.checkedColumns = 3;
    d.copyWidth = 0;
    d.clearQuestion = QStringLiteral("Clear Sequence Table?");
    d.deleteRowQuestion = QStringLiteral("Delete Sequence Record?");
    d.hasLineCopy = false;
    d.countsOnNetlist = false;
    d.hasPlacementTimer = false;
    d.savesLayoutOnUnload = false;
    d.usesFindTool = false;
    d.docked = true;
    return d;
}

frmSequenceTable::frmSequenceTable(CTable& table)
    : TableEditorTemplate(table, Descriptor()),
      commandCell_(
          *this, colCommand, MsgCompletion,
          [](const QString& command) {
              const CSystemSequenceTable* list = CommandList();
              return list && list->HasCommand(command);
          },
          [](const QString& command) {
              return QStringLiteral("\"%1\" is not in the command list.").arg(legacy::Trim(command));
          })
{
    // The program fills the line number, the description and the version:
    // wherever the grid puts the cursor (opening, reading the rows again), it
    // goes on to the command.
    connect(&controller_, &GridController::positionChanged, this, [this](int, int) {
        // setCol can raise positionChanged again; that second round ends here, since colCommand is
        // not a program column. A bookmark below 1 means there is no row to move in.
        if (controller_.bookmark() >= 1 && IsProgramColumn(controller_.col())) controller_.setCol(colCommand);
    });
}

bool frmSequenceTable::IsProgramColumn(int col) { return col == colLine || col == colDescription || col == colVersion; }

bool frmSequenceTable::CellLocked(int b, int col) const
{
    // The column's lock flag belongs to the current row (LockParameterOfRow keeps it), so the base
    // class can answer for that row. For the parameter of any other row the flag would be wrong,
    // and the answer is worked out from that row's own command.
    if (col != colParameter || b == controller_.bookmark()) return TableEditorTemplate::CellLocked(b, col);
    return ParameterLocked(CommandType(legacy::Trim(model_.cellText(b, colCommand))));
}

void frmSequenceTable::LockParameterOfRow()
{
    const bool locked = ParameterLocked(RowCommandType());
    // The column is announced as changed only when the lock really flips, which spares the view an
    // update on every cursor move.
    if (model_.column(colParameter).locked == locked) return;
    model_.column(colParameter).locked = locked;
    model_.columnChanged(colParameter);
}

// ---------------------------------------------------------------- layout

void frmSequenceTable::CreateButtons(QHBoxLayout* row)
{
    auto small = [this](const char* name, const QString& caption, const QString& tip, int widthTwips, int heightTwips) {
        QPushButton* b = editors::MakeButton(this, name, caption, tip, widthTwips);
        // 15 twips make one pixel here, so 255 twips give 17 pixels. A larger font wins: with a
        // font height of 16 the button becomes 22 pixels high.
        b->setFixedHeight(std::max(heightTwips / 15, b->fontMetrics().height() + 6));
        return b;
    };
    cmdAdd = small("cmdAdd", QStringLiteral("Add"), QStringLiteral("Add new row (Ctrl+End)"), 435, 255);
    cmdInsert = small("cmdInsert", QStringLiteral("Ins"), QStringLiteral("Insert new row (Ctrl+Insert)"), 435, 255);
    cmdDelete = small("cmdDelete", QStringLiteral("Del"), QStringLiteral("Delete row (Ctrl+Delete)"), 435, 255);
    cmdEdit = small("cmdEdit", QStringLiteral("Edit Messages"), QStringLiteral("Edit Messages table"), 1272, 252);
    cmdViewSelect = small("cmdViewSelect", QStringLiteral(">>"), QString(), 396, 255);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdViewSelect, &QPushButton::clicked, this, [this] { cmdViewSelect_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdEdit}) row->addWidget(b);
    row->addStretch();
    row->addWidget(cmdViewSelect);
}

void frmSequenceTable::SetButtonsEnabled(bool enabled)
{
    // The pointers are null until CreateButtons has run. cmdViewSelect is left out on purpose of
    // this list, so the view can still be switched while the editing buttons are off.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdEdit})
        if (b) b->setEnabled(enabled);
}

void frmSequenceTable::OnLoad()
{
    // The command cell offers the command list of "MAIN".
    QStringList entries;
    if (const CSystemSequenceTable* list = CommandList()) {
        RowStore items;
        list->FillValueItems(items);
        for (int r = items.LowerBound(1); r <= items.UpperBound(1); ++r) {
            const QString name = legacy::Trim(legacy::ToText(items.Value(r, 0)));
            if (!name.isEmpty()) entries << name;
        }
    }
    // The completion and the column's value list get the same entries, so what the list offers is
    // also what typing can complete to.
    commandCell_.SetEntries(entries);
    model_.column(colCommand).valueList = entries;
    model_.columnChanged(colCommand);
    setDetailView(false);
}

void frmSequenceTable::FormAdjust() { modFormSupport::LoadFormLayout(*this); }

void frmSequenceTable::ApplyWidth()
{
    const double tx = modFormSupport::TwipsPerPixelX();
    // The short view's 4850 twips give 323 pixels at 15 twips per pixel, the detail view's 8850
    // give 590. The 15 also stands in when no usable scale is reported, which avoids a division by
    // zero.
    int width = int(ViewWidthTwips() / (tx > 0 ? tx : 15.0));
    // Wider where the font needs it, so every shown column fits without a
    // horizontal scroll bar (columns are never narrower than their captions).
    if (TDBGrid1) {
        // Adds up what the grid needs besides its columns: the row header, room for a vertical
        // scroll bar, the frame and layout margin on both sides, and 4 pixels to spare. The loop
        // below adds the columns that are shown.
        int needed = TDBGrid1->verticalHeader()->width() + TDBGrid1->verticalScrollBar()->sizeHint().width() +
                     2 * TDBGrid1->frameWidth() + 2 * layout()->contentsMargins().left() + 4;
        for (int c = 0; c < model_.columnCount(); ++c)
            if (!TDBGrid1->isColumnHidden(c)) needed += TDBGrid1->columnWidth(c);
        width = std::max(width, needed);
    }
    setFixedWidth(width);
}

// The order matters: the model's widths and visibility are set first, syncColumns carries them to
// the grid, and only then can ApplyWidth measure the grid's columns. Measured earlier, the window
// would get the width of the previous view.
void frmSequenceTable::setDetailView(bool on)
{
    detailView_ = on;
    const int widths[] = {600, 2000, 2000, 4000};
    for (int c = 0; c < 4; ++c) model_.column(c).width = widths[c];
    model_.column(colDescription).visible = on;
    model_.column(colVersion).visible = false;
    for (int c = 0; c <= colVersion; ++c) model_.columnChanged(c);
    if (TDBGrid1) TDBGrid1->syncColumns();
    if (cmdViewSelect) cmdViewSelect->setText(on ? QStringLiteral("<<") : QStringLiteral(">>"));
    ApplyWidth();
    ShowDescriptionsState();
}

void frmSequenceTable::cmdViewSelect_Click()
{
    setDetailView(!detailView_);
    // The switch has just changed the window's fixed width, so the tab bar is laid out after it,
    // not before.
    core::LayoutTabBar();
}

void frmSequenceTable::ShowDescriptionsState()
{
    core::WindowState& s = core::state();
    // The flag is raised only around SetToolState, marking this change of the tool as coming from
    // the window itself. It has to be lowered again right after the call.
    s.DescriptionsSwitching = true;
    core::SetToolState(toolid::ID_Descriptions, IsVisible() && detailView_ ? 1 : 0);
    s.DescriptionsSwitching = false;
}

void frmSequenceTable::Show()
{
    // The base class goes first here, and likewise in Hide and Unload, because
    // ShowDescriptionsState reads IsVisible() and would otherwise see the state before the change.
    TableEditorTemplate::Show();
    ShowDescriptionsState();
}

void frmSequenceTable::Hide()
{
    TableEditorTemplate::Hide();
    ShowDescriptionsState();
}

void frmSequenceTable::Unload()
{
    TableEditorTemplate::Unload();
    ShowDescriptionsState();
}

void frmSequenceTable::cmdEdit_Click()
{
    CNetList* main = modGlobals::g().MainNetlist;
    // Does nothing when there is no main netlist, no message table or no window attached to that
    // table.
    if (!main || !main->MessageTable || !main->MessageTable->TableForm) return;
    main->MessageTable->TableForm->Show();
    main->MessageTable->TableForm->SetFocus();
}

// ---------------------------------------------------------------- keys

int frmSequenceTable::RowCommandType() const
{
    const int b = controller_.bookmark();
    if (b < 1) return -1;
    return CommandType(legacy::Trim(model_.cellText(b, colCommand)));
}

void frmSequenceTable::FilterPastedKey(int& keyAscii)
{
    // Pasted characters pass the same rules as typed ones but do not go to the command cell's
    // completion; a pasted command is checked as a whole in BeforeColUpdate.
    TableEditorTemplate::FilterPastedKey(keyAscii);
    SequenceKey(keyAscii);
}

void frmSequenceTable::SequenceKey(int& keyAscii) const
{
    // A 0 means the column's rule has already swallowed the key.
    if (keyAscii == 0) return;
    // A letter is turned into its capital as every column's rule turns it
    // (an accented letter too), not only a to z.
    if (UpperCaseOn() && keyAscii > 0 && keyAscii <= 0xFFFF)
        keyAscii = legacy::UCase(QChar(char16_t(keyAscii))).unicode();
    if (controller_.col() != colParameter) return;
    const int type = RowCommandType();
    const bool numbers = type == CSystemSequenceTable::NumberParameter ||
                         type == CSystemSequenceTable::LineParameter || type == CSystemSequenceTable::MessageParameter;
    // Backspace and Tab arrive as characters too, so they are let through beside the digits. In a
    // numeric parameter '7' stays as it is, while 'A' becomes 0 and is dropped.
    const bool allowed = keyAscii == vbkeys::Back || keyAscii == vbkeys::Tab || (keyAscii >= '0' && keyAscii <= '9');
    if (numbers && !allowed) keyAscii = 0;
}

void frmSequenceTable::FilterKeyPress(int& keyAscii)
{
    // The completion comes last, so that it works with the character as finally accepted: already
    // a capital where that is set, or 0 when refused.
    TableEditorTemplate::FilterKeyPress(keyAscii);
    SequenceKey(keyAscii);
    commandCell_.KeyPress(keyAscii);
}

void frmSequenceTable::GridKeyDown(int& keyCode, int) { commandCell_.KeyDown(keyCode); }

// ---------------------------------------------------------------- cells and rows

void frmSequenceTable::SetPending(int col, const QVariant& value)
{
    // beginPending names the row that the value belongs to and therefore precedes setPendingValue.
    // Without a current row nothing is set.
    const int b = controller_.bookmark();
    if (b < 1) return;
    model_.beginPending(b);
    model_.setPendingValue(col, value);
}

void frmSequenceTable::BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel)
{
    // While Escape is taking the edit back nothing is checked, and the limit and the list concern
    // the command column alone.
    if (escapePressed_ || col != colCommand) return;
    // A command not in the list (pasted, dropped, replaced) is not stored.
    if (commandCell_.Refuses(controller_.text())) {
        modGlobals::g().CheckFailed = true;
        RefuseEdit(cancel);
        return;
    }
    // The limit holds for lines still to come: the add-new row, or a row
    // inserted into a table that was full before.
    const int rows = table_->gridarray.RowCount();
    const bool newLine = controller_.isNewRow() || controller_.isAddNewRow();
    // An add-new row is not yet among the counted rows, so it is one too many as soon as
    // MaxCommands rows exist. An inserted row is already counted, so there the table is over its
    // limit only from MaxCommands + 1 on.
    const bool full = (newLine && rows >= CSequenceTable::MaxCommands) ||
                      ((insertPending_ || InsertMode > 0) && rows > CSequenceTable::MaxCommands);
    if (!full) return;
    ports::MsgBox(QStringLiteral("Maximum number of Sequence commands is ") +
                      QString::number(CSequenceTable::MaxCommands) + QStringLiteral("."),
                  ports::Buttons::OK);
    // The old text is put back before the refusal, so that the refused command does not stay in
    // the cell.
    controller_.setText(legacy::ToText(oldValue));
    RefuseEdit(cancel);
    SetEditMode(false);
    // The new line is left once the grid is done with this event.
    controller_.postMessage(MsgTableFull);
}

void frmSequenceTable::AfterColUpdate(int col)
{
    TableEditorTemplate::AfterColUpdate(col);
    const int b = controller_.bookmark();
    const QString command = legacy::Trim(model_.cellText(b, colCommand));
    // The type is read from the model after the base class has handled the update, so it is that
    // of the newly entered command.
    const int type = CommandType(command);
    if (col == colCommand) {
        // The cell is stored as the cursor leaves it, so the move under way
        // decides where the cursor goes (Tab: the parameter); the parameter
        // of a command without one is left again at once.
        switch (type) {
        // These commands start with the main netlist's name as their parameter; the user can type
        // over it.
        case CSystemSequenceTable::NetlistParameter:
        case CSystemSequenceTable::AutoNetlistParameter:
            SetPending(colParameter, QStringLiteral("MAIN"));
            break;
        case CSystemSequenceTable::NoParameter:
        case CSystemSequenceTable::ExpandedMacro:
            SetPending(colParameter, QString());
            // Moving the cursor here would clash with the move that is still under way. The row is
            // noted and the step posted; PostEvent carries it out if the cursor is then in this
            // row's parameter.
            leaveParameterRow_ = b;
            controller_.postMessage(MsgLeaveParameter);
            break;
        case CSystemSequenceTable::LineParameter:
        case CSystemSequenceTable::MessageParameter:
        case CSystemSequenceTable::LabelMacro:
            // The parameter of the former command, perhaps a line or message number, would mean
            // something else here, so it is cleared.
            SetPending(colParameter, QString());
            break;
        // For the remaining types, and for a command without a type, the parameter stays as it
        // was.
        default:
            break;
        }
        const CSystemSequenceTable* list = CommandList();
        SetPending(colDescription, list ? legacy::Trim(list->GetCommandDescription(command)) : QString());
        // Tab goes on to the parameter exactly when the command takes one.
        LockParameterOfRow();
    } else if (col == colParameter && type == CSystemSequenceTable::MessageParameter) {
        const QString p = model_.cellText(b, colParameter);
        // Only a text that is a short number can name a message; with any other text the
        // description is left alone.
        if (modGlobals::IsShortNumber(p)) {
            SetPending(colDescription, CSequenceTable::DescriptionFor(command, p));
            controller_.refresh();
        }
    }
}

void frmSequenceTable::OnBeforeRowColChange(bool& cancel)
{
    // Only a move out of the parameter cell of an existing row is checked; other moves pass at
    // once.
    if (controller_.col() != colParameter || controller_.bookmark() < 1) return;
    const int b = controller_.bookmark();
    // The command comes from the model, but the parameter comes from the cell editor, because its
    // text is not yet stored when this event runs.
    const QString message =
        CSequenceTable::CheckParameter(legacy::Trim(model_.cellText(b, colCommand)), controller_.text());
    if (message.isEmpty()) return;
    modGlobals::g().CheckFailed = true;
    ports::MsgBox(message, ports::Buttons::OK);
    // The cancel keeps the cursor in the cell, and the focus, which the message box had taken,
    // goes back to the grid for the correction.
    cancel = true;
    controller_.setFocus();
}

void frmSequenceTable::BeforeUpdate(bool& cancel)
{
    const int b = controller_.bookmark();
    if (!legacy::Trim(model_.cellText(b, colCommand)).isEmpty()) return;
    // A line without a command is not stored. An inserted line waits for its
    // command (Escape takes it away); any other row goes back to what it was.
    if (insertPending_ || InsertMode > 0) {
        cancel = true;
        suppressGridError_ = true;
        return;
    }
    controller_.discardRow();
}

void frmSequenceTable::RowColChange(int lastBookmark, int lastCol)
{
    // The parameter cell's lock is the current row's: its command decides.
    LockParameterOfRow();
    const int col = controller_.col();
    if (col == colParameter && RowCommandType() < 0) {
        // The parameter cannot be judged without a listed command, so the cursor goes back. The
        // command column is unlocked first, as the command has to be typed there.
        model_.column(colCommand).locked = false;
        model_.columnChanged(colCommand);
        controller_.setCol(colCommand);
    } else if (IsProgramColumn(col)) {
        controller_.setCol(colCommand);
    }
    // The base class runs last, after the column has been corrected, so that it works with the
    // cursor's final place.
    TableEditorTemplate::RowColChange(lastBookmark, lastCol);
}

void frmSequenceTable::OnAddNew()
{
    // The new row is not yet in the stored rows, hence the + 1: with 12 lines stored it gets
    // number 13.
    SetPending(colLine, table_->gridarray.RowCount() + 1);
    controller_.refresh();
}

// ---------------------------------------------------------------- lines

void frmSequenceTable::AfterRowInserted(int b)
{
    // Runs once row b is in the table. CommandType is handed over so that parameters which are
    // line numbers can be told from other ones.
    modGridSupport::RenumberSequenceLines(table_->gridarray, b, +1, CommandType);
}

void frmSequenceTable::BeforeInsertedRowRemoved(int b)
{
    // Runs while row b is still in the table, the counterpart of AfterRowInserted: it takes the
    // shift of +1 back.
    modGridSupport::RenumberSequenceLines(table_->gridarray, b, -1, CommandType);
}

void frmSequenceTable::BeforeDelete(bool& cancel)
{
    // The frame removing a row it inserted renumbers through
    // BeforeInsertedRowRemoved.
    if (InsertMode != 0) return;
    modGridSupport::ConfirmDelete(d_.deleteRowQuestion, cancel);
    if (cancel) {
        suppressGridError_ = true;
        return;
    }
    // Comes after the question, so a refused delete leaves the numbers untouched, and before the
    // removal, while the bookmark still points at the row that goes.
    modGridSupport::RenumberSequenceLines(table_->gridarray, controller_.bookmark(), -1, CommandType);
}

bool frmSequenceTable::cmdInsert_Click()
{
    TableEditorTemplate::cmdInsert_Click();
    // The inserted line is typed from its command.
    if (InsertMode > 0 && controller_.col() != colCommand) {
        // The base class may leave the cursor in another column; it is moved before editing
        // starts, so that the editor opens in the command cell.
        controller_.setCol(colCommand);
        controller_.setEditActive(true);
    }
    return true;
}

bool frmSequenceTable::cmdDelete_Click()
{
    try {
        if (!gridFocused_) {
            ports::MsgBox(QStringLiteral("Select row to delete"), ports::Buttons::OK, ports::Icon::Exclamation,
                          QStringLiteral("No Row Selected"));
            return true;
        }
        // Nothing stored can be deleted in an empty table, on a row still being inserted or on the
        // add-new row.
        if (table_->gridarray.RowCount() < 1 || insertPending_ || controller_.isAddNewRow()) return true;
        // BeforeDelete is where the question is asked and the lines are renumbered, so neither is
        // done here.
        controller_.deleteCurrentRow();
        controller_.setFocus();
        // This does not leave the cursor on the line number: the positionChanged handler set up in
        // the constructor sends it on to the command if a row is left.
        controller_.setCol(colLine);
    } catch (const std::exception&) {
        // The delete ends where it failed.
    }
    return true;
}

void frmSequenceTable::OnStayingInRow()
{
    // The search (or whatever else left the command cell) asked about the
    // line and the user stays in it: the Tab would store it.
    leaveParameterRow_ = 0;
}

void frmSequenceTable::PostEvent(int msgId)
{
    switch (msgId) {
    case MsgCompletion:
        commandCell_.PostEvent(msgId);
        break;
    case MsgLeaveParameter:
        // The mark is cleared whatever the outcome, so one mark moves the cursor once at most.
        // Noted for row 4 with the cursor now in row 9, nothing moves; a mark already reset to 0
        // matches no row from 1 on.
        if (std::exchange(leaveParameterRow_, 0) == controller_.bookmark() && controller_.col() == colParameter)
            controller_.moveNextCell();
        break;
    case MsgTableFull:
        if (insertPending_ || InsertMode > 0) {
            // The inserted line goes as Escape takes it away.
            int key = vbkeys::Escape;
            TDBGrid1_KeyDown(key, 0);
        } else if (controller_.isNewRow() || controller_.isAddNewRow()) {
            controller_.discardRow();
            if (modGlobals::g().EditInProgress) SetEditMode(false);
            // Steps back to the line before the discarded one; from the first row there is none to
            // go to.
            if (controller_.bookmark() > 1) controller_.setBookmark(controller_.bookmark() - 1);
        }
        break;
    default:
        TableEditorTemplate::PostEvent(msgId);
        break;
    }
}
