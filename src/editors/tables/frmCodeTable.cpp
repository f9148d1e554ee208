/*
 * Edits the rows of the manual netlists, where a netlist is the set of rows that share a name.
 * Typed, stored and pasted names go through RefusedName, commands through commandCell_. A change
 * that may add, drop or rename a netlist is bracketed: NoteNamesBefore records the names while the
 * store is unchanged, and FollowNames afterwards hands the old and new names to modNetlists.
 * Deleting, cutting and clearing first ask SequenceAllowsDeleting, and ScanRows moves a new last
 * row up to its namesakes.
 */
#include "editors/tables/frmCodeTable.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/modGridSupport.h"
#include "model/CCodeTable.h"
#include "model/CNetList.h"
#include "model/CSequenceTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "model/modNames.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"
#include "programfile/ProgramFileShell.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

// Shows why a name is refused: a name taken or reserved as "Only Unique
// Names Are Allowed", one the name rule refuses by its rule.
void ShowRefusal(const modNetlistNames::Decision& d)
{
    // cmdRename_Click answers a reserved name with its own message before it comes here; from
    // RefusedName a reserved name falls to the default.
    switch (d.refusal) {
    case modNetlistNames::Refusal::Empty:
    case modNetlistNames::Refusal::Character:
    case modNetlistNames::Refusal::TooLong:
        ports::MsgBox(d.Text(), ports::Buttons::OK, ports::Icon::Exclamation);
        break;
    default:
        modNetlistNames::ShowDuplicateName();
        break;
    }
}

}  // namespace

QStringList frmCodeTable::CommandCodes() { return CCodeTable::CommandCodes(); }

TableWindowDescriptor frmCodeTable::Descriptor()
{
    TableWindowDescriptor d;
    d.objectName = QStringLiteral("frmCodeTable");
    d.gridFocusSwitchesLineTools = false;
    d.caption = QStringLiteral("Manual Netlists");
    GridColumn command = editors::BoundColumn(CCodeTable::colCommand, "Command", true, 1500);
    command.valueList = CommandCodes();
    d.columns = {editors::BoundColumn(CCodeTable::colNetName, "NetList", true, 1500), command,
                 editors::BoundColumn(CCodeTable::colParameters, "Parameter(s)", true, 2500),
                 editors::BoundColumn(CCodeTable::colNotes, "Notes", true, 4000),
                 editors::BoundColumn(CCodeTable::colSequenceNum, "Sequence", false, 1000),
                 editors::BoundColumn(CCodeTable::colNetlist, "Netlist", false, 1000)};
    // Both counts cover the four leading columns, so they depend on the column order above;
    // Sequence and Netlist at the end fall outside them.
    d.checkedColumns = 4;
    d.copyWidth = 4;
    d.clearQuestion = QStringLiteral("Clear MANUAL NETLISTS Table?");
    d.deleteRowsQuestion = QStringLiteral("Delete Manual Netlist Records?");
    d.deleteRowQuestion = QStringLiteral("Delete MANUAL NETLISTS Record?");
    d.pluralDeleteFromSelected = 2;
    d.usesFindTool = false;
    return d;
}

// CommandCell's constructor only stores the window reference, so nothing is called on the window
// while it is still being built. The list for completion and the test for a known command both
// come from CCodeTable.
frmCodeTable::frmCodeTable(CTable& table)
    : TableEditorTemplate(table, Descriptor()),
      commandCell_(*this, CCodeTable::colCommand, MsgCompletion, &CCodeTable::IsCommandCode,
                   [](const QString& command) { return CCodeTable::UnknownCommandText(command) + QLatin1Char('.'); })
{
    commandCell_.SetEntries(CCodeTable::CommandCodes());
}

