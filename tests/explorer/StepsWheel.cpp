// The wheel turned one notch over an open list cell (a list opened first by
// a double-click on a list cell of the active window when none is): the
// cell then holds that entry's neighbour in the list, or keeps its entry
// when there is none that way.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace explorer::steps {

namespace {

QComboBox* OpenList(TableEditorTemplate* w)
{
    return w && w->TDBGrid1 ? qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor()) : nullptr;
}

// A list cell of w's current row (its first row when it has none) in sight:
// its grid column; -1 for none.
int ListColumnInSight(TableEditorTemplate& w, int row)
{
    TableGridView* v = w.TDBGrid1;
    const TableGridModel& m = w.gridModel();
    if (!v || !v->model() || row < 1 || row > v->model()->rowCount()) return -1;
    for (int c = 0; c < m.columnCount(); ++c) {
        if (m.column(c).valueList.isEmpty() || m.column(c).locked || v->isColumnHidden(c)) continue;
        const QRect r = v->visualRect(v->model()->index(row - 1, c));
        if (r.isValid() && v->viewport()->rect().contains(r.center())) return c;
    }
    return -1;
}

}  // namespace

// "down" or "up".
bool GenWheel(Explorer&, Rng& rng, Step& s)
{
    s.arg = rng.Chance(65) ? "down" : "up";
    return true;
}

void RunWheel(Explorer& x, const Step& s, Effects& e)
{
    if (QApplication::activeModalWidget()) return;
    TableEditorTemplate* w = WindowOf(QApplication::focusWidget());
    QComboBox* list = OpenList(w);
    if (!list) {
        // The list cell of the active window's row opened by a double-click.
        w = ActiveTableWindow(x);
        if (!w || !OnScreen(*w)) return;
        const int row = std::max(1, w->grid().bookmark());
        const int col = ListColumnInSight(*w, row);
        if (col < 0) return;
        e.acted = true;
        e.choosesNothing = true;
        e.mayChange.insert(KeyOf(w->ParentTable()));
        TableGridView* v = w->TDBGrid1;
        NoteClickedWindow(v, e);
        Click(v->viewport(), v->visualRect(v->model()->index(row - 1, col)).center(), Qt::LeftButton, {}, true);
        Explorer::Settle();
        if (QApplication::activeModalWidget() || WindowOf(QApplication::focusWidget()) != w) return;
        list = OpenList(w);
        if (!list || !list->isVisible()) return;
    }
    e.acted = true;
    e.choosesNothing = false;
    AddFocused(x, e);
    e.mayChange.insert(KeyOf(w->ParentTable()));
    ActOnActiveRow(x, e);
    // The notch puts another entry into the cell: the text typed there
    // before is the wheel's to change (the wheel check holds what it puts).
    TypeIntoFocusedCell(e);
    const bool down = s.arg == "down";
    QLineEdit* line = list->lineEdit();
    const QString before = line ? line->text() : list->currentText();
    // Where the list stands: on the entry the cell holds (letter case
    // aside); before the first for a text that is no entry.
    int at = -1;
    for (int i = 0; i < list->count() && at < 0; ++i)
        if (list->itemText(i).compare(before, Qt::CaseInsensitive) == 0) at = i;
    // The notch moves to the neighbour that way, over entries the list
    // does not offer; with none, while the list is dropped down (the notch
    // scrolls it), or while another popup is open (a menu the keys opened
    // takes the wheel), the cell keeps its entry.
    WheelNotch notch{w, before, {}};
    const auto offered = [list](int i) {
        return bool(list->model()->flags(list->model()->index(i, list->modelColumn(), list->rootModelIndex())) &
                    Qt::ItemIsEnabled);
    };
    int next = at + (down ? 1 : -1);
    while (next >= 0 && next < list->count() && !offered(next)) next += down ? 1 : -1;
    const QWidget* popup = QApplication::activePopupWidget();
    const bool dropped = (list->view() && list->view()->isVisible()) || (popup && popup != list->window());
    if (next >= 0 && next < list->count()) notch.allowed << list->itemText(next);
    if (notch.allowed.isEmpty() || dropped) notch.allowed << before;
    e.wheel = notch;
    QWidget* under = line ? static_cast<QWidget*>(line) : list;
    WheelNotchAt(under, under->rect().center(), down);
}

}  // namespace explorer::steps
