#include "shell/modToolStates.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/modFileManagement.h"
#include "shell/ShellUi.h"
#include "shell/modGlobalsShell.h"

#include <QAction>
#include <QFileInfo>

namespace modToolStates {

namespace {

using toolbars::ToolCollection;

// A batch of writes to one collection between redraw off and redraw on.
class Batch {
public:
    explicit Batch(ToolCollection* c) : c_(c)
    {
        if (c_) c_->SetRedraw(false);
    }
    ~Batch()
    {
        if (c_) c_->SetRedraw(true);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void enable(std::initializer_list<const char*> ids, bool on = true)
    {
        for (const char* id : ids) set(QLatin1String(id), on);
    }
    void disable(std::initializer_list<const char*> ids) { enable(ids, false); }
    // Written only when the tool is enabled (the end state is the same).
    void disableIfEnabled(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            if (c_ && c_->Enabled(QLatin1String(id))) set(QLatin1String(id), false);
    }
    void set(const QString& id, bool on)
    {
        if (c_) c_->SetEnabled(id, on);
    }
    bool enabled(const char* id) const { return c_ && c_->Enabled(QLatin1String(id)); }
    void state(const char* id, int s)
    {
        if (c_) c_->SetState(QLatin1String(id), s);
    }

private:
    ToolCollection* c_;
};

ToolCollection* mainTools() { return shell::ui().MainToolbars; }
ToolCollection* netTools() { return shell::ui().NetlistToolbars; }

void setPopupItems(bool available)
{
    if (auto* a = shell::ui().mnuPopDeleteNetlist.data()) a->setEnabled(available);
    if (auto* a = shell::ui().mnuPopRenameNetlist.data()) a->setEnabled(available);
}

bool paramTrue(const char* name)
{
    const QVariant v = modGlobals::g().ParamList->Val(QLatin1String(name));
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return d != 0;
    return v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool paramEquals(const char* name, int value)
{
    const QVariant v = modGlobals::g().ParamList->Val(QLatin1String(name));
    if (v.typeId() == QMetaType::Bool) return false;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == value;
}

// The compiled program beside the open program; a hidden file counts as missing.
bool compiledProgramExists(const QString& programPath)
{
    const QFileInfo fi(modFileManagement::StripExtension(programPath) + QLatin1String(".bin"));
    return fi.exists() && fi.isFile() && !fi.isHidden();
}

}  // namespace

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

    const bool group = paramTrue("Group");
    {
        Batch m(mainTools());
        EnableSaveTools();
        m.enable({"ID_Close", "ID_ImportPID", "ID_Print", "ID_PrintFromToolbar", "ID_Properties", "ID_Settings",
                  "ID_NewNetlistTab"});
        if (g.NetlistCollection.Count() > 1) {
            m.enable({"ID_DeleteNetlistTab", "ID_RenameNetlistTab"});
            setPopupItems(true);
        }
        m.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors", "ID_Colors",
                  "ID_TestParameters"});
        if (!group) m.enable({"ID_Wires", "ID_Components", "ID_ReversiblePairs", "ID_Pins", "ID_Splices"});
        m.enable({"ID_Switches"}, paramEquals("Switches", 1));
        {
            Batch n(netTools());
            n.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors"});
            if (!group) n.enable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components"});
        }
        m.enable({"ID_Sequence", "ID_Messages"});
        if (compiledProgramExists(g.ProgramFilePath)) EnableDownloadTool();
        m.enable({"ID_Labels", "ID_NetlistToolbar"});
        m.state("ID_NetlistToolbar", 1);
        const QString ext = modFileManagement::GetExtension(g.ProgramFilePath).toUpper();
        if (ext == QLatin1String("ZEV")) {
            m.enable({"ID_FeatureCodes", "ID_AssemblyOrder", "ID_PrintZEVData", "ID_ZEVTestCompile"});
            m.disable({"ID_Compile"});
        } else {
            m.enable({"ID_Compile"});
            m.disable({"ID_FeatureCodes", "ID_AssemblyOrder", "ID_PrintZEVData", "ID_ZEVTestCompile"});
        }
        if (group) m.enable({"ID_GroupsTutorial"});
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
        m.disableIfEnabled({"ID_Save", "ID_SaveAs", "ID_SaveAsTemplate"});
        m.disable({"ID_Close", "ID_ImportPID", "ID_Print", "ID_PrintFromToolbar", "ID_Properties", "ID_Settings"});
        m.disableIfEnabled({"ID_Cut", "ID_Copy", "ID_Paste", "ID_AddLine", "ID_InsertLine", "ID_DeleteLine",
                            "ID_ClearTable", "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile",
                            "ID_AbortEdit"});
        m.disable({"ID_NewNetlistTab"});
        if (m.enabled("ID_DeleteNetlistTab")) {
            m.disable({"ID_DeleteNetlistTab"});
            if (auto* a = u.mnuPopDeleteNetlist.data()) a->setEnabled(false);
        }
        if (m.enabled("ID_RenameNetlistTab")) {
            m.disable({"ID_RenameNetlistTab"});
            if (auto* a = u.mnuPopRenameNetlist.data()) a->setEnabled(false);
        }
        m.disable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors", "ID_Colors",
                   "ID_TestParameters"});
        m.disableIfEnabled({"ID_Wires", "ID_Components", "ID_ReversiblePairs", "ID_Pins", "ID_Splices",
                            "ID_Switches"});
    }
    {
        Batch n(netTools());
        n.disable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors"});
        n.disableIfEnabled({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components"});
    }
    {
        Batch m(mainTools());
        m.disableIfEnabled({"ID_Sequence", "ID_Descriptions", "ID_Messages"});
        m.disable({"ID_Compile"});
        m.disableIfEnabled({"ID_Download"});
        m.disable({"ID_Labels", "ID_NetlistToolbar", "ID_FeatureCodes", "ID_AssemblyOrder", "ID_PrintZEVData",
                   "ID_ZEVTestCompile"});
        m.disableIfEnabled({"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade", "ID_Default",
                            "ID_SaveNewDefault", "ID_GroupsTutorial"});
    }
}

void EnableSaveTools()
{
    Batch m(mainTools());
    if (modGlobals::IsDataChanged()) m.enable({"ID_Save"});
    m.enable({"ID_SaveAs", "ID_SaveAsTemplate"});
}

void EnableSaveTool() { Batch(mainTools()).enable({"ID_Save"}); }
void DisableSaveTool() { Batch(mainTools()).disable({"ID_Save"}); }

void EnableNetlistTabTools()
{
    Batch(mainTools()).enable({"ID_DeleteNetlistTab", "ID_RenameNetlistTab"});
    setPopupItems(true);
}

void DisableNetlistTabTools()
{
    Batch(mainTools()).disable({"ID_DeleteNetlistTab", "ID_RenameNetlistTab"});
    setPopupItems(false);
}

void EnableSwitchesTool()
{
    Batch m(mainTools());
    if (!m.enabled("ID_Switches")) m.enable({"ID_Switches"});
}

void DisableSwitchesTool() { Batch(mainTools()).disableIfEnabled({"ID_Switches"}); }

void SetGroupMethodTableTools()
{
    {
        Batch m(mainTools());
        m.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors", "ID_Colors",
                  "ID_TestParameters"});
        m.disable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_ReversiblePairs"});
    }
    Batch n(netTools());
    n.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors"});
    n.disable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components"});
}

