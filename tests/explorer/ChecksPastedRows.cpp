// A row copied from one netlist and pasted into the empty table of the same
// kind of another stores the same fields as the row copied: one value has
// one form whatever road it takes, a file read and a paste included. (Where
// the window refuses the row, the row is not stored: that is other checks'.)
#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"
#include "TableSnapshot.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CFieldDef.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

namespace explorer::checks {

namespace {

QString Folded(const QString& v) { return v.trimmed().toUpper(); }

// The columns of the source row the copied values came from, in order (a
// window copies some of its columns only); empty where the row does not
// hold them.
QList<int> ColumnsCopied(const QStringList& source, const QStringList& copied)
{
    QList<int> out;
    int c = 0;
    for (const QString& v : copied) {
        while (c < source.size() && Folded(source[c]) != Folded(v)) ++c;
        if (c >= source.size()) return {};
        out << c++;
    }
    return out;
}

// The same value: letter case aside; in a number column nothing and 0 are
// one (the program file keeps nothing there as 0).
bool Same(const CTable& t, int column, const QString& a, const QString& b)
{
    if (Folded(a) == Folded(b)) return true;
    const CFieldDef* rule = t.FieldDef(column);
    const bool number = rule && rule->eFieldType != CFieldDef::Text;
    return number && Folded(a + b) == QLatin1String("0") && (a.trimmed().isEmpty() || b.trimmed().isEmpty());
}

}  // namespace

bool PastedRowKeepsItsFields(CheckContext& c)
{
    const auto& p = c.effects.pastedIntoEmpty;
    if (!p || !modGlobals::g().ProgramOpen || !TableExists(p->into)) return true;
    const RowStore& rows = p->into->gridarray;
    if (rows.UpperBound(1) < 1) return true;
    for (TableEditorTemplate* w : TableWindows()) {
        if (w->ParentTable() != p->into) continue;
        // A row the window refused stays in edit there: not stored.
        if (w->EditPending() && w->grid().bookmark() == 1) return true;
        // A name the user gave a dialog the paste brought (Add New Wire,
        // Add New Connector) went into the row: the user changed it.
        if (c.x.namedThroughDialog.count(w)) return true;
    }
    QStringList stored;
    for (int col = rows.LowerBound(2); col <= rows.UpperBound(2); ++col)
        stored << (rows.Contains(1, col) ? legacy::ToText(rows.Value(1, col)) : QString());
    const QList<int> columns = ColumnsCopied(p->source, p->copied);
    const auto fail = [&](const QString& why) {
        return c.x.Fail(QStringLiteral("a row copied (%1) and pasted into the empty table %2 %3: copied \"%4\", "
                                       "stored \"%5\" (asked: %6)")
                            .arg(p->source.join(" | "), p->where, why, p->copied.join(" | "), stored.join(" | "),
                                 c.AskedList()));
    };
    if (columns.isEmpty() && !p->copied.isEmpty()) return fail(QStringLiteral("was copied as other values than it held"));
    for (int col : columns)
        if (!Same(*p->into, col, p->source.value(col), stored.value(col)))
            return fail(QStringLiteral("is stored with column %1 as \"%2\" where the row copied held \"%3\"")
                            .arg(col)
                            .arg(stored.value(col), p->source.value(col)));
    return true;
}

}  // namespace explorer::checks
