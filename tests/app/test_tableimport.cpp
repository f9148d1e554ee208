// "Copy Table from Other File" as a user meets it: a program saved, another
// one made, its messages window open, the first program's messages copied
// in through the dialog, shown in the window and saved with the program.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "editors/frame/frmMessageTable.h"
#include "platform/grid/TableGridModel.h"
#include "support/netlists.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shelltest;

namespace {

class TableImportEndToEnd : public apptest::AppTest {};

TEST_F(TableImportEndToEnd, MessagesOfAnotherProgramReplaceTheOpenWindowsRows)
{
    auto& g = modGlobals::g();
    NewProgram("Other.tvf");
    EditMessage("FROM OTHER 1");
    EditMessage("FROM OTHER 2");
    trigger("ID_Save");
    NewProgram("Dest.tvf");
    EditMessage("MINE");
    trigger("ID_Save");
    showMainWindow();
    trigger("ID_Messages");
    auto* w = dynamic_cast<frmMessageTable*>(g.MainNetlist->MessageTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    w->TDBGrid1_GotFocus();  // the user is in the grid

    prompts().fileNames.enqueue(path("Programs/Other.tvf"));
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget());
        if (!d) return;
        for (int i = 0; i < d->lstTab->count(); ++i) listed << d->lstTab->item(i)->text();
        d->OKButton->click();
    });
    trigger("ID_CopyTablefromOtherFile");
    EXPECT_EQ(prompts().fileDialogs.last().title, "SELECT FILE TO IMPORT FROM");
    EXPECT_EQ(prompts().fileDialogs.last().directory, path("Programs"));
    EXPECT_EQ(listed, QStringList{"MAIN"});
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Shown(*g.MainNetlist->MessageTable, 1), (QStringList{"FROM OTHER 1", "FROM OTHER 2"}));
    EXPECT_TRUE(g.DataChanged);

    trigger("ID_Save");
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Dest.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Messages(), (QStringList{"FROM OTHER 1", "FROM OTHER 2"}));
}

// Messages copied in from another program: the message lines of the open
// sequence window show the texts copied in at once, and keep them through
// Save and reopen.
TEST_F(TableImportEndToEnd, MessageLinesOfTheSequenceShowTheMessagesCopiedIn)
{
    auto& g = modGlobals::g();
    NewProgram("Other.tvf");
    EditMessage("FROM OTHER 1");
    trigger("ID_Save");
    NewProgram("Dest.tvf");
    EditMessage("MINE");
    CSequenceTable& sequence = *g.MainNetlist->SequenceTable;
    sequence.ReDimGrid(1, sequence.gridColumns);
    sequence.AddRecord_v1(1, 1, "MESSAGE", "1", "", "0", 10, 0);
    trigger("ID_Save");
    showMainWindow();
    trigger("ID_Sequence");
    ASSERT_EQ(Shown(sequence, 3), QStringList{"MINE"});
    trigger("ID_Messages");

    prompts().fileNames.enqueue(path("Programs/Other.tvf"));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
    });
    trigger("ID_CopyTablefromOtherFile");
    ASSERT_EQ(Messages(), QStringList{"FROM OTHER 1"});
    EXPECT_EQ(Shown(*g.MainNetlist->SequenceTable, 3), QStringList{"FROM OTHER 1"});

    SaveCloseReopen();
    EXPECT_EQ(legacy::ToText(g.MainNetlist->SequenceTable->gridarray.Value(1, 3)), "FROM OTHER 1");
}

// Rows of another program file holding a value its column does not take (a
// file saved before the rule held it: a tab in a message) are refused by
// name, one box a row; the other rows are copied in.
TEST_F(TableImportEndToEnd, RowsHoldingAValueItsColumnDoesNotTakeAreRefusedByName)
{
    auto& g = modGlobals::g();
    NewProgram("Older.tvf");
    EditMessage("GOOD ONE");
    EditMessage("BAD\tONE");
    EditMessage("GOOD TWO");
    trigger("ID_Save");
    NewProgram("Dest.tvf");
    showMainWindow();
    trigger("ID_Messages");
    auto* w = dynamic_cast<frmMessageTable*>(g.MainNetlist->MessageTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    w->TDBGrid1_GotFocus();

    prompts().fileNames.enqueue(path("Programs/Older.tvf"));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
    });
    prompts().shown.clear();
    trigger("ID_CopyTablefromOtherFile");
    // In the one message of the rows refused.
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().TextsListedOut(), QStringList{"Row 2 is not copied: the value \"BAD\tONE\" is refused: Entered "
                                                      "data holds a tab, which can not be entered here!"});
    EXPECT_EQ(Shown(*g.MainNetlist->MessageTable, 1), (QStringList{"GOOD ONE", "GOOD TWO"}));
    SaveCloseReopen();
    EXPECT_EQ(Messages(), (QStringList{"GOOD ONE", "GOOD TWO"}));
}

