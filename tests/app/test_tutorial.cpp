// The groups tutorial through the whole program: the tool starts it, each
// step shows the current netlist's real table window placed in the free
// space right of the tutorial, the connector window shows its tutorial
// columns while the tutorial runs and its ordinary ones afterwards.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/ITableWindow.h"
#include "platform/grid/TableGridModel.h"
#include "shell/MainWorkspace.h"
#include "shell/frmTutorial.h"
#include "shell/modToolStates.h"
#include "support/netlists.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <map>

using namespace shelltest;

namespace {

class TutorialEndToEnd : public apptest::AppTest {
protected:
    void TearDown() override
    {
        if (frmTutorial* t = frmTutorial::current()) t->close();
        settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
        AppTest::TearDown();
    }
    TableEditorTemplate* Window(qint16 id) const
    {
        return dynamic_cast<TableEditorTemplate*>(modGlobals::g().CurrentNetlist->GetTable(id)->TableForm.get());
    }
    // A new program of the groups method in the main window's frame, the
    // tutorial started on it: the tutorial (null when none started).
    frmTutorial* StartTutorial(const QString& program)
    {
        GroupsProgram(program);
        trigger("ID_GroupsTutorial");
        return frmTutorial::current();
    }
    // A new program of the groups method in the main window's frame, on screen.
    void GroupsProgram(const QString& program)
    {
        settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
        shell::InstallMainWindowFrame(*main);
        NewProgram(program);
        main->setGeometry(0, 0, 1280, 900);
        showMainWindow();
        modGlobals::g().ParamList->SetVal("Group", true);
        modToolStates::SetToolStatesForFile();
    }
    // The window of a table tool shown, its grid holding the keys.
    TableEditorTemplate* ShowWindow(const char* tool, qint16 table)
    {
        trigger(tool);
        TableEditorTemplate* w = Window(table);
        EXPECT_NE(w, nullptr) << tool;
        if (w) w->TDBGrid1->setFocus();
        QApplication::processEvents();
        return w;
    }
    static bool KeysIn(TableEditorTemplate* w)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == w->TDBGrid1 || w->TDBGrid1->isAncestorOf(focus));
    }
    // A new program of the groups method in the main window's frame, the
    // tutorial started and moved on to step 4, its Compile clicked.
    frmTutorial* CompileAtStepFour(const QString& program)
    {
        frmTutorial* t = StartTutorial(program);
        if (!t) return nullptr;
        for (int i = 0; i < 4; ++i) QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
        QApplication::processEvents();
        if (t->CurrentStep() != 4 || !t->cmdCompile->isEnabled()) return nullptr;
        QTest::mouseClick(t->cmdCompile, Qt::LeftButton);
        QApplication::processEvents();
        return t;
    }
    int VisibleColumns(TableEditorTemplate* w) const
    {
        int n = 0;
        for (int i = 0; i < w->gridModel().columnCount(); ++i)
            if (w->gridModel().column(i).visible) ++n;
        return n;
    }
};

