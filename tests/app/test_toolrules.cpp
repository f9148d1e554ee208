// Which commands the user can click follows the program: its method and
// switch programming (on opening it, on every tab, at once after File
// Settings), its ZEV data (Compile stays off through every edit), and the
// windows on screen on the tab chosen, the manual netlists' tab among them.
#include "app_fixture.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmCopyDetail.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmRenameNetlist.h"
#include "shell/frmTabBar.h"
#include "shell/modNetlistTabs.h"

#include "support/netlists.h"

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace shelltest;

namespace {

const QStringList kWiresMethodTools = {"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_ReversiblePairs"};
const QStringList kNetlistCopies = {"ID_Wires", "ID_Pins", "ID_Splices", "ID_Components"};
const QStringList kWindowTools = {"ID_TileHorizontally", "ID_TileVertically", "ID_Cascade", "ID_Default",
                                  "ID_SaveNewDefault"};

class ToolRules : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        shell::InstallMainWindowFrame(*main);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }

    // File > Settings: the method and switch programming chosen, then OK.
    void ChooseSettings(bool group, bool switches, bool manualNetlists = false)
    {
        bool acted = false;
        WhenShown<frmSettings>([&acted, group, switches, manualNetlists](frmSettings& d) {
            acted = true;
            (group ? d.optGroup : d.optWires)->setChecked(true);
            d.chkSwitches->setChecked(switches);
            if (manualNetlists) d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        ASSERT_TRUE(acted);
    }

    // A click on the tab of netlist name.
    void ChooseTab(const QString& name)
    {
        ClickTab(name);
        ASSERT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), name);
    }

    // The tools that differ from the method and switch programming, on the
    // main window and on the tab bar's copies ("" when none).
    QString TableToolFaults(bool group, bool switches) const
    {
        QStringList faults;
        auto expect = [&faults](const toolbars::ToolCollection* c, const QString& id, bool on, const char* where) {
            if (c->Enabled(id) != on) faults << QString("%1 %2 %3").arg(where, id, on ? "off" : "on");
        };
        for (const QString& id : kWiresMethodTools) expect(tools, id, !group, "main");
        for (const QString& id : kNetlistCopies) expect(main->NetlistToolbars, id, !group, "tab bar");
        for (const char* id : {"ID_Connectors", "ID_Groups", "ID_Fixture"}) {
            expect(tools, id, true, "main");
            expect(main->NetlistToolbars, id, true, "tab bar");
        }
        expect(tools, "ID_Switches", switches, "main");
        expect(tools, "ID_GroupsTutorial", group, "main");
        return faults.join("; ");
    }

    QString WindowToolsShown() const
    {
        QStringList on;
        for (const QString& id : kWindowTools)
            if (tools->Enabled(id)) on << id;
        return on.join(",");
    }

    // The window of a table of the current netlist, shown through its tool
    // and its grid focused as a click on it focuses it.
    TableEditorTemplate* Open(const char* tool, qint16 table)
    {
        trigger(tool);
        CTable* t = modGlobals::g().CurrentNetlist->GetTable(table);
        auto* w = t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
        EXPECT_NE(w, nullptr) << tool;
        if (!w || !w->TDBGrid1) return w;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        return w;
    }
    void Key(TableEditorTemplate* w, int key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) editor = cb->lineEdit();
        QTest::keyClick(editor ? editor : static_cast<QWidget*>(w->TDBGrid1), Qt::Key(key), mods);
        QApplication::processEvents();
    }
};

}  // namespace

// File Settings sets the table tools of the method chosen at once (the
// groups tutorial among them), and every tab chosen afterwards keeps them.
TEST_F(ToolRules, TableToolsFollowTheSettingsOnEveryTab)
{
    NewProgram("Method.tvf");
    showMainWindow();
    QString n1 = QStringLiteral("N1");
    modNetlistTabs::AddNetlist(n1);
    const struct {
        const char* name;
        bool group;
        bool switches;
    } cases[] = {{"group method", true, false},
                 {"wires method", false, false},
                 {"wires method, switch programming", false, true},
                 {"group method, switch programming", true, true},
                 {"group method again", true, false}};
    for (const auto& c : cases) {
        ChooseSettings(c.group, c.switches);
        EXPECT_EQ(TableToolFaults(c.group, c.switches), "") << c.name << ", after File Settings";
        for (const char* tab : {"MAIN", "N1", "MAIN"}) {
            ChooseTab(tab);
            EXPECT_EQ(TableToolFaults(c.group, c.switches), "") << c.name << ", tab " << tab;
        }
    }
}

