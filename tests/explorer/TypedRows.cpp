#include "TypedRows.h"

#include "ColumnRule.h"
#include "Screen.h"
#include "TableSnapshot.h"

#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CFixtureTable.h"
#include "model/CTable.h"
#include "platform/grid/TableGridModel.h"

namespace explorer {

const QString& LostText()
{
    static const QString text = QStringLiteral("New data will be lost.");
    return text;
}

QStringList RowTexts(TableEditorTemplate& w)
{
    QStringList out;
    const TableGridModel& m = *w.grid().model();
    const GridController& c = w.grid();
    for (int col = 0; col < m.columnCount(); ++col)
        out << (c.editActive() && c.cellModified() && col == c.col() ? c.text() : m.cellText(c.bookmark(), col));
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

}  // namespace

std::vector<TypedRow> TypedRows()
{
    std::vector<TypedRow> out;
    for (TableEditorTemplate* w : TableWindows()) {
        if (!w->EditPending()) continue;
        TypedRow r{w, w->ParentTable(), KeyOf(w->ParentTable()), RowTexts(*w), {}, {}};
        const TableGridModel& m = *w->grid().model();
        bool typed = false;
        // The sequence fills its line, description and version itself.
        const bool sequence = dynamic_cast<frmSequenceTable*>(w) != nullptr;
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
        if (typed) out.push_back(r);
    }
    return out;
}

namespace {

// Loosely the same text: letter case aside, a test point in its own form,
// a number as the same number.
bool SameText(const QString& a, const QString& b)
{
    if (a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0) return true;
    if (const QString point = CFixtureTable::GetTestPoint(a); !point.isEmpty() && point == b.trimmed()) return true;
    bool na = false, nb = false;
    const double x = a.trimmed().toDouble(&na), y = b.trimmed().toDouble(&nb);
    return na && nb && x == y;
}

using Comparison = std::function<bool(int col, const QString& typed, const QString& now)>;

// Whether a row shows what was typed: each cell typed into shows its text (a
// cell left empty may have been filled in by the window, and one the user
// does not type into, a row number, may be given anew). Stored, a row may
// also have given up a cell its other cells do not take (the parameter of a
// sequence command that takes none).
bool ShowsTyped(const TypedRow& r, const std::function<QString(int)>& cell, bool stored, const Comparison& same)
{
    for (int c = 0; c < r.texts.size(); ++c) {
        if (!r.typable.value(c) || r.texts[c].trimmed().isEmpty()) continue;
        const QString now = cell(c);
        if (stored && now.trimmed().isEmpty()) continue;
        if (!same(c, r.texts[c], now)) return false;
    }
    return true;
}

bool StillTyped(const TypedRow& r)
{
    TableEditorTemplate& w = *r.window;
    if (!w.EditPending()) return false;
    const QStringList now = RowTexts(w);
    return ShowsTyped(r, [&](int c) { return now.value(c); }, false,
                      [](int, const QString& a, const QString& b) { return SameText(a, b); });
}

bool AnyStoredRow(const TypedRow& r, const Comparison& same)
{
    const TableGridModel& m = *r.window->grid().model();
    for (int b = 1; b <= m.storeRows(); ++b)
        if (ShowsTyped(r, [&](int c) { return c < m.columnCount() ? m.cellText(b, c) : QString(); }, true, same))
            return true;
    return false;
}

}  // namespace

bool RowKept(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return false;
    if (StillTyped(r)) return true;
    return AnyStoredRow(r, [](int, const QString& a, const QString& b) { return SameText(a, b); });
}

bool RowStoredAsEntered(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return true;
    const Comparison asEntered = [&r](int c, const QString& typed, const QString& now) {
        return StoredAsEntered(r.rules.value(c), typed, now);
    };
    // Still in edit: each cell shows what was typed into it.
    if (StillTyped(r)) {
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
