// The settings and properties dialogs through the main window: opened from
// their tools as a user opens them, the manual netlist created and removed
// with its tab and windows, the Switches tool put back by Cancel.
#include "app_fixture.h"

#include <QFileInfo>
#include "app/Composition.h"
#include "core/SettingsServices.h"
#include "editors/tables/frmConnectorTable.h"
#include "model/CConnectorTable.h"
#include "model/CParamList.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "settings/frmProperties.h"
#include "settings/frmSettings.h"
#include "settings/frmTavoSettings.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmTabBar.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"
#include "zev/ZevLists.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace shelltest;

namespace {

class SettingsThroughTheMainWindow : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
        modGlobals::hooks().ShowProgramSettings = nullptr;
    }
    // What the user does in dialog D once it is on screen.
    template <class D>
    void whenOpen(std::function<void(D&)> act)
    {
        acted_ = false;
        WhenShown<D>([this, act](D& d) {
            acted_ = true;
            act(d);
        });
    }
    bool acted_ = false;
    // File > Settings, "Allow Manual Netlist Tab" ticked, OK.
    void TickManualNetlists()
    {
        whenOpen<frmSettings>([](frmSettings& d) {
            d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
    }

    // A click on the tab of netlist name, as the user chooses a netlist.
    void ChooseTab(const QString& name)
    {
        MainWorkspace* workspace = MainWorkspace::Of(*main);
        ASSERT_TRUE(workspace && workspace->TabBar);
        TabStrip* tabs = workspace->TabBar->Tabs;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == name) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), name);
    }
    // Whether each tool of ids is enabled.
    QList<bool> Enabled(const QStringList& ids) const
    {
        QList<bool> on;
        for (const QString& id : ids) on << tools->Enabled(id);
        return on;
    }
};

TEST_F(SettingsThroughTheMainWindow, ManualNetlistsCreatedAndRemoved)
{
    auto& g = modGlobals::g();
    NewProgram("Manual.tvf");
    TickManualNetlists();
    ASSERT_TRUE(acted_);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(g.CurrentNetlist, manual);
    EXPECT_EQ(manual->netlistType, 1);
    EXPECT_TRUE(shell::tabStrip().Captions().contains("MANUAL NETLISTS"));
    EXPECT_TRUE(manual->FixtureTable->TableForm->IsVisible());
    EXPECT_TRUE(manual->CodeTable->TableForm->IsVisible());
    EXPECT_TRUE(g.DataChanged);

    prompts().answers.enqueue(ports::Answer::OK);
    whenOpen<frmSettings>([](frmSettings& d) {
        d.chkManualNet->setChecked(false);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    EXPECT_EQ(prompts().lastText(), "This action will delete the MANUAL NETLISTS table. Are you sure?");
    EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
    EXPECT_FALSE(shell::tabStrip().Captions().contains("MANUAL NETLISTS")) << shell::tabStrip().Captions().join(",").toStdString();
    EXPECT_EQ(g.ParamList->Val("ManualNet").toInt(), 0);
}

// Switching the manual netlists off in the settings takes each of them out
// of the feature codes, as deleting a netlist does, and names the codes.
TEST_F(SettingsThroughTheMainWindow, RemovingManualNetlistsNamesTheFeatureCodesItChanged)
{
    NewProgram("ManualCodes.tvf");
    TickManualNetlists();
    ASSERT_TRUE(acted_);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    testsupport::SetRows(*manual->CodeTable, {{"M1", "NET", "1"}, {"M2", "UNC", ""}});
    zev::FeatureCodeList() = QStringList{"FC1,MAIN,M1", "FC2,M2", "FC3,MAIN"};

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    whenOpen<frmSettings>([](frmSettings& d) {
        d.chkManualNet->setChecked(false);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName), nullptr);
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"FC1,MAIN", "FC3,MAIN"}));
    QStringList shown;
    for (const ports::Message& m : prompts().shown) shown << m.text;
    EXPECT_EQ(shown, (QStringList{"This action will delete the MANUAL NETLISTS table. Are you sure?",
                                  "The manual netlists of 'MANUAL NETLISTS' have been taken out of the feature "
                                  "codes that selected them.\r\n"
                                  "Still selecting other netlists: FC1\r\n"
                                  "Removed, as they selected no other netlist: FC2"}));
}

