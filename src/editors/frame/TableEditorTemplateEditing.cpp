// Editing in a table window: the edit in progress (leaving, storing or
// abandoning it), the edit state and the tools it switches, and the checks of
// a cell and a row as the grid stores them, with the refusal of a value the
// program file cannot hold.
#include "editors/frame/TableEditorTemplate.h"

#include <QTimer>

#include <utility>

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/TableEditorTemplateHooks.h"
#include "editors/frame/modGridSupport.h"
#include "model/CTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/ProgramFileFormat.h"

namespace {

using tableeditorhooks::call;
using tableeditorhooks::hooks;

// A window is taking the keys back after a Cancel to its question (or a
// refusal of its row).
bool keysComingBack = false;

// The question before a row being typed is given up.
bool NewDataLossAccepted()
{
    return ports::MsgBox(QStringLiteral("New data will be lost."), ports::Buttons::OKCancel, ports::Icon::None,
                         QStringLiteral("Editing in Process")) == ports::Answer::OK;
}

}  // namespace

// ---------------------------------------------------------------- focus

void TableEditorTemplate::EmptyCellAndEndEdit(int col)
{
    controller_.setFocus();
    model_.beginPending(controller_.bookmark());
    model_.setPendingValue(col, QString());
    controller_.refresh();
    SetEditMode(false);
}

void TableEditorTemplate::TDBGrid1_GotFocus()
{
    if (docked_ && !dockEntered_) {
        dockEntered_ = true;
        Form_Activate();
    }
    gridFocused_ = true;
    modGlobals::ShowRecordCount(true);
    if (readOnly_) call(hooks().DisableLineTools);
    else if (d_.gridFocusSwitchesLineTools) call(hooks().EnableLineTools);
}

void TableEditorTemplate::TDBGrid1_LostFocus()
{
    if (d_.gridFocusSwitchesLineTools) call(hooks().DisableLineTools);
    auto& g = modGlobals::g();
    // Only the window whose row is being typed asks (the edit state is the
    // program's: another window holding no row of its own asks nothing), and
    // not when the keys leave it for a row the user has just chosen to stay
    // in: its own row stays in edit, unasked.
    if (leaving_ || keysComingBack || !g.EditInProgress || !RowPendingHere() || g.CheckFailed) return;
    // The user stays in the row.
    if (!LeaveUnfinishedEdit()) TakeKeysBackAfterTheMove();
}

void TableEditorTemplate::TakeKeysBackAfterTheMove()
{
    // Once the focus change under way has ended: taken back inside it, the
    // window the keys go to and this one pass them to and fro without end.
    QTimer::singleShot(0, this, [this] { TakeKeysBack(); });
}

void TableEditorTemplate::TakeKeysBack()
{
    // A window the keys leave may hold a row of its own (one a check refused,
    // left unasked): asking there, its Cancel would take the keys back in
    // turn, and the two windows would pass the question between them
    // without end.
    const bool before = std::exchange(keysComingBack, true);
    SetFocus();
    keysComingBack = before;
}

qint16 TableEditorTemplate::AskDetail(const std::function<qint16()>& show)
{
    const bool hadKeys = TDBGrid1 && TDBGrid1->holdsFocus();
    const qint16 result = show();
    if (result == 1 && hadKeys) controller_.setFocus();
    return result;
}

bool TableEditorTemplate::LeaveUnfinishedEdit()
{
    // Asked once: closing the cell editor may move the focus out of the grid.
    leaving_ = true;
    const bool ok = RowGivenUp();
    if (ok) DropEdit();
    leaving_ = false;
    return ok;
}

bool TableEditorTemplate::RowGivenUp()
{
    if (NewDataLossAccepted()) return true;
    OnStayingInRow();
    return false;
}

void TableEditorTemplate::DropEdit()
{
    RemovePendingInsertedRow();
    controller_.reopen();
    SetEditMode(false);
    controller_.discardRow();
}

bool TableEditorTemplate::EditPending() const { return loaded_ && RowPendingHere(); }

bool TableEditorTemplate::RowPendingHere() const
{
    return editing_ || insertPending_ || InsertMode > 0 || controller_.rowDirty();
}

