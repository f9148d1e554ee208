// What the user sees of the main window: its table windows (in the
// workspace, in their order, and the docked one), its tabs, where the keys
// go; and the desktop's part in it (a click activates the window it lands
// in, a dialog closing gives the activation back to the main window).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QMdiSubWindow;
class QWidget;
class TableEditorTemplate;
class frmMDIMain;

namespace explorer {

// Every loaded table window (the docked sequence window too).
std::vector<TableEditorTemplate*> TableWindows();
// The table window a widget belongs to; null for none.
TableEditorTemplate* WindowOf(QWidget* w);
// Whether the user sees the window: shown, in a frame shown, not minimised.
bool OnScreen(const TableEditorTemplate& w);

// The workspace's windows shown, the one in front last.
QList<QMdiSubWindow*> SubWindows(const frmMDIMain& main);
QStringList SubWindowTitles(const frmMDIMain& main);
QStringList Tabs(const frmMDIMain& main);
// The docked sequence window, when one is docked.
QWidget* DockedWindow(const frmMDIMain& main);

// Where the user's keys go: an open menu, else the focus widget, else the
// active window.
QWidget* KeysReceiver();
// The widget a key the user presses goes to: the focus widget of the active
// window, while that window is on screen; none while no window on screen is
// active (the keys then go nowhere, and a key pressed does nothing).
QWidget* KeysFocus();
// A click activates the window it lands in, as on a desktop.
void ActivateWindowOf(QWidget* w);
// A click outside an open list or menu closes it, as on a desktop, and goes
// on to what it lands on.
void ClosePopups();
// A window closed while active gives the activation back, as a desktop
// does (the offscreen platform leaves it to the window gone): to the window
// the closed one stood over (to, where it is on screen), else the main
// window; to a modal window still up, where there is one.
void GiveActivationBack(frmMDIMain& main, QWidget* to = nullptr);

// Where the active window and the keys are, for a report.
QString WhereTheKeysAre(const frmMDIMain& main);
// The widget and cell the keys are in, as text (a step moved them when it
// changed).
QString FocusText();

// The rows being typed and the cell editors open, as text (a step typed or
// ended an edit when it changed).
QString EditText();

// What is on screen, as a Cancel must leave it.
struct Screen {
    std::vector<const void*> windows;  // the workspace's windows shown, in stacking order
    QStringList titles;
    bool docked = false;
    QString tab;
    bool tutorial = false;
    QStringList netlists;
    bool open = false;
    QString file;
    bool operator==(const Screen& o) const
    {
        return windows == o.windows && docked == o.docked && tab == o.tab && tutorial == o.tutorial &&
               netlists == o.netlists && open == o.open && file == o.file;
    }
};
Screen TakeScreen(const frmMDIMain& main);
QString Describe(const Screen& s);

}  // namespace explorer