void frmCodeTable::CreateButtons(QHBoxLayout* row)
{
    editors::MakeLineButtons(this, cmdAdd, cmdInsert, cmdDelete);
    cmdSame = editors::MakeButton(this, "cmdSame", QStringLiteral("Same\nF5"), QStringLiteral("Same Netlist name (F5)"),
                                  792);
    cmdRename = editors::MakeButton(this, "cmdRename", QStringLiteral("Rename\nNetlist"),
                                    QStringLiteral("Rename Netlist name"), 795);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSame, &QPushButton::clicked, this, [this] { cmdSame_Click(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRename_Click(); });
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdSame, cmdRename}) row->addWidget(b);
}

void frmCodeTable::SetButtonsEnabled(bool enabled)
{
    // Null until CreateButtons has run.
    for (QPushButton* b : {cmdAdd, cmdInsert, cmdDelete, cmdSame, cmdRename})
        if (b) b->setEnabled(enabled);
}

bool frmCodeTable::FunctionKey(int keyCode)
{
    if (keyCode != vbkeys::F5) return false;
    cmdSame_Click();
    return true;
}

void frmCodeTable::OnActivate()
{
    // The manual netlists' tab shows only its own windows.
    if (modGlobals::hooks().DisableTableWindowTools) modGlobals::hooks().DisableTableWindowTools();
}

bool frmCodeTable::RefusedName(const QString& name, int storedRow)
{
    // A blank name is not refused here; in CheckRow the base class has already had its say on the
    // row.
    if (legacy::Trim(name).isEmpty()) return false;
    // A stored row whose name is typed over no longer holds its old name; one
    // whose name is left as it was is not decided again (a program read may
    // hold what the windows no longer take). A pasted row, in the store while
    // it is checked, is decided as a new row.
    QList<int> except;
    const RowStore& rows = table_->gridarray;
    // storedRow is 1-based. 0, or a number past the last row, means a row not in the store:
    // nothing is exempted and the name is held against all the names of the program.
    if (storedRow >= 1 && storedRow <= rows.RowCount()) {
        const QString stored = legacy::ToText(rows.Value(rows.LowerBound(1) + storedRow - 1, CCodeTable::colNetName));
        if (!pastingRows_ && legacy::Trim(stored) == legacy::Trim(name)) return false;
        except << storedRow;
    }
    // During a paste the held names are collected once, at the first row that needs a decision,
    // and each allowed name is added to them, so later rows of the same paste are decided with the
    // earlier ones counted in. Outside a paste they are collected anew for each decision, since
    // the program may have changed in between.
    if (pastingRows_ && !pasteNames_) pasteNames_ = modNetlistNames::HeldNames::OfProgram(except);
    const modNetlistNames::Decision d = modNetlistNames::ForManualNetlist(
        pastingRows_ ? *pasteNames_ : modNetlistNames::HeldNames::OfProgram(except), name);
    if (d.Allowed()) {
        if (pastingRows_) pasteNames_->AddManualNetlist(name);
        return false;
    }
    ShowRefusal(d);
    return true;
}

void frmCodeTable::OnBeforeRowColChange(bool& cancel)
{
    // A new row passes 0 to RefusedName, as it has no stored name that could be left as it was.
    if (controller_.col() != CCodeTable::colNetName || controller_.bookmark() < 1) return;
    if (!RefusedName(controller_.text(), controller_.isNewRow() ? 0 : controller_.bookmark())) return;
    RefuseEdit(cancel);
}

void frmCodeTable::FilterKeyPress(int& keyAscii)
{
    // The base filter goes first because it may swallow the key by setting keyAscii to 0, which
    // CommandCell::KeyPress then ignores.
    TableEditorTemplate::FilterKeyPress(keyAscii);
    commandCell_.KeyPress(keyAscii);
}

void frmCodeTable::GridKeyDown(int& keyCode, int) { commandCell_.KeyDown(keyCode); }

void frmCodeTable::PostEvent(int msgId)
{
    // The completion message is taken by the command cell; other messages go on to the base class.
    if (!commandCell_.PostEvent(msgId)) TableEditorTemplate::PostEvent(msgId);
}