// Opening a program sets the table tools by its own settings, whatever the
// program open before it used.
TEST_F(ToolRules, OpeningAProgramSetsTheToolsOfItsMethod)
{
    NewProgram("Group.tvf");
    ChooseSettings(true, true);
    trigger("ID_Save");
    NewProgram("Wires.tvf");  // the template's wires method, no switches
    const struct {
        const char* file;
        bool group;
        bool switches;
    } opens[] = {{"Group.tvf", true, true}, {"Wires.tvf", false, false}, {"Group.tvf", true, true}};
    for (const auto& o : opens) {
        prompts().fileNames.enqueue(path(QString("Programs/") + o.file));
        trigger("ID_Open");
        ASSERT_EQ(modGlobals::g().ProgramFilePath, path(QString("Programs/") + o.file));
        EXPECT_EQ(TableToolFaults(o.group, o.switches), "") << o.file;
    }
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
}

// A program with ZEV data is compiled through the ZEV test compile: an edit
// leaves its Compile as opening it left it. Any other program gets Compile
// back when the edit ends.
TEST_F(ToolRules, AnEditEndedLeavesCompileAsTheProgramHasIt)
{
    const struct {
        const char* file;
        bool compile;
    } cases[] = {{"Plain.tvf", true}, {"Patterns.zev", false}};
    for (const auto& c : cases) {
        NewProgram(c.file);
        showMainWindow();
        ASSERT_EQ(tools->Enabled("ID_Compile"), c.compile) << c.file;
        TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
        ASSERT_NE(w, nullptr);
        Key(w, Qt::Key_End, Qt::ControlModifier);
        for (int key : {'J', '1'}) Key(w, key);
        ASSERT_TRUE(modGlobals::g().EditInProgress) << c.file;
        EXPECT_FALSE(tools->Enabled("ID_Compile")) << c.file << ", while typing";
        for (int key : {int(Qt::Key_Tab), int('1'), int('2'), int(Qt::Key_Down)}) Key(w, key);
        ASSERT_FALSE(modGlobals::g().EditInProgress) << c.file;
        ASSERT_EQ(modGlobals::g().MainNetlist->ConnectorTable->RowCount(), 1) << c.file;
        EXPECT_EQ(tools->Enabled("ID_Compile"), c.compile) << c.file << ", after the row";
        trigger("ID_Save");
        EXPECT_EQ(tools->Enabled("ID_Compile"), c.compile) << c.file << ", after Save";
        trigger("ID_Close");
    }
}

// The window tools follow the windows on screen after a tab is chosen: the
// manual netlists' tab shows its own two windows, which Tile and Cascade
// arrange like any others.
TEST_F(ToolRules, WindowToolsFollowTheWindowsOnTheManualTab)
{
    NewProgram("Manual.tvf");
    showMainWindow();
    ChooseSettings(false, false, true);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    ASSERT_EQ(modGlobals::g().CurrentNetlist, manual);
    EXPECT_EQ(WindowToolsShown(), kWindowTools.join(",")) << "made in File Settings";

    ChooseTab("MAIN");  // no window open there
    EXPECT_EQ(WindowToolsShown(), "") << "MAIN";
    ChooseTab(modNetlists::ManualName);
    ASSERT_TRUE(manual->CodeTable->TableForm->IsVisible());
    ASSERT_TRUE(manual->FixtureTable->TableForm->IsVisible());
    EXPECT_EQ(WindowToolsShown(), kWindowTools.join(",")) << "manual tab chosen";
    trigger("ID_Cascade");
    trigger("ID_TileHorizontally");
    EXPECT_EQ(WindowToolsShown(), kWindowTools.join(",")) << "arranged";

    // MAIN with a window of its own, then back.
    ChooseTab("MAIN");
    trigger("ID_Connectors");
    EXPECT_EQ(WindowToolsShown(), kWindowTools.join(",")) << "MAIN with its connectors";
    ChooseTab(modNetlists::ManualName);
    EXPECT_EQ(WindowToolsShown(), kWindowTools.join(",")) << "manual tab again";
}

