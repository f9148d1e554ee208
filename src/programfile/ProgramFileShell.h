// What opening, reading, closing and the netlist rules ask of the windows
// above them: the tab strip, the caption, the tool states, the conversion
// notice and the netlist dialogs. The shell installs its own ShellPort; until
// then (and in tests) the default does the same work headless: the tab strip
// is the netlist collection itself, tools go through ShellHooks::SetToolEnabled
// when it is set, and every dialog answers Cancel.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class CNetList;

namespace programfile {

// The answers of the netlist-name dialog.
struct NetlistNameAnswer {
    QString name;               // what the dialog returns (empty = nothing chosen)
    bool linkFixtureToMain = true;  // the "Link to MAIN" option (new-netlist mode)
};

class ShellPort {
public:
    virtual ~ShellPort() = default;

    // Main window.
    virtual void SetCaption(const QString& caption);
    // Unloads every table window (the caption is set by the caller).
    virtual void CloseProgramWindows();
    virtual void UnloadProgressWindow() {}

    // Tool states.
    virtual void DisableDownloadTool();
    virtual void EnableNetlistTabTools();
    virtual void DisableNetlistTabTools();
    virtual void EnableTableWindowTools();
    virtual void DisableTableWindowTools();

    // The netlist tab strip: its tabs and their captions in tab order (index
    // from 0), the selected tab, and the colour of the selected netlist's tab
    // (blue for "MANUAL NETLISTS").
    virtual int TabCount() const;
    virtual QString TabCaption(int index) const;
    virtual void SelectTab(int index);
    virtual void SetTabManualColour(bool manual);
    // Leaves only the "MAIN" tab.
    virtual void ResetTabs();
    // Netlists are added one after another (a file's netlist list): the tab
    // strip may lay itself out once, at the end, instead of after each tab.
    // The calls pair up and may nest.
    virtual void BeginAddingNetlists() {}
    virtual void EndAddingNetlists() {}
    // "MANUAL NETLISTS" selected: its fixture and code windows are shown, the
    // code window gets the focus.
    virtual void ShowManualNetlistWindows(CNetList& netlist);

    // Shared routines of the shell.
    // Releases the program: the row clipboard, every netlist, the device and
    // macro lists, MAIN, the current netlist and the ZEV lists.
    virtual void DestroyGlobals();
    // Deletes the lock file this instance wrote for path, if any.
    virtual void DeleteLockFile(const QString& path);

    // The older-ZEV-file notice, shown modally: True = "Convert Now".
    virtual bool ShowOldZEVNotice() { return false; }

    // The netlist-name dialog in rename mode (the typed text, empty on Cancel)
    // and in new-netlist mode; the netlist-delete dialog (the chosen name,
    // empty on Cancel or frame close). The rules around them are modNetlists'.
    virtual QString RenameNetlistDialog(const QString& name) { return QString(); }
    virtual NetlistNameAnswer AddNetlistDialog(const QString& proposed) { return {}; }
    virtual QString DeleteNetlistDialog(const QStringList& choices) { return QString(); }

    // The last caption set (headless).
    QString caption;
    int selectedTab = -1;
};

ShellPort& shell();
// Installs a port (null puts the default back).
void installShell(std::shared_ptr<ShellPort> port);

}  // namespace programfile
