/*
 * Handles the colour columns of a table window: offering the known colours, completing names while
 * they are typed, and checking a finished or pasted cell. A key goes to the program's colour table
 * at once, while completion waits for posted message 2, when the cell already holds the new text.
 * A finished cell is turned into a known name, "(none)" or a newly added colour and written as a
 * pending value; message 3 then refreshes the grid and ends the check. Pasted rows are put right
 * directly in the row store. Without a colour table most of these steps do nothing.
 */
#include "editors/tables/ColorCells.h"

#include "model/CColorTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"

namespace colorcells {

CColorTable* Colors() { return CColorTable::OfProgram(); }

QString NoneText() { return QStringLiteral("(none)"); }

QString KnownColor(const QString& text)
{
    const CColorTable* colors = Colors();
    return colors ? colors->KnownName(text) : QString();
}

// Tries the cheapest answer first: a known name is taken in the table's spelling without a
// question. Otherwise the name must pass the rule, be confirmed by the user and fit into the
// table, in that order. added is true only when a colour was really entered, which tells the
// caller to rebuild its lists.
bool AcceptColorText(QString& text, bool& added)
{
    added = false;
    const QString known = KnownColor(text);
    if (!known.isEmpty()) {
        text = known;
        return true;
    }
    CColorTable* colors = Colors();
    if (!colors) return false;
    // The colour-name rule (required, at most 12 characters, no duplicate)
    // shows its own message.
    if (colors->CheckField(1, text, 0) != 0) return false;
    if (ports::MsgBox(CColorTable::AddColorsQuestion({text}), ports::Buttons::OKCancel)
        != ports::Answer::OK)
        return false;
    // A full table refuses with its own message; the text stays.
    if (!colors->AddNewColor(text)) return false;
    added = true;
    return true;
}

}  // namespace colorcells

ColorCells::ColorCells(TableEditorTemplate& window, QList<int> columns) : w_(window), columns_(std::move(columns)) {}

void ColorCells::FillColorValueItems()
{
    CColorTable* colors = colorcells::Colors();
    if (!colors) return;
    QList<ColorValueItem> items;
    colors->FillValueItems(items);
    // The list offers the shown texts; a stored value with a text of its own
    // (0, "(none)") is shown as that text.
    QStringList texts;
    std::vector<std::pair<QString, QString>> pairs;
    for (const ColorValueItem& item : items) {
        texts << item.text;
        const QString stored = legacy::ToText(item.value);
        if (stored != item.text) pairs.emplace_back(stored, item.text);
    }
    TableGridModel& model = w_.gridModel();
    bool changed = false;
    for (int c : columns_) {
        if (c >= model.columnCount()) continue;
        GridColumn& column = model.column(c);
        // Columns that already hold the same lists are skipped, so an unchanged colour table
        // causes no update at all.
        if (column.valueList == texts && column.valueItems == pairs) continue;
        column.valueList = texts;
        column.valueItems = pairs;
        model.columnChanged(c);
        changed = true;
    }
    // The view is not synchronised while a cell editor is open.
    if (changed && w_.TDBGrid1 && !w_.TDBGrid1->cellEditor()) w_.TDBGrid1->syncColumns();
}

void ColorCells::KeyPress(int& keyAscii)
{
    if (keyAscii == 0 || keyAscii == vbkeys::Escape || !IsColorColumn(w_.grid().col())) return;
    CColorTable* colors = colorcells::Colors();
    if (!colors) return;
    qint16 key = qint16(keyAscii);
    colors->KeyPress(key);
    keyAscii = key;
    // Posted rather than called, because the key has not reached the cell's text yet.
    w_.grid().postMessage(2);
}

void ColorCells::KeyDown(int& keyCode)
{
    // Recorded before the tests, so it holds the last key of other columns too.
    LastKeyCode = keyCode;
    if (keyCode != vbkeys::Back || !IsColorColumn(w_.grid().col()) || !w_.grid().editActive()) return;
    CColorTable* colors = colorcells::Colors();
    if (!colors) return;
    qint16 key = qint16(keyCode);
    colors->KeyPress(key);
    keyCode = key;
    w_.grid().postMessage(2);
}

void ColorCells::Complete()
{
    GridController& grid = w_.grid();
    CColorTable* colors = colorcells::Colors();
    if (!colors || !IsColorColumn(grid.col())) return;
    const bool active = grid.editActive();
    // Called even when no cell is in edit, so the table still learns of that state; the result is
    // then not used. If the result is "red" with selStart 2 and selLength 1, the "d" ends up
    // selected. A negative selStart means no selection, only the caret at the end.
    const colorcompletion::Result r = colors->ProcessKeyPress(active, grid.text(), grid.selStart());
    if (!active) return;
    if (r.text != grid.text()) {
        grid.setText(r.text);
        grid.refresh();  // the editor shows the text (its caret moves to the end)
    }
    // Then the completed remainder is selected, so the next key overtypes it.
    if (r.selStart >= 0) grid.setCellSelection(r.selStart, r.selLength);
    else grid.setCellSelection(int(r.text.size()), 0);
    grid.refresh();
}