bool TableEditorTemplate::AbandonEdit()
{
    // Asked also after a refused check: the row still holds what was typed.
    if (!EditPending() || LeaveUnfinishedEdit()) return true;
    if (shown_) TakeKeysBack();
    return false;
}

bool TableEditorTemplate::AskToAbandonEdit()
{
    if (!EditPending()) return true;
    const bool leaving = std::exchange(leaving_, true);
    const bool ok = RowGivenUp();
    leaving_ = leaving;
    if (!ok && shown_) TakeKeysBack();
    return ok;
}

bool TableEditorTemplate::StoreEdit()
{
    if (!EditPending()) return true;
    // An inserted row is checked even when nothing was typed into it.
    if (insertPending_ || InsertMode > 0) controller_.markRowChanged();
    if (!controller_.update()) {
        if (shown_) TakeKeysBack();
        return false;
    }
    // Nothing was left to store (the text typed was the text held).
    if (editing_) SetEditMode(false);
    return true;
}

void TableEditorTemplate::EndEditLeftUnchanged()
{
    if (editing_ && !insertPending_ && InsertMode == 0 && !controller_.editActive() && !controller_.rowDirty())
        SetEditMode(false);
}

void TableEditorTemplate::GoToAddNewRow()
{
    if (!loaded_ || readOnly_ || EditPending() || !model_.allowAddNew()) return;
    controller_.moveTo(model_.addNewBookmark(), controller_.firstEnterableColumn());
}

void TableEditorTemplate::RemovePendingInsertedRow()
{
    if (insertPending_ || InsertMode > 0) {
        const int b = controller_.bookmark();
        if (b >= 1 && b <= table_->gridarray.RowCount()) {
            BeforeInsertedRowRemoved(b);
            controller_.discardRow();
            table_->gridarray.DeleteRow(table_->gridarray.LowerBound(1) + b - 1);
            controller_.reopen(b);
            // A message given up this way is gone again: the sequence lines
            // naming its number follow, as they followed it in.
            modGlobals::FollowMessages();
        }
    }
    insertPending_ = false;
    InsertMode = 0;
}

// ---------------------------------------------------------------- edit state

void TableEditorTemplate::SetEditMode(bool mode)
{
    auto& g = modGlobals::g();
    g.EditInProgress = mode;
    editing_ = mode;
    if (mode) {
        call(hooks().EnableEditStateTools);
    } else {
        // An ended edit leaves no refused check behind.
        g.CheckFailed = false;
        call(hooks().DisableEditStateTools);
        OnEditEnded();
    }
    SetButtonsEnabled(!mode);
}

void TableEditorTemplate::SetReadOnly(bool on)
{
    if (on == readOnly_) return;
    readOnly_ = on;
    if (on) {
        RemovePendingInsertedRow();
        controller_.discardRow();
        if (modGlobals::g().EditInProgress) SetEditMode(false);
    }
    model_.setReadOnly(on);
    model_.setAllowAddNew(!on);
    controller_.reopen();
    if (on) call(hooks().DisableLineTools);
}

void TableEditorTemplate::UpdateCutCopyTools()
{
    const bool on = controller_.selectedBookmarks().size() == 1 || !controller_.selText().isEmpty();
    if (hooks().SetToolEnabled) {
        hooks().SetToolEnabled(toolid::ID_Cut, on);
        hooks().SetToolEnabled(toolid::ID_Copy, on);
    }
}

// ---------------------------------------------------------------- checks

qint32 TableEditorTemplate::CheckCell(int col, const QString& text, const QVariant& bookmark)
{
    return table_->CheckField(col, text, 0, bookmark);
}

qint32 TableEditorTemplate::CheckRow(qint32& errCol, const QVariant& bookmark)
{
    return table_->CheckRecord(errCol, 0, bookmark);
}

qint32 TableEditorTemplate::RowRefusal(qint32& errCol, bool&)
{
    return CheckRow(errCol, controller_.isNewRow() ? QVariant(0) : QVariant(controller_.bookmark()));
}

