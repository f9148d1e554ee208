/*
 * Supplies the headless behaviour behind the ShellPort interface and holds the one port in use.
 * Callers reach it through shell(), and installShell swaps it for another. The default methods
 * keep little state of their own: they work on the shared modGlobals data and pass tool changes to
 * optional hooks.
 */
#include "programfile/ProgramFileShell.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "programfile/modFileManagement.h"
#include "zev/ZevLists.h"

#include <QFile>

namespace programfile {

namespace {
std::shared_ptr<ShellPort>& holder()
{
    // Built on first use and refilled by installShell with a non-null port, so shell() can
    // dereference it unchecked.
    static std::shared_ptr<ShellPort> p = std::make_shared<ShellPort>();
    return p;
}

void setTool(QLatin1StringView id, bool enabled)
{
    // An unset hook makes the request a no-op.
    if (modGlobals::hooks().SetToolEnabled) modGlobals::hooks().SetToolEnabled(id, enabled);
}
}  // namespace

ShellPort& shell() { return *holder(); }

void installShell(std::shared_ptr<ShellPort> port)
{
    // The old port is released here, so a reference kept from shell() may dangle afterwards.
    holder() = port ? std::move(port) : std::make_shared<ShellPort>();
}

void ShellPort::SetCaption(const QString& c) { caption = c; }

void ShellPort::CloseProgramWindows()
{
    auto& g = modGlobals::g();
    for (CNetList* n : g.NetlistCollection.Items())
        if (n && !n->IsDestroyed()) n->UnloadAllTables();
}

void ShellPort::DisableDownloadTool() { setTool(toolid::ID_Download, false); }

void ShellPort::EnableNetlistTabTools()
{
    setTool(toolid::ID_DeleteNetlistTab, true);
    setTool(toolid::ID_RenameNetlistTab, true);
}

void ShellPort::DisableNetlistTabTools()
{
    setTool(toolid::ID_DeleteNetlistTab, false);
    setTool(toolid::ID_RenameNetlistTab, false);
}

void ShellPort::EnableTableWindowTools() { modGlobals::EnableWindowTools(); }

void ShellPort::DisableTableWindowTools()
{
    if (modGlobals::hooks().DisableTableWindowTools) modGlobals::hooks().DisableTableWindowTools();
}

int ShellPort::TabCount() const { return modGlobals::g().NetlistCollection.Count(); }

QString ShellPort::TabCaption(int index) const
{
    // Tabs count from 0 and the collection from 1: tab 0 reads item 1.
    const CNetList* n = modGlobals::g().NetlistCollection.Item(index + 1);
    return n ? n->NetlistName() : QString();
}

void ShellPort::SelectTab(int index) { selectedTab = index; }
void ShellPort::SetTabManualColour(bool) {}
void ShellPort::ResetTabs() { selectedTab = 0; }

void ShellPort::ShowManualNetlistWindows(CNetList& netlist)
{
    if (netlist.FixtureTable && netlist.FixtureTable->TableForm) netlist.FixtureTable->TableForm->Show();
    if (netlist.CodeTable && netlist.CodeTable->TableForm) {
        netlist.CodeTable->TableForm->Show();
        netlist.CodeTable->TableForm->SetFocus();
    }
}

void ShellPort::DestroyGlobals()
{
    auto& g = modGlobals::g();
    g.CopyData.clear();
    // Names are traced while the netlists are still in the collection; both pointers are then
    // nulled before Clear, so neither outlives its netlist.
    for (CNetList* n : g.NetlistCollection.Items()) modGlobals::Trace(QStringLiteral("Destroying: ") + n->NetlistName());
    g.CurrentNetlist = nullptr;
    g.MainNetlist = nullptr;
    g.NetlistCollection.Clear();
    g.DeviceList.clear();
    g.MacroList.clear();
    zev::ReleaseZevGlobals();
}

void ShellPort::DeleteLockFile(const QString& path)
{
    auto& g = modGlobals::g();
    if (g.LockedFilePath.isEmpty()) return;
    const QString base = modFileManagement::StripExtension(path);
    // Paths are compared without extensions and case-sensitively; a lock held for another program
    // stays untouched.
    if (modFileManagement::StripExtension(g.LockedFilePath) != base) return;
    QFile::remove(base + QStringLiteral(".lck"));
    // Once emptied, a repeated call returns at the first check.
    g.LockedFilePath.clear();
}

}  // namespace programfile
