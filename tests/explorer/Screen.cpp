/*
 * Reads what the main window shows from the live Qt widgets and the model's globals, and moves
 * window activation the way a desktop would. Table windows are found through the netlists' tables,
 * workspace windows through the MDI area, and a focused widget is traced up its parents to its
 * table window. TakeScreen gathers these readings into one value that can be compared later, and
 * Describe turns it into text. Nothing is cached here, so each call reads the state of that
 * moment.
 */
#include "Screen.h"

#include "core/MainWindowCore.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmMDIMain.h"
#include "shell/frmTabBar.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace explorer {

// Goes netlist by netlist, then by table id with tblCode included, so texts built from the list
// keep their order while the windows stay the same. A form of another type is passed over.
std::vector<TableEditorTemplate*> TableWindows()
{
    std::vector<TableEditorTemplate*> out;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id) {
            CTable* t = n->GetTable(qint16(id));
            if (t && t->TableForm)
                if (auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get())) out.push_back(w);
        }
    }
    return out;
}

TableEditorTemplate* WindowOf(QWidget* w)
{
    // The search starts at the widget itself, so a table window given here is its own answer.
    for (; w; w = w->parentWidget())
        if (auto* t = dynamic_cast<TableEditorTemplate*>(w)) return t;
    return nullptr;
}

// Qt counts a minimised window as visible, so the window and each of its parents are asked for
// that separately.
bool OnScreen(const TableEditorTemplate& w)
{
    if (!w.isVisible()) return false;
    for (const QWidget* p = &w; p; p = p->parentWidget())
        if (p->isMinimized()) return false;
    return true;
}

QList<QMdiSubWindow*> SubWindows(const frmMDIMain& main)
{
    QList<QMdiSubWindow*> out;
    MainWorkspace* ws = MainWorkspace::Of(main);
    if (!ws || !ws->mdiArea) return out;
    for (QMdiSubWindow* s : ws->mdiArea->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible()) out << s;
    return out;
}

QStringList SubWindowTitles(const frmMDIMain& main)
{
    QStringList out;
    for (QMdiSubWindow* s : SubWindows(main)) out << s->windowTitle();
    // Sorted, so bringing another window to the front does not change the list; equal titles all
    // stay in it.
    std::sort(out.begin(), out.end());
    return out;
}

QStringList Tabs(const frmMDIMain& main)
{
    QStringList out;
    MainWorkspace* ws = MainWorkspace::Of(main);
    // A hidden tab strip gives the same empty list as no strip.
    if (!ws || !ws->TabBar || !ws->TabBar->Tabs || !ws->TabBar->Tabs->isVisible()) return out;
    TabStrip* t = ws->TabBar->Tabs;
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    return out;
}

QWidget* DockedWindow(const frmMDIMain& main)
{
    MainWorkspace* ws = MainWorkspace::Of(main);
    return ws ? ws->DockedSequenceWindow() : nullptr;
}

QWidget* KeysReceiver()
{
    // Only a menu is returned here; with another kind of popup open the focus widget is still the
    // answer.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return menu;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

void ActivateWindowOf(QWidget* w)
{
    if (!w || QApplication::activePopupWidget()) return;
    QWidget* top = w->window();
    if (top && top->isVisible() && QApplication::activeWindow() != top) {
        QApplication::setActiveWindow(top);
        // Lets the events of the activation run before the caller goes on.
        QApplication::processEvents();
    }
}

void ClosePopups()
{
    // Closing one popup can leave another beneath it, so Qt is asked anew each time; five rounds
    // bound the loop if one stays open.
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
}

QWidget* KeysFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // A list or menu open takes the keys where they are.
    if (QApplication::activePopupWidget()) return focus;
    QWidget* active = QApplication::activeWindow();
    // A focus widget in a window other than the active one counts as none.
    if (!active || !active->isVisible() || !focus || !focus->isVisible() || focus->window() != active) return nullptr;
    return focus;
}

void GiveActivationBack(frmMDIMain& main, QWidget* to)
{
    QWidget* active = QApplication::activeWindow();
    // A window that is still named active but already hidden does not stop the hand-over.
    if (active && active->isVisible()) return;
    if (!main.isVisible()) return;
    // A widget inside a window will do for "to", but it must still exist, since it is read here.
    QWidget* back = to && to->isVisible() ? to->window() : &main;
    // A modal window still up holds the activation: it goes to that one.
    if (QWidget* modal = QApplication::activeModalWidget()) back = modal;
    QApplication::setActiveWindow(back);
    QApplication::processEvents();
}

QString WhereTheKeysAre(const frmMDIMain& main)
{
    QWidget* a = main.ActiveChild();
    TableEditorTemplate* f = WindowOf(QApplication::focusWidget());
    return QStringLiteral("active %1, keys in %2")
        .arg(a ? a->windowTitle() : QStringLiteral("none"),
             f ? f->windowTitle() : QStringLiteral("no table window"));
}

QString FocusText()
{
    QWidget* f = QApplication::focusWidget();
    if (!f) return {};
    if (TableEditorTemplate* w = WindowOf(f))
        return QStringLiteral("%1 %2/%3").arg(w->windowTitle()).arg(w->grid().bookmark()).arg(w->grid().col());
    return QStringLiteral("%1 %2 in %3")
        .arg(QLatin1String(f->metaObject()->className()), f->objectName(), f->window()->windowTitle());
}

QString EditText()
{
    QStringList out;
    for (TableEditorTemplate* w : TableWindows()) {
        const GridController& g = w->grid();
        if (!w->EditPending() && !g.editActive()) continue;
        out << QStringLiteral("%1 %2 %3 %4/%5 %6")
                   .arg(w->windowTitle())
                   .arg(w->EditPending())
                   .arg(g.editActive())
                   .arg(g.bookmark())
                   .arg(g.col())
                   .arg(g.editActive() ? g.text() : QString());
    }
    return out.join('\n');
}

Screen TakeScreen(const frmMDIMain& main)
{
    Screen s;
    for (QMdiSubWindow* w : SubWindows(main)) {
        // Kept as identities, so two windows of one title still differ; the titles serve Describe
        // and take no part in the comparison.
        s.windows.push_back(w);
        s.titles << w->windowTitle();
    }
    if (QWidget* d = DockedWindow(main)) s.docked = d->isVisible();
    const auto& g = modGlobals::g();
    s.tab = g.CurrentNetlist ? g.CurrentNetlist->NetlistName() : QString();
    s.tutorial = core::state().TutorialActive;
    for (CNetList* n : g.NetlistCollection.Items())
        if (n) s.netlists << n->NetlistName();
    s.open = g.ProgramOpen;
    s.file = g.ProgramFilePath;
    return s;
}

QString Describe(const Screen& s)
{
    // The flags print as 1 or 0, and the path is given only while a program is open, though the
    // comparison looks at it either way.
    return QStringLiteral("windows [%1], docked %2, tab %3, tutorial %4, netlists %5, program %6")
        .arg(s.titles.join(", "))
        .arg(s.docked)
        .arg(s.tab)
        .arg(s.tutorial)
        .arg(s.netlists.join(','))
        .arg(s.open ? s.file : QStringLiteral("none"));
}

}  // namespace explorer
