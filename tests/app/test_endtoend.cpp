// The program as a user meets it, through the real main window, dispatcher,
// table windows and program file: make a program from the template, type
// messages into the messages window, save, close, reopen from the command
// line and find them again; a refused duplicate keeps the user in the cell.
#include "../shell/mainwindow_fixture.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmMessageTable.h"
#include "support/qtprinters.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QTest>

#include <algorithm>

using namespace shelltest;

namespace {

class EndToEnd : public MainWindowTest {
protected:
    void InstallServices() override { app::InstallServices(); }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        tablewindows::installWindowFactory(nullptr);
    }
    // A command as the user gives it: the events it posts are delivered
    // before the next key.
    void click(const char* toolId)
    {
        main->MainToolbars_ToolClick(toolId);
        QApplication::processEvents();
    }
    frmMessageTable* messagesWindow()
    {
        return dynamic_cast<frmMessageTable*>(modGlobals::g().MainNetlist->MessageTable->TableForm.get());
    }
};

}  // namespace

TEST_F(EndToEnd, MessagesTypedInTheWindowSurviveSaveCloseAndReopen)
{
    auto& g = modGlobals::g();
    NewProgram("Road.tvf");
    main->MainToolbars_ToolClick("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());

    // Two new rows, typed cell by cell; Enter moves on like Tab.
    const std::pair<const char*, const char*> typed[] = {{"10", "START OF TEST"}, {"11", "END OF TEST"}};
    for (const auto& [number, text] : typed) {
        w->cmdAdd_Click();
        w->grid().setText(number);
        ASSERT_TRUE(w->grid().moveNextCell());
        w->grid().setText(text);
        ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    }
    EXPECT_EQ(Messages(), (QStringList{"START OF TEST", "END OF TEST"}));
    EXPECT_TRUE(g.DataChanged);

    // A duplicate number is refused and the cell keeps the focus.
    w->cmdAdd_Click();
    w->grid().setText("10");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");
    EXPECT_EQ(prompts().lastTitle(), "TAVO Error - 11");
    EXPECT_EQ(w->grid().col(), 0);
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(Messages().size(), 2);

    main->MainToolbars_ToolClick("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    main->MainToolbars_ToolClick("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(Exists("Programs/Road.lck"));

    main->CommandLine = path("Programs/Road.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Messages(), (QStringList{"START OF TEST", "END OF TEST"}));
    main->MainToolbars_ToolClick("ID_Messages");
    ASSERT_NE(messagesWindow(), nullptr);
    EXPECT_TRUE(messagesWindow()->IsVisible());
}

TEST_F(EndToEnd, MessageLinesThroughTheEditCommands)
{
    NewProgram("Lines.tvf");
    click("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    w->TDBGrid1_GotFocus();  // the user is in the grid
    auto typeRow = [&](const char* number, const char* text) {
        w->grid().setText(number);
        ASSERT_TRUE(w->grid().moveNextCell());
        w->grid().setText(text);
        ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    };
    click("ID_AddLine");
    typeRow("10", "FIRST");
    click("ID_AddLine");
    typeRow("30", "THIRD");
    ASSERT_EQ(Messages(), (QStringList{"FIRST", "THIRD"}));

    // Insert above row 2.
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    click("ID_InsertLine");
    typeRow("20", "SECOND");
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "SECOND", "THIRD"}));

    // Copy row 1 and paste it on the add-new row: its number is taken, so the
    // pasted row waits for a new one.
    w->grid().clearSelection();
    w->grid().selectBookmark(1);
    click("ID_Copy");
    w->SendKeys(vbkeys::End, vbkeys::CtrlMask);
    ASSERT_TRUE(w->grid().isAddNewRow());
    prompts().shown.clear();
    click("ID_Paste");
    EXPECT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");
    w->grid().setText("40");
    ASSERT_TRUE(w->grid().moveTo(1, 0)) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "SECOND", "THIRD", "FIRST"}));

    // Delete the second row, answering OK to the question.
    w->grid().clearSelection();
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    prompts().answers.enqueue(ports::Answer::OK);
    click("ID_DeleteLine");
    EXPECT_EQ(prompts().lastText(), "Delete Message Record?");
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "THIRD", "FIRST"}));
}

