// The tool-state rules: which commands are usable for an open program, for no
// program, and after each kind of event.
#include "shell_support.h"
#include "shell/modGlobalsShell.h"
#include "shell/modToolStates.h"
#include "programfile/CompiledImage.h"
#include "programfile/modFileManagement.h"

#include <QAction>

using namespace shelltest;

namespace {

// One row of the open-program table. Each row names only the tools its rule is about: an empty
// list makes no claim about other tools, and the checks shared by all rows still run.
struct ForFileCase {
    const char* name;
    const char* file;       // the program's file name
    bool group;             // parameter "Group"
    int switches;           // parameter "Switches"
    int netlists;           // netlists in the program
    int compiled;           // a ".bin" beside the program: 1 its own image, 2 another's
    QStringList enabled;    // tools enabled afterwards
    QStringList disabled;   // tools disabled afterwards
};

// Joins the shell fixture, which supplies main_, netlist_ and path(), to a row of ForFileCase, so
// that each row runs as its own test on a fresh fixture.
class ForFile : public ShellTest, public ::testing::WithParamInterface<ForFileCase> {};

// Builds the program state a row describes, switches the tools off, calls the routine once and
// compares. The routine takes no arguments, so everything it decides on must be in modGlobals or
// on disk before the call.
TEST_P(ForFile, SetsTheStatesOfAnOpenProgram)
{
    const ForFileCase& c = GetParam();
    UseBareTools();
    auto& g = modGlobals::g();
    // The first netlist is MAIN and later ones are numbered from 1, so a row with 2 netlists gets
    // MAIN and N1.
    for (int i = 0; i < c.netlists; ++i) AddNetlist(i == 0 ? QString("MAIN") : QString("N%1").arg(i));
    g.ProgramFilePath = path(c.file);
    g.ParamList->SetVal("Group", c.group);
    g.ParamList->SetVal("Switches", qint16(c.switches));
    // Any nonzero value puts a file beside the program, so P.tvf gets P.bin. One byte is enough,
    // as these rows only need the file to exist.
    if (c.compiled) WriteFile(modFileManagement::StripExtension(g.ProgramFilePath) + ".bin", "x");
    // Only value 1 also records the image as this program's own. With 2 the file exists but is
    // unrecorded, and the matching row expects Download to stay off: existence alone must not
    // enable it.
    if (c.compiled == 1) compiledimage::Record(modFileManagement::StripExtension(g.ProgramFilePath) + ".bin");
    // Every tool off first, so "keeps its state" shows as still off.
    for (const QString& id : main_->Ids()) main_->SetEnabled(id, false);
    // The netlist toolbar holds its own enabled states, so it needs clearing separately. Otherwise
    // its Connectors check below could pass on a leftover state.
    for (const QString& id : netlist_->Ids()) netlist_->SetEnabled(id, false);

    modToolStates::SetToolStatesForFile();

    for (const QString& id : c.enabled) EXPECT_TRUE(main_->Enabled(id)) << c.name << ": " << id.toStdString();
    for (const QString& id : c.disabled) EXPECT_FALSE(main_->Enabled(id)) << c.name << ": " << id.toStdString();
    EXPECT_EQ(main_->State("ID_NetlistToolbar"), 1);
    EXPECT_TRUE(shell::tabBar().TabsVisible());
    EXPECT_EQ(modGlobals::StatusPanelText(2), g.ProgramFilePath);
    // The netlist toolbar's copies follow the group method.
    EXPECT_TRUE(netlist_->Enabled("ID_Connectors"));
    // Connectors is on under both methods, while Wires is on only when Group is false, so the two
    // checks together show that the method was applied to this toolbar too.
    EXPECT_EQ(netlist_->Enabled("ID_Wires"), !c.group) << c.name;
}

// Expected on in the zev row and off in the tvf and no-extension rows, so a tool added here is
// checked in both directions.
const QStringList kZevTools = {"ID_FeatureCodes", "ID_AssemblyOrder", "ID_PrintZEVData", "ID_ZEVTestCompile"};
// The tools that go off under the group method. The test of every path to the table tools further
// down uses this list too, so a change here affects both.
const QStringList kWiresMethodTools = {"ID_Wires", "ID_Components", "ID_ReversiblePairs", "ID_Pins", "ID_Splices"};

// The compiled column is an int: false and true in the rows become 0 and 1, and the row for
// another program's image writes 2. The first row uses P.ZeV to show that the extension is matched
// without regard to case: the ZEV tools come on while Compile and Download stay off.
INSTANTIATE_TEST_SUITE_P(
    Rules, ForFile,
    ::testing::Values(
        ForFileCase{"zev in mixed case", "P.ZeV", false, 0, 1, false, kZevTools, {"ID_Compile", "ID_Download"}},
        ForFileCase{"tvf", "P.tvf", false, 1, 1, false, QStringList{"ID_Compile", "ID_Switches"} + kWiresMethodTools,
                    kZevTools},
        ForFileCase{"switches 2", "P.tvf", false, 2, 1, false, {}, {"ID_Switches"}},
        ForFileCase{"group method has no wires tools", "P.tvf", true, 0, 1, false,
                    {"ID_GroupsTutorial", "ID_Groups", "ID_Fixture"}, kWiresMethodTools},
        ForFileCase{"wires method has no tutorial", "P.tvf", false, 0, 1, false, {}, {"ID_GroupsTutorial"}},
        ForFileCase{"one netlist keeps the tab tools", "P.tvf", false, 0, 1, false, {},
                    {"ID_DeleteNetlistTab", "ID_RenameNetlistTab"}},
        ForFileCase{"two netlists", "P.tvf", false, 0, 2, false, {"ID_DeleteNetlistTab", "ID_RenameNetlistTab"}, {}},
        ForFileCase{"compiled program present", "P.tvf", false, 0, 1, true, {"ID_Download"}, {}},
        ForFileCase{"a compiled program not its own", "P.tvf", false, 0, 1, 2, {}, {"ID_Download"}},
        ForFileCase{"no extension is no zev", "PLAIN", false, 0, 1, false, {"ID_Compile"}, kZevTools}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and requires
        // names to be unique within the suite. "switches 2" becomes "switches_2", so two rows must
        // not differ in punctuation alone.
        std::string n = info.param.name;
        // The cast in the test below matters because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class ToolStates : public ShellTest {};

TEST_F(ToolStates, NoFileDisablesTheProgramToolsAndLeavesTheRest)
{
    UseBareTools();
    // Seeds panel 3 with a text of its own, so the later comparison shows that the routine did not
    // overwrite it.
    modGlobals::SetStatusPanelText(3, "keep me");
    modToolStates::SetToolStatesNoFile();
    for (const char* id : {"ID_Save", "ID_SaveAs", "ID_Close", "ID_Cut", "ID_AddLine", "ID_NewNetlistTab",
                           "ID_DeleteNetlistTab", "ID_Connectors", "ID_Wires", "ID_Switches", "ID_Sequence",
                           "ID_Compile", "ID_Download", "ID_Labels", "ID_ZEVTestCompile", "ID_Cascade",
                           "ID_GroupsTutorial"})
        EXPECT_FALSE(main_->Enabled(id)) << id;
    for (const char* id : {"ID_New", "ID_Open", "ID_Exit", "ID_Find", "ID_MainToolbar", "ID_Help", "ID_AboutTAVO"})
        EXPECT_TRUE(main_->Enabled(id)) << id;
    EXPECT_FALSE(netlist_->Enabled("ID_Wires"));
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString("keep me"));
    // The opposite of the open-program case, where the tabs must be visible.
    EXPECT_FALSE(shell::tabBar().TabsVisible());
}

// A routine is a plain function pointer without arguments, so a row can hold only a routine that
// finds its input in shared state.
struct SmallCase {
    const char* name;
    void (*routine)();
    QStringList enabled;
    QStringList disabled;
};

class SmallRoutines : public ShellTest, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallRoutines, WriteTheirTools)
{
    const SmallCase& c = GetParam();
    UseBareTools();
    // Start from the opposite of what the routine writes.
    for (const QString& id : c.enabled) main_->SetEnabled(id, false);
    // Presetting the opposite makes each listed tool prove a write. For "edit begins",
    // ID_AbortEdit starts off and ID_Compile starts on, and the routine has to flip both.
    for (const QString& id : c.disabled) main_->SetEnabled(id, true);
    c.routine();
    for (const QString& id : c.enabled) EXPECT_TRUE(main_->Enabled(id)) << c.name << ": " << id.toStdString();
    for (const QString& id : c.disabled) EXPECT_FALSE(main_->Enabled(id)) << c.name << ": " << id.toStdString();
    // Catches a routine that returns with redrawing of the main toolbars still switched off.
    EXPECT_TRUE(main_->Redraw());
}

// The edit rows mirror each other: what one enables the other disables. No row sets a program file
// name, so how Compile depends on the file type is left to the test on ended edits.
INSTANTIATE_TEST_SUITE_P(
    Rules, SmallRoutines,
    ::testing::Values(
        SmallCase{"line tools on", &modToolStates::EnableLineTools,
                  {"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_CopyTablefromOtherTab",
                   "ID_CopyTablefromOtherFile", "ID_ClearTable"},
                  {}},
        SmallCase{"line tools off", &modToolStates::DisableLineTools, {},
                  {"ID_AddLine", "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile", "ID_ClearTable"}},
        SmallCase{"edit begins", &modToolStates::EnableEditStateTools, {"ID_AbortEdit"}, {"ID_Compile"}},
        SmallCase{"edit ends", &modToolStates::DisableEditStateTools, {"ID_Compile"}, {"ID_AbortEdit"}},
        SmallCase{"window tools on", &modToolStates::EnableWindowTools,
                  {"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade", "ID_Default", "ID_SaveNewDefault"}, {}},
        SmallCase{"manual tab", &modToolStates::DisableTableWindowTools, {},
                  {"ID_Wires", "ID_Switches", "ID_Colors", "ID_Connectors", "ID_Groups"}},
        SmallCase{"group method", &modToolStates::SetGroupMethodTableTools, {"ID_Groups", "ID_Colors"},
                  {"ID_Wires", "ID_ReversiblePairs"}},
        SmallCase{"find", &modToolStates::EnableFindTool, {"ID_Find"}, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A tab's table tools leave the arranging tools to the windows on screen:
// Tile and Cascade come with "Default" on an ordinary tab, and the manual
// tab does not take them away.
TEST_F(ToolStates, TableWindowToolsArrangeOnlyWhenDefaultIsOn)
{
    UseBareTools();
    // Default acts as the gate here. With both tools off, the first call must leave Cascade off;
    // once Default is on, the same call must bring Cascade on.
    main_->SetEnabled("ID_Default", false);
    main_->SetEnabled("ID_Cascade", false);
    modToolStates::EnableTableWindowTools();
    EXPECT_FALSE(main_->Enabled("ID_Cascade"));
    main_->SetEnabled("ID_Default", true);
    modToolStates::EnableTableWindowTools();
    EXPECT_TRUE(main_->Enabled("ID_Cascade"));
    modToolStates::DisableTableWindowTools();
    EXPECT_TRUE(main_->Enabled("ID_Cascade"));
    EXPECT_TRUE(main_->Enabled("ID_TileVertically"));
}

// Opening a program, choosing a tab and the method chosen in the settings
// set the table tools by one rule, whatever they were before.
TEST_F(ToolStates, TableToolsFollowTheMethodAndSwitchesOnEveryPath)
{
    // Each row pairs a routine with the parameters it reads and the method it should end in. The
    // two settings routines impose a method themselves, so their rows leave the parameters alone.
    const struct {
        const char* name;
        void (*path)();
        int group;     // -1: the routine's own method
        int switches;  // -1: the routine leaves the tool alone
        bool groupMethod;
    } cases[] = {
        {"open, group", &modToolStates::SetToolStatesForFile, 1, 0, true},
        {"open, wires with switches", &modToolStates::SetToolStatesForFile, 0, 1, false},
        {"tab, group with switches", &modToolStates::EnableTableWindowTools, 1, 1, true},
        {"tab, wires", &modToolStates::EnableTableWindowTools, 0, 0, false},
        {"settings, group method", &modToolStates::SetGroupMethodTableTools, -1, -1, true},
        {"settings, wires method", &modToolStates::EnableAllTableTools, -1, -1, false},
    };
    for (const auto& c : cases) {
        // Running each path from all off and from all on exposes a missing write: a routine that
        // forgets to enable Wires would pass from all on but fail from all off.
        for (bool before : {false, true}) {
            UseBareTools();
            AddNetlist("MAIN");
            if (c.group >= 0) modGlobals::g().ParamList->SetVal("Group", c.group == 1);
            if (c.switches >= 0) modGlobals::g().ParamList->SetVal("Switches", qint16(c.switches));
            for (const QString& id : main_->Ids()) main_->SetEnabled(id, before);
            for (const QString& id : netlist_->Ids()) netlist_->SetEnabled(id, before);
            c.path();
            const std::string at = std::string(c.name) + (before ? ", all on before" : ", all off before");
            for (const QString& id : kWiresMethodTools)
                EXPECT_EQ(main_->Enabled(id), !c.groupMethod) << at << " " << id.toStdString();
            for (const char* id : {"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components"})
                EXPECT_EQ(netlist_->Enabled(id), !c.groupMethod) << at << " tab bar " << id;
            EXPECT_EQ(main_->Enabled("ID_GroupsTutorial"), c.groupMethod) << at;
            for (const char* id : {"ID_Connectors", "ID_Groups", "ID_Fixture"}) {
                EXPECT_TRUE(main_->Enabled(id)) << at << " " << id;
                EXPECT_TRUE(netlist_->Enabled(id)) << at << " tab bar " << id;
            }
            // With -1 the tool must keep its earlier state, so both values of before are expected
            // in turn. Otherwise 1 means on and 0 means off, under the group method as well.
            EXPECT_EQ(main_->Enabled("ID_Switches"), c.switches < 0 ? before : c.switches == 1) << at;
            // Each pass adds MAIN again and may skip setting Group or Switches, so the globals are
            // reset to keep one pass from feeding the next.
            modGlobals::ResetState();
        }
    }
}

// An edit that ends gives Compile back, except to a program with ZEV data,
// which is compiled through the ZEV test compile.
TEST_F(ToolStates, AnEditEndedGivesCompileBackOnlyWithoutZevData)
{
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // are then built from plain braces.
    for (const auto& [file, compile] : {std::pair{"P.tvf", true}, {"P.zev", false}, {"P.ZeV", false}}) {
        UseBareTools();
        modGlobals::g().ProgramFilePath = path(file);
        modToolStates::SetToolStatesForFile();
        // Fixes the starting point before the edit. If this fails, the later comparisons would say
        // nothing about the edit, so the test stops.
        ASSERT_EQ(main_->Enabled("ID_Compile"), compile) << file;
        modToolStates::EnableEditStateTools();
        EXPECT_FALSE(main_->Enabled("ID_Compile")) << file;
        // Ending the edit must not simply switch Compile on: P.zev enters the edit with it off and
        // must leave with it off.
        modToolStates::DisableEditStateTools();
        EXPECT_EQ(main_->Enabled("ID_Compile"), compile) << file;
        EXPECT_FALSE(main_->Enabled("ID_AbortEdit")) << file;
    }
}

TEST_F(ToolStates, NetlistTabToolsMoveThePopupItemsToo)
{
    UseBareTools();
    // A new QAction starts enabled, so finding del disabled after the first call can only come
    // from the routine.
    QAction del, ren;
    shell::ui().mnuPopDeleteNetlist = &del;
    shell::ui().mnuPopRenameNetlist = &ren;
    modToolStates::DisableNetlistTabTools();
    EXPECT_FALSE(del.isEnabled());
    EXPECT_FALSE(main_->Enabled("ID_RenameNetlistTab"));
    modToolStates::EnableNetlistTabTools();
    EXPECT_TRUE(ren.isEnabled());
    EXPECT_TRUE(main_->Enabled("ID_DeleteNetlistTab"));
}

TEST_F(ToolStates, ModelReachesTheRoutinesThroughItsHooks)
{
    UseBareTools();
    // Connects the model's calls to the tool routines, so it has to run before SetDataChanged can
    // be expected to move Save.
    modToolStates::installHooks();
    main_->SetEnabled("ID_Save", false);
    modGlobals::SetDataChanged(true);
    EXPECT_TRUE(main_->Enabled("ID_Save"));
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
    modGlobals::SetDataChanged(false);
    EXPECT_FALSE(main_->Enabled("ID_Save"));
    // Clearing the changed flag turns Save off but leaves ChangedSinceCompile set: data no longer
    // waiting to be saved can still be newer than the last compile.
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);

    modGlobals::EnableWindowTools();
    EXPECT_TRUE(main_->Enabled("ID_Cascade"));
    modGlobals::DisableWindowTools();
    EXPECT_FALSE(main_->Enabled("ID_Cascade"));
    modGlobals::DisableLineTools();
    EXPECT_FALSE(main_->Enabled("ID_AddLine"));
    modGlobals::hooks().EnableLineTools();
    EXPECT_TRUE(main_->Enabled("ID_AddLine"));
    modGlobals::hooks().SetStatusPanelText(3, "Wires Table: 12 Records");
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString("Wires Table: 12 Records"));
    // The hooks are shared state reached by reference, so they are emptied here to keep these
    // routes from staying installed for later tests.
    modGlobals::hooks() = ShellHooks{};
}

}  // namespace
