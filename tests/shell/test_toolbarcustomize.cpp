// The toolbar customise dialog and its name prompt: the name rules, the
// commands list, and the dialog on a real main window (a toolbar made,
// filled by a drop and found again after a restart; Reset; the "Netlist"
// toolbar's placement when the dialog is closed by its frame).
#include "tabs_fixture.h"
#include "platform/toolbars/ToolbarLayout.h"
#include "shell/ShellSettings.h"
#include "shell/ToolbarCustomizing.h"
#include "shell/dlgCustomizeToolbars.h"
#include "shell/dlgNameToolbar.h"

#include <QApplication>
#include <QDropEvent>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

using namespace shelltest;
using namespace toolbarcustomizing;

namespace {

TEST(ToolbarNames, NewProposesTheFirstFreeCustomNameComparedWithCase)
{
    struct Case {
        const char* name;
        QStringList existing;
        QString expected;
    };
    const Case cases[] = {
        {"none yet", {"Menu Bar", "Main", "Netlist"}, "Custom1"},
        {"gap after Custom1", {"Main", "Custom1", "Custom3"}, "Custom2"},
        {"small c does not count", {"custom1"}, "Custom1"},
        {"several in a row", {"Custom2", "Custom1", "Custom3"}, "Custom4"},
    };
    for (const Case& c : cases) EXPECT_EQ(NewToolbarName(c.existing), c.expected) << c.name;
}

TEST(ToolbarNames, ThePromptRefusesBlankDuplicateAndReservedNames)
{
    const QStringList listed = {"Menu Bar", "Main", "Custom1"};
    struct Case {
        const char* name;
        QString typed;
        QStringList listed;
        NameCheck expected;
        QString message;
    };
    const Case cases[] = {
        {"blank", "", listed, NameCheck::Blank, "The toolbar name cannot be blank."},
        {"blanks only are a name", "   ", listed, NameCheck::Accepted, ""},
        {"small letters duplicate", "menu bar", listed, NameCheck::Duplicate,
         "A toolbar with the name 'menu bar' aready exists."},
        {"own unchanged name", "Custom1", listed, NameCheck::Duplicate,
         "A toolbar with the name 'Custom1' aready exists."},
        {"untrimmed is another name", "Main ", listed, NameCheck::Accepted, ""},
        {"reserved in capitals", "NETLIST", listed, NameCheck::Reserved,
         "A toolbar with the name 'Netlist' aready exists."},
        {"reserved with an empty list", "Netlist", {}, NameCheck::Reserved,
         "A toolbar with the name 'Netlist' aready exists."},
        {"new name", "Wiring", listed, NameCheck::Accepted, ""},
    };
    for (const Case& c : cases) {
        QString message = "unset";
        EXPECT_EQ(CheckToolbarName(c.typed, c.listed, &message), c.expected) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST(ToolbarCommands, CategoriesAndToolsComeFromTheVisibleToolsInOrder)
{
    using toolbars::ToolKind;
    const QList<ToolEntry> tools = {
        {"ID_mnuFile", "File", "Menu Bar", true, ToolKind::Menu},
        {"ID_Open", "&Open...", "File", true, ToolKind::Button},
        {"ID_Hidden", "Hidden", "Secret", false, ToolKind::Button},
        {"ID_Find", "&Find", "Edit", true, ToolKind::Button},
        {"ID_Many", "A&&b&c&", "Edit", true, ToolKind::Button},
        {"ID_Gone", "Gone", "Edit", false, ToolKind::Button},
        {"ID_Small", "small", "edit", true, ToolKind::Button},
    };
    EXPECT_EQ(Categories(tools), (QStringList{"Menu Bar", "File", "Edit", "edit"}));
    const QList<ListedTool> edit = ToolsOf(tools, "Edit");
    ASSERT_EQ(edit.size(), 2);
    EXPECT_EQ(edit[0].id, "ID_Find");
    EXPECT_EQ(edit[0].text, "Find");
    EXPECT_EQ(edit[1].text, "Abc");
    EXPECT_FALSE(edit[0].imageKey.isEmpty());
}

TEST(ToolbarCommands, BuiltInRulesAndWhatTheNetlistToolbarTakes)
{
    using toolbars::ToolKind;
    for (const char* name : {"Menu Bar", "Main", "Netlist"}) {
        EXPECT_TRUE(IsBuiltInToolbar(name)) << name;
        const ToolbarButtons b = ButtonsFor(true);
        EXPECT_TRUE(b.newToolbar && b.reset && !b.rename && !b.remove) << name;
    }
    EXPECT_FALSE(IsBuiltInToolbar("main"));
    const ToolbarButtons user = ButtonsFor(false);
    EXPECT_TRUE(user.newToolbar && user.rename && user.remove && !user.reset);

    struct Case {
        const char* toolbar;
        ToolKind kind;
        bool takes;
    };
    const Case cases[] = {{"Netlist", ToolKind::Menu, false}, {"Netlist", ToolKind::Button, true},
                          {"Netlist", ToolKind::State, true},  {"Main", ToolKind::Menu, true},
                          {"Custom1", ToolKind::Menu, true}};
    for (const Case& c : cases) EXPECT_EQ(AcceptsTool(c.toolbar, c.kind), c.takes) << c.toolbar;
}

// The prompt stays open on a refused name and reports OK only for an
// accepted one; Cancel leaves OKed false whatever was typed.
TEST_F(MainWindowTest, NamePromptStaysOpenUntilANameIsAccepted)
{
    dlgNameToolbar prompt({"Menu Bar", "Main"}, main.get());
    prompt.show();
    prompt.Text1->setText("menu bar");
    prompt.btnOK_Click();
    EXPECT_FALSE(prompt.OKed());
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompts().lastText(), "A toolbar with the name 'menu bar' aready exists.");
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Critical);
    EXPECT_EQ(prompts().lastTitle(), "TAVO 6.0");

    prompt.Text1->setText("Wiring");
    QTest::keyClick(prompt.Text1, Qt::Key_Return);  // Enter is OK
    EXPECT_TRUE(prompt.OKed());
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.Name(), "Wiring");

