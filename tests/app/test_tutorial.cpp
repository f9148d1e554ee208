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

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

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

}  // namespace
