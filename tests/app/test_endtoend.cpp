// The program as a user meets it, through the real main window, dispatcher,
// table windows and program file: make a program from the template, type
// messages into the messages window, save, close, reopen from the command
// line and find them again; a refused duplicate keeps the user in the cell.
#include "app_fixture.h"
#include "app/Composition.h"
#include "shell/ProgramIcon.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmMessageTable.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/frmSequenceTable.h"
#include "shell/MainWorkspace.h"
#include "platform/grid/TableGridView.h"
#include "support/qtprinters.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace shelltest;

namespace {

class EndToEnd : public apptest::AppTest {
protected:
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
    trigger("ID_Messages");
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

    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(Exists("Programs/Road.lck"));

    main->CommandLine = path("Programs/Road.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Messages(), (QStringList{"START OF TEST", "END OF TEST"}));
    trigger("ID_Messages");
    ASSERT_NE(messagesWindow(), nullptr);
    EXPECT_TRUE(messagesWindow()->IsVisible());
}

TEST_F(EndToEnd, MessageLinesThroughTheEditCommands)
{
    NewProgram("Lines.tvf");
    showMainWindow();
    trigger("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    w->TDBGrid1_GotFocus();  // the user is in the grid
    auto typeRow = [&](const char* number, const char* text) {
        w->grid().setText(number);
        ASSERT_TRUE(w->grid().moveNextCell());
        w->grid().setText(text);
        ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    };
    trigger("ID_AddLine");
    typeRow("10", "FIRST");
    trigger("ID_AddLine");
    typeRow("30", "THIRD");
    ASSERT_EQ(Messages(), (QStringList{"FIRST", "THIRD"}));

    // Insert above row 2.
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    trigger("ID_InsertLine");
    typeRow("20", "SECOND");
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "SECOND", "THIRD"}));

    // Copy row 1 and paste it on the add-new row: its number is taken, so the
    // pasted row waits for a new one.
    {
        // A click on the first row's selector, as the user selects a row.
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->width() / 2, h->sectionViewportPosition(0) + h->sectionSize(0) / 2));
        QApplication::processEvents();
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{1});
    }
    trigger("ID_Copy");
    w->SendKeys(vbkeys::End, vbkeys::CtrlMask);
    ASSERT_TRUE(w->grid().isAddNewRow());
    prompts().shown.clear();
    trigger("ID_Paste");
    EXPECT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");
    w->grid().setText("40");
    ASSERT_TRUE(w->grid().moveTo(1, 0)) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "SECOND", "THIRD", "FIRST"}));

    // Delete the second row, answering OK to the question.
    w->grid().clearSelection();
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_DeleteLine");
    EXPECT_EQ(prompts().lastText(), "Delete Message Record?");
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "THIRD", "FIRST"}));
}