TEST_F(TutorialEndToEnd, EachStepShowsItsWindowBesideTheTutorial)
{
    settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
    shell::InstallMainWindowFrame(*main);
    main->show();
    QApplication::setActiveWindow(main.get());
    NewProgram("Harness.tvf");
    modGlobals::g().ParamList->SetVal("Group", true);
    modToolStates::SetToolStatesForFile();
    TableEditorTemplate* connectors = Window(tblConnector);
    ASSERT_NE(connectors, nullptr);
    connectors->Show();
    QApplication::processEvents();
    const int ordinaryColumns = VisibleColumns(connectors);

    trigger("ID_GroupsTutorial");
    frmTutorial* t = frmTutorial::current();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->CurrentStep(), 0);
    EXPECT_FALSE(connectors->IsVisible());  // every child window was closed

    QWidget* viewport = main->MDIArea()->viewport();
    const int mainBar = main->toolbar("Main")->height();
    struct Step {
        qint16 table;
        int step;
    };
    for (const Step& s : {Step{tblConnector, 1}, Step{tblGroups, 2}, Step{tblFixture, 3}}) {
        t->cmdNav_Click(3);
        QApplication::processEvents();
        ASSERT_EQ(t->CurrentStep(), s.step);
        TableEditorTemplate* w = Window(s.table);
        if (!w) continue;  // a window the program does not have yet
        ASSERT_TRUE(w->IsVisible()) << s.step;
        QWidget* frame = w->frameWidget();
        const int tutorialRight = viewport->mapFromGlobal(t->frameGeometry().topLeft()).x() + t->frameGeometry().width();
        const int free = viewport->width() - tutorialRight;
        // Centred in the free space right of the tutorial, twice the height
        // of the "Main" toolbar down.
        EXPECT_NEAR(frame->x() + frame->width() / 2.0, tutorialRight + free / 2.0, 2.0) << s.step;
        EXPECT_NEAR(frame->y(), 2 * mainBar, 1) << s.step;
        if (s.table == tblConnector) {
            EXPECT_EQ(VisibleColumns(w), 2);  // "Connector" and "Pins Qty"
        }
    }

    t->cmdNav_Click(1);  // Cancel
    QApplication::processEvents();
    EXPECT_EQ(frmTutorial::current(), nullptr);
    EXPECT_FALSE(core::state().TutorialActive);
    EXPECT_EQ(VisibleColumns(connectors), ordinaryColumns);
}

// A second click on the tutorial tool brings the running tutorial forward:
// no second tutorial, the step and its window stay, and the tutorial's end
// is the end of TutorialActive.
TEST_F(TutorialEndToEnd, ASecondClickBringsTheRunningTutorialForward)
{
    settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
    shell::InstallMainWindowFrame(*main);
    NewProgram("Once.tvf");
    showMainWindow();
    modGlobals::g().ParamList->SetVal("Group", true);
    modToolStates::SetToolStatesForFile();

    trigger("ID_GroupsTutorial");
    frmTutorial* first = frmTutorial::current();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(first->cmdNav[3], Qt::LeftButton);  // Next, Next
    QApplication::processEvents();
    ASSERT_EQ(first->CurrentStep(), 2);
    TableEditorTemplate* groups = Window(tblGroups);
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(groups->IsVisible());

    QApplication::setActiveWindow(main.get());
    trigger("ID_GroupsTutorial");
    QApplication::processEvents();
    int running = 0;
    for (frmTutorial* t : main->findChildren<frmTutorial*>())
        if (t->isVisible()) ++running;
    EXPECT_EQ(running, 1);
    EXPECT_EQ(frmTutorial::current(), first);
    EXPECT_EQ(first->CurrentStep(), 2);
    EXPECT_TRUE(groups->IsVisible());
    EXPECT_EQ(QApplication::activeWindow(), first);
    EXPECT_TRUE(core::state().TutorialActive);

    QTest::mouseClick(first->cmdNav[1], Qt::LeftButton);  // Cancel
    QApplication::processEvents();
    EXPECT_EQ(frmTutorial::current(), nullptr);
    EXPECT_FALSE(core::state().TutorialActive);
}