    dlgNameToolbar cancelled({"Main"}, main.get());
    cancelled.show();
    cancelled.Text1->setText("Fine");
    cancelled.btnCancel_Click();
    EXPECT_FALSE(cancelled.OKed());
}

// Enter in the name box presses OK once: each refusal is shown once and the
// prompt stays open with the name selected.
TEST_F(MainWindowTest, EnterInTheNamePromptShowsEachRefusalOnce)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "The toolbar name cannot be blank."},
                 {"MAIN", "A toolbar with the name 'MAIN' aready exists."},
                 {"netlist", "A toolbar with the name 'Netlist' aready exists."}};
    dlgNameToolbar prompt({"Menu Bar", "Main"}, main.get());
    prompt.show();
    for (const auto& c : cases) {
        prompts().shown.clear();
        prompt.Text1->setText(c.typed);
        QTest::keyClick(prompt.Text1, Qt::Key_Return);
        ASSERT_EQ(prompts().shown.size(), 1) << c.typed;
        EXPECT_EQ(prompts().lastText(), c.message);
        EXPECT_TRUE(prompt.isVisible()) << c.typed;
        EXPECT_FALSE(prompt.OKed()) << c.typed;
    }
    prompts().shown.clear();
    prompt.Text1->setText("Wiring");
    QTest::keyClick(prompt.Text1, Qt::Key_Enter);
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_TRUE(prompt.OKed());
    EXPECT_FALSE(prompt.isVisible());
}

class CustomizeTest : public TabsTest {
protected:
    // Every test starts from the built-in toolbars and leaves no layout behind.
    void SetUp() override
    {
        QFile::remove(shellsettings::ToolbarLayoutFile());
        TabsTest::SetUp();
    }
    void TearDown() override
    {
        TabsTest::TearDown();
        QFile::remove(shellsettings::ToolbarLayoutFile());
    }
    // A dialog whose name prompt answers from a queue (empty: Cancel).
    std::unique_ptr<dlgCustomizeToolbars> Open()
    {
        auto d = std::make_unique<dlgCustomizeToolbars>(main.get());
        d->setNameAsker([this](const QString& caption, QString& name, const QStringList& listed) {
            asked << caption + ":" + name;
            listedSeen = listed;
            if (names.isEmpty()) return false;
            name = names.dequeue();
            return true;
        });
        return d;
    }
    QStringList Entries(const dlgCustomizeToolbars& d) const { return d.ListedToolbars(); }
    // A tool ID dropped on a toolbar, as a drag from the commands list ends.
    void Drop(QToolBar* bar, const QString& id)
    {
        QMimeData data;
        data.setText(id);
        const QPoint at(bar->width() - 2, bar->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &drop);
    }

