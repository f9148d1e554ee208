// The command dispatcher: the shell's own steps of each command and the
// hand-over to the handlers other windows register.
#include "mainwindow_fixture.h"
#include "core/MainWindowCore.h"
#include "core/TableEditorForm.h"
#include "platform/toolbars/ToolDefs.h"
#include "shell/CommandRowRules.h"
#include "shell/ShellUi.h"
#include "shell/modToolStates.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace shelltest;

namespace {

// Exercises the main window's command entry point: a tool ID goes in through
// MainToolbars_ToolClick, and the checks look at which handler ran, which question or message
// appeared and how the toolbar state changed. Handlers registered by a test append to a shared
// list, so a command stopped by the dispatcher's own steps shows up as an empty list. Answers to
// questions are queued in prompts() before the click that uses them. Commands aimed at the active
// child window are checked with a table window that logs its calls. The closing test needs no
// window and checks the command rules against the tool table.
class Dispatcher : public MainWindowTest {
protected:
    // Records the handlers that ran.
    void Record(const QString& id, bool result = true)
    {
        // The entry is written before the result is returned, so a handler set to report false
        // still counts as having run. A plain click on ID_Compile leaves "ID_Compile:0", the
        // number being the state passed in.
        commands::registerHandler(id, [this, id, result](int state) {
            ran << QString("%1:%2").arg(id).arg(state);
            return result;
        });
    }
    QStringList ran;
};

TEST_F(Dispatcher, CompileIsRefusedWhileTheProgramHoldsZevData)
{
    NewProgram("Z.tvf");
    Record("ID_Compile");
    // One entry in this shared list is enough to have the compile refused. The same click gets
    // through to the handler once the list is cleared below, which ties the refusal to the list
    // alone.
    zev::FeatureCodeList() << "FC1,N1";
    main->MainToolbars_ToolClick("ID_Compile");
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(prompts().lastText(),
              path("Programs/Z.tvf") +
                  " currently contains ZEV data. Please run ZEV Test Compile first before compiling further.");
    EXPECT_EQ(prompts().lastTitle(), QString("Attempting to Compile ZEV Data"));
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation);
    zev::FeatureCodeList().clear();
    main->MainToolbars_ToolClick("ID_Compile");
    EXPECT_EQ(ran, QStringList{"ID_Compile:0"});
}

TEST_F(Dispatcher, DownloadWarnsOnlyAfterChangesSinceTheCompile)
{
    Record("ID_Download");
    struct Case {
        const char* name;
        bool changed;
        ports::Answer answer;
        bool runs;
    };
    const Case cases[] = {{"unchanged: no question", false, ports::Answer::OK, true},
                          {"changed, OK", true, ports::Answer::OK, true},
                          {"changed, Cancel", true, ports::Answer::Cancel, false}};
    for (const Case& c : cases) {
        ran.clear();
        prompts().shown.clear();
        modGlobals::g().ChangedSinceCompile = c.changed;
        // The answer is queued even for the unchanged case, where no question uses it up.
        prompts().answers.enqueue(c.answer);
        main->MainToolbars_ToolClick("ID_Download");
        EXPECT_EQ(!ran.isEmpty(), c.runs) << c.name;
        EXPECT_EQ(prompts().shown.size(), c.changed ? 1 : 0) << c.name;
        if (c.changed) {
            EXPECT_EQ(prompts().shown[0].title, QString("Compiling Warning"));
            EXPECT_EQ(prompts().shown[0].defaultButton, 2);
        }
        // Drops an answer nobody asked for. Otherwise the OK of the first case would answer the
        // second, the second's OK would answer the third in place of Cancel, and the download
        // would run there.
        prompts().answers.clear();
    }
}

TEST_F(Dispatcher, TableToolsShowTheirWindowAndMessagesLeavesTheWindowTools)
{
    NewProgram("T.tvf");
    auto& g = modGlobals::g();
    // Starts with the window tools off, so that finding ID_Cascade enabled later can only come
    // from the ID_Wires click, and finding it disabled shows that ID_Messages did not touch it.
    modToolStates::DisableWindowTools();
    main->MainToolbars_ToolClick("ID_Messages");
    EXPECT_TRUE(g.MainNetlist->MessageTable->TableForm->IsVisible());
    EXPECT_FALSE(tools->Enabled("ID_Cascade"));
    main->MainToolbars_ToolClick("ID_Wires");
    EXPECT_TRUE(g.CurrentNetlist->WireTable->TableForm->IsVisible());
    EXPECT_TRUE(tools->Enabled("ID_Cascade"));
}

