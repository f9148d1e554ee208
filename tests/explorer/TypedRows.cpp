#include "TypedRows.h"

#include "ColumnRule.h"
#include "Screen.h"
#include "TableSnapshot.h"

#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/frmCodeTable.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CSystemSequenceTable.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/legacy.h"

#include <algorithm>
#include <optional>

namespace explorer {

const QString& LostText()
{
    static const QString text = QStringLiteral("New data will be lost.");
    return text;
}

const QString& OneCommonQuestion()
{
    static const QString text = QStringLiteral(
        "Do you want to add this test point as the\r\nOne Common for All Switches (with the Pin named \"COM\")?");
    return text;
}

namespace {
// What each grid column of the current row shows, as it shows it.
QStringList ShownTexts(TableEditorTemplate& w)
{
    QStringList out;
    const TableGridModel& m = *w.grid().model();
    const GridController& c = w.grid();
    for (int col = 0; col < m.columnCount(); ++col)
        out << (c.editActive() && c.cellModified() && col == c.col() ? c.text() : m.cellText(c.bookmark(), col));
    return out;
}
}  // namespace

QStringList RowTexts(TableEditorTemplate& w)
{
    QStringList out = ShownTexts(w);
    const TableGridModel& m = *w.grid().model();
    // A text the window gives another form as it stores it stands for that
    // form.
    for (int col = 0; col < out.size(); ++col)
        out[col] = AsTheWindowStoresIt(w.TableIndex(), m.column(col).storeColumn, out[col]);
    return out;
}

namespace {

// The sequence gives a command's parameter anew as the command is stored
// ("MAIN" for a netlist command, none for most others): while a command is
// being typed, the parameter holds nothing the row must keep.
bool ParameterGivenAnew(TableEditorTemplate& w, int col)
{
    constexpr int command = 1, parameter = 2;
    const GridController& c = w.grid();
    return col == parameter && c.editActive() && c.cellModified() && c.col() == command;
}

// The rows a window's own button filled (NoteRowTheWindowFilled).
struct FilledRow {
    QPointer<TableEditorTemplate> window;
    int bookmark = 0;
    int storedRows = 0;
    QStringList texts;
};
std::vector<FilledRow>& FilledRows()
{
    static std::vector<FilledRow> rows;
    return rows;
}

// What grid column c of a stored row in edit holds as stored; none for a
// row being added or a cell the row store lacks.
std::optional<QString> StoredCell(const TypedRow& r, const TableGridModel& m, int c)
{
    if (!r.table || r.bookmark < 1 || r.bookmark > r.storedRows || c >= m.columnCount()) return std::nullopt;
    const RowStore& rows = r.table->gridarray;
    const int at = rows.LowerBound(1) + r.bookmark - 1;
    const int sc = m.column(c).storeColumn;
    if (!rows.Contains(at, sc)) return std::nullopt;
    return legacy::ToText(rows.Value(at, sc));
}

// Under "Use UPPER CASE Only" the keys type capitals: the small letters a
// cell shows came from elsewhere, in their order, when one of these texts
// holds them (what the cell showed before, the row as stored, the window's
// own filling, an entry of the cell's list). Backspace over "(none)" leaves
// "(none"; a list's entry keeps its letters.
bool SmallLettersFrom(const QString& text, const QStringList& sources)
{
    QString small;
    for (const QChar ch : text)
        if (legacy::UCase(QString(ch)) != QString(ch)) small += ch;
    if (small.isEmpty()) return true;
    return std::any_of(sources.begin(), sources.end(), [&small](const QString& source) {
        qsizetype at = 0;
        for (const QChar ch : source)
            if (at < small.size() && ch == small[at]) ++at;
        return at == small.size();
    });
}
}  // namespace

void NoteRowTheWindowFilled(TableEditorTemplate& w)
{
    auto& rows = FilledRows();
    std::erase_if(rows, [&w](const FilledRow& f) { return !f.window || f.window == &w; });
    if (w.EditPending()) rows.push_back({&w, w.grid().bookmark(), w.grid().model()->storeRows(), RowTexts(w)});
}

std::vector<TypedRow> TypedRows()
{
    // The rows seen last: a cell showing the same text as then got it under
    // the setting it had then.
    static std::vector<TypedRow> seen;
    std::erase_if(FilledRows(), [](const FilledRow& f) { return !f.window || !f.window->EditPending(); });
    std::vector<TypedRow> out;
    for (TableEditorTemplate* w : TableWindows()) {
        if (!w->EditPending()) continue;
        TypedRow r{w, w->ParentTable(), KeyOf(w->ParentTable()), RowTexts(*w), {}, {}, 0, 0, 0, false, false, {}};
        const TableGridModel& m = *w->grid().model();
        bool typed = false;
        // The sequence fills its line, description and version itself.
        const bool sequence = dynamic_cast<frmSequenceTable*>(w) != nullptr;
        r.bookmark = w->grid().bookmark();
        r.storedRows = m.storeRows();
        r.column = w->grid().col();
        r.sequence = sequence;
        r.upperCase = CFieldDef().UpperCase();
        const auto last = std::find_if(seen.begin(), seen.end(), [&](const TypedRow& s) {
            return s.window == w && s.bookmark == r.bookmark && s.storedRows == r.storedRows;
        });
        const auto lastHere = std::find_if(seen.begin(), seen.end(), [&](const TypedRow& s) { return s.window == w; });
        const auto filled = std::find_if(FilledRows().begin(), FilledRows().end(), [&](const FilledRow& f) {
            return f.window == w && f.bookmark == r.bookmark && f.storedRows == r.storedRows;
        });
        for (int c = 0; c < r.texts.size(); ++c) {
            if (last != seen.end() && last->texts.value(c) == r.texts[c]) {
                r.upperCaseOf << last->UpperCaseOf(c);
                continue;
            }
            QStringList sources{CFieldDef::NoneMark()};
            if (c < m.columnCount()) sources << m.column(c).valueList;
            if (lastHere != seen.end()) sources << lastHere->texts.value(c);
            if (filled != FilledRows().end()) sources << filled->texts.value(c);
            if (const std::optional<QString> stored = StoredCell(r, m, c)) sources << *stored;
            r.upperCaseOf << (r.upperCase && !SmallLettersFrom(r.texts[c], sources));
        }
        // A line without a command is never stored, by the window's own rule:
        // it goes without a question whatever else it holds.
        constexpr int command = 1;
        if (sequence && r.texts.value(command).trimmed().isEmpty()) continue;
        for (int c = 0; c < r.texts.size() && c < m.columnCount(); ++c) {
            r.typable << (m.column(c).visible && !m.column(c).locked &&
                          !(sequence && (frmSequenceTable::IsProgramColumn(c) || ParameterGivenAnew(*w, c))));
            r.rules << (r.table ? r.table->FieldDef(m.column(c).storeColumn) : nullptr);
            if (r.typable.last() && !r.texts[c].trimmed().isEmpty()) typed = true;
        }
        // A stored row in edit shows its other cells as stored: the user
        // typed none of them (they may hold small letters from before "Use
        // UPPER CASE Only" came on, or from a file).
        // (Held as the cell shows it: a colour shown "1e2" is stored so while
        // the colour table writes "1E2".)
        if (typed) {
            const QStringList shown = ShownTexts(*w);
            for (int c = 0; c < r.typable.size(); ++c) {
                const QString cell = shown.value(c);
                if (r.typable[c] && StoredCell(r, m, c) == cell && cell != cell.toUpper()) r.typable[c] = false;
            }
        }
        if (typed) out.push_back(r);
    }
    seen = out;
    return out;
}

namespace {

// The same text as far as keeping it goes: as entered (after the column's
// letter case), its outer blanks aside, a test point in its own form, a
// number as the same number.
bool SameText(const CFieldDef* rule, const QString& a, const QString& b)
{
    if (a.trimmed() == b.trimmed() || StoredAsEntered(rule, a, b)) return true;
    if (const QString point = CFixtureTable::GetTestPoint(a); !point.isEmpty() && point == b.trimmed()) return true;
    bool na = false, nb = false;
    const double x = a.trimmed().toDouble(&na), y = b.trimmed().toDouble(&nb);
    return na && nb && x == y;
}

using Comparison = std::function<bool(int col, const QString& typed, const QString& now)>;

// Whether a row shows what was typed: each cell typed into shows its text (a
// cell left empty may have been filled in by the window, and one the user
// does not type into, a row number, may be given anew). Stored, a sequence
// line may also have given up its parameter, where its command takes none.
bool ShowsTyped(const TypedRow& r, const std::function<QString(int)>& cell, bool stored, const Comparison& same)
{
    constexpr int parameter = 2;
    for (int c = 0; c < r.texts.size(); ++c) {
        if (!r.typable.value(c) || r.texts[c].trimmed().isEmpty()) continue;
        const QString now = cell(c);
        if (stored && r.sequence && c == parameter && now.trimmed().isEmpty()) continue;
        if (!same(c, r.texts[c], now)) return false;
    }
    return true;
}

// Still being typed where the user sees it and can go on: a row in edit in
// a window nobody sees is as good as lost.
bool StillTyped(const TypedRow& r)
{
    TableEditorTemplate& w = *r.window;
    if (!w.EditPending() || !OnScreen(w)) return false;
    const QStringList now = RowTexts(w);
    return ShowsTyped(r, [&](int c) { return now.value(c); }, false,
                      [&r](int c, const QString& a, const QString& b) { return SameText(r.rules.value(c), a, b); });
}

// A line number typed as a sequence line's branch target follows the line it
// names when the step inserts or deletes lines (Insert Line, Delete Line, a
// cut): stored, it may stand as many lines on, or back, as the step added or
// took away.
bool BranchTargetRenumbered(const TypedRow& r, const TableGridModel& m, int c, const QString& typed, const QString& now)
{
    constexpr int command = 1, parameter = 2;
    if (!r.sequence || c != parameter) return false;
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceListTable ||
        main->SequenceListTable->GetCommandType(legacy::Trim(r.texts.value(command))) != CSystemSequenceTable::LineParameter)
        return false;
    const int lines = m.storeRows() - r.storedRows - (r.bookmark > r.storedRows ? 1 : 0);
    bool ok = false, okNow = false;
    const int moved = now.trimmed().toInt(&okNow) - typed.trimmed().toInt(&ok);
    return ok && okNow && lines != 0 && moved >= std::min(0, lines) && moved <= std::max(0, lines);
}

// The stored row that shows what was typed: a stored row typed over is
// stored in its place (while no row came or went, and where the step
// deleted no line: anyPlace); a row being added is any row the table
// holds. The manual netlists window moves its last row up to
// its netlist's other rows after any row is stored, so a row typed over
// there may stand one place further down.
bool AnyStoredRow(const TypedRow& r, const Comparison& same, bool anyPlace = false)
{
    const TableGridModel& m = *r.window->grid().model();
    const bool inPlace = !anyPlace && r.bookmark >= 1 && r.bookmark <= r.storedRows && m.storeRows() == r.storedRows &&
                         !dynamic_cast<const frmCodeTable*>(r.window.data());
    const Comparison sameOrRenumbered = [&](int c, const QString& typed, const QString& now) {
        return same(c, typed, now) || BranchTargetRenumbered(r, m, c, typed, now);
    };
    for (int b = inPlace ? r.bookmark : 1; b <= (inPlace ? r.bookmark : m.storeRows()); ++b)
        if (ShowsTyped(r, [&](int c) { return c < m.columnCount() ? m.cellText(b, c) : QString(); }, true,
                       sameOrRenumbered))
            return true;
    return false;
}

}  // namespace