qint32 frmCodeTable::CheckCell(int col, const QString& text, const QVariant& bookmark)
{
    const qint32 code = TableEditorTemplate::CheckCell(col, text, bookmark);
    // The order of the tests matters: Refuses shows a message box, so it is asked last, only for
    // the command column and only when the base check found nothing.
    if (code != 0 || col != CCodeTable::colCommand || !commandCell_.Refuses(text)) return code;
    return modDataValidation::UnknownSequenceStep;
}

qint32 frmCodeTable::CheckRow(qint32& errCol, const QVariant& bookmark)
{
    // An error of the base check wins, so the user does not get a second message for the same row.
    // errCol is set along with each refusal below to name the column at fault.
    const qint32 code = TableEditorTemplate::CheckRow(errCol, bookmark);
    if (code != 0) return code;
    // A pasted row's command meets the cell's list as a command typed does
    // (a stored row's is not decided again).
    if (pastingRows_ && commandCell_.Refuses(legacy::ToText(GridColumnValue(CCodeTable::colCommand)))) {
        errCol = CCodeTable::colCommand;
        return modDataValidation::UnknownSequenceStep;
    }
    // A row pasted, or typed, meets the name decision as a name typed does.
    if (!RefusedName(legacy::ToText(GridColumnValue(CCodeTable::colNetName)), legacy::TryCLng(bookmark).value_or(0)))
        return 0;
    // The code is the same for every kind of name refusal; RefusedName has already shown the
    // message that tells them apart.
    errCol = CCodeTable::colNetName;
    return modDataValidation::DuplicateValue;
}

// ---------------------------------------------------------------- grouping

void frmCodeTable::ScanRows()
{
    // Only the last row is looked at, whichever row was stored. The search runs upwards and stops
    // at the nearest namesake p. With names A, B, A, C, A the last row is 5 and p is 3: an empty
    // row goes in as row 4, row 5 becomes row 6, is copied to row 4 and deleted, which gives A, B,
    // A, A, C.
    RowStore& rows = table_->gridarray;
    const int lower = rows.LowerBound(1);
    const int last = rows.RowCount();
    if (last < 2) return;
    const auto name = [&](int r) { return legacy::ToText(rows.Value(lower + r - 1, 0)); };
    const QString lastName = name(last);
    int p = 0;
    for (int i = last - 1; i >= 1 && p == 0; --i)
        if (modNames::SameName(name(i), lastName)) p = i;
    // Nothing moves when the name is new (p is 0) or its namesake is already the row just above.
    if (p == 0 || p == last - 1) return;
    row_ = last;
    rows.InsertRow(lower + p);  // row p + 1; the last row becomes last + 1
    for (int c = 0; c < rows.ColumnCount(); ++c)
        rows.SetValue(lower + p, c, rows.Value(lower + last, c));
    rows.DeleteRow(lower + last);
    // The rows were moved in the store directly, so the model has to load them again.
    model_.reload();
}

void frmCodeTable::OnRowStored()
{
    // The grouping comes first, so that FollowNames reads the names from the rows in their final
    // order.
    ScanRows();
    FollowNames();
    controller_.setFocus();
}

// ---------------------------------------------------------------- the ZEV lists

void frmCodeTable::NoteNamesBefore(const QString& renamedFrom, const QString& renamedTo)
{
    // There is one note at a time: a newer one replaces one not yet used. The two rename names are
    // given only by BeforeUpdate for a stored row and by cmdRename_Click.
    namesBefore_ = NamesBefore{modNetlists::ManualNetlistNames(*table_), renamedFrom, renamedTo};
}

void frmCodeTable::FollowNames()
{
    if (!namesBefore_) return;
    // The note is emptied before it is used, so it counts once, and a FollowNames reached from
    // within the call below finds nothing to do.
    const NamesBefore before = *std::exchange(namesBefore_, std::nullopt);
    modNetlists::FollowManualNetlists(before.names, modNetlists::ManualNetlistNames(*table_), before.renamedFrom,
                                      before.renamedTo);
}