    QQueue<QString> names;
    QStringList asked;
    QStringList listedSeen;
};

TEST_F(CustomizeTest, ListsEveryToolbarButNetlistAndKeepsTheMenuBarTicked)
{
    shell::tabBar().SetNetlistTlbrBelow(true);
    auto d = Open();
    EXPECT_EQ(Entries(*d), (QStringList{"Menu Bar", "Main"}));
    QListWidgetItem* menu = d->listToolBars->item(0);
    menu->setCheckState(Qt::Unchecked);
    EXPECT_EQ(menu->checkState(), Qt::Checked);
    EXPECT_TRUE(main->ToolbarVisible("Menu Bar"));

    // Main: built-in.
    d->listToolBars->setCurrentRow(1);
    EXPECT_TRUE(d->btnReset->isEnabled());
    EXPECT_FALSE(d->btnRename->isEnabled());
    EXPECT_FALSE(d->btnDelete->isEnabled());
    d->listToolBars->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(main->toolbar("Main")->isHidden());
    d->listToolBars->item(1)->setCheckState(Qt::Checked);
    EXPECT_FALSE(main->toolbar("Main")->isHidden());
}

// A toolbar made here, filled by a drop and found again after a restart
// through the layout file.
TEST_F(CustomizeTest, ANewToolbarFilledByADropSurvivesARestart)
{
    main->AddToolbar("Custom1");
    main->AddToolbar("Custom3");
    auto d = Open();
    names.enqueue("Wiring");
    d->btnNewToolbar_Click();
    EXPECT_EQ(asked, QStringList{"New Toolbar:Custom2"});
    EXPECT_EQ(listedSeen, (QStringList{"Menu Bar", "Main", "Custom1", "Custom3"}));
    ASSERT_TRUE(main->toolbar("Wiring"));
    EXPECT_EQ(Entries(*d).last(), "Wiring");
    EXPECT_EQ(d->listToolBars->currentItem()->checkState(), Qt::Checked);
    EXPECT_TRUE(d->btnRename->isEnabled());
    EXPECT_TRUE(d->btnDelete->isEnabled());
    EXPECT_FALSE(d->btnReset->isEnabled());

    Drop(main->toolbar("Wiring"), "ID_Find");
    Drop(main->toolbar("Wiring"), "ID_Compile");
    Drop(main->toolbar("Wiring"), "ID_NoSuchTool");
    EXPECT_EQ(main->ToolbarTools("Wiring"), (QStringList{"ID_Find", "ID_Compile"}));
    d->btnClose_Click();
    d.reset();

    // Outside the dialog a toolbar takes no drops.
    Drop(main->toolbar("Wiring"), "ID_Open");
    EXPECT_EQ(main->ToolbarTools("Wiring"), (QStringList{"ID_Find", "ID_Compile"}));

    main->MDIForm_Unload();
    main.reset();
    main = std::make_unique<frmMDIMain>();
    EXPECT_EQ(main->ToolbarNames(), (QStringList{"Menu Bar", "Main", "Netlist", "Custom1", "Custom3", "Wiring"}));
    EXPECT_EQ(main->ToolbarTools("Wiring"), (QStringList{"ID_Find", "ID_Compile"}));
    EXPECT_TRUE(main->ToolbarVisible("Wiring"));
}

// A layout file that lists only a toolbar of the user's: the window starts
// with its menu bar and built-in toolbars, and keeps them at exit.
TEST_F(CustomizeTest, ALayoutWithoutTheBuiltInToolbarsKeepsThemAndTheMenus)
{
    main->MDIForm_Unload();
    main.reset();
    {
        QFile f(shellsettings::ToolbarLayoutFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"format":"TAVO toolbar layout 1","toolbars":[{"name":"Custom1","visible":true,"tools":["ID_Find"]}]})");
    }
    const toolbars::ToolbarLayout defaults = toolbars::defaultLayout();
    for (const char* start : {"first start", "next start"}) {
        main = std::make_unique<frmMDIMain>();
        EXPECT_EQ(main->ToolbarNames(), (QStringList{"Menu Bar", "Main", "Netlist", "Custom1"})) << start;
        EXPECT_EQ(main->ToolbarTools("Menu Bar"), defaults.find("Menu Bar")->tools) << start;
        EXPECT_FALSE(main->menuBar()->isHidden()) << start;
        EXPECT_EQ(main->ToolbarTools("Main"), defaults.find("Main")->tools) << start;
        EXPECT_EQ(main->ToolbarTools("Custom1"), QStringList{"ID_Find"}) << start;
        main->MDIForm_Unload();
        main.reset();
        // What the exit wrote lists them all.
        QFile f(shellsettings::ToolbarLayoutFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const char* name : {"Menu Bar", "Main", "Netlist", "Custom1"})
            EXPECT_TRUE(text.contains(QByteArray("\"name\": \"") + name + "\"")) << start << " " << name;
    }
    main = std::make_unique<frmMDIMain>();
}

