#include "platform/toolbars/ToolDefs.h"

namespace toolbars {

namespace {

ToolDef def(const char* id, ToolKind kind, const char* caption, const char* category, const char* description,
            bool on = false)
{
    return ToolDef{QString::fromLatin1(id), kind, QString::fromLatin1(caption), QString::fromLatin1(category),
                   QString::fromLatin1(description), on};
}

constexpr ToolKind B = ToolKind::Button;
constexpr ToolKind S = ToolKind::State;
constexpr ToolKind M = ToolKind::Menu;

std::vector<ToolDef> buildTools()
{
    return {
        def("ID_mnuFile", M, "File", "Menu Bar", ""),
        def("ID_mnuEdit", M, "Edit", "Menu Bar", ""),
        def("ID_mnuNetlistTables", M, "Netlist Tables", "Menu Bar", ""),
        def("ID_mnuSequence", M, "Sequence", "Menu Bar", ""),
        def("ID_mnuWindow", M, "Window", "Menu Bar", ""),
        def("ID_mnuTools", M, "Tools", "Menu Bar", ""),
        def("ID_mnuHelp", M, "Help", "Menu Bar", ""),
        def("ID_New", B, "New", "File", "Create New File from Template"),
        def("ID_Open", B, "Open", "File", "Open TAVO File"),
        def("ID_Save", B, "Save", "File", "Save File"),
        def("ID_SaveAs", B, "Save As", "File", "Save File As"),
        def("ID_SaveAsTemplate", B, "Save As Template", "File", "Save File as TAVO Template"),
        def("ID_Close", B, "Close", "File", "Close Current File"),
        def("ID_ImportPID", B, "Import PID", "File", "Import PID File"),
        def("ID_Print", B, "Print", "File", "Print"),
        def("ID_Properties", B, "Properties", "File", "Display File Properties"),
        def("ID_Settings", B, "File Settings", "File", ""),
        def("ID_Exit", B, "Exit", "File", "Exit TAVO 6.0"),
        def("ID_Cut", B, "Cut", "Edit", "Cut Selection to Clipboard"),
        def("ID_Copy", B, "Copy", "Edit", "Copy Selection to Clipboard"),
        def("ID_Paste", B, "Paste", "Edit", "Paste Clipboard Contents"),
        def("ID_AddLine", B, "Add Line", "Edit", "Add New Line Below Current Position"),
        def("ID_InsertLine", B, "Insert Line", "Edit", "Insert Line Above Current Position"),
        def("ID_DeleteLine", B, "Delete Line", "Edit", "Delete Current Line from Table"),
        def("ID_AbortEdit", B, "Abort Edit", "Edit", "Terminate Table Edit"),
        def("ID_CopyTablefromOtherTab", B, "Copy Table from Other Tab", "Edit",
            "Copy Table from Other Tab into Current Table"),
        def("ID_CopyTablefromOtherFile", B, "Copy Table from Other File", "Edit",
            "Copy from other TAVO File into Current Table "),
        def("ID_NewNetlistTab", B, "New Netlist Tab", "Edit", "Create a New Netlist Tab"),
        def("ID_DeleteNetlistTab", B, "Delete Netlist Tab", "Edit", "Delete a Netlist Tab"),
        def("ID_RenameNetlistTab", B, "Rename Netlist Tab", "Edit", "Rename a Netlist Tab"),
        def("ID_ClearTable", B, "Clear Table", "Edit", ""),
        def("ID_ViewAllTables", B, "View All", "Netlist Tables", "Show All Tables for Current Netlist"),
        def("ID_HideAllTables", B, "Hide All", "Netlist Tables", "Hide All Tables in Current Netlist"),
        def("ID_Connectors", B, "Connectors", "Netlist Tables", "Show Connectors Table for Current Netlist"),
        def("ID_Switches", B, "Switches", "Netlist Tables", "Show Switches Table for Current Netlist"),
        def("ID_Wires", B, "Wires", "Netlist Tables", "Show Wires Table for Current Netlist"),
        def("ID_Pins", B, "Pins", "Netlist Tables", "Show Pins Table for Current Netlist"),
        def("ID_Splices", B, "Splices", "Netlist Tables", "Show Splice Table for Current Netlist"),
        def("ID_Components", B, "Components", "Netlist Tables", "Show Components Table for Current Netlist"),
        def("ID_TestParameters", B, "Test Parameters", "Netlist Tables",
            "Show Test Parameters Table for Current Netlist"),
        def("ID_Groups", B, "Groups", "Netlist Tables", "Show Groups Table for Current Netlist"),
        def("ID_Fixture", B, "Fixture", "Netlist Tables", "Show Fixture Table for Current Netlist"),
        def("ID_Colors", B, "Wire/Group Colors", "Netlist Tables", "Show Wire/Group Color List"),
        def("ID_ReversiblePairs", B, "Reversible Pairs", "Netlist Tables",
            "Show Reversible Pairs Table for Current Netlist"),
        def("ID_Sequence", S, "Sequence", "Sequence", "Show/Hide Program Sequence"),
        def("ID_Messages", B, "Messages", "Sequence", "Show Sequence Messages"),
        def("ID_Descriptions", S, "Command Descriptions", "Sequence", "Show Sequence Descriptions"),
        def("ID_Compile", B, "Compile", "Tools", "Compile into Analyzer Program"),
        def("ID_Download", B, "Download", "Tools", "Download Compiled Program to Analyzer"),
        def("ID_TAVOSettings", B, "TAVO Settings", "Tools", "Show TAVO Settings"),
        def("ID_MainToolbar", S, "Main Toolbar", "Tools", "Show/Hide Main Toolbar", true),
        def("ID_NetlistToolbar", S, "Netlist Toolbar", "Tools", "Show/Hide Netlist Toolbar"),
        def("ID_Labels", B, "Labels", "Tools", "Create/Edit Barcode Labels"),
        def("ID_TileHorizontally", B, "Tile Horizontally", "Window & Help",
            "Tile Windows Horizontally in Netlist Workspace"),
        def("ID_TileVertically", B, "Tile Vertically", "Window & Help", "Tile Windows Vertically in Netlist Workspace"),
        def("ID_Cascade", B, "Cascade", "Window & Help", "Cascade Windows in Netlist Workspace"),
        def("ID_Help", B, "TAVO Help", "Window & Help", ""),
        def("ID_AboutTAVO", B, "About TAVO", "Window & Help", ""),
        def("ID_GroupsTutorial", B, "Groups Tutorial", "Window & Help", "Run Group Method Tutorial"),
        def("ID_mnuZEV", M, "ZEV", "Menu Bar", ""),
        def("ID_FeatureCodes", B, "Feature Codes...", "ZEV", "Create/Edit ZEV Feature Codes"),
        def("ID_ZEVHelp", B, "ZEV User Guide", "ZEV", "Show ZEV User Guide"),
        def("ID_ZEVTestCompile", B, "ZEV Pre-Compile...", "ZEV", "Precompile ZEV File to Specific Feature Codes"),
        def("ID_mnuPopNetlist", M, "PopNetlist", "Popup Menus", ""),
        def("ID_AssemblyOrder", B, "Assembly Order...", "ZEV", "Create/Edit ZEV Assembly Order"),
        def("ID_PrintZEVData", B, "Print ZEV Data...", "ZEV", "Print ZEV Information"),
        def("ID_PrintFromToolbar", B, "Print", "File", "Print Active Data"),
        def("ID_ConfigureToolbars", B, "Configure Toolbars...", "Tools", "Create and Edit TAVO Toolbars"),
        def("ID_Default", B, "Default", "Window & Help", ""),
        def("ID_SaveNewDefault", B, "Save New Default", "Window & Help", ""),
        def("ID_Find", B, "Find", "Edit", "Find Specific Value in Table"),
        def("ID_QuickStart", B, "Quick Start Guide", "Window & Help", ""),
        def("ID_AnalyzerGuide", B, "Analyzer User Guide", "Window & Help", ""),
        def("ID_ApplicationNotes", B, "Application Notes", "Window & Help", ""),
        def("ID_WebSite", B, "Velkora Web Site", "Window & Help", ""),
    };
}

// "A|caption|B|caption|-|..." is easier to keep in step with the menu table
// than nested initialisers; "-" is a separator.
MenuDef menu(const char* id, const char* caption, std::initializer_list<const char*> items)
{
    MenuDef m{QString::fromLatin1(id), QString::fromLatin1(caption), {}};
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QString first = QString::fromLatin1(*it);
        if (first == QLatin1String("-")) {
            m.placements.append(Placement{kSeparator, QString()});
            continue;
        }
        ++it;
        m.placements.append(Placement{first, QString::fromLatin1(*it)});
    }
    return m;
}

std::vector<MenuDef> buildMenus()
{
    return {
        menu("ID_mnuFile", "File",
             {"ID_New", "New...", "ID_Open", "Open...", "ID_Save", "&Save", "ID_SaveAs", "Save As...",
              "ID_SaveAsTemplate", "Save As Template...", "ID_Close", "&Close", "-", "ID_ImportPID", "Import PID...",
              "-", "ID_Print", "Print...", "-", "ID_Properties", "Properties...", "ID_Settings", "File Settings", "-",
              "ID_Exit", "Exit"}),
        menu("ID_mnuEdit", "Edit",
             {"ID_Cut", "Cu&t", "ID_Copy", "&Copy", "ID_Paste", "&Paste", "-", "ID_AddLine", "Add Line (Ctrl + End)",
              "ID_InsertLine", "Insert Line (Ctrl + Ins)", "ID_DeleteLine", "Delete Line (Ctrl + Del)", "ID_AbortEdit",
              "Abort Edit (Esc)", "-", "ID_CopyTablefromOtherTab", "Copy Table from &Other Tab",
              "ID_CopyTablefromOtherFile", "Copy Table from Other &File", "ID_ClearTable", "C&lear Table", "-",
              "ID_NewNetlistTab", "&New Netlist Tab...", "ID_DeleteNetlistTab", "Delete &Netlist Tab...",
              "ID_RenameNetlistTab", "&Rename Netlist Tab...", "-", "ID_Find", "Find..."}),
        menu("ID_mnuNetlistTables", "Netlist Tables",
             {"ID_ViewAllTables", "&View All Tables", "ID_HideAllTables", "&Hide All Tables", "-", "ID_Connectors",
              "&Connectors", "ID_Switches", "S&witches", "-", "ID_Wires", "W&ires", "ID_Pins", "&Pins", "ID_Splices",
              "&Splices", "-", "ID_Components", "C&omponents", "ID_TestParameters", "&Test Parameters", "-",
              "ID_ReversiblePairs", "&Reversible Pairs", "-", "ID_Groups", "&Groups", "-", "ID_Fixture",
              "&Fixture Connections", "-", "ID_Colors", "Wire/Group Co&lors"}),
        menu("ID_mnuSequence", "Sequence",
             {"ID_Sequence", "&Sequence", "ID_Descriptions", "Command Descriptions", "-", "ID_Messages", "&Messages"}),
        menu("ID_mnuWindow", "Window",
             {"ID_TileHorizontally", "Tile &Horizontally", "ID_TileVertically", "Tile &Vertically", "ID_Cascade",
              "&Cascade", "ID_Default", "Default", "ID_SaveNewDefault", "Save New Default"}),
        menu("ID_mnuTools", "Tools",
             {"ID_Compile", "&Compile", "ID_Download", "&Download", "-", "ID_Labels", "Edit &Labels", "-",
              "ID_TAVOSettings", "TAVO &Settings...", "-", "ID_MainToolbar", "&Main Toolbar", "ID_NetlistToolbar",
              "&Netlist Toolbar"}),
        menu("ID_mnuHelp", "Help",
             {"ID_Help", "TAVO Help", "ID_QuickStart", "Quick Start Guide", "ID_AnalyzerGuide", "Analyzer User Guide",
              "ID_ApplicationNotes", "Application Notes", "ID_WebSite", "Velkora Web Site", "ID_ZEVHelp",
              "ZEV User Guide", "-", "ID_AboutTAVO", "About TAVO"}),
        menu("ID_mnuZEV", "ZEV",
             {"ID_FeatureCodes", "Feature Codes...", "ID_AssemblyOrder", "Assembly Order...", "ID_PrintZEVData",
              "Print ZEV Data...", "ID_ZEVTestCompile", "ZEV Pre-Compile..."}),
        menu("ID_mnuPopNetlist", "PopNetlist",
             {"ID_NewNetlistTab", "New Netlist Tab", "ID_DeleteNetlistTab", "Delete Netlist Tab",
              "ID_RenameNetlistTab", "Rename Netlist Tab"}),
    };
}

}  // namespace

const std::vector<ToolDef>& toolDefinitions()
{
    static const std::vector<ToolDef> tools = buildTools();
    return tools;
}

const std::vector<MenuDef>& menuDefinitions()
{
    static const std::vector<MenuDef> menus = buildMenus();
    return menus;
}

const ToolDef* findToolDef(const QString& id)
{
    for (const ToolDef& d : toolDefinitions())
        if (d.id.compare(id, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const MenuDef* findMenuDef(const QString& id)
{
    for (const MenuDef& m : menuDefinitions())
        if (m.id.compare(id, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

const QStringList& netlistTableToolIds()
{
    static const QStringList ids = {
        QStringLiteral("ID_ViewAllTables"), QStringLiteral("ID_HideAllTables"), QStringLiteral("ID_Connectors"),
        QStringLiteral("ID_Wires"),         QStringLiteral("ID_Pins"),          QStringLiteral("ID_Splices"),
        QStringLiteral("ID_Components"),    QStringLiteral("ID_Groups"),        QStringLiteral("ID_Fixture"),
    };
    return ids;
}

}  // namespace toolbars
