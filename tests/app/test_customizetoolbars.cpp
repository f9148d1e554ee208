// The customise dialog as a user reaches it: the "Configure Toolbars..." tool
// opens it, "&New..." asks for a name in the name prompt, and the toolbar
// made is there after Close.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "shell/ShellSettings.h"
#include "shell/dlgCustomizeToolbars.h"
#include "shell/dlgNameToolbar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace shelltest;

namespace {

class CustomizeEndToEnd : public apptest::AppTest {
protected:
    void SetUp() override
    {
        QFile::remove(shellsettings::ToolbarLayoutFile());
        AppTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        QFile::remove(shellsettings::ToolbarLayoutFile());
    }
};

TEST_F(CustomizeEndToEnd, TheToolOpensTheDialogWhereANewToolbarIsNamed)
{
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* d = dlgCustomizeToolbars::instanceOf(main.get());
        if (!d) {
            seen << "no dialog";
            return;
        }
        seen << d->windowTitle();
        // While it is open the main window runs no command.
        main->MainToolbars_ToolClick("ID_Exit");
        if (!main->isEnabled() || !main->menuBar()->isEnabled()) seen << "menus shut";
        QTimer::singleShot(0, [&] {
            auto* p = qobject_cast<dlgNameToolbar*>(QApplication::activeModalWidget());
            if (!p) {
                seen << "no prompt";
                return;
            }
            seen << p->windowTitle() + ":" + p->Text1->text();
            p->Text1->setText("Wiring");
            QTest::mouseClick(p->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnNewToolbar, Qt::LeftButton);
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
    });
    QAction* a = tools->Tool("ID_ConfigureToolbars");
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QApplication::processEvents();
    EXPECT_EQ(seen, (QStringList{"Customize", "menus shut", "New Toolbar:Custom1"}));
    EXPECT_TRUE(main->menuBar()->isEnabled());
    ASSERT_NE(main->toolbar("Wiring"), nullptr);
    EXPECT_FALSE(main->toolbar("Wiring")->isHidden());
    EXPECT_EQ(dlgCustomizeToolbars::instanceOf(main.get()), nullptr);  // Close unloads it
}

}  // namespace