// The status bar's record count belongs to the window on screen: a tab with
// no window open leaves it empty, and coming back shows the window's count.
TEST_F(ToolRules, TheRecordCountFollowsTheTabChosen)
{
    NewProgram("Counts.tvf");
    showMainWindow();
    QString n1 = QStringLiteral("N1");
    modNetlistTabs::AddNetlist(n1);
    ChooseTab("MAIN");
    Open("ID_Connectors", 3);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Connectors: 0 Records");

    ChooseTab("N1");  // no window open there
    EXPECT_EQ(modGlobals::StatusPanelText(3), "");
    ChooseTab("MAIN");
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Connectors: 0 Records");
}

// The count follows the rows of the active window and is empty with none:
// after Copy Table from Other Tab, after Edit > New Netlist Tab (the new tab
// has no window open) and after File > Close once the sequence window was
// shown and hidden again.
TEST_F(ToolRules, TheRecordCountFollowsTheRowsOfTheActiveWindow)
{
    NewProgram("Rows.tvf");
    showMainWindow();
    QString n1 = QStringLiteral("N1");
    modNetlistTabs::AddNetlist(n1);
    testsupport::SetRows(*modNetlists::GetNetlist("N1")->WireTable, {{"ONLY"}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->WireTable, {{"W1"}, {"W2"}});
    ChooseTab("MAIN");
    Open("ID_Wires", tblWire);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Wires: 2 Records");

    bool copied = false;
    ChooseNetlistWhenShown<frmCopyDetail>("N1", &copied);
    trigger("ID_CopyTablefromOtherTab");
    ASSERT_TRUE(copied);
    ASSERT_EQ(Shown(*modGlobals::g().MainNetlist->WireTable, 0), QStringList{"ONLY"});
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Wires: 1 Records") << "after the copy";

    WhenShown<frmRenameNetlist>([](frmRenameNetlist& d) {
        d.txtNetlist->setFocus();
        d.txtNetlist->selectAll();
        QTest::keyClicks(d.txtNetlist, "N2");
        QTest::keyClick(d.txtNetlist, Qt::Key_Return);
    });
    trigger("ID_NewNetlistTab");
    ASSERT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), "N2");
    EXPECT_EQ(modGlobals::StatusPanelText(3), "") << "the new tab has no window";

    ChooseTab("MAIN");
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Wires: 1 Records");
    trigger("ID_Sequence");  // shown
    trigger("ID_Sequence");  // and hidden again
    prompts().answers.enqueue(ports::Answer::No);  // Save changes? No
    trigger("ID_Close");
    ASSERT_FALSE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "") << "no window after Close";
}

// A window closed takes its record count with it, whether it counts on its
// netlist (Connectors) or is shared by the netlists (Messages), and whether
// the close key or its close box closes it; the window left on screen is
// entered, with its count and its tools.
TEST_F(ToolRules, TheRecordCountGoesWithTheWindowClosed)
{
    NewProgram("Closed.tvf");
    showMainWindow();
    for (const bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "Ctrl+F4" : "close box");
        auto close = [this, byKeys](TableEditorTemplate* w) {
            if (byKeys) {
                Key(w, Qt::Key_F4, Qt::ControlModifier);
            } else {
                QWidget* frame = w->parentWidget();
                ASSERT_NE(frame, nullptr);
                frame->close();
            }
            QApplication::processEvents();
        };
        TableEditorTemplate* messages = Open("ID_Messages", tblMessage);
        ASSERT_NE(messages, nullptr);
        EXPECT_EQ(modGlobals::StatusPanelText(3), "Messages: 0 Records");
        close(messages);
        ASSERT_FALSE(messages->isVisible());
        EXPECT_EQ(modGlobals::StatusPanelText(3), "");

        TableEditorTemplate* connectors = Open("ID_Connectors", tblConnector);
        ASSERT_NE(connectors, nullptr);
        messages = Open("ID_Messages", tblMessage);
        ASSERT_NE(messages, nullptr);
        close(messages);
        EXPECT_EQ(main->ActiveChild(), connectors) << "the window left is entered";
        EXPECT_EQ(modGlobals::StatusPanelText(3), "Connectors: 0 Records");
        EXPECT_TRUE(tools->Enabled("ID_AddLine"));
        close(connectors);
        ASSERT_FALSE(connectors->isVisible());
        EXPECT_EQ(modGlobals::StatusPanelText(3), "");
        EXPECT_FALSE(tools->Enabled("ID_AddLine"));
    }
}