void frmCodeTable::BeforeUpdate(bool& cancel)
{
    // A cancelled update leaves no note behind, as no stored row follows that would use it.
    TableEditorTemplate::BeforeUpdate(cancel);
    if (cancel) return;
    // A stored row whose name is typed over renames its manual netlist when
    // it was the netlist's only row.
    const int b = controller_.bookmark();
    const RowStore& rows = table_->gridarray;
    // A row not yet in the store has no old name, so only the list of names is noted.
    if (controller_.isNewRow() || b < 1 || b > rows.RowCount()) {
        NoteNamesBefore();
        return;
    }
    // The store still holds the old name at this point, while the model already gives the one
    // typed over it.
    NoteNamesBefore(legacy::ToText(rows.Value(rows.LowerBound(1) + b - 1, CCodeTable::colNetName)),
                    legacy::ToText(model_.cellValue(b, CCodeTable::colNetName)));
}

void frmCodeTable::BeforeDelete(bool& cancel)
{
    TableEditorTemplate::BeforeDelete(cancel);
    // Taken while the row is still in the store; AfterDelete uses it.
    if (!cancel) NoteNamesBefore();
}

void frmCodeTable::AfterDelete()
{
    // The note is set aside while the base class runs, so that a FollowNames or NoteNamesBefore
    // reached from there can neither use it up nor replace it.
    std::optional<NamesBefore> deleting = std::exchange(namesBefore_, std::nullopt);
    TableEditorTemplate::AfterDelete();
    namesBefore_ = std::move(deleting);
    FollowNames();
}

// The FollowNames that belongs to this note stands after the base class call in cmdDelete_Click,
// DeleteLines and CutLines; for clearing it stands in ClearTable.
void frmCodeTable::BeforeDeleteLines(const QList<int>&) { NoteNamesBefore(); }

void frmCodeTable::BeforeClearTable() { NoteNamesBefore(); }

// ---------------------------------------------------------------- Same and Rename

void frmCodeTable::cmdSame_Click()
{
    cmdAdd_Click();
    if (!controller_.isAddNewRow()) return;  // the current row could not be left
    const RowStore& rows = table_->gridarray;
    row_ = rows.RowCount() + 1;
    QString name = QStringLiteral("1");
    // The add-new row is not in the store, so the upper bound is the last stored row. As the new
    // row repeats that row's name, ScanRows finds the namesake just above and leaves it in place.
    // An empty table starts with "1".
    if (rows.RowCount() > 0) name = legacy::ToText(rows.Value(rows.UpperBound(1), CCodeTable::colNetName));
    controller_.setCol(CCodeTable::colNetName);
    controller_.setText(name);
    controller_.setCol(CCodeTable::colCommand);
    SetEditMode(true);
}

void frmCodeTable::cmdRename_Click()
{
    RowStore& rows = table_->gridarray;
    if (rows.RowCount() < 1) return;
    const int b = controller_.bookmark();
    if (b < 1 || b > rows.RowCount()) return;
    row_ = b;
    const int lower = rows.LowerBound(1);
    const QString oldName = legacy::Trim(legacy::ToText(rows.Value(lower + b - 1, CCodeTable::colNetName)));
    const QString newName = legacy::Trim(programfile::shell().RenameNetlistDialog(oldName));
    // An empty answer, blanks aside, ends the command with nothing changed.
    if (newName.isEmpty()) return;
    const modNetlistNames::Decision d =
        modNetlistNames::ForManualNetlist(modNetlistNames::HeldNames::OfProgram(), newName, oldName);
    // The reserved case is told before the column's rule is checked, in words of its own.
    if (d.refusal == modNetlistNames::Refusal::Reserved) {
        ports::MsgBox(QStringLiteral("Netlist Name is Reserved!"), ports::Buttons::OK, ports::Icon::Exclamation);
        return;
    }
    // The new name obeys the name column's rule and the name decision: no
    // netlist of the program, and another manual netlist's name only as it
    // is spelt (which merges the two).
    if (table_->CheckField(CCodeTable::colNetName, newName, 0, legacy::Null()) != 0) return;
    if (!d.Allowed()) {
        ShowRefusal(d);
        return;
    }
    // This has to come before the loop, which overwrites the old names the note is to hold.
    NoteNamesBefore(oldName, newName);
    // Every row of the manual netlist, whatever letters it spells it in.
    for (int r = lower; r <= rows.UpperBound(1); ++r)
        if (modNames::SameName(legacy::ToText(rows.Value(r, CCodeTable::colNetName)), oldName))
            rows.SetValue(r, CCodeTable::colNetName, newName);
    controller_.reopen();
    // The sequence refers to manual netlists by name, so its rows are renamed too; otherwise they
    // would go on naming a netlist that no longer exists.
    if (CNetList* main = modGlobals::g().MainNetlist; main && main->SequenceTable)
        main->SequenceTable->RenameNetlist(oldName, newName);
    modGlobals::SetDataChanged(true);
    FollowNames();
}