TEST_F(EndToEnd, TheMessagesWindowReopensWhereItWasClosed)
{
    NewProgram("Place.tvf");
    trigger("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    QWidget* frame = w->frameWidget();
    frame->setGeometry(40, 30, 420, 260);
    QApplication::processEvents();
    const QRect placed = frame->geometry();
    w->Unload();
    QApplication::processEvents();
    EXPECT_FALSE(w->IsVisible());
    trigger("ID_Messages");
    ASSERT_TRUE(w->IsVisible());
    EXPECT_EQ(w->frameWidget()->geometry(), placed);
}

TEST_F(EndToEnd, EverySimpleTableOpensFromItsToolAndAColourIsSaved)
{
    auto& g = modGlobals::g();
    NewProgram("Simple.tvf");
    showMainWindow();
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
        trigger(win.tool);
        CTable* t = (CNetList::IsMainOnlyTable(win.table) ? g.MainNetlist : g.CurrentNetlist)->GetTable(win.table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
        ASSERT_NE(w, nullptr) << win.tool;
        EXPECT_TRUE(w->IsVisible()) << win.tool;
        EXPECT_EQ(w->windowTitle(), QString(win.caption)) << win.tool;
    }

    auto* colours = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->ColorTable->TableForm.get());
    ASSERT_NE(colours, nullptr);
    trigger("ID_Colors");
    colours->TDBGrid1_GotFocus();
    trigger("ID_AddLine");
    colours->grid().setText("1");
    ASSERT_TRUE(colours->grid().moveNextCell());
    colours->grid().setText("RED");
    ASSERT_TRUE(colours->grid().moveNextCell()) << prompts().lastText().toStdString();
    trigger("ID_Save");
    trigger("ID_Close");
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
    showMainWindow();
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

// Rows and cell text travel through the system clipboard, each command given
// through its enabled action as a click would: Copy and Cut put the row text
// there and enable Paste; Paste takes rows only into a window of their table
// (a refused paste keeps Paste enabled), plain text goes into the cell.
TEST_F(EndToEnd, RowsAndTextTravelThroughTheSystemClipboard)
{
    auto& g = modGlobals::g();
    NewProgram("Clip.tvf");
    showMainWindow();
    trigger("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->TDBGrid1, nullptr);
    w->TDBGrid1_GotFocus();
    const std::pair<const char*, const char*> typed[] = {{"10", "FIRST"}, {"11", "SECOND"}};
    for (const auto& [number, text] : typed) {
        trigger("ID_AddLine");
        w->grid().setText(number);
        ASSERT_TRUE(w->grid().moveNextCell());
        w->grid().setText(text);
        ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    }
    EXPECT_FALSE(tools->Enabled("ID_Paste"));
    QString& clipboard = ports_->clipboard->text;
    const QString id = QString::number(w->TableIndex());
    // A click on a row selector, as the user selects a row.
    auto clickRowSelector = [&](int bookmark) {
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        // Apart enough from the last click not to make a double click.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(4, h->sectionViewportPosition(bookmark - 1) + h->sectionSize(bookmark - 1) / 2),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    };

    // Copy row 1 and paste it on the add-new row: its number is taken, so the
    // pasted row waits for a new one.
    clickRowSelector(1);
    ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{1});
    trigger("ID_Copy");
    EXPECT_EQ(clipboard, "$CopyData~" + id + "~2~10~FIRST~~");
    EXPECT_EQ(g.CopyData, QStringList{QString()});
    EXPECT_TRUE(tools->Enabled("ID_Paste"));
    w->SendKeys(vbkeys::End, vbkeys::CtrlMask);
    ASSERT_TRUE(w->grid().isAddNewRow());
    prompts().shown.clear();
    trigger("ID_Paste");
    EXPECT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");
    // The refused row stays on the clipboard, Paste on, until a paste stores it.
    EXPECT_TRUE(tools->Enabled("ID_Paste"));
    EXPECT_EQ(g.CopyData, QStringList{QString()});
    w->grid().setText("12");
    ASSERT_TRUE(w->grid().moveTo(1, 0)) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "SECOND", "FIRST"}));

    // Cut row 2 (no question), then paste it back above row 1.
    clickRowSelector(2);
    ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{2});
    prompts().shown.clear();
    trigger("ID_Cut");
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "FIRST"}));
    EXPECT_EQ(clipboard, "$CopyData~" + id + "~2~11~SECOND~~");
    EXPECT_TRUE(tools->Enabled("ID_Paste"));

    // Rows of another table are refused, and Paste stays enabled.
    const QString cut = clipboard;
    clipboard = QStringLiteral("$CopyData~%1~2~1~RED~~").arg(w->TableIndex() + 1);
    prompts().shown.clear();
    trigger("ID_Paste");
    EXPECT_EQ(prompts().lastText(), "Invalid Data type for table selected");
    EXPECT_EQ(prompts().lastTitle(), "Paste Aborted");
    EXPECT_EQ(Messages(), (QStringList{"FIRST", "FIRST"}));
    EXPECT_TRUE(tools->Enabled("ID_Paste"));

    clipboard = cut;
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    prompts().shown.clear();
    trigger("ID_Paste");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), (QStringList{"SECOND", "FIRST", "FIRST"}));
    EXPECT_FALSE(tools->Enabled("ID_Paste"));

    // The selected text of a cell is copied as text and pasted into another
    // cell in place of its selection.
    w->grid().clearSelection();
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    ASSERT_TRUE(w->grid().setEditActive(true));
    w->grid().setCellSelection(0, 3);
    trigger("ID_Copy");
    EXPECT_EQ(clipboard, "SEC");
    EXPECT_TRUE(tools->Enabled("ID_Paste"));
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    ASSERT_TRUE(w->grid().setEditActive(true));
    w->grid().setCellSelection(0, 5);
    trigger("ID_Paste");
    EXPECT_EQ(w->grid().text(), "SEC");
    EXPECT_FALSE(tools->Enabled("ID_Paste"));
    ASSERT_TRUE(w->grid().moveTo(1, 0)) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), (QStringList{"SECOND", "SEC", "FIRST"}));
}