// The tutorial works on the open program: when the user closes that program
// (Close, New, Open, Exit) the tutorial ends with it, and nothing of it is
// left to press. A close the user cancels at the save question keeps both.
TEST_F(TutorialEndToEnd, ClosingTheProgramEndsTheTutorial)
{
    settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    NewProgram("Other.tvf");
    trigger("ID_Close");
    const struct {
        const char* name;
        std::function<void()> act;
        bool ends;
    } cases[] = {
        {"Close cancelled at the save question",
         [&] {
             EditMessage("UNSAVED");
             prompts().answers.enqueue(ports::Answer::Cancel);
             trigger("ID_Close");
         },
         false},
        {"Close", [&] { trigger("ID_Close"); }, true},
        {"New",
         [&] {
             prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
             prompts().fileNames.enqueue(path("Programs/Fresh.tvf"));
             trigger("ID_New");
         },
         true},
        {"Open",
         [&] {
             prompts().fileNames.enqueue(path("Programs/Other.tvf"));
             trigger("ID_Open");
         },
         true},
        {"Exit", [&] { trigger("ID_Exit"); }, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto& g = modGlobals::g();
        if (!g.ProgramOpen) NewProgram(QString("Tutorial%1.tvf").arg(++n));
        g.ParamList->SetVal("Group", true);
        modToolStates::SetToolStatesForFile();
        trigger("ID_GroupsTutorial");
        QPointer<frmTutorial> t = frmTutorial::current();
        ASSERT_TRUE(t) << c.name;
        for (int i = 0; i < 4; ++i) QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
        ASSERT_EQ(t->CurrentStep(), 4) << c.name;
        const QStringList before = QDir(path("Programs")).entryList(QDir::Files);

        c.act();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.ends) {
            EXPECT_EQ(frmTutorial::current(), t.data()) << c.name;
            EXPECT_TRUE(core::state().TutorialActive) << c.name;
            EXPECT_TRUE(g.ProgramOpen) << c.name;
            t->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            g.DataChanged = false;
            continue;
        }
        EXPECT_TRUE(!t || !t->isVisible()) << c.name;
        EXPECT_EQ(frmTutorial::current(), nullptr) << c.name;
        EXPECT_FALSE(core::state().TutorialActive) << c.name;
        // Its Compile, were it still there, would save and compile the
        // closed program's settings under a name given now.
        if (t && t->isVisible()) {
            prompts().fileNames.enqueue(path("Programs/Nothing.tvf"));
            QTest::mouseClick(t->cmdCompile, Qt::LeftButton);
            prompts().fileNames.clear();
        }
        QStringList made;
        for (const QString& f : QDir(path("Programs")).entryList({"*.tvf"}, QDir::Files))
            if (!before.contains(f) && f != "Fresh.tvf") made << f;
        EXPECT_EQ(made, QStringList{}) << c.name;
    }
}

// The compile started from the tutorial shows its results beside the
// tutorial, not over it.
TEST_F(TutorialEndToEnd, TheCompileResultsSitBesideTheTutorial)
{
    frmTutorial* t = CompileAtStepFour("Beside.tvf");
    ASSERT_NE(t, nullptr);

    QPointer<QWidget> results;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmCompiler" && w->isVisible()) results = w;
    ASSERT_TRUE(results);
    const QRect tutorial = t->frameGeometry();
    const QRect shown = results->frameGeometry();
    EXPECT_GT(shown.left(), tutorial.right());
    EXPECT_LE(shown.left(), tutorial.right() + 20);
    const QRect screen = results->screen()->availableGeometry();
    EXPECT_LE(shown.right(), screen.right()) << shown.x() << "," << shown.width() << " tutorial " << tutorial.x() << "," << tutorial.width() << " screen " << screen.width();
    EXPECT_GE(shown.top(), screen.top());
    EXPECT_LT(shown.top(), main->frameGeometry().top() + main->height() / 2 - results->height() / 2);
    results->close();
    QApplication::processEvents();
}

