// "Copy Table from Other File" as a user meets it: a program saved, another
// one made, its messages window open, the first program's messages copied
// in through the dialog, shown in the window and saved with the program.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "editors/frame/frmMessageTable.h"
#include "platform/grid/TableGridModel.h"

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
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "Row 2 is not copied: the value \"BAD\tONE\" is refused: Entered data holds a tab, "
                                    "which can not be entered here!");
    EXPECT_EQ(Shown(*g.MainNetlist->MessageTable, 1), (QStringList{"GOOD ONE", "GOOD TWO"}));
    SaveCloseReopen();
    EXPECT_EQ(Messages(), (QStringList{"GOOD ONE", "GOOD TWO"}));
}

}  // namespace