// Closing the program (Exit, as the user chooses it) while a row is being
// typed first asks the question leaving the row asks; Cancel keeps the
// program open and the row in the grid, OK goes on to the save question.
TEST_F(EndToEnd, ExitWithARowBeingTypedAsksBeforeTheRowIsLost)
{
    auto& g = modGlobals::g();
    NewProgram("Typing.tvf");
    main->show();
    trigger("ID_Messages");
    frmMessageTable* w = messagesWindow();
    ASSERT_NE(w, nullptr);
    w->TDBGrid1_GotFocus();
    trigger("ID_AddLine");
    w->grid().setText("10");
    ASSERT_TRUE(w->grid().moveNextCell());
    w->grid().setText("STORED");
    ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    ASSERT_TRUE(g.DataChanged);
    trigger("ID_AddLine");
    w->grid().setText("11");
    ASSERT_TRUE(g.EditInProgress);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    ASSERT_TRUE(tools->Enabled("ID_Exit"));
    tools->Tool("ID_Exit")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().shown[0].text, "New data will be lost.");
    EXPECT_EQ(prompts().shown[0].title, "Editing in Process");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_EQ(w->grid().text(), "11");

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);  // the row is given up
    prompts().answers.enqueue(ports::Answer::No);  // and the program not saved
    tools->Tool("ID_Exit")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(prompts().shown.size(), 2);
    EXPECT_EQ(prompts().shown[0].text, "New data will be lost.");
    EXPECT_NE(prompts().shown[1].text, "New data will be lost.");  // the save question
    EXPECT_FALSE(main->isVisible());
}

// The quick print of the active table window goes straight to the default
// printer; on a machine without one it says so, for the Messages and the
// Wires window alike.
TEST_F(EndToEnd, QuickPrintWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    NewProgram("Quick.tvf");
    for (const char* tool : {"ID_Messages", "ID_Wires"}) {
        SCOPED_TRACE(tool);
        trigger(tool);
        ASSERT_NE(main->ActiveChild(), nullptr);
        prompts().shown.clear();
        trigger("ID_PrintFromToolbar");
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), "No printer is installed.");
        EXPECT_EQ(prompts().lastTitle(), "TAVO 6.0");
    }
}

// Window > Save New Default keeps the places of the open table windows (after
// asking once); Window > Default moves the open windows back there.
TEST_F(EndToEnd, DefaultRestoresThePlacesSavedAsNewDefault)
{
    auto& g = modGlobals::g();
    QFile::remove(modFormSupport::UserDefaultsPath());
    NewProgram("Defaults.tvf");
    main->show();
    QApplication::processEvents();
    trigger("ID_Messages");
    trigger("ID_Colors");
    auto* messages = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->MessageTable->TableForm.get());
    auto* colours = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->ColorTable->TableForm.get());
    ASSERT_NE(messages, nullptr);
    ASSERT_NE(colours, nullptr);
    messages->frameWidget()->setGeometry(40, 30, 420, 260);
    colours->frameWidget()->setGeometry(120, 90, 380, 240);
    QApplication::processEvents();
    const QRect messagesPlace = messages->frameWidget()->geometry();
    const QRect coloursPlace = colours->frameWidget()->geometry();

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_SaveNewDefault");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "Do you want to change table size and location defaults?");
    ASSERT_TRUE(QFileInfo::exists(modFormSupport::UserDefaultsPath()));

    messages->frameWidget()->setGeometry(200, 150, 300, 200);
    colours->frameWidget()->setGeometry(10, 10, 250, 180);
    QApplication::processEvents();
    prompts().shown.clear();
    trigger("ID_Default");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    // The defaults are kept as fractions of the main window: a pixel either way.
    auto near = [](const QRect& a, const QRect& b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1 && std::abs(a.width() - b.width()) <= 1 &&
               std::abs(a.height() - b.height()) <= 1;
    };
    EXPECT_TRUE(near(messages->frameWidget()->geometry(), messagesPlace));
    EXPECT_TRUE(near(colours->frameWidget()->geometry(), coloursPlace));
    QFile::remove(modFormSupport::UserDefaultsPath());
}