bool StillTypedTakingBack(const TypedRow& r, const QString& refused)
{
    if (!r.window || !TableExists(r.table) || !r.window->EditPending() || !OnScreen(*r.window)) return false;
    const QStringList now = RowTexts(*r.window);
    return ShowsTyped(r, [&](int c) { return now.value(c); }, false, [&r, &refused](int c, const QString& a, const QString& b) {
        return SameText(r.rules.value(c), a, b) || (a.trimmed() == refused && b.trimmed().isEmpty());
    });
}

bool KeptAsTheCommon(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table) || r.table->TableIndex != tblFixture) return false;
    const TableGridModel& m = *r.window->grid().model();
    const auto storeColumn = [&m](int c) { return c < m.columnCount() ? m.column(c).storeColumn : -1; };
    const Comparison same = [&](int c, const QString& a, const QString& b) {
        if (storeColumn(c) == CFixtureTable::colConnector) return b.trimmed() == QLatin1String("0");
        if (storeColumn(c) == CFixtureTable::colPin) return b.trimmed() == QLatin1String("COM");
        return SameText(r.rules.value(c), a, b);
    };
    // Only a row typed on connector "0" was asked about.
    bool onTheCommon = false;
    for (int c = 0; c < r.texts.size(); ++c)
        onTheCommon = onTheCommon || (storeColumn(c) == CFixtureTable::colConnector && r.texts[c].trimmed() == "0");
    if (!onTheCommon) return false;
    if (r.window->EditPending() && OnScreen(*r.window)) {
        const QStringList now = RowTexts(*r.window);
        if (ShowsTyped(r, [&](int c) { return now.value(c); }, false, same)) return true;
    }
    return AnyStoredRow(r, same);
}