TEST_F(Dispatcher, SequenceShowsAndHides)
{
    NewProgram("S.tvf");
    auto& g = modGlobals::g();
    tools->Click("ID_Sequence");
    EXPECT_TRUE(shell::state().SequenceShown);
    EXPECT_TRUE(g.MainNetlist->SequenceTable->TableForm->IsVisible());
    // The caption names what the next click will do, so it reads Hide while the window is shown
    // and goes back to Show after the second click.
    EXPECT_EQ(tools->Caption("ID_Sequence"), QString("Hide &Sequence"));
    EXPECT_TRUE(tools->Enabled("ID_Descriptions"));
    tools->Click("ID_Sequence");
    EXPECT_FALSE(shell::state().SequenceShown);
    EXPECT_FALSE(g.MainNetlist->SequenceTable->TableForm->IsVisible());
    EXPECT_EQ(tools->Caption("ID_Sequence"), QString("Show &Sequence"));
    EXPECT_FALSE(tools->Enabled("ID_Descriptions"));
}

// A table window in the workspace that records the members called on it.
class RecordingTableWindow : public QWidget, public TableEditorForm {
public:
    // The comma operator logs the call first and then yields true as the return value.
    bool SendEscape() override { return calls << "SendEscape", true; }
    bool ClearTable() override { return calls << "ClearTable", true; }
    bool cmdAdd_Click() override { return calls << "cmdAdd_Click", true; }
    QStringList calls;
};

TEST_F(Dispatcher, AbortEditAndClearTableSkipTheToolWindows)
{
    struct Case {
        const char* objectName;
        const char* caption;
        bool called;
    };
    // A window can be skipped for its object name or for its caption: the last row has an ordinary
    // name and is ruled out by "Debug Window" alone.
    const Case cases[] = {{"frmMessageTable", "Messages", true},      {"frmTabBar", "Tabs", false},
                          {"frmSettings", "Settings", false},         {"frmSequenceSplitter", "x", false},
                          {"dlgCustomizeToolbars", "x", false},       {"frmSomething", "Debug Window", false}};
    main->show();
    for (const Case& c : cases) {
        auto* w = new RecordingTableWindow;
        w->setObjectName(c.objectName);
        w->setWindowTitle(c.caption);
        QMdiSubWindow* sub = main->AddChildWindow(w);
        main->MDIArea()->setActiveSubWindow(sub);
        // Without the right active window, the rows that expect no SendEscape or ClearTable would
        // prove nothing.
        ASSERT_EQ(main->ActiveChild(), w);
        main->MainToolbars_ToolClick("ID_AbortEdit");
        main->MainToolbars_ToolClick("ID_ClearTable");
        main->MainToolbars_ToolClick("ID_AddLine");  // no window test
        const QStringList expected = c.called ? QStringList{"SendEscape", "ClearTable", "cmdAdd_Click"}
                                              : QStringList{"cmdAdd_Click"};
        EXPECT_EQ(w->calls, expected) << c.objectName;
        // Deleting the subwindow also deletes the table window inside it, so the calls must be
        // read before this. It also leaves no active window for the clicks after the loop.
        delete sub;
    }
    // No active window: nothing happens, no error escapes.
    main->MainToolbars_ToolClick("ID_AddLine");
    main->MainToolbars_ToolClick("ID_PrintFromToolbar");
}

TEST_F(Dispatcher, HandlersOfOtherWindowsAndIdsWithoutCommands)
{
    Record("ID_Print");
    Record("ID_Descriptions");
    Record("ID_ConfigureToolbars");
    main->MainToolbars_ToolClick("ID_Print");
    main->MainToolbars_ToolClick("ID_ConfigureToolbars");
    main->MainToolbars_ToolClick("ID_mnuFile");
    main->MainToolbars_ToolClick("ID_NoSuchTool");
    main->MainToolbars_ToolClick("id_print");  // IDs are compared exactly
    // ID_Descriptions has a handler registered, yet while this flag is set the click does not
    // reach it, which is why it is absent from the expected list.
    core::state().DescriptionsSwitching = true;
    main->MainToolbars_ToolClick("ID_Descriptions");
    EXPECT_EQ(ran, (QStringList{"ID_Print:0", "ID_ConfigureToolbars:0"}));
    EXPECT_TRUE(prompts().shown.isEmpty());

    // A handler that fails ends its command silently.
    commands::registerHandler("ID_Labels", [](int) -> bool { throw std::runtime_error("boom"); });
    main->MainToolbars_ToolClick("ID_Labels");
    EXPECT_TRUE(prompts().shown.isEmpty());
}

