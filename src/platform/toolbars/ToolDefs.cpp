/*
 * Holds the command vocabulary as two constant tables and answers lookups in them. The tool table
 * is expanded from the rows of ToolIds.def; the menu table is written out here and places those
 * tools under captions of its own. Both are built on first use and then handed out by reference,
 * so the find functions can return pointers straight into them. The toolbar layout code relies on
 * these lookups to check the IDs it reads from a file.
 */
#include "platform/toolbars/ToolDefs.h"

#include "platform/ToolIds.h"

namespace toolbars {

namespace {

ToolDef def(QLatin1StringView id, ToolKind kind, const char* caption, const char* category, const char* description,
            bool on = false)
{
    // Captions are decoded as Latin-1, one character per byte, so a row of ToolIds.def with text
    // beyond Latin-1 would come out garbled.
    return ToolDef{id, kind, QString::fromLatin1(caption), QString::fromLatin1(category),
                   QString::fromLatin1(description), on};
}

// The rows of the tool table (platform/ToolIds.def), in their order.
std::vector<ToolDef> buildTools()
{
    // Each row of ToolIds.def becomes one def() call with a trailing comma, so the list keeps the
    // order of the rows. __VA_OPT__ adds a comma only when a row has a further field: a row of
    // five fields leaves "on" at false, a row of six passes the sixth as "on".
    return {
#define TAVO_TOOL(id, kind, caption, category, description, ...) \
    def(toolid::id, ToolKind::kind, caption, category, description __VA_OPT__(, ) __VA_ARGS__),
#include "platform/ToolIds.def"
    };
}

// One placement of a menu: a tool with its caption in the menu, or a separator.
struct Item {
    QLatin1StringView id;  // empty for a separator
    const char* caption = "";
};
// Its default id is empty, and that is what menu() recognises a separator by.
constexpr Item sep{};

// The items name their tools through the toolid constants, so a misspelt ID fails to compile
// instead of leaving a dead menu entry. A separator gets the reserved ID and an empty caption, so
// code that walks the placements has to test for kSeparator before it looks up the tool.
MenuDef menu(QLatin1StringView id, const char* caption, std::initializer_list<Item> items)
{
    MenuDef m{id, QString::fromLatin1(caption), {}};
    for (const Item& item : items) {
        if (item.id.isEmpty())
            m.placements.append(Placement{kSeparator, QString()});
        else
            m.placements.append(Placement{item.id, QString::fromLatin1(item.caption)});
    }
    return m;
}

// A tool may be placed in more than one menu with a different caption in each: ID_NewNetlistTab is
// "&New Netlist Tab..." under Edit and "New Netlist Tab" in PopNetlist. Within a menu no access
// letter is used twice, which is why "S&witches" stands beside "&Splices"; a new entry needs a
// letter that is still free there. A menu added here does not show in the menu bar until
// defaultLayout() lists it too, as it does for all of these but ID_mnuPopNetlist.
std::vector<MenuDef> buildMenus()
{
    return {
        menu(toolid::ID_mnuFile, "File",
             {{toolid::ID_New, "New..."}, {toolid::ID_Open, "Open..."}, {toolid::ID_Save, "&Save"},
              {toolid::ID_SaveAs, "Save As..."}, {toolid::ID_SaveAsTemplate, "Save As Template..."},
              {toolid::ID_Close, "&Close"}, sep, {toolid::ID_ImportPID, "Import PID..."}, sep,
              {toolid::ID_Print, "Print..."}, sep, {toolid::ID_Properties, "Properties..."},
              {toolid::ID_Settings, "File Settings"}, sep, {toolid::ID_Exit, "Exit"}}),
        menu(toolid::ID_mnuEdit, "Edit",
             {{toolid::ID_Cut, "Cu&t"}, {toolid::ID_Copy, "&Copy"}, {toolid::ID_Paste, "&Paste"}, sep,
              {toolid::ID_AddLine, "Add Line (Ctrl + End)"}, {toolid::ID_InsertLine, "Insert Line (Ctrl + Ins)"},
              {toolid::ID_DeleteLine, "Delete Line (Ctrl + Del)"}, {toolid::ID_AbortEdit, "Abort Edit (Esc)"}, sep,
              {toolid::ID_CopyTablefromOtherTab, "Copy Table from &Other Tab"},
              {toolid::ID_CopyTablefromOtherFile, "Copy Table from Other &File"},
              {toolid::ID_ClearTable, "C&lear Table"}, sep, {toolid::ID_NewNetlistTab, "&New Netlist Tab..."},
              {toolid::ID_DeleteNetlistTab, "D&elete Netlist Tab..."},
              {toolid::ID_RenameNetlistTab, "&Rename Netlist Tab..."}, sep, {toolid::ID_Find, "Find..."}}),
        menu(toolid::ID_mnuNetlistTables, "Netlist Tables",
             {{toolid::ID_ViewAllTables, "&View All Tables"}, {toolid::ID_HideAllTables, "&Hide All Tables"}, sep,
              {toolid::ID_Connectors, "&Connectors"}, {toolid::ID_Switches, "S&witches"}, sep,
              {toolid::ID_Wires, "W&ires"}, {toolid::ID_Pins, "&Pins"}, {toolid::ID_Splices, "&Splices"}, sep,
              {toolid::ID_Components, "C&omponents"}, {toolid::ID_TestParameters, "&Test Parameters"}, sep,
              {toolid::ID_ReversiblePairs, "&Reversible Pairs"}, sep, {toolid::ID_Groups, "&Groups"}, sep,
              {toolid::ID_Fixture, "&Fixture Connections"}, sep, {toolid::ID_Colors, "Wire/Group Co&lors"}}),
        menu(toolid::ID_mnuSequence, "Sequence",
             {{toolid::ID_Sequence, "&Sequence"}, {toolid::ID_Descriptions, "Command Descriptions"}, sep,
              {toolid::ID_Messages, "&Messages"}}),
        menu(toolid::ID_mnuWindow, "Window",
             {{toolid::ID_TileHorizontally, "Tile &Horizontally"}, {toolid::ID_TileVertically, "Tile &Vertically"},
              {toolid::ID_Cascade, "&Cascade"}, {toolid::ID_Default, "Default"},
              {toolid::ID_SaveNewDefault, "Save New Default"}}),
        menu(toolid::ID_mnuTools, "Tools",
             {{toolid::ID_Compile, "&Compile"}, {toolid::ID_Download, "&Download"}, sep,
              {toolid::ID_Labels, "Edit &Labels"}, sep, {toolid::ID_TAVOSettings, "TAVO &Settings..."}, sep,
              {toolid::ID_MainToolbar, "&Main Toolbar"}, {toolid::ID_NetlistToolbar, "&Netlist Toolbar"}}),
        menu(toolid::ID_mnuHelp, "Help",
             {{toolid::ID_Help, "TAVO Help"}, {toolid::ID_QuickStart, "Quick Start Guide"},
              {toolid::ID_AnalyzerGuide, "Analyzer User Guide"}, {toolid::ID_ApplicationNotes, "Application Notes"},
              {toolid::ID_WebSite, "Velkora Web Site"}, {toolid::ID_ZEVHelp, "ZEV User Guide"}, sep,
              {toolid::ID_AboutTAVO, "About TAVO"}}),
        menu(toolid::ID_mnuZEV, "ZEV",
             {{toolid::ID_FeatureCodes, "Feature Codes..."}, {toolid::ID_AssemblyOrder, "Assembly Order..."},
              {toolid::ID_PrintZEVData, "Print ZEV Data..."}, {toolid::ID_ZEVTestCompile, "ZEV Pre-Compile..."}}),
        menu(toolid::ID_mnuPopNetlist, "PopNetlist",
             {{toolid::ID_NewNetlistTab, "New Netlist Tab"}, {toolid::ID_DeleteNetlistTab, "Delete Netlist Tab"},
              {toolid::ID_RenameNetlistTab, "Rename Netlist Tab"}}),
    };
}

}  // namespace

const std::vector<ToolDef>& toolDefinitions()
{
    // Built by the first call and not changed after that, so pointers to its elements stay good
    // while the program runs.
    static const std::vector<ToolDef> tools = buildTools();
    return tools;
}

const std::vector<MenuDef>& menuDefinitions()
{
    static const std::vector<MenuDef> menus = buildMenus();
    return menus;
}

// Scans the table from the start and returns the first match. The result carries the ID as the
// table spells it: "id_new" finds the tool whose id is "ID_New", and loadLayout() uses this to
// bring IDs from a file into one spelling.
const ToolDef* findToolDef(const QString& id)
{
    for (const ToolDef& d : toolDefinitions())
        if (d.id.compare(id, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

// Also gives null for a tool that exists but is not a menu with placements, such as ID_Save.
const MenuDef* findMenuDef(const QString& id)
{
    for (const MenuDef& m : menuDefinitions())
        if (m.id.compare(id, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

const QStringList& netlistTableToolIds()
{
    // The same tools in the same order as the "Netlist" toolbar of defaultLayout(), without its
    // separator, so a change to one probably concerns the other. Four entries of the Netlist
    // Tables menu are not among them: switches, test parameters, reversible pairs and colors.
    static const QStringList ids = {
        toolid::ID_ViewAllTables, toolid::ID_HideAllTables, toolid::ID_Connectors,
        toolid::ID_Wires,         toolid::ID_Pins,          toolid::ID_Splices,
        toolid::ID_Components,    toolid::ID_Groups,        toolid::ID_Fixture,
    };
    return ids;
}

}  // namespace toolbars
