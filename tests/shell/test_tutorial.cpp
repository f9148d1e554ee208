// The groups tutorial on the shell's main window: its captions, the intro
// setting, the steps showing the current netlist's windows, the compile and
// download gates with scripted commands and the dialogs' notices, help per
// step, and a cancelled template open closing the tutorial.
#include "mainwindow_fixture.h"
#include "core/MainWindowCore.h"
#include "model/ITableWindow.h"
#include "platform/ToolIds.h"
#include "programfile/modFileManagement.h"
#include "shell/MainWorkspace.h"
#include "shell/frmTutorial.h"
#include "shell/modToolStates.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QToolBar>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include <functional>
#include <QUrl>

using namespace shelltest;

namespace {

TEST(TutorialCaption, NamesTheStepOnStepsOneToFive)
{
    const QString base = "TAVO 6.0 Groups Tutorial";
    EXPECT_EQ(frmTutorial::CaptionFor(0), base);
    for (int step = 1; step <= 5; ++step)
        EXPECT_EQ(frmTutorial::CaptionFor(step), base + " - Step " + QString::number(step) + " of 5");
    EXPECT_EQ(frmTutorial::CaptionFor(6), base);
    EXPECT_TRUE(frmTutorial::HelpPageFor(0).endsWith("/TutorialHelp/1010.html"));
    EXPECT_TRUE(frmTutorial::HelpPageFor(6).endsWith("/TutorialHelp/1070.html"));
}

class TutorialTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
        shell::installDocumentOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    void TearDown() override
    {
        if (frmTutorial* t = frmTutorial::current()) t->close();
        QApplication::processEvents();
        settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
        shell::installDocumentOpener(nullptr);
        MainWindowTest::TearDown();
    }

    // The tutorial started with no program open: the template is chosen in
    // the open dialog.
    frmTutorial* StartFromTemplate()
    {
        prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
        frmTutorial* t = frmTutorial::RunTutorial(main.get());
        EXPECT_TRUE(t);
        EXPECT_TRUE(modGlobals::g().ProgramOpen);
        return t;
    }
    ITableWindow* Window(qint16 id) const
    {
        return modGlobals::g().CurrentNetlist->GetTable(id)->TableForm.get();
    }
    bool Shown(qint16 id) const { return Window(id)->IsVisible(); }
    // The compile and download commands as their dialogs end; a compile
    // without errors makes Download usable, as the real one does.
    void ScriptCompile(bool clean)
    {
        commands::registerHandler(toolid::ID_Compile, [this, clean](int) {
            ran << "compile";
            main->MainToolbars->SetEnabled(toolid::ID_Download, clean);
            if (core::state().TutorialActive && modGlobals::hooks().TutorialCompileClosed)
                modGlobals::hooks().TutorialCompileClosed(clean);
            return true;
        });
    }
    // told: whether the download dialog sends its notice at all.
    void ScriptDownload(bool succeeded, bool told = true)
    {
        commands::registerHandler(toolid::ID_Download, [this, succeeded, told](int) {
            ran << "download";
            if (told && modGlobals::hooks().TutorialDownloadDone) modGlobals::hooks().TutorialDownloadDone(succeeded);
            return true;
        });
    }

    QList<QUrl> opened;
    QStringList ran;
};

TEST_F(TutorialTest, OpensOnTheIntroAndWalksTheTablesOfTheCurrentNetlist)
{
    frmTutorial* t = StartFromTemplate();
    ASSERT_TRUE(t);
    EXPECT_TRUE(core::state().TutorialActive);
    EXPECT_EQ(t->TableIndex, -1);
    EXPECT_EQ(t->CurrentStep(), 0);
    EXPECT_EQ(t->windowTitle(), "TAVO 6.0 Groups Tutorial");
    EXPECT_FALSE(t->chkShowIntro->isChecked());
    EXPECT_FALSE(t->cmdNav[2]->isEnabled());
    EXPECT_TRUE(t->cmdNav[3]->isEnabled());
    EXPECT_FALSE(t->cmdNav[4]->isEnabled());
    EXPECT_EQ(t->lblStep[2]->text(),
              "Give a name to each \"Group\" of connected wires.  Then, identify each Connector / Pin that the Group is "
              "connected to in the table below.  Continue this process for each Group. ");

    struct Step {
        int index;  // 2 back, 3 next
        int step;
        bool connector, groups, fixture;
    };
    const Step steps[] = {
        {3, 1, true, false, false}, {3, 2, false, true, false}, {3, 3, false, false, true},
        {3, 4, false, false, false}, {2, 3, false, false, true}, {2, 2, false, true, false},
        {2, 1, true, false, false},  {2, 0, false, false, false},
    };
    for (const Step& s : steps) {
        t->cmdNav_Click(s.index);
        EXPECT_EQ(t->CurrentStep(), s.step);
        EXPECT_EQ(Shown(tblConnector), s.connector) << s.step;
        EXPECT_EQ(Shown(tblGroups), s.groups) << s.step;
        EXPECT_EQ(Shown(tblFixture), s.fixture) << s.step;
        EXPECT_EQ(t->windowTitle(), frmTutorial::CaptionFor(s.step));
    }
    t->cmdNav_Click(7);  // any other index does nothing
    EXPECT_EQ(t->CurrentStep(), 0);

    // F1 opens the page of the step shown; Esc closes the tutorial.
    t->cmdNav_Click(3);
    QTest::keyClick(t, Qt::Key_F1);
    EXPECT_TRUE(t->HelpShown());
    ASSERT_EQ(opened.size(), 0);  // the page is not in this test's program folder:
    EXPECT_EQ(prompts().shown.size(), 1);  // the opener's message says so
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_EQ(frmTutorial::current(), nullptr);
    EXPECT_FALSE(core::state().TutorialActive);
    EXPECT_FALSE(Shown(tblConnector));
    for (const char* id : {"ID_Groups", "ID_Connectors", "ID_Fixture"}) EXPECT_TRUE(tools->Enabled(id)) << id;
}