// Every window shows the program's icon, not the toolkit's logo.
TEST_F(EndToEnd, WindowsShowTheProgramsIcon)
{
    NewProgram("Icon.tvf");
    QAction* colours = tools->Tool("ID_Colors");
    ASSERT_TRUE(colours->isEnabled());
    colours->trigger();
    QApplication::processEvents();
    auto* w = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->ColorTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    const QImage expected = shell::ProgramIcon().pixmap(16, 16).toImage();
    for (QWidget* shown : {static_cast<QWidget*>(main.get()), w->frameWidget()}) {
        ASSERT_FALSE(shown->windowIcon().isNull());
        EXPECT_EQ(shown->windowIcon().pixmap(16, 16).toImage(), expected) << shown->metaObject()->className();
    }
}

// The grid's focus switches the line tools only where the window's own rule
// says so: leaving the grid of the colour, component, splice and
// reversible-pair windows (for one of their buttons) leaves Add, Insert and
// Delete Line on; leaving the messages window's grid turns them off.
TEST_F(EndToEnd, LineToolsFollowEachWindowsOwnFocusRule)
{
    auto& g = modGlobals::g();
    NewProgram("Focus.tvf");
    showMainWindow();
    const struct {
        const char* tool;
        qint16 table;
        bool toolsStayOn;
    } windows[] = {
        {"ID_Colors", tblColor, true},      {"ID_Components", tblComponent, true},
        {"ID_Splices", tblSplice, true},    {"ID_ReversiblePairs", tblReversible, true},
        {"ID_Messages", tblMessage, false},
    };
    for (const auto& win : windows) {
        trigger(win.tool);
        CTable* t = (CNetList::IsMainOnlyTable(win.table) ? g.MainNetlist : g.CurrentNetlist)->GetTable(win.table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
        ASSERT_NE(w, nullptr) << win.tool;
        ASSERT_NE(w->TDBGrid1, nullptr) << win.tool;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->TDBGrid1->hasFocus()) << win.tool;
        ASSERT_TRUE(tools->Enabled("ID_AddLine")) << win.tool;
        // To one of the window's own buttons where it has one, else to the workspace.
        QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
        auto shown = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isVisible() && b->isEnabled(); });
        if (shown != buttons.end()) (*shown)->setFocus();
        else main->MDIArea()->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(w->TDBGrid1->hasFocus()) << win.tool;
        EXPECT_EQ(tools->Enabled("ID_AddLine"), win.toolsStayOn) << win.tool;
        EXPECT_EQ(tools->Enabled("ID_DeleteLine"), win.toolsStayOn) << win.tool;
        w->Unload();
        QApplication::processEvents();
    }
}

namespace {

class SequenceEndToEnd : public EndToEnd {
protected:
    // The program's main window with its workspace, shown and active, and the
    // sequence window shown through its tool.
    frmSequenceTable* ShowSequence()
    {
        shell::InstallMainWindowFrame(*main);
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        trigger("ID_Sequence");
        auto* w = dynamic_cast<frmSequenceTable*>(modGlobals::g().MainNetlist->SequenceTable->TableForm.get());
        EXPECT_NE(w, nullptr);
        return w;
    }
    void FocusGrid(TableEditorTemplate* w)
    {
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->TDBGrid1->hasFocus() || w->TDBGrid1->isAncestorOf(QApplication::focusWidget()));
    }
    // Keys typed into the current cell, as the user types them.
    void TypeKeys(TableEditorTemplate* w, const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* editor = w->TDBGrid1->cellEditor();
            if (auto* cb = qobject_cast<QComboBox*>(editor)) editor = cb->lineEdit();
            QTest::keyClick(editor ? editor : static_cast<QWidget*>(w->TDBGrid1), *k);
            QApplication::processEvents();
        }
    }
};

}  // namespace

