// What the shell's routines write on screen, gathered in one place: the main
// window's tool collection, the tab bar's copy of the netlist-table tools, the
// two items of the netlist popup menu, the status bar panels and the tab bar.
// The main window fills it when it is made; tests fill it with bare
// collections. Every routine tolerates a missing piece.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QWidget;
class frmMDIMain;

namespace toolbars {
class ToolCollection;
}

namespace shell {

// The netlist tab bar as the shell drives it. The tab bar window installs its
// own; until then a headless one keeps the values.
class ITabBar {
public:
    virtual ~ITabBar() = default;
    // Shows or hides the tab bar (and gives the workspace its colour).
    virtual void SetTabsVisible(bool visible) { tabsVisible_ = visible; }
    virtual bool TabsVisible() const { return tabsVisible_; }
    // The "Netlist" toolbar sits on the tab bar below the tabs.
    virtual void SetNetlistTlbrBelow(bool below) { below_ = below; }
    virtual bool NetlistTlbrBelow() const { return below_; }
    virtual void SetNetlistToolbarVisible(bool visible) { toolbarVisible_ = visible; }
    virtual bool NetlistToolbarVisible() const { return toolbarVisible_; }
    // The display switch of the tab bar's toolbar component.
    virtual void SetNetlistToolbarsShown(bool shown) { shown_ = shown; }
    virtual bool NetlistToolbarsShown() const { return shown_; }
    virtual void Resize() {}

private:
    bool tabsVisible_ = false;
    bool below_ = true;
    bool toolbarVisible_ = true;
    bool shown_ = true;
};

struct ShellUi {
    QPointer<frmMDIMain> main;
    toolbars::ToolCollection* MainToolbars = nullptr;
    toolbars::ToolCollection* NetlistToolbars = nullptr;
    QPointer<QAction> mnuPopDeleteNetlist;
    QPointer<QAction> mnuPopRenameNetlist;
    // Status bar panels 1..3 (index 0..2); the texts are kept also without a bar.
    QPointer<QStatusBar> StatusBar1;
    QPointer<QLabel> panels[3];
    int panelWidth[3] = {0, 0, 0};  // twips; 0 = not set
    std::shared_ptr<ITabBar> tabBar = std::make_shared<ITabBar>();
    // The main window's background: true = window colour (a program is open),
    // false = workspace colour.
    bool windowBackground = false;
};

// The shell's own state, kept with the program's shared state.
struct ShellState {
    // The settings root of the toolbar values.
    QString RegistryRoot;
    // The sequence window is docked and shown.
    bool SequenceShown = false;
    // The ZEV test compile is saving its expanded program.
    bool PreCompileActive = false;
    // The file-in-use dialog was answered with Cancel.
    bool FileInUseCancelled = false;
    // What the last Cut or Copy put on the clipboard waits for Edit > Paste
    // (modToolStates::SetPasteWaiting), whatever program is open meanwhile.
    bool PasteWaiting = false;
    // The lock file this instance wrote over another instance's (Open
    // Anyway): another program of the same lock name may be open there.
    QString LockTakenOver;
};
ShellState& state();

ShellUi& ui();
// Puts a fresh, empty ShellUi in place (tests).
void resetUi();
// The tab bar window installs itself here (null puts the headless one back).
void installTabBar(std::shared_ptr<ITabBar> tabBar);
ITabBar& tabBar();

}  // namespace shell
