/*
 * Carries out row insertion, key filtering and small grid actions for table windows. An insertion
 * changes the row store first, then reopens the grid on the new row and records its position in
 * the window, which KeepInsertRowVisible later uses to bring the grid back. The key filters look
 * up the column's rule in the parent table and let it judge the key; a key set to 0 is dropped.
 */
#include "editors/frame/modGridSupport.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CTable.h"
#include "model/modDetailDialog.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "core/MainWindowCore.h"

namespace modGridSupport {

void InsertGridRow(TableEditorTemplate& window)
{
    GridController& grid = window.grid();
    CTable* table = window.ParentTable();
    if (!table) return;
    const int b = grid.bookmark();
    if (b < 1 || b > table->gridarray.RowCount()) return;
    // Bookmarks count from 1 and store rows from the array's lower bound: with a lower bound of 0,
    // bookmark 3 is row 2. The new row takes that place and the old one moves down.
    table->gridarray.InsertRow(table->gridarray.LowerBound(1) + b - 1);
    window.AfterRowInserted(b);
    window.InsertMode = 1;
    window.setInsertPending(true);
    // The grid has to be reopened after the store has changed, before the column and bookmark are
    // set for the new row.
    grid.reopen(b);
    grid.setCol(0);
    grid.setBookmark(b);
    // The new row counts as changed: leaving it stores it through the row
    // check, Escape removes it.
    grid.markRowChanged();
    grid.setEditActive(true);
    grid.setFocus();
    // Taken last, once the grid has settled on the new row; these are the values
    // KeepInsertRowVisible compares with.
    window.LastFirstRow = grid.firstRow();
    window.LastRow = grid.bookmark();
    modGlobals::SetDataChanged(true);
}

QString NextName(const QString& previous)
{
    if (modGlobals::IsShortNumber(previous))
        return legacy::NumberToText(numbers::Read(previous, numbers::Form{true, true}).value_or(0) + 1);
    if (previous.isEmpty()) return QString();
    const QChar last = previous.back();
    // The characters after "Z" and "z" are "[" and "{", so the name is left alone there.
    if (last == QLatin1Char('Z') || last == QLatin1Char('z')) return previous;
    return previous.left(previous.size() - 1) + QChar(char16_t(last.unicode() + 1));
}

void KeepInsertRowVisible(TableEditorTemplate& window)
{
    if (window.InsertMode <= 0) return;
    GridController& grid = window.grid();
    if (window.LastRow != grid.bookmark() || window.LastFirstRow != grid.firstRow()) {
        grid.setCol(0);
        grid.setFirstRow(window.LastFirstRow);
        grid.setBookmark(window.LastRow);
    }
}

void RefreshGridEdit(GridController& grid)
{
    grid.refresh();
    grid.setFocus();
}

void ConfirmDelete(const QString& question, bool& cancel)
{
    // cancel is only ever set here, so the caller must start it as false.
    if (ports::MsgBox(question, ports::Buttons::OKCancel) != ports::Answer::OK) cancel = true;
}

namespace {
qint16 askRule(const CFieldDef* rule, int& keyAscii, const QString& text, int selStart, int selLength)
{
    if (!rule) return 0;
    const int s = std::clamp(selStart, 0, int(text.size()));
    const int e = std::clamp(s + selLength, s, int(text.size()));
    // The rule sees the text as it will be once the key replaces the selection: "12345" with start
    // 1 and length 2 gives "145" and position 1. The clamping keeps an outdated selection inside
    // the text.
    const QString remaining = text.left(s) + text.mid(e);
    qint16 key = qint16(keyAscii);
    const qint16 answer = rule->KeyPress(key, remaining, s);
    keyAscii = key;
    return answer;
}
}  // namespace

qint16 GridCellKeyPress(TableEditorTemplate& window, int& keyAscii)
{
    CTable* table = window.ParentTable();
    if (!table) return 0;
    const GridController& grid = window.grid();
    return askRule(table->FieldDef(grid.col()), keyAscii, grid.text(), grid.selStart(), grid.selLength());
}

void GridCellPastedKey(TableEditorTemplate& window, int& keyAscii)
{
    // Going through quint16 turns a code that arrived as a negative 16-bit number back into its
    // character.
    const QChar c{char16_t(quint16(keyAscii))};
    CTable* table = window.ParentTable();
    const CFieldDef* rule = table ? table->FieldDef(window.grid().col()) : nullptr;
    if (!rule || rule->ReadOnly()) {
        if (!textcodec::CanEnter(c)) keyAscii = 0;
        return;
    }
    const QChar typed = rule->Typed(c);
    keyAscii = rule->TakesCharacter(typed) ? typed.unicode() : 0;
}

qint16 DetailTextKeyPress(IRecordDetailDialog& dialog, int index, int& keyAscii, int selStart, int selLength)
{
    CTable* table = dialog.ParentTable();
    if (!table || !dialog.HasTxtData(index)) return 0;
    return askRule(table->FieldDef(index), keyAscii, dialog.txtData(index), selStart, selLength);
}

}  // namespace modGridSupport
