// The docked sequence window as a user meets it: the keys typed land where
// the window puts the cursor, Tab reaches the parameter of each command that
// takes one, Window > Default leaves the docked window in its pane, and the
// Sequence and Command Descriptions tools read what is on screen.
#include "app_fixture.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "core/MainWindowCore.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/modFormSupport.h"
#include "compile/frmCompiler.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CSequenceTable.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"
#include "shell/frmTutorial.h"
#include "shell/modToolStates.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>

using namespace shelltest;

namespace {

class SequenceWindow : public apptest::AppTest {
protected:
    frmSequenceTable* window() const
    {
        CNetList* n = modGlobals::g().MainNetlist;
        return n ? dynamic_cast<frmSequenceTable*>(n->SequenceTable->TableForm.get()) : nullptr;
    }
    // The main window with its workspace on screen and the sequence window
    // shown through its tool.
    frmSequenceTable* ShowSequence()
    {
        shell::InstallMainWindowFrame(*main);
        showMainWindow();
        trigger("ID_Sequence");
        return window();
    }
    // A click on a cell as the user makes it (the grid takes the focus).
    static void ClickCell(TableEditorTemplate* w, int row, int col)
    {
        TableGridView* view = w->TDBGrid1;
        ASSERT_NE(view, nullptr);
        const QRect cell = view->visualRect(view->model()->index(row, col));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
    // Ctrl+H where the keys are, the text typed into Find What, then Find
    // Next clicked and its events run: the dialog (null when it did not come
    // up). Only what the search said is left in prompts().shown.
    frmFindReplace* FindNextFor(const QString& text)
    {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* find = frmFindReplace::instance();
        if (!find) return nullptr;
        QTest::keyClicks(find->txtFind, text);
        find->Timer1_Timer();
        prompts().shown.clear();
        QTest::mouseClick(find->cmdFindNext, Qt::LeftButton);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        return find;
    }
    // The text of the open cell editor (empty without one).
    QString EditorText(TableEditorTemplate* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) return cb->currentText();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) return le->text();
        return QString();
    }
};

}  // namespace

