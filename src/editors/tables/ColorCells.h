// The colour cells of the wire and group windows: the value lists of their
// colour columns ("(none)" and the colour names of MAIN's colour table),
// completion while a name is typed ("/" and Backspace included), "*" and a
// colour number, and the finishing of a typed text: no colour is "(none)"
// however written (CColorTable::IsNoColor), a known name (case ignored) is
// written as the colour table spells it, a new one is checked with the
// colour-name rule and added after a question. A window owns one
// ColorCells and hands it its key, cell-stored and message events.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

#include <QList>
#include <QString>

class CColorTable;

namespace colorcells {

// The colour table every wire and group window uses: MAIN's; null without one.
CColorTable* Colors();

// "(none)": the text of no colour.
QString NoneText();

// The colour name equal to text (trimmed, case ignored) as the colour table
// spells it; empty when no colour has that name.
QString KnownColor(const QString& text);

// Finishes a typed colour text (trimmed, not empty, not "*..."): a known name
// becomes the table's spelling and is accepted; a new name must pass the
// colour-name rule (its message is shown otherwise), then "Add '<t>' as a New
// Color?" decides. true: text is now a colour of the table (added says whether
// it was added now); false: nothing was added and the text stays as it was.
bool AcceptColorText(QString& text, bool& added);

}  // namespace colorcells

class ColorCells {
public:
    ColorCells(TableEditorTemplate& window, QList<int> columns);

    bool IsColorColumn(int col) const { return columns_.contains(col); }

    // Fills the value lists of the colour columns.
    void FillColorValueItems();
    // A typed character, after the column's own filter: "/" is swallowed and
    // remembered, and the completion (message 2) is posted.
    void KeyPress(int& keyAscii);
    // Every grid key-down: keeps LastKeyCode; Backspace in an open colour
    // cell is swallowed, remembered and completed (message 2).
    void KeyDown(int& keyCode);
    // A colour cell was stored into the row buffer (the edit ended).
    void AfterColUpdate(int col);
    // The colour cells of a pasted row b (in the store) finished as typed
    // ones are (AfterColUpdate): no colour (CColorTable::IsNoColor: empty,
    // "0", "---") becomes "(none)", "*" and a number the colour's name
    // ("Color not defined": emptied), a known name the colour table's
    // spelling, and a new one is added after "Add '<t>' as a New Color?"
    // (Cancel, or the colour-name rule's refusal, keeps the text).
    void FinishPastedRow(int b);
    // Messages 2 (completion) and 3 (write-back done); true when handled.
    bool PostEvent(int msgId);

    int LastKeyCode = 0;
    // What the write-back put into the colour cell.
    QString ColorCellText;

private:
    void Complete();

    TableEditorTemplate& w_;
    QList<int> columns_;
};
