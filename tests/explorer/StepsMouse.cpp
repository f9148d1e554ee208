// The mouse: a tab, a window's close box, a button, a cell clicked once or
// twice (the twice opens a list column's drop-down), a row selector, and a
// click away from the cells. Every click first activates the window it
// lands in, as the desktop does.
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmTabBar.h"

#include <QPointer>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <map>

namespace explorer {

namespace {

// The table windows on screen, by their titles.
std::vector<TableEditorTemplate*> WindowsOnScreen()
{
    std::vector<TableEditorTemplate*> out;
    for (TableEditorTemplate* w : TableWindows())
        if (OnScreen(*w)) out.push_back(w);
    return out;
}

TableEditorTemplate* WindowTitled(const QString& title)
{
    for (TableEditorTemplate* w : WindowsOnScreen())
        if (w->windowTitle() == title) return w;
    return nullptr;
}

// The buttons a user can click outside the toolbars: those of the windows
// over the main window (Find, Find and Replace, the tutorial...) and those
// of the table windows on screen, each named by where it is and what it
// says (the same name twice numbered in order).
std::vector<std::pair<QString, QAbstractButton*>> ButtonList(Explorer& x)
{
    // The user sees Find and Replace's buttons once its timer has brought
    // their states up to date: listed as they stand between two of its ticks,
    // a replay would find them on or off by the machine's speed.
    if (frmFindReplace* d = frmFindReplace::instance(); d && d->isVisible()) d->Timer1_Timer();
    std::vector<std::pair<QString, QAbstractButton*>> out;
    auto add = [&](QWidget* root, const QString& where) {
        if (!root || !root->isVisible()) return;
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
            if (!(qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
                continue;
            if (!b->isVisible() || !b->isEnabled()) continue;
            out.emplace_back(where + "/" + b->objectName() + "/" + b->text(), b);
        }
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &x.Main() || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
        add(w, QString::fromLatin1(w->metaObject()->className()) + ":" + w->windowTitle());
    }
    for (TableEditorTemplate* w : WindowsOnScreen()) add(w, "window:" + w->windowTitle());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<QString, int> seen;
    for (auto& [k, b] : out)
        if (const int n = seen[k]++) k += "#" + QString::number(n);
    return out;
}

}  // namespace

namespace steps {

bool GenTab(Explorer& x, Rng& rng, Step& s)
{
    const QStringList tabs = Tabs(x.Main());
    if (tabs.isEmpty()) return false;
    s.arg = rng.Of(tabs);
    return true;
}

void RunTab(Explorer& x, const Step& s, Effects& e)
{
    MainWorkspace* ws = MainWorkspace::Of(x.Main());
    if (!ws || !ws->TabBar || !ws->TabBar->Tabs) return;
    TabStrip* tabs = ws->TabBar->Tabs;
    int at = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == s.arg) at = i;
    if (at < 0 || !tabs->isVisible() || !tabs->isEnabled()) return;
    e.acted = true;
    e.choosesNothing = true;
    Click(tabs, tabs->tabRect(at).center());
}

bool GenClose(Explorer& x, Rng& rng, Step& s)
{
    const QStringList w = SubWindowTitles(x.Main());
    if (w.isEmpty()) return false;
    s.arg = rng.Of(w);
    return true;
}

// The window's close box.
void RunClose(Explorer& x, const Step& s, Effects& e)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* w : SubWindows(x.Main()))
        if (w->windowTitle() == s.arg) sub = w;
    if (!sub) return;
    e.acted = true;
    e.choosesNothing = true;
    if (TableEditorTemplate* w = WindowOf(sub->widget())) e.mayChange.insert(KeyOf(w->ParentTable()));
    // The press on the close box activates the window first; a question
    // that brings up takes the release, so a Cancel there leaves the window.
    const qsizetype asked = x.Prompts().answered.size();
    QPointer<QMdiSubWindow> guard(sub);
    // (The window is entered as the press enters it, and the keys leave
    // where they were; a maximized window has no title bar of its own to
    // press.)
    ActivateWindowOf(sub);
    NoteClickedWindow(sub, e);
    if (QMdiArea* area = sub->mdiArea(); area && !QApplication::activePopupWidget()) {
        area->setActiveSubWindow(sub);
        if (QWidget* f = QApplication::focusWidget(); !f || !sub->isAncestorOf(f)) sub->setFocus(Qt::MouseFocusReason);
    }
    Explorer::Settle();
    const auto& answered = x.Prompts().answered;
    for (qsizetype i = asked; i < answered.size(); ++i)
        if (answered[i].first == LostText() && !x.Prompts().AnswerGoesOn(i)) return;
    if (guard) guard->close();
}

bool GenButton(Explorer& x, Rng& rng, Step& s)
{
    const auto b = ButtonList(x);
    if (b.empty()) return false;
    s.arg = b[size_t(rng.Pick(int(b.size())))].first;
    return true;
}