// Whenever the window is shown, the first key typed starts a command: on
// opening, after it was hidden and shown again, and after the program was
// closed and opened again.
TEST_F(SequenceWindow, TypingStartsACommandWheneverTheWindowIsShown)
{
    NewProgram("Typed.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    auto typeALine = [&](const char* step, const char* keys, const char* command) {
        EXPECT_EQ(w->grid().col(), 1) << step;
        Type(QString::fromLatin1(keys));
        EXPECT_EQ(EditorText(w), QString::fromLatin1(command)) << step;
        Press(Qt::Key_Tab);
    };
    typeALine("opened", "BEEP", "BEEP");
    EXPECT_EQ(SequenceLines(), QStringList{"1 BEEP"});

    trigger("ID_Sequence");  // hidden
    ASSERT_FALSE(w->IsVisible());
    trigger("ID_Sequence");  // shown again
    ASSERT_TRUE(w->IsVisible());
    typeALine("shown again", "END", "END");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 END"}));

    prompts().answers.enqueue(ports::Answer::Yes);  // saved
    trigger("ID_Close");
    ASSERT_FALSE(modGlobals::g().ProgramOpen);
    main->CommandLine = path("Programs/Typed.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    trigger("ID_Sequence");
    w = window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    // On the first line: what is typed replaces its command.
    EXPECT_EQ(w->grid().bookmark(), 1);
    typeALine("reopened", "BEEPOFF", "BEEPOFF");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEPOFF", "2 END"}));
}

// Tab after a command reaches its parameter exactly when the command takes
// one, whatever the line before held; a command without one moves on to the
// next line.
TEST_F(SequenceWindow, TabReachesTheParameterOfEachCommandThatTakesOne)
{
    NewProgram("Params.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* command;
        const char* parameter;  // null: the command takes none
    };
    const Step steps[] = {{"BEEP", nullptr}, {"GOTO", "1"}, {"BEEP", nullptr}, {"BEEPOFF", nullptr},
                          {"GOTO", "2"},     {"END", nullptr}};
    QStringList expected;
    for (const Step& s : steps) {
        const int line = int(expected.size()) + 1;
        ASSERT_TRUE(w->grid().isAddNewRow()) << s.command;
        Type(QString::fromLatin1(s.command));
        Press(Qt::Key_Tab);
        if (s.parameter) {
            EXPECT_EQ(w->grid().col(), 2) << s.command << " on line " << line;
            EXPECT_EQ(w->grid().bookmark(), line) << s.command;
            // Leaving the parameter empty is refused: the command needs it.
            prompts().shown.clear();
            Press(Qt::Key_Tab);
            EXPECT_EQ(prompts().lastText(), "Enter a Numeric Value From 1 to 1024") << s.command;
            EXPECT_EQ(w->grid().col(), 2) << s.command;
            Type(QString::fromLatin1(s.parameter));
            Press(Qt::Key_Tab);
            expected << QStringLiteral("%1 %2 %3").arg(line).arg(QLatin1String(s.command), QLatin1String(s.parameter));
        } else {
            expected << QStringLiteral("%1 %2").arg(line).arg(QLatin1String(s.command));
        }
        EXPECT_EQ(w->grid().bookmark(), line + 1) << "after " << s.command;
        EXPECT_EQ(w->grid().col(), 1) << "after " << s.command;
        EXPECT_EQ(SequenceLines(), expected);
    }
}

// A command typed over the command of a stored line gives the parameter
// anew by the new command's type as the cell is left, here by a click on the
// parameter: a netlist command "MAIN", a number command keeps the number.
TEST_F(SequenceWindow, ACommandTypedOverAStoredLineGivesItsParameterByItsType)
{
    NewProgram("Retyped.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* keys;
        const char* line;  // after the parameter is left with Tab
    } cases[] = {{"N", "1 NET MAIN"}, {"SO", "1 SOUND 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        if (w->grid().bookmark() != 1) ClickCell(w, 0, 1);
        Type(QStringLiteral("MESSAGE"));
        Press(Qt::Key_Tab);
        Type(QStringLiteral("1"));
        Press(Qt::Key_Tab);
        ASSERT_EQ(SequenceLines(), QStringList{"1 MESSAGE 1"});
        ClickCell(w, 0, 1);
        Type(QString::fromLatin1(c.keys));
        ClickCell(w, 0, 2);
        EXPECT_EQ(w->grid().col(), 2);
        Press(Qt::Key_Tab);
        EXPECT_EQ(SequenceLines(), QStringList{QString::fromLatin1(c.line)});
    }
}

// Window > Default puts the table windows at their default places; the
// docked sequence window stays in its pane.
TEST_F(SequenceWindow, DefaultLeavesTheDockedWindowInItsPane)
{
    QFile::remove(modFormSupport::UserDefaultsPath());
    NewProgram("Pane.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    trigger("ID_Messages");
    MainWorkspace* workspace = MainWorkspace::Of(*main);
    ASSERT_NE(workspace, nullptr);
    const QRect placed = w->geometry();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_SaveNewDefault");
    trigger("ID_Default");
    EXPECT_EQ(w->parentWidget(), workspace->SequencePane);
    EXPECT_TRUE(workspace->SequencePane->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), placed);
    EXPECT_EQ(tools->Caption("ID_Sequence"), "Hide &Sequence");
    QFile::remove(modFormSupport::UserDefaultsPath());
}

// "ID_Sequence" is checked and reads "Hide Sequence" exactly while the window
// is shown ("Show Sequence" in the menu, "Sequence" on a toolbar otherwise);
// "Command Descriptions" is checked
// exactly while the detail view is on screen: after each switch, after Close
// and after the program is opened again.
TEST_F(SequenceWindow, TheToolsReadWhatIsOnScreen)
{
    NewProgram("Tools.tvf");
    ASSERT_NE(ShowSequence(), nullptr);
    auto expectTools = [&](const char* step, bool shown, bool details) {
        frmSequenceTable* w = window();
        const bool onScreen = w && w->IsVisible();
        EXPECT_EQ(onScreen, shown) << step;
        EXPECT_EQ(tools->State("ID_Sequence"), shown ? 1 : 0) << step;
        EXPECT_EQ(tools->Caption("ID_Sequence"), shown ? "Hide &Sequence" : "Show &Sequence") << step;
        // A toolbar shows the tool's own caption while the window is hidden.
        EXPECT_EQ(tools->Tool("ID_Sequence")->iconText(), shown ? "Hide Sequence" : "Sequence") << step;
        EXPECT_EQ(onScreen && w->DetailView(), details) << step;
        EXPECT_EQ(tools->State("ID_Descriptions"), details ? 1 : 0) << step;
        EXPECT_EQ(tools->Enabled("ID_Descriptions"), shown) << step;
    };
    expectTools("shown", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions", true, true);
    trigger("ID_Sequence");
    expectTools("hidden", false, false);
    trigger("ID_Sequence");
    expectTools("shown again", true, true);
    // Save As reads the program again: its sequence window is shown anew.
    prompts().fileNames.enqueue(path("Programs/Tools2.tvf"));
    trigger("ID_SaveAs");
    ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/Tools2.tvf"));
    expectTools("saved as", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions again", true, true);

    trigger("ID_Close");
    ASSERT_FALSE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(tools->State("ID_Sequence"), 0);
    EXPECT_EQ(tools->Caption("ID_Sequence"), "Show &Sequence");
    EXPECT_EQ(tools->State("ID_Descriptions"), 0);

    main->CommandLine = path("Programs/Tools2.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    expectTools("reopened", false, false);
    trigger("ID_Sequence");
    expectTools("shown after reopening", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions after reopening", true, true);
    trigger("ID_Descriptions");
    expectTools("short view", true, false);
}

namespace {

class DockedAndTableWindows : public SequenceWindow {
protected:
    TableEditorTemplate* Window(qint16 table) const
    {
        CTable* t = modGlobals::g().MainNetlist->GetTable(table);
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    // The Messages window brought up by its tool (null when it did not come).
    TableEditorTemplate* ShowMessages()
    {
        trigger("ID_Messages");
        return Window(tblMessage);
    }
    // The sequence window's own Ins clicked: a line inserted above the
    // current one, being typed.
    static void ClickInsert(frmSequenceTable* sequence)
    {
        auto* insert = sequence->findChild<QPushButton*>("cmdInsert");
        ASSERT_NE(insert, nullptr);
        QTest::mouseClick(insert, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(sequence->InsertMode, 1);
    }
    // Which of the line tools are off ("" when all are on).
    std::string LineToolsOff() const
    {
        std::string off;
        for (const char* id : {"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_CopyTablefromOtherTab",
                               "ID_CopyTablefromOtherFile", "ID_ClearTable"})
            if (!tools->Enabled(QString::fromLatin1(id))) off += std::string(id) + " ";
        return off;
    }
};

}  // namespace

// After the user worked in the docked sequence window, going back to a table
// window (a click into its grid, or the tool that brings it forward) makes
// that window the one the line tools, the Find tool and the line keys act on.
TEST_F(DockedAndTableWindows, TheLineToolsFollowTheFocusBackIntoATableWindow)
{
    NewProgram("Back.tvf");
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    const struct {
        const char* tool;
        qint16 table;
        bool byClick;  // else: the window's tool again
        bool findTool;
    } cases[] = {
        {"ID_Connectors", tblConnector, true, true},
        {"ID_Connectors", tblConnector, false, true},
        {"ID_Wires", tblWire, false, true},
        {"ID_Wires", tblWire, true, true},
        {"ID_Messages", tblMessage, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.byClick ? " by a click" : " by its tool"));
        trigger(c.tool);
        TableEditorTemplate* w = Window(c.table);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsVisible());

        ClickCell(sequence, 0, 1);
        ASSERT_EQ(core::ActiveChildWidget(), sequence);
        EXPECT_EQ(LineToolsOff(), "");
        EXPECT_FALSE(tools->Enabled("ID_Find"));

        if (c.byClick) ClickCell(w, 0, 0);
        else trigger(c.tool);
        EXPECT_EQ(core::ActiveChildWidget(), w);
        EXPECT_EQ(LineToolsOff(), "");
        EXPECT_EQ(tools->Enabled("ID_Find"), c.findTool);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && w->isAncestorOf(focus));
        EXPECT_TRUE(w->GridFocused());  // Del and Ins take its current row

        // The line tools and the keys typed act on that window, not on the
        // sequence.
        trigger("ID_AddLine");
        EXPECT_TRUE(w->grid().isAddNewRow());
        Type("7");
        EXPECT_TRUE(w->grid().editActive());
        EXPECT_EQ(w->grid().text(), "7");
        EXPECT_EQ(sequence->grid().text(), "");
        w->SendEscape();
        QApplication::processEvents();
        ASSERT_FALSE(modGlobals::g().EditInProgress);
    }
}

// Showing the docked window, or widening it, leaves less room to the table
// windows: each is moved in (and shrunk where it is larger) so that it lies
// wholly inside the room left, close box included.
TEST_F(DockedAndTableWindows, TableWindowsStayInsideTheRoomTheDockedWindowLeaves)
{
    NewProgram("Room.tvf");
    shell::InstallMainWindowFrame(*main);
    const QSize screens[] = {{1600, 1000}, {1024, 768}};
    for (const QSize& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        main->resize(screen);
        showMainWindow();
        QMdiArea* area = main->MDIArea();
        const struct {
            const char* tool;
            qint16 table;
            int widthPart;  // of the workspace, in percent, at its right edge
        } windows[] = {{"ID_Connectors", tblConnector, 40}, {"ID_Wires", tblWire, 60}, {"ID_Pins", tblPin, 100}};
        for (const auto& w : windows) {
            trigger(w.tool);
            QWidget* frame = Window(w.table)->frameWidget();
            const QRect room = area->viewport()->rect();
            const int width = room.width() * w.widthPart / 100;
            frame->setGeometry(room.right() + 1 - width, 40, width, 300);
        }
        auto expectInside = [&](const char* step) {
            const QRect room = area->viewport()->rect();
            for (const auto& w : windows) {
                const QRect placed = Window(w.table)->frameWidget()->geometry();
                EXPECT_TRUE(room.contains(placed))
                    << step << ": " << w.tool << " at " << placed.x() << "," << placed.y() << " " << placed.width()
                    << "x" << placed.height() << " in " << room.width() << "x" << room.height();
            }
        };
        expectInside("before");
        trigger("ID_Sequence");
        ASSERT_TRUE(window()->IsVisible());
        expectInside("docked window shown");
        trigger("ID_Descriptions");
        ASSERT_TRUE(window()->DetailView());
        expectInside("descriptions shown");
        trigger("ID_Descriptions");
        trigger("ID_Sequence");
        ASSERT_FALSE(window()->IsVisible());
    }
}

// Alt+Down in a list cell opens the cell's list, whether the cell is being
// typed in or not: the cursor stays in the cell and nothing is stored. The
// list closes again with Escape, leaving the cell as it was.
TEST_F(DockedAndTableWindows, AltDownOpensTheListOfAListCell)
{
    NewProgram("Lists.tvf");
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    CWireTable& wires = *modGlobals::g().MainNetlist->WireTable;
    wires.ReDimGrid(2, wires.gridColumns);
    for (int i = 1; i <= 2; ++i) {
        QString none = "(none)";
        QString stripe = "(none)";
        wires.AddRecord_v1(qint16(i), QString("W%1").arg(i), none, i, 0, stripe);
    }
    trigger("ID_Wires");
    TableEditorTemplate* wireWindow = Window(tblWire);
    ASSERT_NE(wireWindow, nullptr);
    const struct {
        const char* name;
        TableEditorTemplate* window;
        int row, col;      // the cell clicked (view row, column)
        const char* typed;  // typed into it first
        QString shown;      // the cell's text while its list is open
    } cases[] = {
        {"command typed", sequence, 0, 1, "BE", "BEEP"},
        {"command not typed", sequence, 0, 1, "", ""},
        {"wire colour", wireWindow, 0, 1, "", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickCell(c.window, c.row, c.col);
        Type(QString::fromLatin1(c.typed));
        const int bookmark = c.window->grid().bookmark();
        const RowStore before = c.window->ParentTable()->gridarray;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        auto* list = qobject_cast<QComboBox*>(c.window->TDBGrid1->cellEditor());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->view()->isVisible());
        EXPECT_EQ(c.window->grid().bookmark(), bookmark);
        EXPECT_EQ(c.window->grid().col(), c.col);
        EXPECT_EQ(list->currentText(), c.shown);
        // The list opens at the cell's entry.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(list->view()->currentIndex().data().toString(), c.shown);
        }
        EXPECT_EQ(c.window->ParentTable()->gridarray.RowCount(), before.RowCount());
        EXPECT_EQ(SequenceLines(), QStringList());

        QTest::keyClick(list->view(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(c.window->grid().bookmark(), bookmark);
        EXPECT_EQ(EditorText(c.window), c.shown);
        c.window->SendEscape();
        QApplication::processEvents();
        ASSERT_FALSE(modGlobals::g().EditInProgress);
    }

    // A command chosen from the list is the line's command.
    ClickCell(sequence, 0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    auto* list = qobject_cast<QComboBox*>(sequence->TDBGrid1->cellEditor());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->view()->isVisible());
    const int end = list->findText("END");
    ASSERT_GE(end, 0);
    list->view()->setCurrentIndex(list->model()->index(end, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(EditorText(sequence), "END");
    Press(Qt::Key_Tab);
    EXPECT_EQ(SequenceLines(), QStringList{"1 END"});
}

// A placeholder the window takes for the ZEV test compile ("PATTERN1",
// "THIS") stops Compile, and the results name its line and say why.
TEST_F(SequenceWindow, CompileNamesALineWhosePlaceholderItCannotResolve)
{
    NewProgram("Pattern.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    const std::pair<const char*, const char*> lines[] = {{"TEST", "MAIN"}, {"TEST", "pattern1"}, {"END", nullptr}};
    for (const auto& [command, parameter] : lines) {
        Type(QString::fromLatin1(command));
        Press(Qt::Key_Tab);
        if (!parameter) continue;
        // The parameter cell offers "MAIN"; what is typed replaces it.
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        Type(QString::fromLatin1(parameter));
        Press(Qt::Key_Tab);
    }
    ASSERT_EQ(SequenceLines(), (QStringList{"1 TEST MAIN", "2 TEST pattern1", "3 END"}));
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();

    trigger("ID_Compile");
    frmCompiler* results = CompilerResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->txtCompilerStatus->toPlainText(),
              "Compilation aborted. All netlists referrenced \n"
              "in the Sequence Table are not present.\n"
              "Sequence line 2: TEST names \"pattern1\", which only the ZEV test compile replaces with a netlist, "
              "inside a PBEGIN .. PEND pattern block; Compile cannot resolve it.");
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    results->close();
    QApplication::processEvents();
}

// A command not in the command list is refused by name whatever road puts it
// into the command cell, as typing refuses its keys: Ctrl+V in the cell and
// Replace (the cell clicked after the Escape that ended the paste) leave the
// line as it was (before, both stored it).
TEST_F(SequenceWindow, ACommandNotInTheListIsRefusedByNameOnEveryRoad)
{
    NewProgram("Unknown.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    Type("BEEP");
    Press(Qt::Key_Tab);
    ASSERT_EQ(SequenceLines(), QStringList{"1 BEEP"});
    UseTheRealClipboard();

    ClickCell(w, 0, 1);
    Type("E");
    QWidget* editor = w->TDBGrid1->cellEditor();
    QLineEdit* box = qobject_cast<QLineEdit*>(editor);
    if (auto* list = qobject_cast<QComboBox*>(editor)) box = list->lineEdit();
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QApplication::clipboard()->setText("FOO");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(EditorText(w), "FOO");
    prompts().shown.clear();
    Press(Qt::Key_Tab);
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().shown.first().text, "\"FOO\" is not in the command list.");
    EXPECT_EQ(w->grid().col(), 1);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(SequenceLines(), QStringList{"1 BEEP"});

    ClickCell(w, 0, 1);
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "BEEP");
    QTest::keyClicks(d->txtReplace, "ZAP");
    d->Timer1_Timer();
    prompts().shown.clear();
    ASSERT_TRUE(d->cmdReplace->isEnabled());
    QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().shown.first().text, "\"ZAP\" is not in the command list.");
    d->close();
    QApplication::processEvents();
    showMainWindow();
    ClickCell(w, 0, 1);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(SequenceLines(), QStringList{"1 BEEP"});
}

// The Sequence tool and its menu entry follow the docked pane: a cancelled
// File > Open leaves both as they were (pane and tool on), and starting the
// Groups Tutorial, which closes every window, turns the tool off with the pane.
TEST_F(SequenceWindow, TheSequenceToolFollowsThePane)
{
    settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
    NewProgram("Pane.tvf");
    ASSERT_NE(ShowSequence(), nullptr);
    auto expectShown = [&](const char* step, bool shown) {
        frmSequenceTable* w = window();
        EXPECT_EQ(w && w->IsVisible(), shown) << step;
        EXPECT_EQ(tools->State("ID_Sequence"), shown ? 1 : 0) << step;
        EXPECT_EQ(tools->Caption("ID_Sequence"), shown ? "Hide &Sequence" : "Show &Sequence") << step;
        EXPECT_EQ(tools->Tool("ID_Sequence")->iconText(), shown ? "Hide Sequence" : "Sequence") << step;
    };
    expectShown("shown", true);
    trigger("ID_Open");  // the file dialog cancelled
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    expectShown("open cancelled", true);
    // The tool still acts on what is on screen: one click hides the pane.
    trigger("ID_Sequence");
    expectShown("hidden after the cancelled open", false);
    trigger("ID_Sequence");
    expectShown("shown again", true);

    modGlobals::g().ParamList->SetVal("Group", true);
    modToolStates::SetToolStatesForFile();
    trigger("ID_GroupsTutorial");
    ASSERT_NE(frmTutorial::current(), nullptr);
    expectShown("tutorial started", false);
    frmTutorial::current()->close();
    QApplication::processEvents();
    settingsstore::DeleteSetting(frmTutorial::SettingsApp, frmTutorial::SettingsSection);
}

// A table window closed while a line is being typed in the docked sequence
// window, without being entered first, leaves the keys and the line where
// they are: the window left on top is not entered, nothing is asked, the line
// stays typed. (A desktop's press on the close box enters the window first,
// and the line's question comes there.)
TEST_F(DockedAndTableWindows, ClosingAnotherWindowLeavesTheLineBeingTyped)
{
    NewProgram("Closing.tvf");
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    trigger("ID_Splices");
    trigger("ID_Messages");
    auto* messages = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->MessageTable->TableForm.get());
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(messages->IsVisible());
    sequence->SetFocus();
    QApplication::processEvents();
    Type(QStringLiteral("BEEP"));
    ASSERT_TRUE(sequence->EditPending());
    ASSERT_TRUE(sequence->isAncestorOf(QApplication::focusWidget()));
    QWidget* frame = messages->parentWidget();
    ASSERT_NE(frame, nullptr);
    frame->close();
    QApplication::processEvents();
    EXPECT_FALSE(messages->IsVisible());
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_TRUE(sequence->EditPending());
    EXPECT_TRUE(sequence->isAncestorOf(QApplication::focusWidget())) << "the keys stay in the line";
    Press(Qt::Key_Tab);
    EXPECT_EQ(SequenceLines(), QStringList{"1 BEEP"});
}

// The status bar counts the rows the sequence window holds as they come and
// go: a row inserted above the current one (Ctrl+Ins, the window's Ins), and
// given up again (Escape, or leaving it for the window's own ">>" and letting
// the new data go).
TEST_F(DockedAndTableWindows, TheStatusBarCountsTheRowsAsAnInsertedRowComesAndGoes)
{
    NewProgram("Counted.tvf");
    CSequenceTable& rows = *modGlobals::g().MainNetlist->SequenceTable;
    rows.ReDimGrid(3, rows.gridColumns);
    rows.AddRecord_v1(1, 1, "BEEP", "", "", "0", 10, 0);
    rows.AddRecord_v1(2, 2, "DELAY", "2", "", "0", 20, 0);
    rows.AddRecord_v1(3, 3, "END", "", "", "0", 30, 0);
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    ClickCell(sequence, 1, 1);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 3 Records");

    Press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(sequence->InsertMode, 1);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 4 Records");
    Press(Qt::Key_Escape);
    ASSERT_EQ(sequence->InsertMode, 0);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 3 Records");

    // The window's own Ins, then its ">>".
    ClickInsert(sequence);
    if (HasFatalFailure()) return;
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 4 Records");
    auto* view = sequence->findChild<QPushButton*>("cmdViewSelect");
    ASSERT_NE(view, nullptr);
    prompts().answers.enqueue(ports::Answer::OK);  // "New data will be lost."
    QTest::mouseClick(view, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(prompts().lastText(), "New data will be lost.");
    ASSERT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 DELAY 2", "3 END"}));
    EXPECT_EQ(main->ActiveChild(), sequence);
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Sequence: 3 Records");
}

// Keys that type no character (a function key, Return) leave the command of
// a list cell as it is: the list's own completion never puts another command
// in its place.
TEST_F(DockedAndTableWindows, KeysThatTypeNothingLeaveTheCommandOfAListCell)
{
    NewProgram("Keys.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable,
                         {{1, "CONTINUITY", "MAIN"}, {2, "DELAY", "2"}, {3, "BEEP", ""}, {4, "END", ""}});
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines, (QStringList{"1 CONTINUITY MAIN", "2 DELAY 2", "3 BEEP", "4 END"}));
    TableGridView* view = w->TDBGrid1;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {{Qt::Key_F4, Qt::ControlModifier}, {Qt::Key_F4, Qt::ShiftModifier}, {Qt::Key_F4, Qt::NoModifier},
                 {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        const QPoint cell = view->visualRect(view->model()->index(2, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell, QApplication::doubleClickInterval() + 10);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QApplication::processEvents();
        ASSERT_EQ(EditorText(w), "BEEP");
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.key, c.mods);
        QApplication::processEvents();
        if (auto* list = qobject_cast<QComboBox*>(view->cellEditor())) {
            EXPECT_EQ(list->currentText(), "BEEP");
            // F4 opens the list as Alt+Down does, at the cell's entry.
            EXPECT_EQ(list->view()->isVisible(), c.key == Qt::Key_F4 && c.mods == Qt::NoModifier);
            if (list->view()->isVisible()) {
                EXPECT_EQ(list->view()->currentIndex().data().toString(), "BEEP");
                QTest::keyClick(list->view(), Qt::Key_Escape);
            }
        }
        Press(Qt::Key_Tab);
        EXPECT_EQ(SequenceLines(), lines);
        w->SendEscape();
        QApplication::processEvents();
        ASSERT_FALSE(modGlobals::g().EditInProgress);
    }
}

// Find Next goes through the tables of windows not on screen, moving their
// cursors. Leaving a cell there is not the user's: the hidden Sequence
// window's line naming no netlist asks nothing, and the keys stay in the
// window the search started from.
TEST_F(DockedAndTableWindows, FindNextPassesAHiddenWindowsCellsUnchecked)
{
    NewProgram("Hidden.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "TEST", "NOWHERE"}, {2, "END", ""}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    ClickCell(sequence, 0, 2);
    ASSERT_EQ(sequence->grid().col(), 2);
    trigger("ID_Sequence");
    ASSERT_FALSE(sequence->isVisible());
    trigger("ID_TestParameters");
    TableEditorTemplate* params = Window(tblTestParameter);
    ASSERT_NE(params, nullptr);
    ClickCell(params, 0, 1);
    ASSERT_TRUE(params->isAncestorOf(QApplication::focusWidget()));

    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* find = frmFindReplace::instance();
    ASSERT_NE(find, nullptr);
    find->txtFind->setText(QStringLiteral("no such text"));
    params->SetFocus();
    QApplication::processEvents();
    prompts().shown.clear();
    Press(Qt::Key_F3);
    QStringList asked;
    for (const ports::Message& m : prompts().shown) asked << m.text;
    EXPECT_EQ(asked, QStringList{"Search text not found"});
    EXPECT_FALSE(sequence->isVisible());
    EXPECT_FALSE(sequence->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    delete find;
}

// A message row pasted in and given up (its number refused, then the row
// left with OK to "New data will be lost." as its window closes, or taken
// away by Escape): the line naming that number showed the pasted text while
// the row stood in the table, and shows the message it names once the row
// is gone again, as it did before.
TEST_F(DockedAndTableWindows, AMessageLineFollowsAPastedMessageGivenUp)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the window closed, OK");
        NewProgram(escape ? "PastedEscape.tvf" : "PastedClosed.tvf");
        auto& g = modGlobals::g();
        testsupport::SetRows(*g.MainNetlist->MessageTable, {{1, "A B"}});
        testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "MESSAGE", "0"}, {2, "END", ""}});
        const auto description = [&g] { return legacy::ToText(g.MainNetlist->SequenceTable->gridarray.Value(1, 3)); };
        frmSequenceTable* sequence = ShowSequence();
        ASSERT_NE(sequence, nullptr);
        TableEditorTemplate* messages = ShowMessages();
        ASSERT_NE(messages, nullptr);
        // Paste comes on with a row copied; another program then puts rows there.
        ClickRowSelector(messages, 1);
        trigger("ID_Copy");
        ClickCell(messages, 0, 1);
        ASSERT_EQ(description(), QString());
        ports_->clipboard->text = QStringLiteral("$CopyData~%1~2~-0~ZR 83~~").arg(messages->TableIndex());
        trigger("ID_Paste");
        ASSERT_TRUE(messages->EditPending()) << prompts().lastText().toStdString();
        ASSERT_EQ(description(), QStringLiteral("ZR 83"));

        if (escape) {
            ClickCell(messages, 0, 1);
            Press(Qt::Key_Escape);
        } else {
            prompts().answers.enqueue(ports::Answer::OK);  // New data will be lost.
            messages->frameWidget()->close();
            QApplication::processEvents();
        }
        ASSERT_FALSE(messages->EditPending());
        EXPECT_EQ(legacy::ToText(g.MainNetlist->MessageTable->gridarray.Value(1, 1)), QStringLiteral("A B"));
        EXPECT_EQ(description(), QString());
        EXPECT_EQ(sequence->gridModel().cellText(1, 3), QString());
    }
}

// A click on another window's button while a row its check has just refused
// is being typed: the user stays in the row, the button does nothing, and
// the keys go back to the row, as after a Cancel to "New data will be lost."
TEST_F(DockedAndTableWindows, AButtonRefusedForARefusedRowGivesTheKeysBackToIt)
{
    NewProgram("Refused.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "HELLO"}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    TableEditorTemplate* messages = ShowMessages();
    ASSERT_NE(messages, nullptr);
    ClickCell(messages, 0, 1);
    trigger("ID_AddLine");
    Type(QStringLiteral("2"));
    Press(Qt::Key_Up);
    ASSERT_TRUE(modGlobals::g().CheckFailed) << prompts().lastText().toStdString();
    ASSERT_TRUE(messages->EditPending());
    prompts().shown.clear();

    QTest::mouseClick(sequence->cmdEdit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_TRUE(messages->EditPending());
    EXPECT_TRUE(messages->isAncestorOf(QApplication::focusWidget())) << "the keys are back in the row";
}

// The keys leaving the docked sequence window for no table window (the tab
// strip) end its inserted line with "New data will be lost.": answered OK,
// the line goes, and the status bar keeps no count of it.
TEST_F(DockedAndTableWindows, ALineGivenUpAsTheKeysLeaveIsNoLongerCounted)
{
    NewProgram("Leaving.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "BEEP", ""}, {2, "END", ""}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    ClickInsert(sequence);
    if (HasFatalFailure()) return;
    ASSERT_EQ(modGlobals::StatusPanelText(3), "Sequence: 3 Records");

    prompts().answers.enqueue(ports::Answer::OK);
    MainWorkspace::Of(*main)->TabBar->Tabs->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(prompts().lastText(), "New data will be lost.");
    ASSERT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 END"}));
    EXPECT_NE(modGlobals::StatusPanelText(3), "Sequence: 3 Records");
    const QString status = modGlobals::StatusPanelText(3);
    EXPECT_TRUE(status.isEmpty() || status == "Sequence: 2 Records") << status.toStdString();
}

// F3 typed into a cell runs Find Next once: the cell editor passing the key
// on to its grid runs nothing again. Its match in another window asks about
// the row being typed once, and Cancel keeps the user in the row.
TEST_F(DockedAndTableWindows, F3InACellRunsFindNextOnce)
{
    NewProgram("FindOnce.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "HELLO"}});
    showMainWindow();
    trigger("ID_Messages");
    trigger("ID_Connectors");
    TableEditorTemplate* connectors = Window(tblConnector);
    ASSERT_NE(connectors, nullptr);
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* find = frmFindReplace::instance();
    ASSERT_NE(find, nullptr);
    find->txtFind->setText(QStringLiteral("HELLO"));
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ClickCell(connectors, 0, 0);
    Type(QStringLiteral("J9"));
    ASSERT_TRUE(connectors->EditPending());
    prompts().shown.clear();
    prompts().defaultAnswer = ports::Answer::Cancel;
    Press(Qt::Key_F3);
    QStringList asked;
    for (const ports::Message& m : prompts().shown) asked << m.text;
    EXPECT_EQ(asked, QStringList{"New data will be lost."});
    EXPECT_TRUE(connectors->EditPending());
    EXPECT_EQ(connectors->gridModel().cellText(connectors->grid().bookmark(), 0), "J9");
    delete find;
}

// A command without a parameter typed over a stored line (RESET over
// CONTINUITY), the cell still open, and Find and Replace's match in another
// window: every road of the search leaves the cell and asks about the line
// once. Cancel keeps the user in the line, unstored and in edit with its
// keys, and the search stops there: the Tab the window sends itself to leave
// the parameter of such a command does not store the line afterwards.
TEST_F(DockedAndTableWindows, CancelToTheSearchKeepsTheLineBeingTypedUnstored)
{
    struct Road {
        const char* name;
        std::function<void(frmFindReplace&)> run;
    };
    const Road roads[] = {
        // (Replace writes into the cell the user is in before it searches:
        // test_replacechosencell.cpp.)
        {"Find Next clicked", [](frmFindReplace& d) { QTest::mouseClick(d.cmdFindNext, Qt::LeftButton); }},
        {"F3 in the dialog", [](frmFindReplace& d) { QTest::keyClick(d.txtFind, Qt::Key_F3); }},
        {"Enter in the dialog", [](frmFindReplace& d) { QTest::keyClick(d.txtFind, Qt::Key_Return); }},
        {"Alt+N in the dialog", [](frmFindReplace& d) { QTest::keyClick(d.txtFind, Qt::Key_N, Qt::AltModifier); }},
        {"F3 in the cell", [this](frmFindReplace&) { Press(Qt::Key_F3); }},
    };
    NewProgram("SearchCancelled.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "CONTINUITY", "MAIN"}, {2, "END", ""}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "HI"}, {2, "HELLO"}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    TableEditorTemplate* messages = ShowMessages();
    ASSERT_NE(messages, nullptr);
    ClickCell(messages, 0, 1);
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* find = frmFindReplace::instance();
    ASSERT_NE(find, nullptr);
    find->txtFind->setText(QStringLiteral("HELLO"));
    find->txtReplace->setText(QStringLiteral("BYE"));
    const QStringList stored{"1 CONTINUITY MAIN", "2 END"};

    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ClickCell(sequence, 0, 1);
        Type(QStringLiteral("RESET"));
        ASSERT_EQ(EditorText(sequence), "RESET");
        ASSERT_TRUE(sequence->EditPending());
        find->Timer1_Timer();
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::Cancel);
        road.run(*find);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();

        QStringList asked;
        for (const ports::Message& m : prompts().shown) asked << m.text;
        EXPECT_EQ(asked, QStringList{"New data will be lost."});
        EXPECT_EQ(SequenceLines(), stored);
        EXPECT_TRUE(sequence->EditPending());
        EXPECT_TRUE(modGlobals::g().EditInProgress);
        EXPECT_EQ(sequence->grid().bookmark(), 1);
        EXPECT_EQ(sequence->gridModel().cellText(1, 1), "RESET");
        EXPECT_TRUE(sequence->isAncestorOf(QApplication::focusWidget())) << "the keys are in the line";
        EXPECT_EQ(messages->grid().bookmark(), 1) << "the match is not shown";
        EXPECT_EQ(core::ActiveChildWidget(), sequence);

        // Escape gives the line up as it was stored.
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        ASSERT_FALSE(sequence->EditPending());
        ASSERT_EQ(SequenceLines(), stored);
    }
    delete find;
}

// Find Next with the docked sequence window active walks past the cells the
// cursor may not enter there: the parameter of a command that takes none,
// the line number of the next line, the parameter of the empty new line, the
// descriptions of the detail view. It goes on to the next cell it may enter,
// finds the match wherever it is (a line's parameter whatever the command of
// the line the cursor stands on), and says "Search text not found" when
// there is none; from the Find Next button, F3 in the dialog, F3 in the cell
// and Replace (which writes the cell first) alike.
TEST_F(DockedAndTableWindows, FindNextFromTheSequencePassesCellsItCannotEnter)
{
    NewProgram("FindInSequence.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable,
                         {{1, "BEEP", ""}, {2, "CONTINUITY", "MAIN"}, {3, "END", ""}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "HELLO"}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    TableEditorTemplate* messages = ShowMessages();
    ASSERT_NE(messages, nullptr);
    const QStringList stored = SequenceLines();
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* find = frmFindReplace::instance();
    ASSERT_NE(find, nullptr);

    struct Road {
        const char* name;
        std::function<void(frmFindReplace&)> run;
        bool writesTheCell = false;  // the cell clicked must hold a text
    };
    const Road roads[] = {
        {"Find Next clicked", [](frmFindReplace& d) { QTest::mouseClick(d.cmdFindNext, Qt::LeftButton); }},
        {"F3 in the dialog", [](frmFindReplace& d) { QTest::keyClick(d.txtFind, Qt::Key_F3); }},
        {"F3 in the cell", [this](frmFindReplace&) { Press(Qt::Key_F3); }},
        // Replace writes the cell clicked (here with the text it holds),
        // then finds the next.
        {"Replace clicked",
         [sequence](frmFindReplace& d) {
             d.txtReplace->setText(sequence->grid().text());
             d.Timer1_Timer();
             QTest::mouseClick(d.cmdReplace, Qt::LeftButton);
         },
         true},
    };
    const struct {
        const char* start;
        int row, col;  // the cell clicked (0-based view row; row 3 is the new line)
        bool details;
        const char* text;
        int hitRow, hitCol;  // 0: "Search text not found"
        TableEditorTemplate* hitWindow;
    } cases[] = {
        {"a command without a parameter", 0, 1, false, "MAIN", 2, 2, sequence},
        {"a command without a parameter, details shown", 0, 1, true, "MAIN", 2, 2, sequence},
        {"the parameter of a line, the last cell", 1, 2, false, "END", 3, 1, sequence},
        {"the parameter of a line, round to the first line", 1, 2, false, "BEEP", 1, 1, sequence},
        {"the empty new line", 3, 1, false, "MAIN", 2, 2, sequence},
        {"the empty new line, a match in another window", 3, 1, false, "HELLO", 1, 1, messages},
        {"the last line, nothing to find", 2, 1, false, "NOTHING", 0, 0, nullptr},
        {"the empty new line, nothing to find", 3, 1, false, "NOTHING", 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(c.start) + ", " + road.name);
            if (sequence->DetailView() != c.details) trigger("ID_Descriptions");
            QApplication::setActiveWindow(main.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
            ClickCell(sequence, c.row, c.col);
            ASSERT_EQ(sequence->grid().bookmark(), c.row + 1);
            ASSERT_EQ(sequence->grid().col(), c.col);
            if (road.writesTheCell && sequence->grid().text().isEmpty()) continue;
            find->txtFind->clear();
            QTest::keyClicks(find->txtFind, QString::fromLatin1(c.text));
            find->Timer1_Timer();
            prompts().shown.clear();
            road.run(*find);
            for (int i = 0; i < 10; ++i) QApplication::processEvents();

            QStringList said;
            for (const ports::Message& m : prompts().shown) said << m.text;
            if (c.hitRow == 0) {
                EXPECT_EQ(said, QStringList{"Search text not found"});
            } else {
                EXPECT_EQ(said, QStringList{});
                ASSERT_NE(c.hitWindow, nullptr);
                EXPECT_EQ(c.hitWindow->grid().bookmark(), c.hitRow);
                EXPECT_EQ(c.hitWindow->grid().col(), c.hitCol);
                EXPECT_EQ(core::ActiveChildWidget(), c.hitWindow);
            }
            EXPECT_EQ(SequenceLines(), stored);
            EXPECT_FALSE(sequence->EditPending());
        }
    }
    delete find;
}

// The sequence window not active: its parameters are searched line by line,
// whatever the command of the line its cursor was left on.
TEST_F(DockedAndTableWindows, FindNextSearchesEachSequenceLinesParameterByItsCommand)
{
    NewProgram("FindParameter.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable,
                         {{1, "CONTINUITY", "MAIN"}, {2, "BEEP", ""}, {3, "END", ""}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->MessageTable, {{1, "HELLO"}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    ClickCell(sequence, 1, 1);
    ASSERT_EQ(sequence->grid().bookmark(), 2);
    TableEditorTemplate* messages = ShowMessages();
    ASSERT_NE(messages, nullptr);
    ClickCell(messages, 0, 1);
    frmFindReplace* find = FindNextFor(QStringLiteral("MAIN"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(core::ActiveChildWidget(), sequence);
    EXPECT_EQ(sequence->grid().bookmark(), 1);
    EXPECT_EQ(sequence->grid().col(), 2);
    delete find;
}

// A command without a parameter typed into a line, then Find Next: the
// search leaves the command cell, whose parameter is passed over once the
// grid is done, and by then the search has put the cursor on its match, the
// parameter of another line. The cursor stays on the match.
TEST_F(DockedAndTableWindows, FindNextFromACommandWithoutAParameterStaysOnItsMatch)
{
    NewProgram("LeaveParameter.tvf");
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable,
                         {{1, "CONTINUITY", "MAIN"}, {2, "BEEP", ""}, {3, "END", ""}});
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    ClickCell(sequence, 1, 1);
    Type("END");
    ASSERT_EQ(EditorText(sequence), QStringLiteral("END"));
    frmFindReplace* find = FindNextFor(QStringLiteral("MAIN"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(sequence->grid().bookmark(), 1);
    EXPECT_EQ(sequence->grid().col(), 2);
    EXPECT_EQ(SequenceLines(), (QStringList{"1 CONTINUITY MAIN", "2 END", "3 END"}));
    delete find;
}

// A command cell opened on a line stored in small letters, its list shown or
// not, chooses nothing by opening, nor when the keys leave it: for another
// window, or for a command that closes the program's windows (Close, New,
// Open). The list, by F4 or by its arrow, opens at the entry "TEST", but only
// the user's choice puts it in the line's "test": no line is put into edit,
// and nothing is asked about a row the user never changed.
TEST_F(DockedAndTableWindows, AListOpenedOnACommandInSmallLettersChoosesNothing)
{
    NewProgram("Other.tvf");
    int made = 0;
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"another window", [this] { trigger("ID_Messages"); }},
        {"Close", [this] { trigger("ID_Close"); }},
        {"New",
         [this, &made] {
             prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
             prompts().fileNames.enqueue(path(QStringLiteral("Programs/New%1.tvf").arg(++made)));
             trigger("ID_New");
         }},
        {"Open",
         [this] {
             prompts().fileNames.enqueue(path("Programs/Other.tvf"));
             trigger("ID_Open");
         }},
    };
    enum class Opened { Box, ListByF4, ListByArrow };
    for (const Opened opened : {Opened::Box, Opened::ListByF4, Opened::ListByArrow}) {
        for (const auto& [road, run] : roads) {
            SCOPED_TRACE(std::string(road) + (opened == Opened::Box        ? ", the cell's box open"
                                              : opened == Opened::ListByF4 ? ", the list opened by F4"
                                                                           : ", the list opened by its arrow"));
            NewProgram("Open.tvf");
            testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "test", "MAIN"}, {2, "END", ""}});
            frmSequenceTable* w = ShowSequence();
            ASSERT_NE(w, nullptr);
            const QStringList lines{"1 test MAIN", "2 END"};
            ASSERT_EQ(SequenceLines(), lines);
            TableGridView* view = w->TDBGrid1;
            const QPoint cell = view->visualRect(view->model()->index(0, 1)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell, QApplication::doubleClickInterval() + 10);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
            QApplication::processEvents();
            auto* list = qobject_cast<QComboBox*>(view->cellEditor());
            ASSERT_NE(list, nullptr);
            if (opened == Opened::ListByF4) QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            if (opened == Opened::ListByArrow)
                QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 4, list->height() / 2));
            QApplication::processEvents();
            if (opened != Opened::Box) {
                ASSERT_TRUE(list->view()->isVisible());
                EXPECT_EQ(list->view()->currentIndex().data().toString(), "TEST") << "the list opens at the entry";
            }
            EXPECT_EQ(list->currentText(), "test");
            EXPECT_FALSE(w->EditPending());
            prompts().shown.clear();
            prompts().answers.enqueue(ports::Answer::Cancel);
            run();
            EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
            EXPECT_FALSE(modGlobals::g().EditInProgress);
            if (std::string_view(road) == "another window") {
                EXPECT_FALSE(w->EditPending());
                EXPECT_EQ(SequenceLines(), lines);
            } else {
                EXPECT_NE(modGlobals::g().ProgramFilePath, path("Programs/Open.tvf")) << "the program is closed";
            }
            prompts().answers.clear();
            prompts().shown.clear();
        }
    }
}

// The keys in the docked sequence window, the Edit menu opened by its access
// key (the menu bar takes the keys meanwhile): the menu's commands act on the
// sequence window, not on the table window the document area holds active.
TEST_F(DockedAndTableWindows, AMenuOpenedByItsKeyActsWhereTheKeysWere)
{
    NewProgram("Menu.tvf");
    frmSequenceTable* sequence = ShowSequence();
    ASSERT_NE(sequence, nullptr);
    TableEditorTemplate* messages = ShowMessages();
    ASSERT_NE(messages, nullptr);
    ClickCell(sequence, 0, 1);
    ASSERT_EQ(core::ActiveChildWidget(), sequence);
    const int messageRows = messages->ParentTable()->gridarray.RowCount();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(core::ActiveChildWidget(), sequence);
    menu->setActiveAction(tools->Tool(QStringLiteral("ID_AddLine")));
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(messages->EditPending());
    EXPECT_EQ(messages->ParentTable()->gridarray.RowCount(), messageRows);
    EXPECT_TRUE(sequence->grid().isAddNewRow());
}