qint32 TableEditorTemplate::RowRefusalOfferingNewWires(qint32& errCol, bool& declined)
{
    const int b = controller_.bookmark();
    const QVariant row = controller_.isNewRow() ? QVariant(0) : QVariant(b);
    QList<int> added;
    for (;;) {
        errCol = 0;
        const qint32 code = table_->CheckRecord(errCol, 1, row);
        if (code == 0) return 0;
        if (code != modDataValidation::UnknownWire || added.contains(errCol)) {
            modDataValidation::ShowFieldError(code, table_->FieldDef(errCol), GridColumnValue(errCol));
            return code;
        }
        QString wire = model_.cellText(b, errCol);
        if (!editors::AddNewWire(*this, wire)) {
            declined = true;
            return code;
        }
        added << errCol;
        TakeAnsweredName(errCol, wire);
    }
}

void TableEditorTemplate::TakeAnsweredName(int col, const QString& name)
{
    const int b = controller_.bookmark();
    if (model_.cellText(b, col) == name) return;
    model_.beginPending(b);
    model_.setPendingValue(col, name);
    if (pastingRows_) pastedRowRenamed_ = true;
}

// ---------------------------------------------------------------- grid events

void TableEditorTemplate::Change() { SetEditMode(true); }

void TableEditorTemplate::BeforeColUpdate(int col, const QVariant&, bool& cancel)
{
    if (escapePressed_) return;
    const QVariant bookmark = controller_.isNewRow() ? legacy::Null() : QVariant(controller_.bookmark());
    checkResult_ = CheckCell(col, controller_.text(), bookmark);
    if (checkResult_ != 0) {
        if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
        RefuseEdit(cancel);
    }
}

void TableEditorTemplate::RefuseEdit(bool& cancel)
{
    cancel = true;
    suppressGridError_ = true;
    if (storingAsKeysLeave_) {
        controller_.refresh();
        TakeKeysBackAfterTheMove();
        return;
    }
    modGridSupport::RefreshGridEdit(controller_);
}

qint32 TableEditorTemplate::RefuseUnstorable(int storeCol, const QVariant& value)
{
    using namespace modDataValidation;
    using programfile::FieldFit;
    const std::optional<programfile::FieldType> field = programfile::TableFieldType(TableIndex(), storeCol);
    if (!field) return Valid;
    const FieldFit fit = programfile::FitOf(*field, value);
    switch (fit) {
    case FieldFit::Fits: return Valid;
    case FieldFit::TooLong: ShowValidationError(TooLong, programfile::MaxStringBytes); return TooLong;
    case FieldFit::NotANumber: ShowValidationError(NumberRequired); return NumberRequired;
    case FieldFit::Unstorable: ShowValidationError(UnstorableCharacter); return UnstorableCharacter;
    case FieldFit::BelowRange:
    case FieldFit::AboveRange: {
        // The message names the limit the field holds.
        const bool below = fit == FieldFit::BelowRange;
        const auto [low, high] = programfile::FieldRange(*field);
        CFieldDef range;
        range.eFieldType = CFieldDef::Integer;
        range.MinValue = qint32(low);
        range.MaxValue = qint32(high);
        ShowValidationError(below ? BelowMinimum : AboveMaximum, &range);
        return below ? BelowMinimum : AboveMaximum;
    }
    }
    return Valid;
}

qint32 TableEditorTemplate::RefuseRowsBeyondRecord(int added)
{
    if (table_->gridarray.RowCount() + added <= programfile::MaxRecordRows) return modDataValidation::Valid;
    modDataValidation::ShowValidationError(modDataValidation::TooLong);
    return modDataValidation::TooLong;
}

void TableEditorTemplate::RefuseByColumnRule(int col, bool& cancel)
{
    if (escapePressed_ || col < 0 || col >= model_.columnCount()) return;
    const CFieldDef* rule = table_->FieldDef(col);
    if (!rule || rule->ReadOnly()) return;
    const QString text = controller_.text();
    // A blank cell meets its column's Required in the window's own check and
    // in the row's, in the window's words.
    if (legacy::Trim(text).isEmpty()) return;
    const qint32 code = rule->Check(text);
    if (code == 0) return;
    checkResult_ = code;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    modDataValidation::ShowFieldError(code, rule, text);
    RefuseEdit(cancel);
}