bool RowKept(const TypedRow& r, bool anyPlace)
{
    if (!r.window || !TableExists(r.table)) return false;
    if (StillTyped(r)) return true;
    return AnyStoredRow(
        r, [&r](int c, const QString& a, const QString& b) { return SameText(r.rules.value(c), a, b); }, anyPlace);
}

// Letter case aside, a number as the same number, a test point in its own
// form: what finds a row, not what it is judged by.
bool Loosely(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0 || SameText(nullptr, a, b);
}

bool RowInEditTakingBack(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table) || !r.window->EditPending()) return false;
    const QStringList now = RowTexts(*r.window);
    return ShowsTyped(r, [&](int c) { return now.value(c); }, false,
                      [](int, const QString& a, const QString& b) { return b.trimmed().isEmpty() || Loosely(a, b); });
}

bool RowInEdit(const TypedRow& r)
{
    // The row in edit is this one while it shows each cell typed, loosely (a
    // line inserted above it is another row in edit).
    if (!r.window || !TableExists(r.table) || !r.window->EditPending()) return false;
    const QStringList now = RowTexts(*r.window);
    return ShowsTyped(r, [&](int c) { return now.value(c); }, false,
                      [](int, const QString& a, const QString& b) { return Loosely(a, b); });
}

bool RowFound(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return false;
    // Found loosely (a cell stored empty or in other letters is judged by
    // RowStoredAsEntered, not taken for another row).
    return RowInEdit(r) || AnyStoredRow(r, [](int, const QString& a, const QString& b) {
               return b.trimmed().isEmpty() || Loosely(a, b);
           });
}