TEST_F(TutorialTest, TheIntroSettingSkipsTheIntroUntilUnticked)
{
    settingsstore::SaveSetting("Tutorials", "TutorialTemplate", "IntroductionScreen", "ShowIntro");
    frmTutorial* t = StartFromTemplate();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->CurrentStep(), 1);
    EXPECT_TRUE(t->chkShowIntro->isChecked());
    EXPECT_TRUE(Shown(tblConnector));
    EXPECT_EQ(t->windowTitle(), "TAVO 6.0 Groups Tutorial - Step 1 of 5");
    t->cmdNav_Click(2);
    t->chkShowIntro->setChecked(false);
    EXPECT_EQ(settingsstore::GetSetting("Tutorials", "TutorialTemplate", "IntroductionScreen", "unset"), "");
    t->chkShowIntro->setChecked(true);
    EXPECT_EQ(settingsstore::GetSetting("Tutorials", "TutorialTemplate", "IntroductionScreen"), "ShowIntro");
}

// Compile saves a template as a program first; a clean compile moves on, a
// compile with errors does not. Download is usable only after a clean
// compile, and only a successful download moves on.
TEST_F(TutorialTest, CompileAndDownloadGates)
{
    frmTutorial* t = StartFromTemplate();
    ASSERT_TRUE(t);
    for (int i = 0; i < 5; ++i) t->cmdNav_Click(3);
    ASSERT_EQ(t->CurrentStep(), 5);
    EXPECT_FALSE(t->cmdDownload->isEnabled());
    EXPECT_FALSE(t->Label7->isHidden());
    EXPECT_EQ(t->Label7->text(), "*** No Download File Available ***");
    EXPECT_EQ(t->Label8->text(), "Please go Back and Compile");
    t->cmdNav_Click(3);
    EXPECT_TRUE(t->Label6->isHidden());
    EXPECT_EQ(t->lblStep[6]->text(),
              "If you would like to download an Analyzer Program please go back and perform Steps 4 and 5");
    EXPECT_TRUE(t->cmdNav[4]->isEnabled());
    EXPECT_FALSE(t->cmdNav[3]->isEnabled());
    t->cmdNav_Click(2);
    t->cmdNav_Click(2);
    ASSERT_EQ(t->CurrentStep(), 4);
    EXPECT_TRUE(t->cmdNav[4]->isEnabled());  // Finish stays once step 6 was reached

    ScriptCompile(false);
    prompts().fileNames.enqueue(path("Programs/T.tvf"));  // Save As of the template
    t->cmdCompile_Click();
    EXPECT_EQ(modGlobals::g().ProgramFilePath, path("Programs/T.tvf"));
    EXPECT_EQ(ran, QStringList{"compile"});
    EXPECT_EQ(t->CurrentStep(), 4);
    EXPECT_FALSE(t->compileOK);

    ScriptCompile(true);
    t->cmdCompile_Click();  // a program file now: no Save As
    EXPECT_TRUE(prompts().fileNames.isEmpty());
    EXPECT_TRUE(t->compileOK);
    ASSERT_EQ(t->CurrentStep(), 5);
    EXPECT_TRUE(t->cmdDownload->isEnabled());
    EXPECT_TRUE(t->Label7->isHidden());

    struct Case {
        const char* name;
        bool succeeded;
        bool told;
        int step;
    };
    const Case cases[] = {
        {"failed", false, true, 5},
        {"refused before its dialog", true, false, 5},
        {"complete", true, true, 6},
    };
    for (const Case& c : cases) {
        ScriptDownload(c.succeeded, c.told);
        t->cmdDownload_Click();
        EXPECT_EQ(t->CurrentStep(), c.step) << c.name;
        EXPECT_EQ(t->downloadOK, c.succeeded && c.told) << c.name;
    }
    EXPECT_FALSE(t->Label6->isHidden());
    EXPECT_EQ(t->lblStep[6]->text(), "You have Successfully created and downloaded an Analyzer Program.");
}

