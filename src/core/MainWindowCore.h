// What the windows below the shell need of the main window, as interfaces and
// small services: the main window itself (parent of dialogs), its workspace,
// its active child window, the status bar text, the record count and the
// activation of the child windows. (Data-changed marking is the model's:
// modGlobals::SetDataChanged, whose hook enables the save tool.) The shell's
// main window installs itself here when it is made; until then (and in the
// tests of the window libraries) every service works headless: texts are kept,
// there is no workspace and no active child.
#pragma once

#include "model/modGlobals.h"

#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace core {

// The main window as the window libraries see it.
class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    // The main window (the parent of dialogs).
    virtual QWidget* Widget() const = 0;
    // The workspace where the table windows live; null for none.
    virtual QMdiArea* Workspace() const = 0;
    // The widget of the active child window; null when there is none.
    virtual QWidget* ActiveChild() const = 0;
    // Shows the text of status-bar panel 1..3.
    virtual void PaintStatusPanel(int panel, const QString& text) = 0;
    // Places a window at the left of the workspace, beside the document area
    // and at its full height (the sequence window); it counts as the active
    // child while the focus is in it. False: the main window has no such place.
    virtual bool DockWindow(QWidget* window) { return false; }
    // Sets the state of a tool (1 shown checked, 0 not).
    virtual void SetToolState(const QString& toolId, int state) {}
    // Lays the netlist tab bar out again (after the docked window's width
    // changed).
    virtual void LayoutTabBar() {}
};

// The main window installs itself (null when it goes away).
void installMainWindow(IMainWindow* window);
IMainWindow* mainWindow();

// The main window's widget, workspace and active child; null without one.
QWidget* MainWidget();
QMdiArea* Workspace();
QWidget* ActiveChildWidget();
// The main window's services above; false / nothing without a main window.
bool DockWindow(QWidget* window);
void SetToolState(const QString& toolId, int state);
void LayoutTabBar();

// A child window of the workspace that follows activation: the window left
// gets Form_Deactivate, the window entered Form_Activate.
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void Form_Activate() = 0;
    virtual void Form_Deactivate() = 0;
};

// Makes the workspace dispatch activation to its child windows, whatever the
// order they were opened in. The workspace remembers the window last entered
// (per workspace); a second call for the same workspace does nothing.
void DispatchActivation(QMdiArea* workspace);
// Makes the frame the workspace's active child and enters it, also when the
// workspace held it active already (a window shown again).
void ActivateChild(QMdiSubWindow* sub);
// Moves a child frame of the workspace into the workspace's room, shrinking
// it to the room where it is larger (only while the workspace is on screen).
void KeepInsideWorkspace(QWidget& frame);
// The IActivatable of a child frame (its widget), null when it has none.
IActivatable* ActivatableOf(QMdiSubWindow* sub);

// State of the windows that several window libraries read or set; it lives
// and dies with the program's shared state (modGlobals::ResetState()).
struct WindowState {
    // The groups tutorial is running (table windows then save no layout).
    bool TutorialActive = false;
    // The sequence window is switching its descriptions view (the dispatcher
    // then runs no registered handler).
    bool DescriptionsSwitching = false;
};
WindowState& state();

}  // namespace core

namespace modGlobals {

// Status bar: panel 3 carries the status text. An index outside 1..3 does
// nothing. The texts are kept also without a main window.
void SetStatusPanelText(int panel, const QString& text);
QString StatusPanelText(int panel);
void SetStatusText(const QString& text);
// Empties panel 3 and lets the event loop run once so that the bar repaints.
void ClearStatusText();

// The status text for the main window's active child window: the caption of
// a compile window; "<caption>: <n> Records" for a table window; else empty.
void ShowRecordCount(bool show);

// Selects the whole text of a line edit, combo box, text edit or spin box.
void SelectAllText(QWidget* control);

}  // namespace modGlobals