bool RowGone(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return true;
    if (RowInEdit(r)) return false;
    const TableGridModel& m = *r.window->grid().model();
    QList<int> shownUntyped;
    for (int c = 0; c < r.texts.size() && c < m.columnCount(); ++c)
        if (m.column(c).visible && !r.typable.value(c) && !r.texts[c].trimmed().isEmpty()) shownUntyped << c;
    // Nothing on screen tells it from another row: gone when the window
    // holds fewer rows than when it was typed.
    if (shownUntyped.isEmpty()) return m.storeRows() < r.storedRows;
    for (int b = 1; b <= m.storeRows(); ++b)
        if (std::all_of(shownUntyped.begin(), shownUntyped.end(),
                        [&](int c) { return Loosely(r.texts[c], m.cellText(b, c)); }))
            return false;
    return true;
}

bool RowStoredAsEntered(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return true;
    const Comparison asEntered = [&r](int c, const QString& typed, const QString& now) {
        return StoredAsEntered(r.rules.value(c), typed, now, r.UpperCaseOf(c));
    };
    // Still in edit: each cell shows what was typed into it.
    if (RowInEdit(r)) {
        const QStringList now = RowTexts(*r.window);
        return ShowsTyped(r, [&](int c) { return now.value(c); }, false, asEntered);
    }
    return AnyStoredRow(r, asEntered);
}

QString StoredRows(const TypedRow& r)
{
    if (!r.window) return {};
    QStringList stored;
    const TableGridModel& m = *r.window->grid().model();
    for (int b = 1; b <= m.storeRows() && b <= 8; ++b) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c) cells << m.cellText(b, c);
        stored << cells.join(" | ");
    }
    return stored.join(" / ");
}

}  // namespace explorer
