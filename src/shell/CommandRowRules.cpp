#include "shell/CommandRowRules.h"

#include "model/CTable.h"
#include "platform/ToolIds.h"

#include <QHash>

namespace shell {

namespace {

using core::RowsInEdit;

struct Entry {
    QLatin1StringView id;
    RowsInEdit rule;
    RowKept kept = RowKept::None;
};

// Every command of the tool table. Store: the command reads the tables, or
// changes them beyond the row being typed (saving, printing, compiling,
// copying or importing tables, the settings that lay the windows out again,
// renaming or deleting a netlist, the ZEV data). End: the command hides or
// takes down windows (the tutorial, Hide All). EndPastItsQuestions: the
// command discards the tables or hides the windows after questions of its
// own (the save question, a file or a name to choose: New, Open, Close,
// Exit, a new tab); a Cancel there leaves the rows as they were typed.
// LeaveGrid: the command brings a window forward and the keys go there,
// the other windows staying on screen. Keep: the command works in the window
// in edit, changes nothing on screen but a dialog of its own, or leaves the
// program.
const Entry kRules[] = {
    {toolid::ID_New, RowsInEdit::EndPastItsQuestions},
    {toolid::ID_Open, RowsInEdit::EndPastItsQuestions},
    {toolid::ID_Save, RowsInEdit::Store},
    {toolid::ID_SaveAs, RowsInEdit::Store},
    {toolid::ID_SaveAsTemplate, RowsInEdit::Store},
    {toolid::ID_Close, RowsInEdit::EndPastItsQuestions},
    {toolid::ID_ImportPID, RowsInEdit::Store},
    {toolid::ID_Print, RowsInEdit::Store},
    {toolid::ID_Properties, RowsInEdit::Keep},
    {toolid::ID_Settings, RowsInEdit::Store},
    {toolid::ID_Exit, RowsInEdit::EndPastItsQuestions},
    {toolid::ID_Cut, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_Copy, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_Paste, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_AddLine, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_InsertLine, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_DeleteLine, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_AbortEdit, RowsInEdit::Keep},
    {toolid::ID_CopyTablefromOtherTab, RowsInEdit::Store},
    {toolid::ID_CopyTablefromOtherFile, RowsInEdit::Store},
    {toolid::ID_NewNetlistTab, RowsInEdit::EndPastItsQuestions},
    {toolid::ID_DeleteNetlistTab, RowsInEdit::Store},
    {toolid::ID_RenameNetlistTab, RowsInEdit::Store},
    {toolid::ID_ClearTable, RowsInEdit::LeaveGrid, RowKept::ActiveWindow},
    {toolid::ID_ViewAllTables, RowsInEdit::LeaveGrid},
    {toolid::ID_HideAllTables, RowsInEdit::End},
    {toolid::ID_Connectors, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Switches, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Wires, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Pins, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Splices, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Components, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_TestParameters, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Groups, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Fixture, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Colors, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_ReversiblePairs, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Sequence, RowsInEdit::End, RowKept::ShownWindow},
    {toolid::ID_Messages, RowsInEdit::LeaveGrid, RowKept::ShownWindow},
    {toolid::ID_Descriptions, RowsInEdit::Keep},
    {toolid::ID_Compile, RowsInEdit::Store},
    {toolid::ID_Download, RowsInEdit::Keep},
    {toolid::ID_TAVOSettings, RowsInEdit::Keep},
    {toolid::ID_MainToolbar, RowsInEdit::Keep},
    {toolid::ID_NetlistToolbar, RowsInEdit::Keep},
    {toolid::ID_Labels, RowsInEdit::Keep},
    {toolid::ID_TileHorizontally, RowsInEdit::Keep},
    {toolid::ID_TileVertically, RowsInEdit::Keep},
    {toolid::ID_Cascade, RowsInEdit::Keep},
    {toolid::ID_Help, RowsInEdit::Keep},
    {toolid::ID_AboutTAVO, RowsInEdit::Keep},
    {toolid::ID_GroupsTutorial, RowsInEdit::End},
    {toolid::ID_FeatureCodes, RowsInEdit::Store},
    {toolid::ID_ZEVHelp, RowsInEdit::Keep},
    {toolid::ID_ZEVTestCompile, RowsInEdit::Store},
    {toolid::ID_AssemblyOrder, RowsInEdit::Store},
    {toolid::ID_PrintZEVData, RowsInEdit::Store},
    {toolid::ID_PrintFromToolbar, RowsInEdit::Store},
    {toolid::ID_ConfigureToolbars, RowsInEdit::Keep},
    {toolid::ID_Default, RowsInEdit::Keep},
    {toolid::ID_SaveNewDefault, RowsInEdit::Keep},
    {toolid::ID_Find, RowsInEdit::Keep},
    {toolid::ID_QuickStart, RowsInEdit::Keep},
    {toolid::ID_AnalyzerGuide, RowsInEdit::Keep},
    {toolid::ID_ApplicationNotes, RowsInEdit::Keep},
    {toolid::ID_WebSite, RowsInEdit::Keep},
};

struct Shown {
    QLatin1StringView id;
    ShownTable table;
};

const Shown kShown[] = {
    {toolid::ID_Connectors, {tblConnector, false, true}},
    {toolid::ID_Switches, {tblSwitches, false, true}},
    {toolid::ID_Wires, {tblWire, false, true}},
    {toolid::ID_Pins, {tblPin, false, true}},
    {toolid::ID_Splices, {tblSplice, false, true}},
    {toolid::ID_Components, {tblComponent, false, true}},
    {toolid::ID_TestParameters, {tblTestParameter, true, true}},
    {toolid::ID_ReversiblePairs, {tblReversible, false, true}},
    {toolid::ID_Groups, {tblGroups, false, true}},
    {toolid::ID_Fixture, {tblFixture, false, true}},
    {toolid::ID_Colors, {tblColor, true, true}},
    {toolid::ID_Messages, {tblMessage, true, false}},
};

}  // namespace

std::optional<CommandRowRule> RowRuleOf(const QString& toolId)
{
    static const QHash<QString, CommandRowRule> rules = [] {
        QHash<QString, CommandRowRule> h;
        for (const Entry& e : kRules) h.insert(QString(e.id), CommandRowRule{e.rule, e.kept});
        return h;
    }();
    const auto it = rules.constFind(toolId);
    if (it == rules.constEnd()) return std::nullopt;
    return *it;
}

std::optional<ShownTable> TableShownBy(const QString& toolId)
{
    for (const Shown& s : kShown)
        if (toolId == s.id) return s.table;
    return std::nullopt;
}

}  // namespace shell