// The table window a step shows takes the keys; Next (or Back) ends a row
// being typed there as leaving its grid does: Cancel stays on the step in the
// row, OK gives the row up and goes on.
TEST_F(TutorialEndToEnd, TheStepsWindowTakesTheKeysAndNextEndsItsRow)
{
    frmTutorial* t = StartTutorial("Keys.tvf");
    ASSERT_NE(t, nullptr);
    QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(t->CurrentStep(), 1);
    TableEditorTemplate* connectors = Window(tblConnector);
    ASSERT_NE(connectors, nullptr);
    ASSERT_TRUE(connectors->IsVisible());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == connectors->TDBGrid1 || connectors->TDBGrid1->isAncestorOf(focus))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    Type("J1");
    EXPECT_EQ(connectors->grid().text(), "J1");
    ASSERT_TRUE(connectors->grid().rowDirty());

    // A click on Next makes the tutorial the active window; after Cancel
    // the keys go to the row again, not to the tutorial's buttons.
    t->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(prompts().lastText(), "New data will be lost.");
    EXPECT_EQ(t->CurrentStep(), 1);
    EXPECT_TRUE(connectors->IsVisible());
    EXPECT_TRUE(connectors->grid().rowDirty());
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == connectors->TDBGrid1 || connectors->TDBGrid1->isAncestorOf(focus))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(t->CurrentStep(), 2);
    EXPECT_FALSE(connectors->IsVisible());
    EXPECT_FALSE(connectors->grid().rowDirty());
    EXPECT_EQ(modGlobals::g().CurrentNetlist->ConnectorTable->gridarray.RowCount(), 0);
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    EXPECT_FALSE(tools->Enabled("ID_AbortEdit"));
}

// Step 6 says what happened: a compile without a download is no download.
TEST_F(TutorialEndToEnd, TheLastStepCongratulatesOnlyOnADownload)
{
    frmTutorial* t = CompileAtStepFour("Told.tvf");
    ASSERT_NE(t, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmCompiler" && w->isVisible()) w->close();
    QApplication::processEvents();
    ASSERT_TRUE(t->compileOK);
    while (t->CurrentStep() < 6) QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t->lblStep[6]->text(),
              "If you would like to download an Analyzer Program please go back and perform Steps 4 and 5");
    EXPECT_FALSE(t->Label6->isVisible());
}

}  // namespace

// The tutorial takes every window down when it starts: a row being typed is
// ended first. Cancel starts no tutorial and leaves the windows and the user
// in the row; OK gives the row up and starts it, with the tools of no edit.
TEST_F(TutorialEndToEnd, StartingItEndsTheRowBeingTypedFirst)
{
    auto& g = modGlobals::g();
    GroupsProgram("Typed.tvf");
    TableEditorTemplate* fixture = ShowWindow("ID_Fixture", tblFixture);
    ASSERT_NE(fixture, nullptr);
    Type("0-002");
    ASSERT_TRUE(fixture->grid().rowDirty());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_GroupsTutorial");
    EXPECT_EQ(prompts().lastText(), "New data will be lost.");
    EXPECT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(frmTutorial::current(), nullptr);
    EXPECT_FALSE(core::state().TutorialActive);
    EXPECT_TRUE(fixture->IsVisible());
    EXPECT_TRUE(fixture->grid().rowDirty());
    EXPECT_EQ(fixture->grid().text(), "0-002");
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_TRUE(KeysIn(fixture));
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Fixture Connections: 0 Records");

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_GroupsTutorial");
    EXPECT_EQ(prompts().shown.size(), 1);
    ASSERT_NE(frmTutorial::current(), nullptr);
    EXPECT_FALSE(fixture->IsVisible());
    EXPECT_FALSE(fixture->grid().rowDirty());
    EXPECT_EQ(g.CurrentNetlist->FixtureTable->gridarray.RowCount(), 0);
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_FALSE(tools->Enabled("ID_AbortEdit"));
    EXPECT_TRUE(tools->Enabled("ID_Compile"));
}

