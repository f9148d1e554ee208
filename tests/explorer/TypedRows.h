// The rows being typed: what each cell of the row shows, and which cells
// the user types into, so that a step can be checked to keep each row, to
// store it as typed, or to drop it only when the user answered OK.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CFieldDef;
class CTable;
class TableEditorTemplate;

namespace explorer {

const QString& LostText();  // "New data will be lost."
// The fixture window's question about a connector "0" left while one common
// serves all switches.
const QString& OneCommonQuestion();

struct TypedRow {
    QPointer<TableEditorTemplate> window;
    const CTable* table = nullptr;
    QString where;
    QStringList texts;  // by grid column
    QList<bool> typable;
    QList<const CFieldDef*> rules;
    // Where it is typed: the row's bookmark, and the rows its window held
    // stored then (a bookmark past them is a row being added).
    int bookmark = 0;
    int storedRows = 0;
    // The grid column the cursor stood in.
    int column = 0;
    // A sequence line: stored, it gives up the parameter of a command that
    // takes none.
    bool sequence = false;
    // "Use UPPER CASE Only" as the program had it while the row was typed,
    // and as it had it while each cell got its text (a text typed before the
    // setting came on keeps its small letters).
    bool upperCase = false;
    QList<bool> upperCaseOf;
    bool UpperCaseOf(int c) const { return c >= 0 && c < upperCaseOf.size() ? upperCaseOf[c] : upperCase; }
};

// What each grid column of the window's current row shows (the cell editor's
// text where it was changed).
QStringList RowTexts(TableEditorTemplate& w);
// Every row being typed that holds something typed (a row number the window
// fills in is no typing).
std::vector<TypedRow> TypedRows();
// The row in edit as the window's own button filled it (Next, Same, Next Pin,
// Same Pin, New Pin): its cells hold the window's texts, in the letters of the
// row they come from, which "Use UPPER CASE Only" does not change.
void NoteRowTheWindowFilled(TableEditorTemplate& w);

// Whether the row is still being typed with its text, or stored with it (in
// its place, or anywhere in its table where lines were deleted meanwhile).
bool RowKept(const TypedRow& r, bool anyPlace = false);
// Whether the row is still being typed where the user sees it, each cell
// showing its text but a cell holding refused, which a refusal emptied.
bool StillTypedTakingBack(const TypedRow& r, const QString& refused);
// Whether a fixture row typed on connector "0" is kept as the one common:
// Yes to the question whether its test point is that common gives it the
// pin "COM" (typed over or not); still in edit where the user sees it, or
// stored, each other cell showing what was typed.
bool KeptAsTheCommon(const TypedRow& r);
// Whether the row is still in edit in its window, seen or not.
bool RowInEdit(const TypedRow& r);
// Whether the row is still in edit, each typed cell showing its text
// loosely, or emptied by a refusal that took it back.
bool RowInEditTakingBack(const TypedRow& r);
// Whether the row is still there in some form: in edit, or stored showing
// its typed cells, letter case aside.
bool RowFound(const TypedRow& r);
// Whether the row is gone from its window: not in edit, and no stored row
// shows the cells on screen the user did not type (its name as stored, say);
// where it showed none, whether its window holds fewer rows than then.
bool RowGone(const TypedRow& r);
// Whether the row, still in edit or stored, shows each typed cell as entered
// (StoredAsEntered).
bool RowStoredAsEntered(const TypedRow& r);
// The first rows of its window, for a report.
QString StoredRows(const TypedRow& r);

}  // namespace explorer