// The tutorial's buttons run the main window's commands only while the user
// could run them too: a tool switched off leaves its button doing nothing.
TEST_F(TutorialTest, ItsButtonsRunOnlyEnabledCommands)
{
    auto& g = modGlobals::g();
    frmTutorial* t = StartFromTemplate();
    ASSERT_TRUE(t);
    ScriptCompile(true);
    ScriptDownload(true);

    // A template is saved as a program before its compile: not with Save As off.
    tools->SetEnabled("ID_SaveAs", false);
    const qsizetype dialogs = prompts().fileDialogs.size();
    t->cmdCompile_Click();
    EXPECT_EQ(prompts().fileDialogs.size(), dialogs);
    EXPECT_TRUE(g.ProgramFilePath.endsWith(".tvt"));
    EXPECT_TRUE(ran.isEmpty()) << ran.join(",").toStdString();
    tools->SetEnabled("ID_SaveAs", true);
    prompts().fileNames.enqueue(path("Programs/T.tvf"));
    t->cmdCompile_Click();
    ASSERT_EQ(g.ProgramFilePath, path("Programs/T.tvf"));
    ASSERT_EQ(ran, QStringList{"compile"});

    const struct {
        const char* name;
        std::function<void()> switchOff;
        std::function<void()> press;
    } cases[] = {
        {"Compile while a row is typed", [] { modToolStates::EnableEditStateTools(); },
         [t] { t->cmdCompile_Click(); }},
        {"Download before a compile", [] { modToolStates::DisableDownloadTool(); }, [t] { t->cmdDownload_Click(); }},
    };
    for (const auto& c : cases) {
        ran.clear();
        c.switchOff();
        c.press();
        EXPECT_TRUE(ran.isEmpty()) << c.name << ": " << ran.join(",").toStdString();
    }
    // Back on, each runs.
    modToolStates::DisableEditStateTools();
    ran.clear();
    t->cmdCompile_Click();
    t->cmdDownload_Click();
    EXPECT_EQ(ran, (QStringList{"compile", "download"}));
}

// A cancelled (or failed) template open closes the tutorial and clears its flag.
TEST_F(TutorialTest, ACancelledTemplateOpenClosesTheTutorial)
{
    for (const char* chosen : {"", "Templates/missing.tvt"}) {
        if (*chosen) prompts().fileNames.enqueue(path(chosen));
        else prompts().fileNames.enqueue(QString());
        EXPECT_EQ(frmTutorial::RunTutorial(main.get()), nullptr) << chosen;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmTutorial::current(), nullptr) << chosen;
        EXPECT_FALSE(core::state().TutorialActive) << chosen;
        EXPECT_FALSE(modGlobals::g().ProgramOpen) << chosen;
        EXPECT_TRUE(modGlobals::g().ProgramFilePath.isEmpty()) << chosen;
    }
    // With a program open the tutorial opens no template.
    NewProgram("P.tvf");
    frmTutorial* t = frmTutorial::RunTutorial(main.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(modGlobals::g().ProgramFilePath, path("Programs/P.tvf"));
}

// The tutorial's place reaches the table-window layout.
TEST_F(TutorialTest, ItsPlaceIsOfferedWhileItRuns)
{
    shell::InstallMainWindowFrame(*main);
    main->show();
    const auto& place = core::tutorialServices().Placement;
    ASSERT_TRUE(place);
    EXPECT_FALSE(place().has_value());
    frmTutorial* t = StartFromTemplate();
    ASSERT_TRUE(t);
    const auto p = place();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->width, t->frameGeometry().width());
    EXPECT_EQ(p->workspaceWidth, main->MDIArea()->viewport()->width());
    EXPECT_EQ(p->mainToolbarHeight, main->toolbar("Main")->height());
    t->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(place().has_value());
}

}  // namespace

// Cancel, Escape and the frame's close take the tutorial off the screen and
// end it.
TEST_F(TutorialTest, EveryWayOutClosesTheTutorial)
{
    const std::pair<const char*, std::function<void(frmTutorial&)>> ways[] = {
        {"Cancel", [](frmTutorial& t) { t.cmdNav[1]->click(); }},
        {"Escape", [](frmTutorial& t) { QTest::keyClick(&t, Qt::Key_Escape); }},
        {"frame close", [](frmTutorial& t) { t.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        frmTutorial* t = StartFromTemplate();
        ASSERT_TRUE(t) << name;
        t->show();
        QApplication::processEvents();
        QPointer<frmTutorial> alive(t);
        leave(*t);
        QApplication::processEvents();
        EXPECT_TRUE(!alive || !alive->isVisible()) << name;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmTutorial::current(), nullptr) << name;
        EXPECT_FALSE(core::state().TutorialActive) << name;
        modFileManagement::CloseProgram();
    }
}
