// The settings and properties dialogs through the main window: opened from
// their tools as a user opens them, the manual netlist created and removed
// with its tab and windows, the Switches tool put back by Cancel.
#include "app_fixture.h"

#include <QFileInfo>
#include "app/Composition.h"
#include "compile/frmProperties.h"
#include "compile/frmSettings.h"
#include "compile/frmTavoSettings.h"
#include "core/SettingsServices.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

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
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<D*>(w);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                acted_ = true;
                act(*d);
                return;
            }
        });
        timer->start();
    }
    bool acted_ = false;
};

TEST_F(SettingsThroughTheMainWindow, ManualNetlistsCreatedAndRemoved)
{
    auto& g = modGlobals::g();
    NewProgram("Manual.tvf");
    whenOpen<frmSettings>([](frmSettings& d) {
        d.chkManualNet->setChecked(true);
        d.cmdOK->click();
    });
    trigger("ID_Settings");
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

}  // namespace
