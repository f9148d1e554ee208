// The netlist tab commands of the main window: creating, renaming and
// deleting a netlist together with its tab ("ID_NewNetlistTab",
// "ID_RenameNetlistTab", "ID_DeleteNetlistTab", the Edit menu and the tabs'
// popup menu). The commands ask the user, leave the program's side to
// modNetlists::RenameNetlist and modNetlists::RemoveNetlist, and keep the
// tabs in step.
//
// The tab strip is reached through NetlistTabStrip; the tab bar window
// installs its own, and until then (and in tests) a headless strip keeps the
// captions.
#pragma once

#include "shell/ShellPortQt.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace shell {

// The netlist tab strip as the commands see it: tab 0 is "MAIN".
class NetlistTabStrip {
public:
    virtual ~NetlistTabStrip() = default;
    virtual int Count() const { return int(captions_.size()); }
    virtual QString Caption(int index) const { return captions_.value(index); }
    virtual void SetCaption(int index, const QString& caption);
    virtual void AddTab(const QString& caption) { captions_.append(caption); }
    virtual void RemoveTab(int index);
    virtual int CurrentIndex() const { return current_; }
    virtual void SetCurrentIndex(int index);
    // The colour of the current tab: blue while "MANUAL NETLISTS" is current.
    virtual void SetManualColour(bool manual) { manual_ = manual; }
    virtual bool ManualColour() const { return manual_; }
    // Lays the tab bar out again (its Resize).
    virtual void Relayout() {}
    // Chooses the tab as a click on it does: the rows being typed are ended
    // first (false: the user cancelled, the tab stays), then its netlist is
    // selected.
    virtual bool ChooseTab(int index);
    // Many tabs come one after another: the layout may wait for the end.
    // The calls pair up and may nest.
    virtual void BeginAddingTabs() {}
    virtual void EndAddingTabs() {}

    QStringList Captions() const;
    // Back to the one tab "MAIN", selected.
    void Reset();

private:
    QStringList captions_{QStringLiteral("MAIN")};
    int current_ = 0;
    bool manual_ = false;
};

NetlistTabStrip& tabStrip();
// Installs a strip (null puts a fresh headless one in place).
void installTabStrip(std::shared_ptr<NetlistTabStrip> strip);

// What the program-file code asks of the shell, with the tab strip and the
// netlist dialogs answered by the tab bar and the dialogs of the shell.
class NetlistTabsPort : public ShellPortQt {
public:
    int TabCount() const override;
    QString TabCaption(int index) const override;
    void SelectTab(int index) override;
    void SetTabManualColour(bool manual) override;
    void ResetTabs() override;
    void BeginAddingNetlists() override;
    void EndAddingNetlists() override;
    QString RenameNetlistDialog(const QString& name) override;
    programfile::NetlistNameAnswer AddNetlistDialog(const QString& proposed) override;
    QString DeleteNetlistDialog(const QStringList& choices) override;
};

}  // namespace shell

class CNetList;

namespace modNetlistTabs {

// Creates the netlist (trimmed name, in place) with its row in the netlist
// table, its collection entry and its tab, and makes it current. The name is
// not tested here: the callers do that. Null, with the refusal shown and
// nothing changed, when the program holds as many netlists as it can.
CNetList* AddNetlist(QString& name);
// Removes the netlist from the program (modNetlists::RemoveNetlist) and its
// tab. "Netlist not found" when there is none; "MAIN" stays. When it was the
// current netlist, "MAIN" is made current.
void DeleteNetList(const QString& name);

// The commands. Each returns the name it acted on ("" when nothing happened).
QString NewNetlistTab();
QString DeleteNetlistTab();
QString RenameNetlistTab();

// The netlists of a feature code (the names after its first comma), as the
// name list keeps them: no duplicates; two commas in a row give an empty
// name, a trailing comma none.
QStringList LoadFeatureCodeNetlists(const QString& featureCode);
// Adds every comma-separated name of text to names (no duplicates).
void AddNetlistNames(QString text, QStringList& names);

// Registers the three commands with the dispatcher and the main window's
// AddNetlist with the program-file code.
void RegisterCommands();

}  // namespace modNetlistTabs