void EnableAllTableTools()
{
    {
        Batch m(mainTools());
        m.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors", "ID_Colors",
                  "ID_TestParameters", "ID_Wires", "ID_Components", "ID_ReversiblePairs", "ID_Pins", "ID_Splices"});
    }
    Batch n(netTools());
    n.enable({"ID_ViewAllTables", "ID_HideAllTables", "ID_Fixture", "ID_Groups", "ID_Connectors", "ID_Wires",
              "ID_Components", "ID_Pins", "ID_Splices"});
}

void EnableDownloadTool() { Batch(mainTools()).enable({"ID_Download"}); }
void DisableDownloadTool() { Batch(mainTools()).disable({"ID_Download"}); }

void DisableTableWindowTools()
{
    {
        Batch m(mainTools());
        m.disable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_ReversiblePairs", "ID_Connectors",
                   "ID_Switches", "ID_Groups", "ID_TestParameters", "ID_Colors", "ID_Cascade", "ID_TileHorizontally",
                   "ID_TileVertically"});
    }
    Batch n(netTools());
    n.disable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_Connectors", "ID_Groups"});
}

void EnableTableWindowTools()
{
    {
        Batch m(mainTools());
        m.enable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_ReversiblePairs", "ID_Connectors",
                  "ID_Switches", "ID_Groups", "ID_TestParameters", "ID_Colors"});
        if (m.enabled("ID_Default")) m.enable({"ID_Cascade", "ID_TileHorizontally", "ID_TileVertically"});
    }
    Batch n(netTools());
    n.enable({"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_Connectors", "ID_Groups"});
}

void DisableWindowTools()
{
    Batch(mainTools()).disable(
        {"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade", "ID_Default", "ID_SaveNewDefault"});
}

void EnableWindowTools()
{
    Batch(mainTools()).enable({"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade", "ID_Default",
                               "ID_SaveNewDefault"});
}

void EnableEditStateTools()
{
    Batch m(mainTools());
    m.enable({"ID_AbortEdit"});
    m.disable({"ID_Compile"});
}

void DisableEditStateTools()
{
    Batch m(mainTools());
    m.disable({"ID_AbortEdit"});
    m.enable({"ID_Compile"});
}

// The lookup ignores case: "ID_CopyTableFromOtherTab" is "ID_CopyTablefromOtherTab".
void EnableLineTools()
{
    Batch(mainTools()).enable({"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_CopyTableFromOtherTab",
                               "ID_CopyTableFromOtherFile", "ID_ClearTable"});
}

void DisableLineTools()
{
    Batch(mainTools()).disable({"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_CopyTableFromOtherTab",
                                "ID_CopyTableFromOtherFile", "ID_ClearTable"});
}

void EnableFindTool() { Batch(mainTools()).enable({"ID_Find"}); }
void DisableFindTool() { Batch(mainTools()).disable({"ID_Find"}); }

void installHooks()
{
    auto& h = modGlobals::hooks();
    h.DisableLineTools = &DisableLineTools;
    h.DisableWindowTools = &DisableWindowTools;
    h.EnableWindowTools = &EnableWindowTools;
    h.EnableLineTools = &EnableLineTools;
    h.EnableEditStateTools = &EnableEditStateTools;
    h.DisableEditStateTools = &DisableEditStateTools;
    h.EnableFindTool = &EnableFindTool;
    h.DisableFindTool = &DisableFindTool;
    h.DisableTableWindowTools = &DisableTableWindowTools;
    h.DataChangedChanged = [] {
        if (modGlobals::g().DataChanged)
            EnableSaveTool();
        else
            DisableSaveTool();
    };
    h.SetStatusPanelText = [](int panel, const QString& text) { modGlobals::SetStatusPanelText(panel, text); };
    h.SetToolEnabled = [](const QString& id, bool on) {
        if (auto* m = mainTools()) m->SetEnabled(id, on);
    };
}

}  // namespace modToolStates