// Does nothing after Escape, so a cancelled entry is neither checked nor offered as a new colour.
void ColorCells::AfterColUpdate(int col)
{
    if (!IsColorColumn(col) || w_.EscapePressed()) return;
    GridController& grid = w_.grid();
    TableGridModel& model = w_.gridModel();
    const int b = grid.bookmark();
    auto setCell = [&](const QString& value) {
        // The value goes into the pending row, not into the store, so the row's own check still
        // decides about it.
        model.beginPending(b);
        model.setPendingValue(col, value);
        grid.refresh();
    };
    QString text = model.cellText(b, col);
    if (text.isEmpty()) {
        ColorCellText = colorcells::NoneText();
        setCell(ColorCellText);
        grid.postMessage(3);
        return;
    }
    // A leading "*" asks for a colour by what follows it: "*5" looks up "5". An unknown one
    // empties the cell after the message.
    if (text.startsWith(QLatin1Char('*'))) {
        CColorTable* colors = colorcells::Colors();
        const QString name = colors ? colors->GetColors(text.mid(1)) : QString();
        if (name.isEmpty()) {
            ports::MsgBox(QStringLiteral("Color not defined"), ports::Buttons::OK, ports::Icon::Critical);
            setCell(QString());
            return;
        }
        // The colour's name then ends like a typed name.
        text = name;
    }
    auto& g = modGlobals::g();
    // Stays true while the text is being checked. Empty or refused text clears it here; an
    // accepted colour or "(none)" leaves it set until message 3 arrives in PostEvent.
    g.CheckFailed = true;
    text = legacy::Trim(text);
    if (text.isEmpty()) {
        g.CheckFailed = false;
        setCell(text);
        return;
    }
    if (CColorTable::IsNoColor(text)) {
        ColorCellText = colorcells::NoneText();
        setCell(ColorCellText);
        grid.postMessage(3);
        return;
    }
    bool added = false;
    if (!colorcells::AcceptColorText(text, added)) {
        // Cancelled or refused: the text stays in the cell.
        g.CheckFailed = false;
        return;
    }
    // A new colour has to appear in the drop-down lists of the colour columns as well.
    if (added) FillColorValueItems();
    ColorCellText = text;
    setCell(text);
    grid.postMessage(3);
}

void ColorCells::FinishPastedRow(int b)
{
    CTable* table = w_.ParentTable();
    if (!table) return;
    RowStore& rows = table->gridarray;
    // The bookmark counts from 1: with a lower bound of 0, bookmark 4 is row 3.
    const int row = rows.LowerBound(1) + b - 1;
    const TableGridModel& model = w_.gridModel();
    bool added = false;
    for (int c : columns_) {
        if (c >= model.columnCount()) continue;
        const int store = model.column(c).storeColumn;
        if (!rows.Contains(row, store)) continue;
        const QString cell = legacy::ToText(rows.Value(row, store));
        QString text = legacy::Trim(cell);
        if (CColorTable::IsNoColor(text)) {
            text = colorcells::NoneText();
        } else if (text.startsWith(QLatin1Char('*'))) {
            CColorTable* colors = colorcells::Colors();
            text = colors ? colors->GetColors(text.mid(1)) : QString();
            // The text stays empty from here on, so the unknown code is cleared from the cell
            // below.
            if (text.isEmpty())
                ports::MsgBox(QStringLiteral("Color not defined"), ports::Buttons::OK, ports::Icon::Critical);
        }
        // Cancel, or the colour-name rule's refusal, leaves the text.
        bool addedNow = false;
        if (!text.isEmpty() && text != colorcells::NoneText()) colorcells::AcceptColorText(text, addedNow);
        // Collected over all columns, so the lists are rebuilt once after the loop however many
        // colours were added.
        added = added || addedNow;
        // Written only when the text differs, which includes blanks trimmed from its ends.
        if (cell != text) rows.SetValue(row, store, text);
    }
    if (added) FillColorValueItems();
}

// Returns true for the two messages handled here and false for others, so the caller can tell that
// a message is not for the colour cells.
bool ColorCells::PostEvent(int msgId)
{
    if (msgId == 2) {
        Complete();
        return true;
    }
    if (msgId == 3) {
        w_.grid().refresh();
        modGlobals::g().CheckFailed = false;
        return true;
    }
    return false;
}