// ---------------------------------------------------------------- delete

bool frmCodeTable::IsLastNetlistRow(const QString& name) const
{
    // A table of another type answers false.
    const auto* code = dynamic_cast<const CCodeTable*>(table_);
    return code && code->RowsNamed(name) == 1;
}

QList<int> frmCodeTable::RowsToDelete() const
{
    QList<int> rows;
    for (int b : controller_.selectedBookmarks())
        if (b >= 1 && b <= table_->gridarray.RowCount() && !rows.contains(b)) rows << b;
    // With fewer than two valid selected rows the current row counts instead: row 3 selected and
    // the cursor on row 5 gives row 5. This matches cmdDelete_Click, which deletes the selection
    // only from two rows up and otherwise the current row.
    if (rows.size() < 2) {
        rows.clear();
        const int b = controller_.bookmark();
        if (b >= 1 && b <= table_->gridarray.RowCount()) rows << b;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool frmCodeTable::SequenceAllowsDeleting(const CTable& table, const QList<int>& rows)
{
    // The row numbers are 1-based and are not checked here, so callers pass only rows that exist,
    // each once. A table of another type is not held back.
    const auto* code = dynamic_cast<const CCodeTable*>(&table);
    if (!code) return true;
    const RowStore& store = table.gridarray;
    const int lower = store.LowerBound(1);
    QStringList names;
    for (int b : rows) names << legacy::ToText(store.Value(lower + b - 1, CCodeTable::colNetName));
    const modNetlistNames::HeldNames held = modNetlistNames::HeldNames::OfProgram();
    QStringList checked;
    for (const QString& name : names) {
        // Each netlist is decided once, however many of its rows are listed and however they are
        // spelt; blank names belong to none.
        if (modNames::HasName(checked, name) || legacy::Trim(name).isEmpty()) continue;
        checked << name;
        // Only a manual netlist that loses every row disappears.
        const auto leaving = std::count_if(names.begin(), names.end(),
                                           [&](const QString& n) { return modNames::SameName(n, name); });
        // With three rows named A, deleting two gives a count of 2 against 3, so A survives and
        // the sequence is not asked. Deleting all three makes the counts equal, and ForRemoval
        // decides. The first netlist refused ends the check with its message.
        if (code->RowsNamed(name) != leaving || modNetlistNames::ForRemoval(held, name).Allowed()) continue;
        ports::MsgBox(modNetlistNames::SequenceStillNamesText(name), ports::Buttons::OK);
        return false;
    }
    return true;
}

bool frmCodeTable::SequenceAllowsClearing(const CTable& table)
{
    // Clearing is decided as the deletion of every row.
    QList<int> rows;
    for (int b = 1; b <= table.gridarray.RowCount(); ++b) rows << b;
    return SequenceAllowsDeleting(table, rows);
}

bool frmCodeTable::SequenceAllowsDeleting(const QList<int>& rows) { return SequenceAllowsDeleting(*table_, rows); }

bool frmCodeTable::cmdDelete_Click()
{
    try {
        // An add-new row, a pending insert or an empty table offers no stored row to delete.
        if (controller_.isAddNewRow() || insertPending_ || table_->gridarray.RowCount() < 1) return true;
        if (!gridFocused_) {
            ports::MsgBox(QStringLiteral("Select row to delete"), ports::Buttons::OK, ports::Icon::Exclamation,
                          QStringLiteral("No Row Selected"));
            return true;
        }
        // Asked before the confirmation, so the user does not confirm a deletion that is then
        // refused.
        if (!SequenceAllowsDeleting(RowsToDelete())) return true;
        if (controller_.selectedBookmarks().size() >= 2) {
            if (ports::MsgBox(d_.deleteRowsQuestion, ports::Buttons::OKCancel) == ports::Answer::OK) {
                // The base version is called because this class's own DeleteLines would ask the
                // sequence a second time.
                TableEditorTemplate::DeleteLines();
                FollowNames();
            }
            return true;
        }
        // No FollowNames stands on this path; for a single row AfterDelete has it.
        controller_.deleteCurrentRow();
        controller_.setFocus();
        controller_.setCol(CCodeTable::colNetName);
    } catch (const std::exception&) {
        // The delete ends where it failed.
    }
    return true;
}

bool frmCodeTable::DeleteLines()
{
    // Unlike RowsToDelete this takes the selection alone, with no fallback to the current row. An
    // empty selection names no netlist and so passes the check.
    QList<int> rows;
    for (int b : controller_.selectedBookmarks())
        if (b >= 1 && b <= table_->gridarray.RowCount() && !rows.contains(b)) rows << b;
    if (!SequenceAllowsDeleting(rows)) return true;
    const bool done = TableEditorTemplate::DeleteLines();
    FollowNames();
    return done;
}

bool frmCodeTable::ClearTable()
{
    if (ReadOnly()) return true;
    // A refusal answers true like a read-only table does, with the rows untouched.
    if (!SequenceAllowsClearing(*table_)) return true;
    const bool done = TableEditorTemplate::ClearTable();
    FollowNames();
    return done;
}

void frmCodeTable::BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel)
{
    TableEditorTemplate::BeforeColUpdate(col, oldValue, cancel);
    if (cancel || escapePressed_ || col != CCodeTable::colNetName) return;
    // A stored row's name typed over renames that row only: the last row of
    // a manual netlist the sequence names keeps its name (Rename renames the
    // whole netlist and the sequence with it). Refused, the cell keeps what
    // was typed, as for any name refused: the user mends it, or Escape gives
    // the row back.
    const int b = controller_.bookmark();
    // A new or inserted row is not yet stored under a name, so typing one takes no row away from a
    // netlist.
    if (controller_.isNewRow() || insertPending_ || InsertMode > 0 || b < 1 || b > table_->gridarray.RowCount())
        return;
    // Typing over the name is judged as deleting this row from its old netlist. If that netlist
    // has two rows, one remains and the change passes; if this is its only row and the sequence
    // still names it, the edit is refused.
    const RowStore& rows = table_->gridarray;
    const QString stored = legacy::ToText(rows.Value(rows.LowerBound(1) + b - 1, CCodeTable::colNetName));
    // Other letters keep the manual netlist: the sequence still finds it.
    if (legacy::Trim(stored).isEmpty() || modNames::SameName(controller_.text(), stored) || SequenceAllowsDeleting({b}))
        return;
    RefuseEdit(cancel);
}

bool frmCodeTable::PasteLines()
{
    // The names collected for a paste hold for that paste only. Clearing them first as well drops
    // a set left over from a paste that ended in an exception.
    pasteNames_.reset();
    const bool done = TableEditorTemplate::PasteLines();
    pasteNames_.reset();
    return done;
}

bool frmCodeTable::CutLines()
{
    QList<int> rows;
    for (int b : controller_.selectedBookmarks())
        if (b >= 1 && b <= table_->gridarray.RowCount() && !rows.contains(b)) rows << b;
    // Refused: the command ends as if there were no cut (the clipboard keeps
    // what it held).
    if (!SequenceAllowsDeleting(rows)) return false;
    // The copy has to be made while the rows still exist. The base version deletes them, since the
    // sequence has already been asked above.
    CopyLines();
    TableEditorTemplate::DeleteLines();
    FollowNames();
    return true;
}