// The window of step 1 takes the keys on its add-new row, wherever its cursor
// was left: what is typed makes a new connector and leaves J1 as it was.
TEST_F(TutorialEndToEnd, TheStepsWindowTakesTheKeysOnItsNewRow)
{
    auto& g = modGlobals::g();
    GroupsProgram("NewRow.tvf");
    testsupport::SetRows(*g.CurrentNetlist->ConnectorTable, {{"J1", 4}});
    TableEditorTemplate* connectors = ShowWindow("ID_Connectors", tblConnector);
    ASSERT_NE(connectors, nullptr);
    connectors->Refresh();
    Press(Qt::Key_Right);
    ASSERT_EQ(connectors->grid().bookmark(), 1);
    ASSERT_EQ(connectors->grid().col(), 1);

    trigger("ID_GroupsTutorial");
    frmTutorial* t = frmTutorial::current();
    ASSERT_NE(t, nullptr);
    QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(t->CurrentStep(), 1);
    ASSERT_TRUE(KeysIn(connectors));
    Type("J5");
    Press(Qt::Key_Tab);
    Type("3");
    Press(Qt::Key_Down);
    QStringList rows;
    const RowStore& r = g.CurrentNetlist->ConnectorTable->gridarray;
    for (int i = 1; i <= r.RowCount(); ++i) rows << r.Value(i, 0).toString() + " " + r.Value(i, 1).toString();
    EXPECT_EQ(rows, (QStringList{"J1 4", "J5 3"}));
}

// The status bar counts the rows of the window on screen: none once the
// tutorial has taken the windows down (the docked sequence among them), and
// none after the tutorial's Cancel took its step's window away.
TEST_F(TutorialEndToEnd, TheStatusBarCountsOnlyWhatIsOnScreen)
{
    auto& g = modGlobals::g();
    GroupsProgram("Counts.tvf");
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "BEEP", ""}, {2, "BEEP", ""}, {3, "END", ""}});
    ShowWindow("ID_Sequence", tblSequence);
    ASSERT_TRUE(modGlobals::StatusPanelText(3).endsWith("Records")) << modGlobals::StatusPanelText(3).toStdString();

    trigger("ID_GroupsTutorial");
    frmTutorial* t = frmTutorial::current();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString());

    testsupport::SetRows(*g.CurrentNetlist->ConnectorTable, {{"J1", 4}, {"J2", 2}});
    QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(t->CurrentStep(), 1);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Connectors: 2 Records");
    QTest::mouseClick(t->cmdNav[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frmTutorial::current(), nullptr);
    EXPECT_FALSE(Window(tblConnector)->IsVisible());
    EXPECT_EQ(modGlobals::StatusPanelText(3), QString());
}

// Next and Back, step by step there and back again: the status bar counts the
// rows of the step's window, and says nothing of a table on the steps that
// show none (the window of the step left is gone from the screen).
TEST_F(TutorialEndToEnd, NextAndBackCountTheRowsOfTheStepsWindowOnly)
{
    auto& g = modGlobals::g();
    frmTutorial* t = StartTutorial("Steps.tvf");
    ASSERT_NE(t, nullptr);
    testsupport::SetRows(*g.CurrentNetlist->ConnectorTable, {{"J1", 4}, {"J2", 2}});
    const std::map<int, qint16> windowOfStep{{1, tblConnector}, {2, tblGroups}, {3, tblFixture}};
    auto expectStatus = [&](int step) {
        ASSERT_EQ(t->CurrentStep(), step);
        QString expected;
        if (const auto it = windowOfStep.find(step); it != windowOfStep.end()) {
            TableEditorTemplate* w = Window(it->second);
            ASSERT_NE(w, nullptr) << step;
            ASSERT_TRUE(w->IsVisible()) << step;
            expected = QStringLiteral("%1: %2 Records").arg(w->windowTitle()).arg(w->gridModel().storeRows());
        }
        EXPECT_EQ(modGlobals::StatusPanelText(3), expected) << "step " << step;
    };
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseClick(t->cmdNav[3], Qt::LeftButton);  // Next
        QApplication::processEvents();
        expectStatus(step);
    }
    for (int step = 3; step >= 0; --step) {
        QTest::mouseClick(t->cmdNav[2], Qt::LeftButton);  // Back
        QApplication::processEvents();
        expectStatus(step);
    }
}
