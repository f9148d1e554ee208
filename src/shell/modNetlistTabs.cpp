/*
 * Keeps the netlist tabs in step with the program's netlists while these are created, renamed,
 * deleted and selected. A command asks the user, lets modNetlists change the program, and touches
 * the strip only once that has succeeded, so a refusal leaves the tabs as they were. The commands
 * and NetlistTabsPort, through which the program-file code reaches the tabs, work on one shared
 * strip that installTabStrip can replace. Adding and deleting also set the tab tools to suit the
 * netlists that remain.
 */
#include "shell/modNetlistTabs.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/modNetlists.h"
#include "core/CommandRegistry.h"
#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"
#include "shell/ShellUi.h"
#include "shell/frmDeleteNetlist.h"
#include "shell/frmMDIMain.h"
#include "shell/frmRenameNetlist.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"

namespace shell {

void NetlistTabStrip::SetCaption(int index, const QString& caption)
{
    if (index >= 0 && index < captions_.size()) captions_[index] = caption;
}

// Keeps current_ on the same tab where it can. With four tabs and tab 2 current, removing tab 1
// makes current_ 1, still the same netlist. Removing the current tab leaves the index on its right
// neighbour, or on the new last tab if there is none. Removing the only tab gives -1.
void NetlistTabStrip::RemoveTab(int index)
{
    if (index < 0 || index >= captions_.size()) return;
    captions_.removeAt(index);
    if (current_ > index || current_ >= captions_.size()) --current_;
    if (current_ < 0 && !captions_.isEmpty()) current_ = 0;
}

void NetlistTabStrip::SetCurrentIndex(int index)
{
    if (index >= 0 && index < Count()) current_ = index;
}

// A true result means only that the rows being typed were ended and a selection was asked for; a
// caller that needs a certain netlist current must check that itself. The caption comes from the
// port, which also answers when no tab bar is installed.
bool NetlistTabStrip::ChooseTab(int index)
{
    if (!core::PassRowsInEdit(core::RowsInEdit::End)) return false;
    QString name = programfile::shell().TabCaption(index);
    modNetlists::SelectNetlist(name);
    return true;
}

QStringList NetlistTabStrip::Captions() const
{
    QStringList out;
    for (int i = 0; i < Count(); ++i) out << Caption(i);
    return out;
}

// Works through the virtual methods, so an installed strip is reset as well. Tabs go from the end,
// which leaves the indexes of the others unchanged, and a strip that has become empty gets its
// "MAIN" tab back.
void NetlistTabStrip::Reset()
{
    while (Count() > 1) RemoveTab(Count() - 1);
    if (Count() == 0) AddTab(modNetlists::MainName);
    SetCaption(0, modNetlists::MainName);
    SetCurrentIndex(0);
    SetManualColour(false);
    Relayout();
}

namespace {
std::shared_ptr<NetlistTabStrip>& stripHolder()
{
    static std::shared_ptr<NetlistTabStrip> s = std::make_shared<NetlistTabStrip>();
    return s;
}

// A tab bar window installed its strip.
bool& stripInstalled()
{
    static bool installed = false;
    return installed;
}
}  // namespace

NetlistTabStrip& tabStrip() { return *stripHolder(); }

void installTabStrip(std::shared_ptr<NetlistTabStrip> strip)
{
    // Tested before the move below, which leaves strip empty.
    stripInstalled() = bool(strip);
    stripHolder() = strip ? std::move(strip) : std::make_shared<NetlistTabStrip>();
}

// Without a tab bar window the tabs are the netlist collection itself.
int NetlistTabsPort::TabCount() const { return stripInstalled() ? tabStrip().Count() : ShellPort::TabCount(); }

QString NetlistTabsPort::TabCaption(int index) const
{
    return stripInstalled() ? tabStrip().Caption(index) : ShellPort::TabCaption(index);
}

void NetlistTabsPort::SelectTab(int index)
{
    // SetCurrentIndex moves only the strip's own mark; ChooseTab is the call that ends rows and
    // selects a netlist.
    ShellPort::SelectTab(index);
    tabStrip().SetCurrentIndex(index);
}

void NetlistTabsPort::SetTabManualColour(bool manual) { tabStrip().SetManualColour(manual); }

void NetlistTabsPort::ResetTabs()
{
    ShellPort::ResetTabs();
    tabStrip().Reset();
}

void NetlistTabsPort::BeginAddingNetlists() { tabStrip().BeginAddingTabs(); }
void NetlistTabsPort::EndAddingNetlists() { tabStrip().EndAddingTabs(); }

QString NetlistTabsPort::RenameNetlistDialog(const QString& name)
{
    return frmRenameNetlist::AskRename(ui().main.data(), name);
}

programfile::NetlistNameAnswer NetlistTabsPort::AddNetlistDialog(const QString& proposed)
{
    return frmRenameNetlist::AskNew(ui().main.data(), proposed);
}

QString NetlistTabsPort::DeleteNetlistDialog(const QStringList& choices)
{
    return frmDeleteNetlist::Choose(ui().main.data(), choices);
}

}  // namespace shell

namespace modNetlistTabs {

namespace {

void NotFound()
{
    ports::MsgBox(QStringLiteral("Netlist not found"), ports::Buttons::OK, ports::Icon::None, ports::applicationTitle());
}

void AddNetlistName(const QString& name, QStringList& names)
{
    if (!names.contains(name)) names.append(name);
}

}  // namespace

// Cuts one name off the front of text, its own copy, on each pass. "A,,B" gives "A", "" and "B";
// for "A," the rest is empty after the first pass, so the loop ends without an empty name.
void AddNetlistNames(QString text, QStringList& names)
{
    while (!text.isEmpty()) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? text : text.left(comma);
        text = comma < 0 ? QString() : text.mid(comma + 1);
        AddNetlistName(name, names);
    }
}