// Rows of another program file holding a value its column's whole rule
// refuses (a file written before the rule held it) are refused by name:
// a message numbered beyond 1023, a colour numbered 0, a wire name longer
// than its column takes, a fixture row without its test point.
TEST_F(TableImportEndToEnd, RowsBreakingTheirColumnsWholeRuleAreRefusedByName)
{
    auto& g = modGlobals::g();
    NewProgram("Older.tvf");
    CNetList& older = *g.MainNetlist;
    testsupport::SetRows(*older.MessageTable, {{1024, "LATE", 10, 0}, {1, "FIRST", 20, 0}});
    testsupport::SetRows(*older.ColorTable, {{0, "GRY", 10, 0}, {1, "RED", 20, 0}});
    testsupport::SetRows(*older.WireTable, {{QString(300, 'W'), "RED", "(none)", 10, 0}, {"W1", "RED", "(none)", 20, 0}});
    testsupport::SetRows(*older.FixtureTable, {{"", "J1", "1", 10, 0}, {"0-001", "J1", "2", 20, 0}});
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    NewProgram("Dest.tvf");
    // The connector the fixture rows name.
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, 0, 0, "", 10, 0}});
    showMainWindow();
    const struct {
        const char* tool;
        qint16 table;
        QString refusal;
        QString kept;  // column 0 of the row copied in
    } cases[] = {
        {"ID_Messages", tblMessage,
         "Row 1 is not copied: the value \"1024\" is refused: Number must be Less Than or Equal To 1023!", "1"},
        {"ID_Colors", tblColor,
         "Row 1 is not copied: the value \"0\" is refused: Number must be Greater Than or Equal To 1!", "1"},
        {"ID_Wires", tblWire,
         "Row 1 is not copied: the value \"" + QString(300, 'W') +
             "\" is refused: Entered data exceeds Maximum allowed Length",
         "W1"},
        {"ID_Fixture", tblFixture, "Row 1 is not copied: the value \"\" is refused: Valid value must be entered!",
         "0-001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        trigger(c.tool);
        CTable& t = *g.MainNetlist->GetTable(c.table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
        ASSERT_NE(w, nullptr);
        w->TDBGrid1_GotFocus();
        prompts().shown.clear();
        prompts().fileNames.enqueue(path("Programs/Older.tvf"));
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
        });
        trigger("ID_CopyTablefromOtherFile");
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().TextsListedOut(), QStringList{c.refusal});
        EXPECT_EQ(Shown(t, 0), QStringList{c.kept});
    }
}

// A line of a sequence copied in from another program that its rule refuses
// (a message number written with a blank) leaves the sequence as deleting
// the line in the window would: the lines after it are numbered on, a branch
// follows the line it named, and one that named the line left out goes on to
// the line after it and is named. Save keeps every branch on its line.
TEST_F(TableImportEndToEnd, ARefusedSequenceLineLeavesTheLinesAsDeletingItWould)
{
    auto& g = modGlobals::g();
    NewProgram("Source.tvf");
    CSequenceTable& source = *g.MainNetlist->SequenceTable;
    source.ReDimGrid(6, source.gridColumns);
    const char* lines[][2] = {{"CONTINUITY", "MAIN"}, {"MESSAGE", "A B"}, {"DELAY", "2"},
                              {"BEEP", ""},           {"GOTO", "3"},      {"GOTO", "2"}};
    for (int r = 1; r <= 6; ++r) source.AddRecord_v1(r, qint16(r), lines[r - 1][0], lines[r - 1][1], "", "0", r * 10, 0);
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    NewProgram("Dest.tvf");
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    trigger("ID_Sequence");
    auto* w = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->SequenceTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    // A click into the docked sequence makes it the window the copy goes to.
    QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                      w->TDBGrid1->visualRect(w->TDBGrid1->model()->index(0, 1)).center());
    QApplication::processEvents();
    prompts().fileNames.enqueue(path("Programs/Source.tvf"));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
    });
    prompts().shown.clear();
    trigger("ID_CopyTablefromOtherFile");
    // The rows refused and the notes on the branches that named them are
    // told in one message.
    ASSERT_EQ(prompts().shown.size(), 1);
    const QStringList shown = prompts().TextsListedOut();
    EXPECT_EQ(shown, (QStringList{"Row 2 is not copied: the value \"A B\" is refused: Entered data holds a blank, "
                                  "which can not be entered here!",
                                  "Line 5 (GOTO 2) branched to a line left out: it now branches to line 2, the line "
                                  "after it."}));
    const QStringList copied{"1 CONTINUITY MAIN", "2 DELAY 2", "3 BEEP", "4 GOTO 2", "5 GOTO 2"};
    EXPECT_EQ(SequenceLines(), copied);
    SaveCloseReopen();
    EXPECT_EQ(SequenceLines(), copied);
}

}  // namespace
