// The customise dialog as a user reaches it: the "Configure Toolbars..." tool
// opens it, "&New..." asks for a name in the name prompt, and the toolbar
// made is there after Close.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "platform/toolbars/ToolbarLayout.h"
#include "shell/MainWorkspace.h"
#include "shell/ShellSettings.h"
#include "shell/dlgCustomizeToolbars.h"
#include "shell/dlgNameToolbar.h"
#include "shell/frmTabBar.h"

#include <QCheckBox>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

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

// A layout file whose built-in toolbars are listed but hold no tool: the
// window starts with the default tools on them and every menu on the menu
// bar, a user can click them, and the layout written at exit holds them.
class EmptyBuiltInToolbars : public apptest::AppTest {
protected:
    void SetUp() override
    {
        QFile f(shellsettings::ToolbarLayoutFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"format":"TAVO toolbar layout 1","toolbars":[
            {"name":"Menu Bar","visible":true,"tools":[]},
            {"name":"Main","visible":true,"tools":["separator"]},
            {"name":"Netlist","visible":true,"tools":[]}]})");
        f.close();
        AppTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        QFile::remove(shellsettings::ToolbarLayoutFile());
    }
};

TEST_F(EmptyBuiltInToolbars, TakeTheDefaultToolsAndKeepThemAtExit)
{
    const toolbars::ToolbarLayout defaults = toolbars::defaultLayout();
    for (const char* name : {"Menu Bar", "Main", "Netlist"})
        EXPECT_EQ(main->ToolbarTools(name), defaults.find(name)->tools) << name;
    showMainWindow();

    // The Open button of "Main" and the File menu of the menu bar, clicked.
    QToolBar* bar = main->toolbar("Main");
    ASSERT_NE(bar, nullptr);
    QWidget* open = bar->widgetForAction(tools->Tool("ID_Open"));
    ASSERT_TRUE(open && open->isVisible());
    prompts().fileNames.enqueue(QString());
    QTest::mouseClick(open, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(prompts().fileDialogs.isEmpty());
    EXPECT_EQ(prompts().fileDialogs.last().title, QString("Open"));
    QAction* file = nullptr;
    for (QAction* a : main->menuBar()->actions())
        if (a->objectName() == "ID_mnuFile") file = a;
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(main->menuBar()->actionGeometry(file).isEmpty());

    EXPECT_FALSE(main->MDIForm_QueryUnload());
    main->MDIForm_Unload();
    // The file as written, before any reading fills it in.
    QFile f(shellsettings::ToolbarLayoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray bars = QJsonDocument::fromJson(f.readAll()).object().value("toolbars").toArray();
    for (const QJsonValue& v : bars) {
        const QString name = v.toObject().value("name").toString();
        if (const toolbars::ToolbarSpec* d = defaults.find(name)) {
            EXPECT_EQ(v.toObject().value("tools").toVariant().toStringList(), d->tools) << name.toStdString();
        }
    }
}

}  // namespace

// Unticking "Show Netlist Toolbar Below Netlist Tabs" moves the "Netlist"
// toolbar among the main window's toolbars, shown as it was below the tabs,
// and Tools > Netlist Toolbar stays in step with it (from a fresh start where
// the dialog was first opened and closed with no program open); the
// toolbar's visibility is remembered for the next start.
namespace {

// A first start: the "Netlist" toolbar shown, below the tabs.
class NetlistToolbarFirstStart : public CustomizeEndToEnd {
protected:
    void SetUp() override
    {
        shellsettings::SetNetlistTlbrBelow(true);
        shellsettings::SetNetlistTlbrVisible(true);
        CustomizeEndToEnd::SetUp();
    }
    // Opens the customise dialog from its tool, does act in it, and closes it.
    void customize(std::function<void(dlgCustomizeToolbars&)> act)
    {
        bool done = false;
        QTimer::singleShot(0, [this, act, &done] {
            auto* d = dlgCustomizeToolbars::instanceOf(main.get());
            if (!d) return;
            act(*d);
            QTest::mouseClick(d->btnClose, Qt::LeftButton);
            done = true;
        });
        trigger("ID_ConfigureToolbars");
        EXPECT_TRUE(done);
    }
};

}  // namespace

TEST_F(NetlistToolbarFirstStart, UntickingTheOptionMovesTheToolbarAndItsTickFollows)
{
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    // The option ticked (as a first start has it) with no program open.
    customize([](dlgCustomizeToolbars& d) { d.chkNetlistTlbrBelow->setChecked(true); });
    NewProgram("Bar.tvf");
    frmTabBar* bar = MainWorkspace::Of(*main)->TabBar;
    QToolBar* mainBar = main->toolbar("Netlist");
    ASSERT_NE(mainBar, nullptr);
    ASSERT_TRUE(bar->NetlistToolbar->isVisible()) << "below the tabs";
    ASSERT_EQ(tools->State("ID_NetlistToolbar"), 1);

    customize([](dlgCustomizeToolbars& d) { d.chkNetlistTlbrBelow->setChecked(false); });
    EXPECT_FALSE(bar->NetlistToolbar->isVisible());
    EXPECT_TRUE(mainBar->isVisible()) << "moved, not gone";
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 1);
    // Each click of the tool acts at once.
    trigger("ID_NetlistToolbar");
    EXPECT_FALSE(mainBar->isVisible());
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 0);
    trigger("ID_NetlistToolbar");
    EXPECT_TRUE(mainBar->isVisible());
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 1);

    // Hidden below the tabs, it moves hidden, and the tick says so.
    customize([](dlgCustomizeToolbars& d) { d.chkNetlistTlbrBelow->setChecked(true); });
    ASSERT_TRUE(bar->NetlistToolbar->isVisible());
    trigger("ID_NetlistToolbar");
    ASSERT_FALSE(bar->NetlistToolbar->isVisible());
    customize([](dlgCustomizeToolbars& d) { d.chkNetlistTlbrBelow->setChecked(false); });
    EXPECT_FALSE(mainBar->isVisible());
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 0);
    trigger("ID_NetlistToolbar");
    EXPECT_TRUE(mainBar->isVisible());

    // Shown through the tool, it is shown at the next start.
    main->MDIForm_Unload();
    EXPECT_TRUE(shellsettings::NetlistTlbrVisible());
    EXPECT_FALSE(shellsettings::NetlistTlbrBelow());
}