TEST_F(CustomizeTest, RenameDeleteAndResetFollowTheirQuestions)
{
    main->AddToolbar("Custom1");
    auto d = Open();
    d->listToolBars->setCurrentRow(2);
    names.enqueue("Mine");
    d->btnRename_Click();
    EXPECT_EQ(asked.last(), "Rename Toolbar:Custom1");
    EXPECT_TRUE(main->toolbar("Mine"));
    EXPECT_EQ(Entries(*d), (QStringList{"Menu Bar", "Main", "Mine"}));

    prompts().answers.enqueue(ports::Answer::Cancel);
    d->btnDelete_Click();
    EXPECT_EQ(prompts().lastText(), "Are you sure you want to delete the 'Mine' toolbar?");
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation);
    EXPECT_TRUE(main->toolbar("Mine"));
    d->btnDelete_Click();
    EXPECT_FALSE(main->toolbar("Mine"));
    EXPECT_EQ(Entries(*d), (QStringList{"Menu Bar", "Main"}));
    // Nothing selected now: Rename, Delete and Reset do nothing.
    const qsizetype shown = prompts().shown.size();
    d->btnDelete_Click();
    d->btnReset_Click();
    d->btnRename_Click();
    EXPECT_EQ(prompts().shown.size(), shown);
    EXPECT_EQ(asked.size(), 1);

    // Main changed, then reset to its built-in tools.
    const QStringList builtIn = toolbars::defaultLayout().find("Main")->tools;
    main->PlaceTool("Main", "ID_Exit", 0);
    main->PlaceTool("Main", "ID_Compile", 0);
    ASSERT_NE(main->ToolbarTools("Main"), builtIn);
    d->listToolBars->setCurrentRow(1);
    d->btnReset_Click();
    EXPECT_EQ(prompts().lastText(), "Are you sure you want to reset the changes made to the 'Main' toolbar?");
    EXPECT_EQ(main->ToolbarTools("Main"), builtIn);
    // The built-in toolbars are neither renamed nor removed.
    EXPECT_FALSE(main->RenameToolbar("Main", "Other"));
    EXPECT_FALSE(main->RemoveToolbar("Main"));
    EXPECT_FALSE(main->AddToolbar("netlist"));
}

// A menu tool is refused by the "Netlist" toolbar for the length of its
// drag and taken by "Main"; afterwards "Netlist" takes ordinary commands.
TEST_F(CustomizeTest, AMenuToolIsNotDroppedOnTheNetlistToolbar)
{
    auto d = Open();
    QToolBar* netlist = main->toolbar("Netlist");
    ASSERT_TRUE(netlist);
    d->BeginToolDrag("ID_mnuHelp");
    EXPECT_FALSE(main->ToolbarAcceptsDrops("Netlist"));
    Drop(netlist, "ID_mnuHelp");
    EXPECT_FALSE(main->ToolbarTools("Netlist").contains("ID_mnuHelp"));
    Drop(main->toolbar("Main"), "ID_mnuHelp");
    EXPECT_TRUE(main->ToolbarTools("Main").contains("ID_mnuHelp"));
    d->EndToolDrag();
    EXPECT_TRUE(main->ToolbarAcceptsDrops("Netlist"));
    Drop(netlist, "ID_Find");
    EXPECT_TRUE(main->ToolbarTools("Netlist").contains("ID_Find"));
    Drop(netlist, "ID_mnuHelp");  // the kind alone keeps a menu off it
    EXPECT_FALSE(main->ToolbarTools("Netlist").contains("ID_mnuHelp"));
}