TEST_F(SequenceEndToEnd, TheDockedSequenceTakesTheEditCommandsWhileItHasTheFocus)
{
    NewProgram("Steps.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    // Docked at the left, not a window of the document area, at full height.
    MainWorkspace* workspace = MainWorkspace::Of(*main);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(w->parentWidget(), workspace->SequencePane);
    EXPECT_TRUE(workspace->SequencePane->isVisible());
    for (QMdiSubWindow* sub : main->MDIArea()->subWindowList()) EXPECT_NE(sub->widget(), w);
    EXPECT_EQ(w->height(), workspace->SequencePane->height());
    // The design width, or wider where the font needs it: every shown
    // column fits without scrolling.
    EXPECT_GE(w->width(), int(frmSequenceTable::ShortViewTwips / modFormSupport::TwipsPerPixelX()));
    EXPECT_LE(w->width(), int(frmSequenceTable::ShortViewTwips / modFormSupport::TwipsPerPixelX()) + 150);
    {
        int shown = 0;
        for (int c = 0; c < w->TDBGrid1->model()->columnCount(); ++c)
            if (!w->TDBGrid1->isColumnHidden(c)) shown += w->TDBGrid1->columnWidth(c);
        EXPECT_LE(shown, w->TDBGrid1->viewport()->width());
    }

    FocusGrid(w);
    EXPECT_EQ(main->ActiveChild(), w);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 0 Records");

    trigger("ID_AddLine");
    ASSERT_TRUE(w->grid().isAddNewRow());
    w->grid().setText("GOTO");
    ASSERT_TRUE(w->grid().moveNextCell());
    w->grid().setText("1");
    ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    trigger("ID_AddLine");
    w->grid().setText("END");
    ASSERT_TRUE(w->grid().moveNextCell());
    QApplication::processEvents();
    EXPECT_EQ(SequenceLines(), (QStringList{"1 GOTO 1", "2 END"}));
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 2 Records");

    // Insert above line 1: the branch follows its line.
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    trigger("ID_InsertLine");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_EQ(w->InsertMode, 1);
    TypeKeys(w, "BEEP");
    // Tab: the command has no parameter, so the cursor goes on to the next line.
    QWidget* editor = w->TDBGrid1->cellEditor();
    if (auto* cb = qobject_cast<QComboBox*>(editor)) editor = cb->lineEdit();
    QTest::keyClick(editor ? editor : static_cast<QWidget*>(w->TDBGrid1), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 GOTO 2", "3 END"}));

    // A click on line 1.
    QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                      w->TDBGrid1->visualRect(w->TDBGrid1->model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 GOTO 2", "3 END"})) << "the click stores nothing";
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_DeleteLine");
    EXPECT_EQ(prompts().lastText(), "Delete Sequence Record?");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 GOTO 1", "2 END"}));

    // Descriptions: the view and the check mark change once per click.
    ASSERT_FALSE(w->DetailView());
    trigger("ID_Descriptions");
    EXPECT_TRUE(w->DetailView());
    EXPECT_EQ(tools->State("ID_Descriptions"), 1);
    QApplication::processEvents();
    // The design width, or wider where the font needs it: every shown
    // column fits without scrolling.
    EXPECT_GE(w->width(), int(frmSequenceTable::DetailViewTwips / modFormSupport::TwipsPerPixelX()));
    EXPECT_LE(w->width(), int(frmSequenceTable::DetailViewTwips / modFormSupport::TwipsPerPixelX()) + 150);
    {
        int shown = 0;
        for (int c = 0; c < w->TDBGrid1->model()->columnCount(); ++c)
            if (!w->TDBGrid1->isColumnHidden(c)) shown += w->TDBGrid1->columnWidth(c);
        EXPECT_LE(shown, w->TDBGrid1->viewport()->width());
    }
    trigger("ID_Descriptions");
    EXPECT_FALSE(w->DetailView());
    EXPECT_EQ(tools->State("ID_Descriptions"), 0);
    EXPECT_EQ(w->cmdViewSelect->text(), ">>");
}

TEST_F(SequenceEndToEnd, MessageLinesShowTheTextsEditedMeanwhile)
{
    NewProgram("Texts.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    FocusGrid(w);
    trigger("ID_AddLine");
    w->grid().setText("MESSAGE");
    ASSERT_TRUE(w->grid().moveNextCell());
    w->grid().setText("7");
    ASSERT_TRUE(w->grid().moveNextCell()) << prompts().lastText().toStdString();
    const RowStore& rows = modGlobals::g().MainNetlist->SequenceTable->gridarray;
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(1, 3).toString(), "");

    // "Edit Messages", a message 7, and back to the sequence.
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    QApplication::processEvents();
    frmMessageTable* messages = messagesWindow();
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(messages->IsVisible());
    messages->cmdAdd_Click();
    messages->grid().setText("7");
    ASSERT_TRUE(messages->grid().moveNextCell());
    messages->grid().setText("INSERT CABLE");
    ASSERT_TRUE(messages->grid().moveNextCell()) << prompts().lastText().toStdString();
    // The line follows at once, and the window shows it.
    EXPECT_EQ(rows.Value(1, 3).toString(), "INSERT CABLE");
    EXPECT_EQ(w->gridModel().cellText(1, 3), "INSERT CABLE");

    FocusGrid(w);
    EXPECT_EQ(rows.Value(1, 3).toString(), "INSERT CABLE");
}

// Window > Cascade moves the windows one under another and keeps the size of
// each, so the sizes saved at unload are the user's.
TEST_F(EndToEnd, CascadeKeepsEachWindowsSize)
{
    auto& g = modGlobals::g();
    NewProgram("Cascade.tvf");
    main->resize(1200, 900);
    showMainWindow();
    const struct {
        const char* tool;
        qint16 table;
        QSize size;
    } windows[] = {{"ID_Colors", tblColor, {300, 250}}, {"ID_Splices", tblSplice, {420, 300}}, {"ID_Components", tblComponent, {500, 200}}};
    QList<QWidget*> frames;
    for (const auto& win : windows) {
        trigger(win.tool);
        CTable* t = (CNetList::IsMainOnlyTable(win.table) ? g.MainNetlist : g.CurrentNetlist)->GetTable(win.table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
        ASSERT_NE(w, nullptr) << win.tool;
        QWidget* frame = w->frameWidget();
        ASSERT_NE(frame, nullptr);
        frame->resize(win.size);
        frames << frame;
    }
    QApplication::processEvents();
    QMdiSubWindow* active = main->MDIArea()->activeSubWindow();
    trigger("ID_Cascade");
    QList<QPoint> places;
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->size(), windows[i].size) << windows[i].tool;
        places << frames[i]->pos();
    }
    std::sort(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    EXPECT_EQ(places.first(), QPoint(0, 0));
    EXPECT_LT(places[0].y(), places[1].y());
    EXPECT_LT(places[1].y(), places[2].y());
    EXPECT_LT(places[1].x(), places[2].x());
    EXPECT_EQ(main->MDIArea()->activeSubWindow(), active);
}

// The menus open from the keyboard: F10 opens the first menu, Alt and a
// menu's first letter open that menu.
TEST_F(EndToEnd, MenusOpenFromTheKeyboard)
{
    NewProgram("Keys.tvf");
    showMainWindow();
    QMenuBar* bar = main->menuBar();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } cases[] = {{Qt::Key_F10, Qt::NoModifier, "ID_mnuFile"},
                 {Qt::Key_W, Qt::AltModifier, "ID_mnuWindow"},
                 {Qt::Key_H, Qt::AltModifier, "ID_mnuHelp"}};
    for (const auto& c : cases) {
        QTest::keyClick(main.get(), c.key, c.modifiers);
        QApplication::processEvents();
        QAction* open = bar->activeAction();
        ASSERT_NE(open, nullptr) << c.menu;
        EXPECT_EQ(open->objectName(), QString::fromLatin1(c.menu));
        // The menu shows its caption without the access marker.
        EXPECT_EQ(open->text().remove(QLatin1Char('&')), tools->Tool(c.menu)->iconText());
        if (QMenu* m = open->menu()) m->close();
        bar->setActiveAction(nullptr);
        QApplication::processEvents();
    }
}

// A window hidden before it was ever loaded (the tutorial hides the windows of
// the other steps) shows its buttons and grid when it is shown.
TEST_F(EndToEnd, AWindowHiddenBeforeItWasLoadedShowsItsContents)
{
    auto& g = modGlobals::g();
    NewProgram("Hidden.tvf");
    showMainWindow();
    auto* w = dynamic_cast<TableEditorTemplate*>(g.CurrentNetlist->ConnectorTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->IsLoaded());
    w->Hide();
    trigger("ID_Connectors");
    ASSERT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->frameWidget()->isVisible());
    EXPECT_TRUE(w->isVisible());
    ASSERT_NE(w->TDBGrid1, nullptr);
    EXPECT_TRUE(w->TDBGrid1->isVisible());
}