// OK and Cancel on the manual netlists' tab leave its tools as choosing the
// tab leaves them, whichever method and switches the settings ask for.
TEST_F(SettingsThroughTheMainWindow, TheManualTabKeepsItsToolsThroughTheSettings)
{
    auto& g = modGlobals::g();
    shell::InstallMainWindowFrame(*main);
    NewProgram("ManualTools.tvf");
    showMainWindow();
    TickManualNetlists();
    ASSERT_TRUE(acted_);
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), modNetlists::ManualName);
    const QStringList ids = {"ID_Connectors", "ID_Switches", "ID_Wires",      "ID_Pins",  "ID_Splices",
                             "ID_Components", "ID_Groups",   "ID_ReversiblePairs", "ID_TestParameters",
                             "ID_Colors",     "ID_Fixture",  "ID_Cascade"};
    ChooseTab("MAIN");
    ChooseTab(modNetlists::ManualName);
    const QList<bool> chosen = Enabled(ids);
    ASSERT_FALSE(tools->Enabled("ID_Wires"));
    ASSERT_FALSE(tools->Enabled("ID_Connectors"));

    const struct {
        const char* name;
        bool group;
        bool switches;
        bool ok;
    } cases[] = {{"wires method", false, true, true},
                 {"group method", true, false, true},
                 {"wires method, switches, cancelled", false, true, false},
                 {"unchanged", false, false, true}};
    for (const auto& c : cases) {
        whenOpen<frmSettings>([&c](frmSettings& d) {
            (c.group ? d.optGroup : d.optWires)->setChecked(true);
            d.chkSwitches->setChecked(c.switches);
            (c.ok ? d.cmdOK : d.cmdCancel)->click();
        });
        trigger("ID_Settings");
        ASSERT_TRUE(acted_) << c.name;
        ASSERT_EQ(g.CurrentNetlist->NetlistName(), modNetlists::ManualName) << c.name;
        EXPECT_EQ(Enabled(ids), chosen) << c.name;
    }
    // Another tab gets its tools back.
    ChooseTab("MAIN");
    EXPECT_TRUE(tools->Enabled("ID_Connectors"));
    EXPECT_TRUE(tools->Enabled("ID_Wires"));
}