void RunButton(Explorer& x, const Step& s, Effects& e)
{
    QAbstractButton* b = nullptr;
    for (const auto& [k, btn] : ButtonList(x))
        if (k == s.arg) b = btn;
    if (!b) return;
    e.acted = true;
    // A dialog's buttons act on its table (Replace, the tutorial's steps...).
    e.broad = true;
    // A table window's own buttons, and those of its Find dialogs, act on
    // its row.
    if (TableEditorTemplate* w = WindowOf(b)) {
        e.rowsActedOn.insert(w);
        if (b->objectName() == QLatin1String("cmdDelete")) e.linesDeletedIn.insert(w);
    } else if (s.arg.startsWith("frmFind")) ActOnActiveRow(x, e);
    NoteClickedWindow(b, e);
    Click(b, b->rect().center());
    // The buttons that begin a row the window fills from a row it holds.
    static const QStringList fill{"cmdNext", "cmdSame", "cmdNextPin", "cmdSamePin", "cmdNewPin", "cmdNextIO"};
    if (TableEditorTemplate* w = WindowOf(b); w && fill.contains(b->objectName())) NoteRowTheWindowFilled(*w);
}

// A cell of a window on screen: "title|row|column" (the row after the last
// is the new row).
bool GenCell(Explorer&, Rng& rng, Step& s)
{
    const auto windows = WindowsOnScreen();
    if (windows.empty()) return false;
    TableEditorTemplate* w = windows[size_t(rng.Pick(int(windows.size())))];
    const TableGridModel& m = *w->grid().model();
    QList<int> columns;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.column(c).visible) columns << c;
    if (columns.isEmpty()) return false;
    s.arg = QStringLiteral("%1|%2|%3").arg(w->windowTitle()).arg(1 + rng.Pick(m.rowCount() + 1)).arg(rng.Of(columns));
    return true;
}

// Clicked once ("cell") or twice ("dblclick").
void RunCell(Explorer&, const Step& s, Effects& e)
{
    const QStringList a = s.arg.split('|');
    TableEditorTemplate* w = WindowTitled(a.value(0));
    if (!w || !w->TDBGrid1) return;
    TableGridView* v = w->TDBGrid1;
    const int row = a.value(1).toInt();
    const int col = a.value(2).toInt();
    if (!v->model() || row < 1 || row > v->model()->rowCount() || col >= v->model()->columnCount() ||
        v->isColumnHidden(col))
        return;
    v->scrollTo(v->model()->index(row - 1, col));
    const QRect r = v->visualRect(v->model()->index(row - 1, col));
    if (!r.isValid() || !v->viewport()->rect().contains(r.center())) return;
    e.acted = true;
    e.choosesNothing = true;
    e.mayChange.insert(KeyOf(w->ParentTable()));
    NoteClickedWindow(v, e);
    Click(v->viewport(), r.center(), Qt::LeftButton, {}, s.kind == "dblclick");
}

bool GenRowSel(Explorer& x, Rng& rng, Step& s)
{
    TableEditorTemplate* w = ActiveTableWindow(x);
    const int rows = w && w->TDBGrid1 && w->TDBGrid1->model() ? w->TDBGrid1->model()->rowCount() : 0;
    if (rows < 1) return false;
    s.arg = QStringLiteral("%1 %2").arg(1 + rng.Pick(rows)).arg(rng.Chance(30) ? "ctrl" : "");
    return true;
}

void RunRowSel(Explorer& x, const Step& s, Effects& e)
{
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || !w->isVisible() || !w->TDBGrid1 || !w->TDBGrid1->model()) return;
    const QStringList a = s.arg.split(' ');
    const int row = a.value(0).toInt();
    if (row > w->TDBGrid1->model()->rowCount()) return;
    const std::optional<QPoint> at = RowSelectorPoint(*w, row);
    if (!at) return;
    e.acted = true;
    e.choosesNothing = true;
    e.mayChange.insert(KeyOf(w->ParentTable()));
    Click(w->TDBGrid1->verticalHeader()->viewport(), *at, Qt::LeftButton,
          a.value(1) == "ctrl" ? Qt::ControlModifier : Qt::NoModifier);
}

// Mostly while a cell's editor is open (after a double-click): the click
// leaves it.
bool GenAway(Explorer&, Rng& rng, Step& s)
{
    const auto windows = TableWindows();
    const bool editing =
        std::any_of(windows.begin(), windows.end(), [](TableEditorTemplate* w) { return w->grid().editActive(); });
    if (!editing && rng.Chance(80)) return false;
    s.arg = rng.Of(QStringList{"workspace", "grid", "status"});
    return true;
}

// A click where no cell is: the empty workspace, the grid below its rows,
// the status bar.
void RunAway(Explorer& x, const Step& s, Effects& e)
{
    QWidget* target = nullptr;
    QPoint at;
    if (s.arg == "workspace") {
        MainWorkspace* ws = MainWorkspace::Of(x.Main());
        if (!ws || !ws->mdiArea) return;
        QWidget* vp = ws->mdiArea->viewport();
        at = QPoint(vp->width() - 3, vp->height() - 3);
        if (vp->childAt(at)) return;
        target = vp;
    } else if (s.arg == "grid") {
        TableEditorTemplate* w = ActiveTableWindow(x);
        if (!w || !OnScreen(*w) || !w->TDBGrid1) return;
        QWidget* vp = w->TDBGrid1->viewport();
        at = QPoint(vp->width() - 3, vp->height() - 3);
        if (w->TDBGrid1->indexAt(at).isValid()) return;
        target = vp;
    } else {
        QStatusBar* bar = x.Main().findChild<QStatusBar*>();
        if (!bar || !bar->isVisible()) return;
        target = bar;
        at = QPoint(bar->width() / 2, bar->height() / 2);
    }
    if (!target->isVisible()) return;
    e.acted = true;
    e.choosesNothing = true;
    NoteClickedWindow(target, e);
    Click(target, at);
}

}  // namespace steps
}  // namespace explorer