TEST_F(Dispatcher, ImportPidReportsANonImport)
{
    // The message depends on the handler's result: it runs, reports false, and the dispatcher then
    // tells the user.
    Record("ID_ImportPID", false);
    main->MainToolbars_ToolClick("ID_ImportPID");
    EXPECT_EQ(prompts().lastText(), QString("PID File Not Imported"));
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Information);
}

TEST_F(Dispatcher, GroupsTutorialNeedsTheGroupMethod)
{
    Record("ID_GroupsTutorial");
    // The method is tested before the hand-over, so the handler stays unrun until the value is
    // switched to true.
    modGlobals::g().ParamList->SetVal("Group", false);
    main->MainToolbars_ToolClick("ID_GroupsTutorial");
    EXPECT_EQ(prompts().lastText(), QString("The tutorial is only currently implemented for Group method."));
    EXPECT_EQ(prompts().lastTitle(), QString("Abort Operation"));
    EXPECT_TRUE(ran.isEmpty());
    modGlobals::g().ParamList->SetVal("Group", true);
    main->MainToolbars_ToolClick("ID_GroupsTutorial");
    EXPECT_EQ(ran, QStringList{"ID_GroupsTutorial:0"});
}

TEST_F(Dispatcher, SaveNewDefaultAsksFirst)
{
    Record("ID_SaveNewDefault");
    // Each click takes one answer in order: the first gets Cancel and stops, the second gets OK
    // and runs the handler.
    prompts().answers << ports::Answer::Cancel << ports::Answer::OK;
    main->MainToolbars_ToolClick("ID_SaveNewDefault");
    EXPECT_TRUE(ran.isEmpty());
    main->MainToolbars_ToolClick("ID_SaveNewDefault");
    EXPECT_EQ(ran.size(), 1);
    EXPECT_EQ(prompts().lastText(), QString("Do you want to change table size and location defaults?"));
}

TEST_F(Dispatcher, MainToolbarStateFollowsTheToolbar)
{
    // A child widget of a hidden window is never visible in Qt, so without this the check after
    // the click would pass whatever the click did.
    main->show();
    QToolBar* bar = main->toolbar("Main");
    ASSERT_NE(bar, nullptr);
    tools->Click("ID_MainToolbar");  // on -> off
    EXPECT_FALSE(bar->isVisible());
    bar->setVisible(true);  // shown again by other means
    // No click came in between, so the state has to follow the bar's visibility and not a count of
    // clicks.
    EXPECT_EQ(tools->State("ID_MainToolbar"), 1);
}

TEST_F(Dispatcher, UpdateControlsWithNoProgram)
{
    main->show();
    main->UpdateControls();
    EXPECT_TRUE(tools->Enabled("ID_New"));
    EXPECT_FALSE(tools->Enabled("ID_Compile"));
    EXPECT_FALSE(tools->Enabled("ID_AddLine"));  // no child window
    // New is available with no program open, but not during an edit; the controls are refreshed
    // again to pick up the flag.
    modGlobals::g().EditInProgress = true;
    main->UpdateControls();
    EXPECT_FALSE(tools->Enabled("ID_New"));
}

}  // namespace

// Every command of the tool table says what it does with a row being typed,
// so that no command runs past one unasked; a menu runs no command.
TEST(CommandRowRules, EveryCommandSaysWhatItDoesWithARowBeingTyped)
{
    for (const toolbars::ToolDef& d : toolbars::toolDefinitions()) {
        const bool menu = d.kind == toolbars::ToolKind::Menu;
        // The comparison works both ways: a command without a rule fails, and so does a menu that
        // has one.
        EXPECT_EQ(shell::RowRuleOf(d.id).has_value(), !menu) << d.id.toStdString();
    }
    // Each window tool names the window it brings forward.
    for (const toolbars::ToolDef& d : toolbars::toolDefinitions()) {
        const auto r = shell::RowRuleOf(d.id);
        // Menus have no rule, so the optional is tested before it is read. ID_Sequence is exempt
        // from having to name a window here.
        if (r && r->kept == shell::RowKept::ShownWindow && d.id != "ID_Sequence") {
            EXPECT_TRUE(shell::TableShownBy(d.id).has_value()) << d.id.toStdString();
        }
    }
}