// Closing by the frame puts the "Netlist" toolbar back where it was when the
// dialog opened; Close applies the option.
TEST_F(CustomizeTest, TheFrameCloseKeepsTheNetlistToolbarPlacement)
{
    struct Case {
        const char* name;
        bool before;
        bool ticked;
        bool byClose;
        bool after;
    };
    const Case cases[] = {
        {"below, frame close", true, true, false, true},
        {"below, unticked, frame close", true, false, false, true},
        {"in the window, ticked, frame close", false, true, false, false},
        {"in the window, ticked, Close", false, true, true, true},
        {"below, unticked, Close", true, false, true, false},
    };
    for (const Case& c : cases) {
        shell::tabBar().SetNetlistTlbrBelow(c.before);
        auto d = Open();
        EXPECT_FALSE(shell::tabBar().NetlistTlbrBelow()) << c.name;  // back in the window while open
        EXPECT_EQ(d->chkNetlistTlbrBelow->isChecked(), c.before) << c.name;
        d->show();
        d->chkNetlistTlbrBelow->setChecked(c.ticked);
        if (c.byClose)
            d->btnClose_Click();
        else
            d->close();
        EXPECT_FALSE(d->isVisible()) << c.name;
        EXPECT_EQ(shell::tabBar().NetlistTlbrBelow(), c.after) << c.name;
        EXPECT_EQ(main->toolbar("Netlist")->isHidden(), c.after) << c.name;
    }
}

// A hidden dialog shown again is filled again; the options act on the
// main window once the controls are filled, and the commands list takes the
// image size in force.
TEST_F(CustomizeTest, OptionsActOnceFilledAndTheCommandsListFollowsTheIconSize)
{
    main->setToolbarTextState(2);
    main->setLgToolbarImages(false);
    auto d = Open();
    EXPECT_EQ(d->cmbTextOptions->currentIndex(), 2);
    EXPECT_EQ(main->ToolbarTextState(), 2);  // filling did not write back
    EXPECT_EQ(d->listCategories->item(0)->text(), "Menu Bar");
    EXPECT_TRUE(d->ControlsPopulated);

    d->cmbTextOptions->setCurrentIndex(0);
    EXPECT_EQ(main->ToolbarTextState(), 0);
    d->cmbIconSizes->setCurrentIndex(1);
    EXPECT_TRUE(main->LgToolbarImages());
    d->SSActiveTabs1->setCurrentIndex(2);
    d->SSActiveTabs1->setCurrentIndex(1);
    EXPECT_EQ(d->listTools->iconSize(), QSize(24, 24));

    d->listCategories->setCurrentRow(int(d->listCategories->findItems("Edit", Qt::MatchExactly).first() ?
                                             d->listCategories->row(d->listCategories->findItems("Edit", Qt::MatchExactly).first()) : 0));
    QStringList texts;
    for (int i = 0; i < d->listTools->count(); ++i) texts << d->listTools->item(i)->text();
    EXPECT_TRUE(texts.contains("Cut")) << texts.join(',').toStdString();
    EXPECT_FALSE(texts.join("").contains('&'));

    d->chkMenuScreenTips->setChecked(false);
    EXPECT_FALSE(main->ScreenTips());
    d->cmbMenuAnimations->setCurrentIndex(5);
    EXPECT_EQ(main->MenuAnimation(), 5);
    d->chkGrayIcons->setChecked(true);
    EXPECT_TRUE(main->GrayIcons());

    d->show();
    d->close();
    EXPECT_FALSE(d->ControlsPopulated);
    main->setToolbarTextState(1);
    d->show();  // shown again: filled again
    EXPECT_TRUE(d->ControlsPopulated);
    EXPECT_EQ(d->cmbTextOptions->currentIndex(), 1);
    d->btnClose_Click();
}

// The section headings of the Options tab read as designed; a heading has no
// access key, so the doubled "&" of "Text && Icons" shows as one.
TEST_F(CustomizeTest, TheOptionHeadingsShowTheirCaptions)
{
    auto d = Open();
    const std::pair<QLabel*, const char*> headings[] = {
        {d->Label6, "Netlist Toolbar"}, {d->Label7, "Text & Icons"}, {d->Label8, "Other"}};
    for (const auto& [label, shown] : headings) {
        ASSERT_NE(label, nullptr) << shown;
        EXPECT_EQ(label->text().toStdString(), shown);
        EXPECT_EQ(label->buddy(), nullptr) << shown;
    }
}

}  // namespace