TEST_F(EndToEnd, TheMessagesWindowReopensWhereItWasClosed)
{
    NewProgram("Place.tvf");
    click("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    QWidget* frame = w->frameWidget();
    frame->setGeometry(40, 30, 420, 260);
    QApplication::processEvents();
    const QRect placed = frame->geometry();
    w->Unload();
    QApplication::processEvents();
    EXPECT_FALSE(w->IsVisible());
    click("ID_Messages");
    ASSERT_TRUE(w->IsVisible());
    EXPECT_EQ(w->frameWidget()->geometry(), placed);
}

TEST_F(EndToEnd, EverySimpleTableOpensFromItsToolAndAColourIsSaved)
{
    auto& g = modGlobals::g();
    NewProgram("Simple.tvf");
    g.ParamList->SetVal("Switches", 1);
    const struct {
        const char* tool;
        qint16 table;
        const char* caption;
    } windows[] = {
        {"ID_Colors", tblColor, "Wire Colors"},
        {"ID_Components", tblComponent, "Components"},
        {"ID_Splices", tblSplice, "Splices"},
        {"ID_ReversiblePairs", tblReversible, "Reversible Pairs"},
        {"ID_TestParameters", tblTestParameter, "Test Parameters"},
    };
    for (const auto& win : windows) {
        click(win.tool);
        CTable* t = (CNetList::IsMainOnlyTable(win.table) ? g.MainNetlist : g.CurrentNetlist)->GetTable(win.table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
        ASSERT_NE(w, nullptr) << win.tool;
        EXPECT_TRUE(w->IsVisible()) << win.tool;
        EXPECT_EQ(w->windowTitle(), QString(win.caption)) << win.tool;
    }

    auto* colours = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->ColorTable->TableForm.get());
    ASSERT_NE(colours, nullptr);
    click("ID_Colors");
    colours->TDBGrid1_GotFocus();
    click("ID_AddLine");
    colours->grid().setText("1");
    ASSERT_TRUE(colours->grid().moveNextCell());
    colours->grid().setText("RED");
    ASSERT_TRUE(colours->grid().moveNextCell()) << prompts().lastText().toStdString();
    click("ID_Save");
    click("ID_Close");
    main->CommandLine = path("Programs/Simple.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    ASSERT_EQ(g.MainNetlist->ColorTable->RowCount(), 1);
    EXPECT_EQ(g.MainNetlist->ColorTable->gridarray.Value(1, 1).toString(), "RED");
}


// The workspace tells the window left and the window entered, whatever the
// order the windows were opened in: Find follows the active window (the
// splices window has it, the colour and component windows have not).
TEST_F(EndToEnd, FindFollowsTheActiveWindowWhateverTheOrderOfOpening)
{
    auto& g = modGlobals::g();
    NewProgram("Active.tvf");
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    struct Win {
        const char* tool;
        qint16 table;
        bool find;
    };
    const Win wins[] = {{"ID_Colors", tblColor, false}, {"ID_Splices", tblSplice, true}, {"ID_Components", tblComponent, false}};
    auto window = [&](const Win& w) {
        CTable* t = (CNetList::IsMainOnlyTable(w.table) ? g.MainNetlist : g.CurrentNetlist)->GetTable(w.table);
        return dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
    };
    auto trigger = [&](const char* id) {
        QAction* a = tools->Tool(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        QApplication::processEvents();
    };
    int order[] = {0, 1, 2};
    do {
        for (const Win& w : wins)
            if (TableEditorTemplate* t = window(w); t && t->IsLoaded()) t->Unload();
        QApplication::processEvents();
        for (int i : order) {
            trigger(wins[i].tool);
            EXPECT_EQ(tools->Enabled("ID_Find"), wins[i].find) << "opened " << wins[i].tool << " in order " << order[0] << order[1] << order[2];
        }
        // Back and forth between the windows, in the order opened and reversed.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < 3; ++k) {
                const Win& w = wins[order[pass == 0 ? k : 2 - k]];
                TableEditorTemplate* t = window(w);
                ASSERT_NE(t, nullptr);
                main->MDIArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(t->frameWidget()));
                QApplication::processEvents();
                EXPECT_EQ(tools->Enabled("ID_Find"), w.find) << "switched to " << w.tool;
                EXPECT_TRUE(modGlobals::StatusPanelText(3).startsWith(t->windowTitle() + ": ")) << w.tool;
            }
        }
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

// The quick print of the active table window goes straight to the default
// printer; on a machine without one it says the table was not printed.
TEST_F(EndToEnd, QuickPrintWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    NewProgram("Quick.tvf");
    click("ID_Messages");
    ASSERT_NE(messagesWindow(), nullptr);
    ASSERT_EQ(main->ActiveChild(), dynamic_cast<QWidget*>(messagesWindow()));
    prompts().shown.clear();
    click("ID_PrintFromToolbar");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "Table/List not found or not selected.");
    EXPECT_EQ(prompts().lastTitle(), "TAVO 6.0");
}
