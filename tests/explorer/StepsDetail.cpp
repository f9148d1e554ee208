// A name no table holds typed where a connector or a wire is named (a pin
// row, a group row, a fixture row): Add New Connector or Add New Wire comes,
// and is answered from the step, its boxes typed or pasted into.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CTable.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"

#include <QApplication>

namespace explorer::steps {

namespace {

// The columns that name a connector or a wire, by table.
QList<int> NamingColumns(int table)
{
    switch (table) {
    case tblPin: return {0, 2};
    case tblGroups:
    case tblFixture: return {1};
    default: return {};
    }
}

TableEditorTemplate* NamingWindow(const QString& title)
{
    for (TableEditorTemplate* w : TableWindows())
        if (OnScreen(*w) && w->windowTitle() == title && !NamingColumns(w->ParentTable()->TableIndex).isEmpty())
            return w;
    return nullptr;
}

// What the user gives the dialog: its boxes typed into or pasted into (the
// first, the name, mostly kept), or the dialog closed or taken as it comes.
QString DetailAnswer(Rng& rng, bool wire)
{
    static const QStringList numbers{"1,5", "2.5", "&H10", "1e2", "-3", "5000", "4", "12", "+7", " 8 ", "0"};
    static const QStringList colours{"RED", "red", "R X", "BLU", "", "GRN"};
    static const QStringList names{"", "", "", "j1", "ABCDEFGHIJKLMNOPQRST", "Z 9"};
    const int k = rng.Pick(10);
    if (k == 0) return "reject";
    if (k == 1) return "ok";
    const QString how = k < 6 ? "keys:" : "clip:";
    QStringList texts{rng.Of(names)};
    if (wire) {
        texts << rng.Of(colours) << rng.Of(colours);
    } else {
        for (int i = 0, n = 1 + rng.Pick(5); i < n; ++i) texts << (i == 0 || rng.Chance(50) ? rng.Of(numbers) : "");
    }
    return how + texts.join('|');
}

}  // namespace

// "window title|column|name".
bool GenNewName(Explorer&, Rng& rng, Step& s)
{
    std::vector<TableEditorTemplate*> windows;
    for (TableEditorTemplate* w : TableWindows())
        if (OnScreen(*w) && !NamingColumns(w->ParentTable()->TableIndex).isEmpty()) windows.push_back(w);
    if (windows.empty()) return false;
    TableEditorTemplate* w = windows[size_t(rng.Pick(int(windows.size())))];
    const QList<int> columns = NamingColumns(w->ParentTable()->TableIndex);
    const int column = columns[rng.Pick(int(columns.size()))];
    const bool wire = w->ParentTable()->TableIndex == tblPin && column == 2;
    const QString name = QStringLiteral("%1%2").arg(wire ? "ZW" : "ZC").arg(rng.Pick(100000));
    s.arg = QStringLiteral("%1|%2|%3").arg(w->windowTitle()).arg(column).arg(name);
    s.modal = QStringList{DetailAnswer(rng, wire), "reject"};
    return true;
}

// The new row's cell clicked, the name typed, Tab.
void RunNewName(Explorer& x, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    TableEditorTemplate* w = NamingWindow(a.value(0));
    if (!w || !w->TDBGrid1) return;
    TableGridView* v = w->TDBGrid1;
    const TableGridModel& m = w->gridModel();
    int col = -1;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).storeColumn == a.value(1).toInt() && m.column(c).visible && !v->isColumnHidden(c)) col = c;
    const int row = v->model() ? v->model()->rowCount() : 0;
    if (col < 0 || row < 1) return;
    v->scrollTo(v->model()->index(row - 1, col));
    const QRect r = v->visualRect(v->model()->index(row - 1, col));
    if (!r.isValid() || !v->viewport()->rect().contains(r.center())) return;
    e.acted = true;
    e.rowsActedOn.insert(w);
    e.mayChange.insert(KeyOf(w->ParentTable()));
    NoteClickedWindow(v, e);
    Click(v->viewport(), r.center());
    Explorer::Settle();
    if (QApplication::activeModalWidget() || WindowOf(QApplication::focusWidget()) != w) return;
    AddFocused(x, e);
    // The click may land in the row being typed: the name goes into its cell.
    TypeIntoFocusedCell(e);
    TypeText(a.value(2));
    if (QWidget* keys = QApplication::focusWidget()) PressKey(keys, Qt::Key_Tab);
}

}  // namespace explorer::steps