// A settings change reaches every open connector window, each when it is
// next activated: the columns and the Edit Switches button the settings ask
// for.
TEST_F(SettingsThroughTheMainWindow, EveryOpenConnectorWindowFollowsTheSettings)
{
    auto& g = modGlobals::g();
    shell::InstallMainWindowFrame(*main);
    NewProgram("Columns.tvf");
    showMainWindow();
    QString name = QStringLiteral("N1");
    modNetlistTabs::AddNetlist(name);
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), "N1");
    auto connectors = [](CNetList* n) { return dynamic_cast<frmConnectorTable*>(n->ConnectorTable->TableForm.get()); };
    trigger("ID_Connectors");
    frmConnectorTable* n1 = connectors(g.CurrentNetlist);
    ChooseTab("MAIN");
    trigger("ID_Connectors");
    frmConnectorTable* mainWindow = connectors(g.MainNetlist);
    // N1's window waits, hidden, on its tab.
    ASSERT_TRUE(n1 && n1->IsLoaded() && mainWindow && mainWindow->IsVisible());

    auto expectColumns = [](frmConnectorTable* w, bool switches, bool lamp, const char* where) {
        const std::pair<int, bool> shown[] = {{CConnectorTable::colNumSwitches, switches},
                                              {CConnectorTable::colPDCBoard, lamp},
                                              {CConnectorTable::colPDCPoint, lamp},
                                              {CConnectorTable::colGrid, false}};
        for (const auto& [c, on] : shown) {
            EXPECT_EQ(w->gridModel().column(c).visible, on) << where << " column " << c;
            EXPECT_EQ(w->TDBGrid1->isColumnHidden(c), !on) << where << " column " << c;
        }
        EXPECT_EQ(w->cmdEdit->isVisibleTo(w), switches) << where;
    };
    expectColumns(mainWindow, false, false, "MAIN before");
    expectColumns(n1, false, false, "N1 before");

    whenOpen<frmSettings>([](frmSettings& d) {
        d.chkSwitches->setChecked(true);
        d.chkLamp->setChecked(true);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    expectColumns(mainWindow, true, true, "MAIN");
    ChooseTab("N1");
    expectColumns(n1, true, true, "N1");

    whenOpen<frmSettings>([](frmSettings& d) {
        d.chkLamp->setChecked(false);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    expectColumns(n1, true, false, "N1, lamp off");
    ChooseTab("MAIN");
    expectColumns(mainWindow, true, false, "MAIN, lamp off");
}

TEST_F(SettingsThroughTheMainWindow, CancelPutsTheSwitchesToolBack)
{
    NewProgram("Switches.tvf");
    QAction* switches = tools->Tool("ID_Switches");
    ASSERT_NE(switches, nullptr);
    // Stored off: ticked in the dialog the tool is on, Cancel turns it off.
    bool enabledMeanwhile = false;
    whenOpen<frmSettings>([&](frmSettings& d) {
        d.chkSwitches->setChecked(true);
        enabledMeanwhile = switches->isEnabled();
        d.cmdCancel->click();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_FALSE(switches->isEnabled());
    // Stored on: cleared in the dialog the tool is off, Escape turns it on.
    modGlobals::g().ParamList->SetVal("Switches", QVariant::fromValue(qint16(1)));
    bool disabledMeanwhile = false;
    whenOpen<frmSettings>([&](frmSettings& d) {
        d.chkSwitches->setChecked(false);
        disabledMeanwhile = !switches->isEnabled();
        d.reject();
    });
    trigger("ID_Settings");
    ASSERT_TRUE(acted_);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(switches->isEnabled());
    EXPECT_FALSE(modGlobals::g().PrivilegeMode);
}

TEST_F(SettingsThroughTheMainWindow, PropertiesAndProgramSettingsOpenFromTheirTools)
{
    NewProgram("Facts.tvf");
    // The program is on disk (saved when made; Save is offered only after a change).
    if (tools->Enabled("ID_Save")) trigger("ID_Save");
    ASSERT_TRUE(QFileInfo::exists(modGlobals::g().ProgramFilePath));
    QString name;
    QString size;
    whenOpen<frmProperties>([&](frmProperties& d) {
        name = d.lblName->text();
        size = d.lblSize->text();
        d.cmdCancel->click();
    });
    trigger("ID_Properties");
    ASSERT_TRUE(acted_);
    EXPECT_EQ(name, "Facts");
    EXPECT_EQ(size, QString::number(QFileInfo(path("Programs/Facts.tvf")).size()) + " bytes");

    whenOpen<frmTavoSettings>([](frmTavoSettings& d) { d.close(); });
    trigger("ID_TAVOSettings");
    EXPECT_TRUE(acted_);

    // Start-up with default folders missing opens the program settings.
    ASSERT_TRUE(bool(modGlobals::hooks().ShowProgramSettings));
    whenOpen<frmTavoSettings>([](frmTavoSettings& d) { d.cmdCancel->click(); });
    modGlobals::hooks().ShowProgramSettings();
    EXPECT_TRUE(acted_);
}

// A program deep in long folders: File Properties names its whole folder and
// still opens no wider than a 1024x768 screen, OK and Cancel within it.
TEST_F(SettingsThroughTheMainWindow, PropertiesOfAProgramInLongFoldersFitTheScreen)
{
    const QString folder = "Customer harness programs of the northern assembly plant/"
                           "Line 4 door harnesses for model year 2027/Released";
    ASSERT_TRUE(QDir().mkpath(path("Programs/" + folder)));
    NewProgram(folder + "/Door harness programs of the northern plant.tvf");
    QString location;
    int width = 0;
    whenOpen<frmProperties>([&](frmProperties& d) {
        location = d.lblLocation->text();
        width = d.sizeHint().width();
        d.cmdCancel->click();
    });
    trigger("ID_Properties");
    ASSERT_TRUE(acted_);
    EXPECT_EQ(location, legacy::UCase(path("Programs/" + folder)));
    EXPECT_LT(width, 1024);
}

// Text no key of Test Voltage or Test Current types ("&H9", "0,5") meets the
// box's check on every road it takes in: the paste key, the box's context
// menu and a drop, into the box with the focus or into another one. OK gives
// the box's message, the dialog stays, and neither 9 nor 5 is stored.
TEST_F(SettingsThroughTheMainWindow, TextTheKeysWouldNotTypeIsRefusedOnEveryRoadIntoTheValueBoxes)
{
    NewProgram("Values.tvf");
    showMainWindow();
    CParamList& p = *modGlobals::g().ParamList;
    const char* roads[] = {"paste key", "context menu", "drop", "drop without the focus"};
    for (const char* text : {"&H9", "0,5"}) {
        for (const bool voltage : {true, false}) {
            for (const char* road : roads) {
                const std::string trace = std::string(text) + (voltage ? ", voltage, " : ", current, ") + road;
                SCOPED_TRACE(trace);
                QStringList shown;
                bool stayed = false;
                QString held;
                whenOpen<frmSettings>([&](frmSettings& d) {
                    d.tabSetup->setCurrentIndex(1);
                    QApplication::processEvents();
                    QLineEdit* box = voltage ? d.txtTestVoltage : d.txtTestCurrent;
                    QLineEdit* other = voltage ? d.txtTestCurrent : d.txtTestVoltage;
                    const QString t = QString::fromLatin1(text);
                    const std::string way = road;
                    (way == "drop without the focus" ? other : box)->setFocus(Qt::MouseFocusReason);
                    QApplication::processEvents();
                    box->selectAll();
                    if (way == "paste key") {
                        QApplication::clipboard()->setText(t);
                        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                    } else if (way == "context menu") {
                        QApplication::clipboard()->setText(t);
                        const auto [menu, paste] = ContextMenuPaste(box);
                        if (menu && paste && paste->isEnabled()) paste->trigger();
                        if (menu) menu->close();
                    } else {
                        Drop(box, t);
                    }
                    QApplication::processEvents();
                    held = box->text();
                    prompts().shown.clear();
                    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
                    QApplication::processEvents();
                    for (const auto& m : prompts().shown) shown << m.text;
                    stayed = d.isVisible();
                    d.cmdCancel->click();
                });
                trigger("ID_Settings");
                ASSERT_TRUE(acted_);
                EXPECT_TRUE(held.contains(QString::fromLatin1(text))) << held.toStdString();
                // (The press on OK leaves the box; a message box on screen
                // would take the release, the stand-in here does not.)
                ASSERT_FALSE(shown.isEmpty());
                for (const QString& m : shown) EXPECT_EQ(m, "Enter Real Number");
                EXPECT_TRUE(stayed);
                EXPECT_EQ(p.Val("TestVoltage").toDouble(), 5.0);
                EXPECT_EQ(p.Val("TestCurrent").toDouble(), 2.0);
            }
        }
    }
}

}  // namespace