void TableEditorTemplate::RefuseUnstorableCell(int col, bool& cancel)
{
    if (escapePressed_ || col < 0 || col >= model_.columnCount()) return;
    const GridColumn& column = model_.column(col);
    const QVariant typed = controller_.text();
    const qint32 code = RefuseUnstorable(column.storeColumn, column.stored ? column.stored(typed) : typed);
    if (code == 0) return;
    checkResult_ = code;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    RefuseEdit(cancel);
}

void TableEditorTemplate::RefuseUnstorableRow(bool& cancel)
{
    // A new row makes the table one row longer; an inserted row is in the
    // store already.
    const int b = controller_.bookmark();
    const bool newRow = b > table_->gridarray.RowCount();
    qint32 code = newRow || insertPending_ || InsertMode > 0 ? RefuseRowsBeyondRecord(newRow ? 1 : 0) : 0;
    int errCol = controller_.col();
    for (int c = 0; code == 0 && c < model_.columnCount(); ++c) {
        const GridColumn& column = model_.column(c);
        const QVariant value = model_.cellValue(b, c);
        code = RefuseUnstorable(column.storeColumn, column.stored ? column.stored(value) : value);
        if (code != 0 && column.visible) errCol = c;
    }
    if (code == 0) return;
    checkResult_ = code;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    cancel = true;
    controller_.setCol(errCol);
    suppressGridError_ = true;
    modGridSupport::RefreshGridEdit(controller_);
}

void TableEditorTemplate::AfterColUpdate(int) { modGlobals::SetDataChanged(true); }

void TableEditorTemplate::BeforeRowColChange(bool& cancel)
{
    // The cursor of a window not on screen is moved by the program (a search
    // going through its table), never by the user leaving a cell: with no row
    // of its own in edit, nothing is checked or asked there.
    if (!shown_ && !RowPendingHere()) return;
    OnBeforeRowColChange(cancel);
}

void TableEditorTemplate::BeforeUpdate(bool& cancel)
{
    qint32 errCol = 0;
    bool declined = false;
    checkResult_ = RowRefusal(errCol, declined);
    if (checkResult_ == 0) return;
    if (d_.setsCheckFailed) modGlobals::g().CheckFailed = true;
    cancel = true;
    suppressGridError_ = true;
    // A question the user cancelled leaves the cursor where it is.
    if (declined) return;
    controller_.setCol(errCol);
    modGridSupport::RefreshGridEdit(controller_);
}

void TableEditorTemplate::AfterUpdate()
{
    InsertMode = 0;
    insertPending_ = false;
    modGlobals::SetDataChanged(true);
    modGlobals::g().CheckFailed = false;
    SetEditMode(false);
    OnRowStored();
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::RowColChange(int, int)
{
    if (!insertPending_) {
        modGridSupport::KeepInsertRowVisible(*this);
    } else if (controller_.text().isEmpty()) {
        // The inserted row counts as changed, so it cannot be left unchecked.
        controller_.markRowChanged();
    }
}

void TableEditorTemplate::OnAddNew() {}

void TableEditorTemplate::BeforeDelete(bool& cancel)
{
    if (InsertMode != 0) return;
    modGridSupport::ConfirmDelete(d_.deleteRowQuestion, cancel);
    if (cancel) suppressGridError_ = true;
}

void TableEditorTemplate::AfterDelete()
{
    InsertMode = 0;
    modGlobals::SetDataChanged(true);
    controller_.update();
    modGlobals::ShowRecordCount(true);
}

void TableEditorTemplate::Error(int, int& response)
{
    if (suppressGridError_) {
        response = 0;
        suppressGridError_ = false;
    }
}

void TableEditorTemplate::PostEvent(int msgId)
{
    if (msgId == 5) {
        insertPending_ = true;
        modGridSupport::InsertGridRow(*this);
    } else if (msgId == 14) {
        UpdateCutCopyTools();
    }
}