namespace {

// The tools of the toolbar in sight on it (not behind its arrow).
int ToolsInSight(QToolBar* bar)
{
    int n = 0;
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a); w && !a->isSeparator() && w->isVisible()) ++n;
    return n;
}

int ToolsOn(QToolBar* bar)
{
    int n = 0;
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->isVisible()) ++n;
    return n;
}

}  // namespace

// The "Netlist" toolbar brought up among the main window's toolbars: where
// "Main" and "Netlist" do not fit in one row the "Netlist" toolbar takes a
// row of its own below "Main", every tool in sight, and "Main" keeps in sight
// what it does alone; where they fit they share one row again. The widths
// tried come from the toolbars' own sizes (whatever fonts the machine has):
// their row needs both toolbars and the window layout's gap between them.
// The row made for want of room is not kept in the saved state.
TEST_F(NetlistToolbarFirstStart, TheToolbarsTakeTwoRowsWhenOneDoesNotHoldThem)
{
    shell::InstallMainWindowFrame(*main);
    main->resize(1024, 740);
    showMainWindow();
    NewProgram("Rows.tvf");
    customize([](dlgCustomizeToolbars& d) { d.chkNetlistTlbrBelow->setChecked(false); });
    QToolBar* mainBar = main->toolbar("Main");
    QToolBar* netlistBar = main->toolbar("Netlist");
    ASSERT_NE(mainBar, nullptr);
    ASSERT_NE(netlistBar, nullptr);
    auto settle = [this] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            main->layout()->activate();
        }
    };
    const int gap = std::max(0, main->layout()->spacing());
    const int need = mainBar->sizeHint().width() + gap + netlistBar->sizeHint().width();
    // Above, at and below what one row needs, then back; and the smallest
    // screen the program is made for.
    int tried = 0, oneRowSeen = 0, twoRowsSeen = 0;
    for (const int asked : {need + 200, need, need - 1, need - 200, need + 1, 1024}) {
        main->resize(asked, 740);
        settle();
        // The window goes no narrower than its own minimum.
        const int width = main->width();
        if (width != asked && asked < need) continue;
        SCOPED_TRACE(testing::Message() << "window " << width << ", one row needs " << need);
        ++tried;
        ASSERT_TRUE(netlistBar->isVisible());
        EXPECT_EQ(ToolsInSight(netlistBar), ToolsOn(netlistBar));
        const bool oneRow = need <= width;
        (oneRow ? oneRowSeen : twoRowsSeen)++;
        if (oneRow) {
            EXPECT_EQ(netlistBar->y(), mainBar->y()) << "one row";
            EXPECT_EQ(ToolsInSight(mainBar), ToolsOn(mainBar));
        } else {
            EXPECT_GT(netlistBar->y(), mainBar->y()) << "a row of its own";
            // "Main" as it is alone on its row.
            const int shown = ToolsInSight(mainBar);
            trigger("ID_NetlistToolbar");
            settle();
            ASSERT_FALSE(netlistBar->isVisible());
            EXPECT_EQ(ToolsInSight(mainBar), shown);
            trigger("ID_NetlistToolbar");
            settle();
        }
    }
    EXPECT_GE(oneRowSeen, 2);
    if (main->minimumSizeHint().width() < need - 200) {
        EXPECT_GE(twoRowsSeen, 1) << tried << " widths tried";
    }

    main->MDIForm_Unload();
    toolbars::ToolbarLayout saved;
    ASSERT_TRUE(toolbars::loadLayout(shellsettings::ToolbarLayoutFile(), saved));
    QMainWindow fresh;
    QToolBar* bars[2] = {new QToolBar("Main", &fresh), new QToolBar("Netlist", &fresh)};
    for (QToolBar* b : bars) {
        b->setObjectName(b->windowTitle());
        fresh.addToolBar(Qt::TopToolBarArea, b);
    }
    ASSERT_TRUE(fresh.restoreState(saved.windowState));
    EXPECT_FALSE(fresh.toolBarBreak(bars[1]));
}
