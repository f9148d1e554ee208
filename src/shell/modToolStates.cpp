/*
 * Switches toolbar tools, the two netlist popup items and the status panels as programs open and
 * close, rows are edited and windows come and go. The routines write the tools through a Batch,
 * which holds back redraw for its scope, and decide from shared state: the parameter list, the
 * program path, the data-changed flag, the row in edit and the paste flag. SetToolStatesForFile
 * and SetToolStatesNoFile set the broad state, and the smaller routines adjust one group in
 * between. installHooks hands many of them to the model as callbacks.
 */
#include "shell/modToolStates.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/legacy.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/CompiledImage.h"
#include "programfile/modFileManagement.h"
#include "shell/ShellUi.h"
#include "shell/modGlobalsShell.h"
#include "shell/modTableWindows.h"

#include <QAction>

namespace modToolStates {

namespace {

using toolbars::ToolCollection;

// A batch of writes to one collection between redraw off and redraw on.
class Batch {
public:
    // A null collection is accepted: writes then do nothing and enabled() answers false, so
    // callers need no check of their own.
    explicit Batch(ToolCollection* c) : c_(c)
    {
        if (c_) c_->SetRedraw(false);
    }
    ~Batch()
    {
        // Redraw comes back in the destructor, so it is restored on every way out of the scope.
        // Copying is deleted because a copy would switch it on a second time.
        if (c_) c_->SetRedraw(true);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void enable(std::initializer_list<QLatin1StringView> ids, bool on = true)
    {
        for (QLatin1StringView id : ids) set(id, on);
    }
    void disable(std::initializer_list<QLatin1StringView> ids) { enable(ids, false); }
    // Written only when the tool is enabled (the end state is the same).
    void disableIfEnabled(std::initializer_list<QLatin1StringView> ids)
    {
        for (QLatin1StringView id : ids)
            if (enabled(id)) set(id, false);
    }
    void set(const QString& id, bool on)
    {
        if (c_) c_->SetEnabled(id, on);
    }
    bool enabled(const QString& id) const { return c_ && c_->Enabled(id); }
    void state(const QString& id, int s)
    {
        if (c_) c_->SetState(id, s);
    }

private:
    ToolCollection* c_;
};

ToolCollection* mainTools() { return shell::ui().MainToolbars; }
ToolCollection* netTools() { return shell::ui().NetlistToolbars; }

void setPopupItems(bool available)
{
    // A popup item that does not exist is passed over, and the other one is still set.
    if (auto* a = shell::ui().mnuPopDeleteNetlist.data()) a->setEnabled(available);
    if (auto* a = shell::ui().mnuPopRenameNetlist.data()) a->setEnabled(available);
}

bool paramTrue(const char* name)
{
    return legacy::IsTrueValue(modGlobals::g().ParamList->Val(QLatin1String(name)));
}

// Compares as numbers after trimming: the texts "1" and " 1.0 " both equal 1, while an empty or
// non-numeric text fails the conversion and gives false. A Boolean is refused before that, so true
// does not count as 1.
bool paramEquals(const char* name, int value)
{
    const QVariant v = modGlobals::g().ParamList->Val(QLatin1String(name));
    if (v.typeId() == QMetaType::Bool) return false;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == value;
}

// A program with ZEV data (a ".zev" file, the extension in any case) is
// compiled through the ZEV test compile: its Compile tool stays off.
bool programIsZev()
{
    return modFileManagement::GetExtension(modGlobals::g().ProgramFilePath).toUpper() == QLatin1String("ZEV");
}

// A row being typed anywhere (a table window, or the docked sequence window),
// or one a check refused: Compile stays off until it is stored or dropped.
bool rowInEdit() { return modGlobals::g().EditInProgress || modTableWindows::RowInEdit(nullptr) != nullptr; }

// Compile is on for an open program without ZEV data while no row is in edit.
bool compileAllowed() { return !programIsZev() && !rowInEdit(); }

// The table tools of the program's method: the group method has no wires,
// pins, splices, components or reversible pairs, and only it has the groups
// tutorial. Both components are written.
void setMethodTableTools(bool group)
{
    {
        // The inner block ends this batch before the one for the netlist toolbar starts. With
        // group true, !group is false, so Wires to Splices go off and GroupsTutorial comes on;
        // with group false it is the other way round.
        Batch m(mainTools());
        m.enable({toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Fixture, toolid::ID_Groups,
                  toolid::ID_Connectors, toolid::ID_Colors, toolid::ID_TestParameters});
        m.enable({toolid::ID_Wires, toolid::ID_Components, toolid::ID_ReversiblePairs, toolid::ID_Pins,
                  toolid::ID_Splices},
                 !group);
        m.enable({toolid::ID_GroupsTutorial}, group);
    }
    // The tab bar's list is shorter: ReversiblePairs, Colors, TestParameters and GroupsTutorial
    // are not written here. A tool that occurs in both lists has to be changed in both.
    Batch n(netTools());
    n.enable({toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Fixture, toolid::ID_Groups,
              toolid::ID_Connectors});
    n.enable({toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components}, !group);
}

}  // namespace

void SetTableToolsBySettings()
{
    // setMethodTableTools leaves ID_Switches alone, so that tool is written separately from its
    // own setting. The setting must equal 1: with 0, 2 or a text that is no number the tool goes
    // off.
    setMethodTableTools(paramTrue("Group"));
    // The unnamed Batch lives until the semicolon, so redraw is on again as soon as this write is
    // done. The one-line routines further down rely on the same lifetime.
    Batch(mainTools()).enable({toolid::ID_Switches}, paramEquals("Switches", 1));
}

void SetToolStatesForFile()
{
    auto& u = shell::ui();
    auto& g = modGlobals::g();
    shell::tabBar().SetTabsVisible(true);
    u.windowBackground = true;

    modGlobals::ClearStatusText();
    u.panelWidth[0] = 1500;
    modGlobals::LayoutStatusPanels();
    modGlobals::SetStatusPanelText(1, modFileManagement::GetShortName(g.ProgramFilePath));
    modGlobals::SetStatusPanelText(2, g.ProgramFilePath);

    {
        Batch m(mainTools());
        EnableSaveTools();
        m.enable({toolid::ID_Close, toolid::ID_ImportPID, toolid::ID_Print, toolid::ID_PrintFromToolbar,
                  toolid::ID_Properties, toolid::ID_Settings, toolid::ID_NewNetlistTab});
        // Rows cut before another program was opened wait for it.
        m.enable({toolid::ID_Paste}, shell::state().PasteWaiting);
        // With a single netlist nothing is written, so the delete and rename tools and their popup
        // items keep the state they had.
        if (g.NetlistCollection.Count() > 1) {
            m.enable({toolid::ID_DeleteNetlistTab, toolid::ID_RenameNetlistTab});
            setPopupItems(true);
        }
    }
    // Reads "Group" and "Switches" from the parameter list, so the program's settings must be
    // loaded before this point.
    SetTableToolsBySettings();
    {
        Batch m(mainTools());
        m.enable({toolid::ID_Sequence, toolid::ID_Messages});
        // Without a compiled image Download is left as it stands, not switched off;
        // SetToolStatesNoFile and DisableDownloadTool do that.
        if (compiledimage::Has()) EnableDownloadTool();
        m.enable({toolid::ID_Labels, toolid::ID_NetlistToolbar});
        // The tick follows the toolbar, shown or hidden as the user left it.
        m.state(toolid::ID_NetlistToolbar, shell::tabBar().NetlistToolbarVisible() ? 1 : 0);
        // Both branches write the same five tools, so opening a plain program straight after a ZEV
        // one leaves none of the ZEV tools on. For "a.zev" the four ZEV tools go on and Compile
        // goes off; for another extension the four go off and Compile depends on whether a row is
        // in edit.
        if (programIsZev()) {
            m.enable({toolid::ID_FeatureCodes, toolid::ID_AssemblyOrder, toolid::ID_PrintZEVData,
                      toolid::ID_ZEVTestCompile});
            m.disable({toolid::ID_Compile});
        } else {
            m.enable({toolid::ID_Compile}, compileAllowed());
            m.disable({toolid::ID_FeatureCodes, toolid::ID_AssemblyOrder, toolid::ID_PrintZEVData,
                       toolid::ID_ZEVTestCompile});
        }
    }
}

void SetToolStatesNoFile()
{
    auto& u = shell::ui();
    shell::tabBar().SetTabsVisible(false);
    u.windowBackground = false;
    modGlobals::SetStatusPanelText(1, QString());
    modGlobals::SetStatusPanelText(2, QString());
    {
        Batch m(mainTools());
        // disableIfEnabled asks for the state first and skips the write when the tool is already
        // off, while disable writes in any case. Both end with the tools off.
        m.disableIfEnabled({toolid::ID_Save, toolid::ID_SaveAs, toolid::ID_SaveAsTemplate});
        m.disable({toolid::ID_Close, toolid::ID_ImportPID, toolid::ID_Print, toolid::ID_PrintFromToolbar,
                   toolid::ID_Properties, toolid::ID_Settings});
        m.disableIfEnabled({toolid::ID_Cut, toolid::ID_Copy, toolid::ID_Paste, toolid::ID_AddLine,
                            toolid::ID_InsertLine, toolid::ID_DeleteLine, toolid::ID_ClearTable,
                            toolid::ID_CopyTablefromOtherTab, toolid::ID_CopyTablefromOtherFile, toolid::ID_AbortEdit});
        m.disable({toolid::ID_NewNetlistTab});
        // The popup item goes by the state of its tool, so the two have to be switched together
        // elsewhere, as EnableNetlistTabTools and DisableNetlistTabTools do; otherwise the item
        // could stay enabled here.
        if (m.enabled(toolid::ID_DeleteNetlistTab)) {
            m.disable({toolid::ID_DeleteNetlistTab});
            if (auto* a = u.mnuPopDeleteNetlist.data()) a->setEnabled(false);
        }
        if (m.enabled(toolid::ID_RenameNetlistTab)) {
            m.disable({toolid::ID_RenameNetlistTab});
            if (auto* a = u.mnuPopRenameNetlist.data()) a->setEnabled(false);
        }
        m.disable({toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Fixture, toolid::ID_Groups,
                   toolid::ID_Connectors, toolid::ID_Colors, toolid::ID_TestParameters});
        m.disableIfEnabled({toolid::ID_Wires, toolid::ID_Components, toolid::ID_ReversiblePairs, toolid::ID_Pins,
                            toolid::ID_Splices, toolid::ID_Switches});
    }
    {
        Batch n(netTools());
        n.disable({toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Fixture, toolid::ID_Groups,
                   toolid::ID_Connectors});
        n.disableIfEnabled({toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components});
    }
    {
        Batch m(mainTools());
        m.disableIfEnabled({toolid::ID_Sequence, toolid::ID_Descriptions, toolid::ID_Messages});
        m.disable({toolid::ID_Compile});
        m.disableIfEnabled({toolid::ID_Download});
        m.disable({toolid::ID_Labels, toolid::ID_NetlistToolbar, toolid::ID_FeatureCodes, toolid::ID_AssemblyOrder,
                   toolid::ID_PrintZEVData, toolid::ID_ZEVTestCompile});
        m.disableIfEnabled({toolid::ID_TileHorizontally, toolid::ID_TileVertically, toolid::ID_Cascade,
                            toolid::ID_Default, toolid::ID_SaveNewDefault, toolid::ID_GroupsTutorial});
    }
}

void EnableSaveTools()
{
    Batch m(mainTools());
    // Without changed data Save is not written, so a Save that is already on stays on; switching
    // it off is left to DisableSaveTool and the routines that write it by state.
    if (modGlobals::IsDataChanged()) m.enable({toolid::ID_Save});
    m.enable({toolid::ID_SaveAs, toolid::ID_SaveAsTemplate});
}

void EnableSaveTool() { Batch(mainTools()).enable({toolid::ID_Save}); }
void DisableSaveTool() { Batch(mainTools()).disable({toolid::ID_Save}); }

void EnableNetlistTabTools()
{
    Batch(mainTools()).enable({toolid::ID_DeleteNetlistTab, toolid::ID_RenameNetlistTab});
    setPopupItems(true);
}

void DisableNetlistTabTools()
{
    Batch(mainTools()).disable({toolid::ID_DeleteNetlistTab, toolid::ID_RenameNetlistTab});
    setPopupItems(false);
}

void EnableSwitchesTool()
{
    Batch m(mainTools());
    if (!m.enabled(toolid::ID_Switches)) m.enable({toolid::ID_Switches});
}

void DisableSwitchesTool() { Batch(mainTools()).disableIfEnabled({toolid::ID_Switches}); }

void SetGroupMethodTableTools() { setMethodTableTools(true); }
void EnableAllTableTools() { setMethodTableTools(false); }

void EnableDownloadTool() { Batch(mainTools()).enable({toolid::ID_Download}); }
void DisableDownloadTool() { Batch(mainTools()).disable({toolid::ID_Download}); }

void DisableTableWindowTools()
{
    // The window-arrangement tools follow the windows on screen, not the tab.
    {
        // The table tools go off whatever the settings say. EnableTableWindowTools reads the
        // settings again to bring them back, so no earlier state has to be remembered.
        // ViewAllTables, HideAllTables and Fixture are not touched.
        Batch m(mainTools());
        m.disable({toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components,
                   toolid::ID_ReversiblePairs, toolid::ID_Connectors, toolid::ID_Switches, toolid::ID_Groups,
                   toolid::ID_TestParameters, toolid::ID_Colors});
    }
    Batch n(netTools());
    n.disable({toolid::ID_Wires, toolid::ID_Pins, toolid::ID_Splices, toolid::ID_Components, toolid::ID_Connectors,
               toolid::ID_Groups});
}

void EnableTableWindowTools()
{
    SetTableToolsBySettings();
    Batch m(mainTools());
    // ID_Default serves as the sign that the window tools are on, because EnableWindowTools and
    // DisableWindowTools write it together with Cascade and both Tile tools. When it is off, those
    // three keep their state.
    if (m.enabled(toolid::ID_Default))
        m.enable({toolid::ID_Cascade, toolid::ID_TileHorizontally, toolid::ID_TileVertically});
}

void DisableWindowTools()
{
    Batch(mainTools())
        .disable({toolid::ID_TileHorizontally, toolid::ID_TileVertically, toolid::ID_Cascade, toolid::ID_Default,
                  toolid::ID_SaveNewDefault});
}

void EnableWindowTools()
{
    Batch(mainTools())
        .enable({toolid::ID_TileHorizontally, toolid::ID_TileVertically, toolid::ID_Cascade, toolid::ID_Default,
                 toolid::ID_SaveNewDefault});
}

// A row being typed is a change Save can store.
void EnableEditStateTools()
{
    Batch m(mainTools());
    m.enable({toolid::ID_AbortEdit, toolid::ID_Save});
    // Compile goes off without a test for ZEV data, since opening such a program has switched it
    // off already. DisableEditStateTools decides whether it comes back.
    m.disable({toolid::ID_Compile});
}

void DisableEditStateTools()
{
    Batch m(mainTools());
    // A row a check refused stays in edit after its window left the edit
    // mode: Abort Edit stays on to drop it, as Compile stays off for it.
    m.enable({toolid::ID_AbortEdit}, rowInEdit());
    // EnableEditStateTools switched Save on whatever the data-changed state was, so it is set back
    // to that state: a row dropped with nothing else changed leaves Save off, earlier unsaved
    // changes leave it on.
    m.enable({toolid::ID_Save}, modGlobals::IsDataChanged());
    // A program with ZEV data keeps Compile as its opening left it; a row
    // still in edit in another window keeps it off.
    if (!programIsZev()) m.enable({toolid::ID_Compile}, compileAllowed());
}

void EnableLineTools()
{
    Batch(mainTools())
        .enable({toolid::ID_AddLine, toolid::ID_InsertLine, toolid::ID_DeleteLine, toolid::ID_CopyTablefromOtherTab,
                 toolid::ID_CopyTablefromOtherFile, toolid::ID_ClearTable});
}

void DisableLineTools()
{
    Batch(mainTools())
        .disable({toolid::ID_AddLine, toolid::ID_InsertLine, toolid::ID_DeleteLine, toolid::ID_CopyTablefromOtherTab,
                  toolid::ID_CopyTablefromOtherFile, toolid::ID_ClearTable});
}

void SetPasteWaiting(bool waiting)
{
    // The flag is kept even while no program is open. With waiting true and no program, Paste goes
    // off here, and SetToolStatesForFile later reads the flag and switches it on. With waiting
    // false, Paste is written off.
    shell::state().PasteWaiting = waiting;
    Batch(mainTools()).enable({toolid::ID_Paste}, waiting && modGlobals::g().ProgramOpen);
}

void EnableFindTool() { Batch(mainTools()).enable({toolid::ID_Find}); }
void DisableFindTool() { Batch(mainTools()).disable({toolid::ID_Find}); }

void installHooks()
{
    auto& h = modGlobals::hooks();
    // The entries are plain function addresses or lambdas without captures, so nothing has to
    // outlive this call, and a second call writes the same entries again.
    h.DisableLineTools = &DisableLineTools;
    h.DisableWindowTools = &DisableWindowTools;
    h.EnableWindowTools = &EnableWindowTools;
    h.EnableLineTools = &EnableLineTools;
    h.EnableEditStateTools = &EnableEditStateTools;
    h.DisableEditStateTools = &DisableEditStateTools;
    h.EnableFindTool = &EnableFindTool;
    h.DisableFindTool = &DisableFindTool;
    h.DisableTableWindowTools = &DisableTableWindowTools;
    h.TableWindowClosed = [](const QWidget* going) { modTableWindows::ToolsForWhatStays(going); };
    // Takes no value and reads DataChanged itself, so the flag has to be set before the hook is
    // called; otherwise Save would follow the old state.
    h.DataChangedChanged = [] {
        if (modGlobals::g().DataChanged)
            EnableSaveTool();
        else
            DisableSaveTool();
    };
    h.SetStatusPanelText = [](int panel, const QString& text) { modGlobals::SetStatusPanelText(panel, text); };
    // Writes one tool without a Batch, so redraw is not switched here and the null test has to be
    // made on the spot.
    h.SetToolEnabled = [](const QString& id, bool on) {
        if (auto* m = mainTools()) m->SetEnabled(id, on);
    };
}

}  // namespace modToolStates
