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
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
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

// The commands list names each tool by its own caption, as the toolbars do,
// not by the caption of its menu item.
TEST_F(CustomizeEndToEnd, TheCommandsListShowsTheToolCaptions)
{
    const struct {
        const char* category;
        const char* id;
        const char* listed;
    } cases[] = {{"Edit", "ID_Find", "Find"},
                 {"Edit", "ID_AddLine", "Add Line"},
                 {"Edit", "ID_InsertLine", "Insert Line"},
                 {"File", "ID_Open", "Open"},
                 {"File", "ID_Save", "Save"}};
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* d = dlgCustomizeToolbars::instanceOf(main.get());
        if (!d) {
            seen << "no dialog";
            return;
        }
        QTabBar* tabs = d->SSActiveTabs1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        for (const auto& c : cases) {
            const QList<QListWidgetItem*> found = d->listCategories->findItems(c.category, Qt::MatchExactly);
            if (found.isEmpty()) {
                seen << QString("no category ") + c.category;
                continue;
            }
            d->listCategories->scrollToItem(found.first());
            QTest::mouseClick(d->listCategories->viewport(), Qt::LeftButton, {},
                              d->listCategories->visualItemRect(found.first()).center());
            QString text = "not listed";
            for (int i = 0; i < d->listTools->count(); ++i)
                if (d->listTools->item(i)->data(Qt::UserRole).toString() == c.id) text = d->listTools->item(i)->text();
            seen << QString(c.id) + "=" + text;
        }
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
    });
    trigger("ID_ConfigureToolbars");
    QStringList expected;
    for (const auto& c : cases) expected << QString(c.id) + "=" + c.listed;
    EXPECT_EQ(seen.join(", ").toStdString(), expected.join(", ").toStdString());
}

}  // namespace