// "F,A,B,A" gives "A" and "B". A code without a comma names no netlists.
QStringList LoadFeatureCodeNetlists(const QString& featureCode)
{
    QStringList names;
    const qsizetype comma = featureCode.indexOf(QLatin1Char(','));
    if (comma >= 0) AddNetlistNames(featureCode.mid(comma + 1), names);
    return names;
}

CNetList* AddNetlist(QString& name)
{
    CNetList* n = modNetlists::CreateNetlist(name);
    if (!n) return nullptr;
    const bool manual = n->netlistType == 1;

    shell::NetlistTabStrip& strip = shell::tabStrip();
    // Uses name after CreateNetlist, which may have trimmed it, so the caption matches the
    // netlist's name.
    strip.AddTab(name);
    strip.Relayout();
    strip.SetCurrentIndex(strip.Count() - 1);
    if (manual)
        strip.SetManualColour(true);
    else
        modToolStates::EnableNetlistTabTools();
    // Selection gets a copy, so the caller's name stays as created. It comes last, when the tab
    // already exists and can be found.
    QString select = name;
    modNetlists::SelectNetlist(select);
    return n;
}

void DeleteNetList(const QString& name)
{
    auto& g = modGlobals::g();
    CNetList* n = modNetlists::GetNetlist(name);
    if (!n) {
        NotFound();
        return;
    }
    // Noted before the removal, which makes "MAIN" current if this netlist was.
    const bool wasCurrent = n == g.CurrentNetlist;
    // Found while the netlist still exists: without a tab bar window the tabs
    // are the netlist collection itself.
    const int tab = modNetlists::GetNetlistTabIndex(name);
    // Refused for "MAIN"; "MAIN" is selected when the current netlist goes,
    // and that selection leaves the tab tools off.
    if (!modNetlists::RemoveNetlist(name)) return;

    // Another netlist stays current, so the tab tools are worked out afresh: off, then on again if
    // at least one netlist besides "MAIN" and the manual one is left.
    if (!wasCurrent) {
        modToolStates::DisableNetlistTabTools();
        for (CNetList* other : g.NetlistCollection.Items()) {
            const QString o = other->NetlistName();
            if (o != modNetlists::MainName && o != modNetlists::ManualName) {
                modToolStates::EnableNetlistTabTools();
                break;
            }
        }
    }

    shell::NetlistTabStrip& strip = shell::tabStrip();
    strip.RemoveTab(tab);
    strip.Relayout();
}

QString NewNetlistTab()
{
    auto& g = modGlobals::g();
    // A full program is told so before a name is asked for.
    if (!modNetlists::RoomForNetlists(1)) return QString();
    QString none;
    QString name = modNetlists::PromptNewNetlistName(none);
    // Cleared before the name is tested, so a cancelled prompt clears it too.
    modGlobals::g().UseSavedNetlists = 0;
    if (name.isEmpty()) return QString();
    // The new tab hides the windows of the tab left: the rows given up go.
    core::DropRowsGivenUp();
    CNetList* n = AddNetlist(name);
    if (!n) return QString();
    n->ClearAllNetlistArrays();
    if (n->FixtureTable) n->FixtureTable->gridMain = g.LinkFixtureToMain;
    modGlobals::SetDataChanged();
    // The new netlist's tab is current: the count is of its window, if any.
    modGlobals::ShowRecordCount(true);
    return name;
}

QString DeleteNetlistTab()
{
    const QString name = modNetlists::DeleteNetlist();
    if (!name.isEmpty()) DeleteNetList(name);
    return name;
}

QString RenameNetlistTab()
{
    shell::NetlistTabStrip& strip = shell::tabStrip();
    const int tab = strip.CurrentIndex();
    // Tab 0 is "MAIN", which cannot be renamed here, and -1 means that the strip has no current
    // tab.
    if (tab <= 0) return QString();
    const QString oldName = strip.Caption(tab);
    if (!modNetlists::GetNetlist(oldName)) {
        NotFound();
        return QString();
    }
    // The prompt works on a copy because oldName is still needed to find the netlist for the
    // rename.
    QString asked = oldName;
    const QString newName = modNetlists::PromptNewNetlistName(asked);
    modGlobals::g().UseSavedNetlists = 0;
    if (newName.isEmpty()) return QString();

    if (!modNetlists::RenameNetlist(oldName, newName)) return QString();
    strip.SetCaption(tab, newName);
    strip.Relayout();
    return newName;
}

// The three handlers return true even when the user cancels: the command counts as handled. The
// hooks let other code add or choose a netlist without calling this module directly.
void RegisterCommands()
{
    commands::registerHandler(toolid::ID_NewNetlistTab, [](int) {
        NewNetlistTab();
        return true;
    });
    commands::registerHandler(toolid::ID_DeleteNetlistTab, [](int) {
        DeleteNetlistTab();
        return true;
    });
    commands::registerHandler(toolid::ID_RenameNetlistTab, [](int) {
        RenameNetlistTab();
        return true;
    });
    modGlobals::hooks().AddNetlist = [](QString& name) { AddNetlist(name); };
    // True when the netlist is already current or has no tab to choose. Otherwise true only if the
    // rows being typed were ended and the selection really made this netlist current.
    modGlobals::hooks().ChooseNetlistTab = [](CNetList& n) {
        auto& g = modGlobals::g();
        if (&n == g.CurrentNetlist) return true;
        const int tab = modNetlists::GetNetlistTabIndex(n.NetlistName());
        if (tab < 0) return true;
        return shell::tabStrip().ChooseTab(tab) && g.CurrentNetlist == &n;
    };
}

}  // namespace modNetlistTabs
