// The table-window template on the messages window, driven without a view:
// line operations, the edit state, abandoning inserted rows, the row
// clipboard and the messages window's own rules.
#include "frametestsupport.h"
#include "model/modDataValidation.h"
#include "platform/grid/RowClipboardText.h"

#include <QCoreApplication>

namespace {

using frametest::AddMessage;
using frametest::FrameTest;
using ports::Answer;

// Fixture with messages 10, 11 and 12 in rows 1 to 3. Row 1 is current and the grid counts as
// focused, which the insert and delete commands require.
class TemplateTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        AddMessage(*table, 10, "START");
        AddMessage(*table, 11, "END");
        AddMessage(*table, 12, "THIRD");
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    // These read the table's store and not the grid, so they show what was really stored. Text
    // typed into a cell appears here only after its row has been stored.
    QStringList numbers() const { return storeColumn(0); }
    QStringList texts() const { return storeColumn(1); }
};

TEST_F(TemplateTest, CopiedMessageRowsGiveTheExactClipboardText)
{
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    ASSERT_TRUE(w->CopyLines());
    // The parts are the marker, table number 9, the count of 4 cells, the cells row by row and two
    // empty entries, all joined by ~. The empty entries are what produces the ~~ at the end.
    EXPECT_EQ(rowclipboard::ToClipboardText(modGlobals::g().CopyData), "$CopyData~9~4~10~START~11~END~~");
}

TEST_F(TemplateTest, PasteInsertsAboveTheCurrentRowInCopyOrderAndAppendsOnTheAddNewRow)
{
    // The cell has outer blanks and contains the separator itself, so it shows whether the text
    // form can be read back without splitting the cell in two.
    table->gridarray.SetValue(3, 1, "  A~B  ");
    // Row 3 is selected before row 1. The paste below gives 12 before 10, so the copy follows the
    // order of selection and not that of the rows.
    w->grid().selectBookmark(3);
    w->grid().selectBookmark(1);
    w->CopyLines();
    const QString text = rowclipboard::ToClipboardText(modGlobals::g().CopyData);
    table->ReDimGrid(0, table->gridColumns);
    AddMessage(*table, 20, "OTHER");
    w->grid().reopen(1);
    // The copied rows are turned into text and back, so the paste depends on both conversions.
    modGlobals::g().CopyData = rowclipboard::ToCopyData(*rowclipboard::FromClipboardText(text));
    ASSERT_TRUE(w->PasteLines());
    EXPECT_EQ(numbers(), (QStringList{"12", "10", "20"}));
    EXPECT_EQ(texts(), (QStringList{"A~B", "START", "OTHER"})) << "trimmed, and the ~ survives";
    EXPECT_TRUE(modGlobals::g().DataChanged);

    // Keeps only the first row, message 12, so the appended row is easy to tell apart.
    table->ReDimGrid(1, table->gridColumns);
    modGlobals::g().CopyData = QStringList{"$CopyData", "9", "2", "30", "LAST", "", ""};
    // On the add-new row there is no row to insert above, so the paste appends at the end.
    w->cmdAdd_Click();
    ASSERT_TRUE(w->grid().isAddNewRow());
    w->PasteLines();
    EXPECT_EQ(numbers(), (QStringList{"12", "30"}));
}

// One malformed copy and its name. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct BadPaste {
    const char* name;
    QStringList copyData;
};

class TemplateBadPaste : public TemplateTest, public ::testing::WithParamInterface<BadPaste> {};

TEST_P(TemplateBadPaste, IsRefusedAndChangesNothing)
{
    modGlobals::g().CopyData = GetParam().copyData;
    // The whole header is checked before any row goes in, so a bad copy gives one message and not
    // a half-finished paste.
    w->PasteLines();
    EXPECT_EQ(numbers(), (QStringList{"10", "11", "12"}));
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Invalid Data type for table selected");
    EXPECT_EQ(ports.prompts->lastTitle(), "Paste Aborted");
}

// Messages are table 9 with two cells per row. The cases break this in turn: rows of table 4, a
// count of 6 with only two cells present, a count of 1 that is no whole row, and a count that is
// no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateBadPaste,
    ::testing::Values(BadPaste{"other_table", {"$CopyData", "4", "2", "RED", "1", "", ""}},
                      BadPaste{"count_beyond_values", {"$CopyData", "9", "6", "30", "X", "", ""}},
                      BadPaste{"count_not_a_row_multiple", {"$CopyData", "9", "1", "30", "", ""}},
                      BadPaste{"count_not_a_number", {"$CopyData", "9", "x", "30", "X", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTest, PasteStopsAtTheFailingRowAndLeavesItPendingUntilEscape)
{
    // Six cells make three rows. The first, 20, is valid; the second repeats number 10 of the
    // fixture; the third is valid too but must not be reached.
    modGlobals::g().CopyData = QStringList{"$CopyData", "9", "6", "20", "A", "10", "DUPLICATE", "21", "C", "", ""};
    w->grid().reopen(1);
    w->PasteLines();
    EXPECT_EQ(numbers(), (QStringList{"20", "10", "10", "11", "12"})) << "first row pasted, second pending, third not";
    EXPECT_EQ(ports.prompts->shown.size(), 1) << "the row check showed its message";
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 0) << "the failing column is current";
    EXPECT_TRUE(modGlobals::g().CheckFailed);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    EXPECT_FALSE(w->grid().moveTo(4, 0)) << "the invalid row cannot be left unchecked";
    // Escape removes only the pending row. Row 20 was already stored and stays, so an interrupted
    // paste is not undone as a whole.
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(numbers(), (QStringList{"20", "10", "11", "12"}));
    EXPECT_EQ(w->InsertMode, 0);
    EXPECT_FALSE(w->InsertPending());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

TEST_F(TemplateTest, DeleteLinesRemovesEverySelectedRowHighestFirst)
{
    // Overrides the hook that receives the rows about to be deleted, which makes their order
    // visible to the test.
    struct Recording : frmMessageTable {
        using frmMessageTable::frmMessageTable;
        QList<int> order;
        void BeforeDeleteLines(const QList<int>& rows) override { order = rows; }
    } rec(*table);
    table->ReDimGrid(5001, table->gridColumns);
    // Each row keeps its original position as text, so the rows left over can be identified after
    // the others have moved up.
    for (int i = 1; i <= 5001; ++i) table->gridarray.SetValue(i, 1, QString::number(i));
    rec.grid().reopen(1);
    // Row 3 is selected twice but must be deleted once. Deleting from the highest row down keeps
    // the remaining positions valid: if row 3 went first, old row 5 would be at 4 and the next
    // delete would hit old row 6.
    for (int b : {3, 7, 5, 5000, 3}) rec.grid().selectBookmark(b);
    ASSERT_TRUE(rec.DeleteLines());
    EXPECT_EQ(rec.order, (QList<int>{5000, 7, 5, 3}));
    // Four of 5001 rows are gone. Old row 4 is now at 3, and old row 4999 has moved up by the
    // three rows deleted before it, to 4996.
    EXPECT_EQ(table->gridarray.RowCount(), 4997);
    EXPECT_EQ(table->gridarray.Value(3, 1).toString(), "4");
    EXPECT_EQ(table->gridarray.Value(4996, 1).toString(), "4999");
    EXPECT_EQ(table->gridarray.Value(4997, 1).toString(), "5001") << "row 5000 is gone too";
}

TEST_F(TemplateTest, DeleteAsksTheSingleOrThePluralQuestion)
{
    // Nothing is selected, so the current row is the one to delete and the question is in the
    // singular.
    w->grid().moveTo(2, 0);
    ports.prompts->answers << Answer::Cancel;
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Message Record?");
    EXPECT_EQ(numbers().size(), 3);
    ports.prompts->answers << Answer::OK;
    w->cmdDelete_Click();
    EXPECT_EQ(numbers(), (QStringList{"10", "12"}));

    // The splice and reversible pairs windows use the singular for one selected row, so the
    // wording belongs to each window and cannot be shared blindly.
    w->grid().selectBookmark(1);
    ports.prompts->answers << Answer::OK;
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Message Records?") << "one selected row takes the plural question here";
    EXPECT_EQ(numbers(), (QStringList{"12"}));
}

TEST_F(TemplateTest, LineCommandsNeedAGridRow)
{
    // Activating the form resets the mark that the grid has had the focus, so insert and delete
    // ask for a row although the grid still has a current one.
    w->Form_Activate();  // the grid has not had the focus since
    w->cmdInsert_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Select row to insert new row above");
    EXPECT_EQ(ports.prompts->lastTitle(), "No Row Selected");
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Select row to delete");
    w->TDBGrid1_GotFocus();
    w->cmdAdd_Click();
    ASSERT_TRUE(w->grid().isAddNewRow());
    // The earlier messages stay in the list, so the count is taken first and compared afterwards.
    const int shown = int(ports.prompts->shown.size());
    w->cmdInsert_Click();
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->shown.size(), shown) << "nothing happens on the add-new row";
    EXPECT_EQ(numbers().size(), 3);
}

// The ways a user can give up an inserted row. All of them must end in the same state.
enum class Abandon { Escape, LeaveGridOK, CloseOK, CloseAfterRefusedCheck, AbortEditTool };

class TemplateAbandonInsert : public TemplateTest, public ::testing::WithParamInterface<Abandon> {};

TEST_P(TemplateAbandonInsert, RemovesTheInsertedRowAndClearsBothFlags)
{
    w->grid().moveTo(2, 0);
    // Unlike a row added at the end, an inserted row is already in the store, empty, before
    // anything is typed. Abandoning it therefore has to remove a stored row and not just drop the
    // edit.
    ASSERT_TRUE(w->cmdInsert_Click());
    ASSERT_EQ(numbers(), (QStringList{"10", "", "11", "12"}));
    EXPECT_EQ(w->InsertMode, 1);
    EXPECT_TRUE(w->InsertPending());
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    w->grid().setText("13");
    // Queued for the ways that ask whether the new data may be lost.
    ports.prompts->answers << Answer::OK;
    switch (GetParam()) {
    case Abandon::Escape: w->SendKeys(vbkeys::Escape); break;
    case Abandon::AbortEditTool: w->SendEscape(); break;
    case Abandon::LeaveGridOK: w->TDBGrid1_LostFocus(); break;
    case Abandon::CloseOK: EXPECT_FALSE(w->Form_QueryUnload()); break;
    case Abandon::CloseAfterRefusedCheck:
        // Set by hand to stand for a check that has just refused the row. Closing must still be
        // possible, and the flag must be clear afterwards.
        modGlobals::g().CheckFailed = true;
        // False lets the close go ahead; true would cancel it.
        EXPECT_FALSE(w->Form_QueryUnload());
        break;
    }
    EXPECT_EQ(numbers(), (QStringList{"10", "11", "12"}));
    EXPECT_EQ(w->InsertMode, 0);
    EXPECT_FALSE(w->InsertPending());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    // A later Escape on a real row deletes nothing.
    w->grid().moveTo(1, 0);
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(numbers(), (QStringList{"10", "11", "12"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TemplateAbandonInsert,
                         ::testing::Values(Abandon::Escape, Abandon::LeaveGridOK, Abandon::CloseOK,
                                           Abandon::CloseAfterRefusedCheck, Abandon::AbortEditTool));

TEST_F(TemplateTest, CancelToTheQuestionKeepsTheEditAndTheInsertedRow)
{
    w->grid().moveTo(2, 0);
    w->cmdInsert_Click();
    // One answer is for leaving the grid and one for closing the window, as each asks its own
    // question.
    ports.prompts->answers << Answer::Cancel << Answer::Cancel;
    w->TDBGrid1_LostFocus();
    EXPECT_TRUE(w->Form_QueryUnload()) << "the close is cancelled";
    EXPECT_EQ(ports.prompts->lastText(), "New data will be lost.");
    EXPECT_EQ(ports.prompts->lastTitle(), "Editing in Process");
    EXPECT_EQ(numbers().size(), 4);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
}

TEST_F(TemplateTest, InsertedRowIsStoredWhenItPassesItsChecks)
{
    // The new row takes position 2, so the move to row 4 below lands on message 12 and leaves the
    // inserted row, which triggers its checks and the store.
    w->grid().moveTo(2, 0);
    w->cmdInsert_Click();
    w->grid().setText("15");
    w->SendKeys(vbkeys::Return);  // Enter moves on like Tab
    EXPECT_EQ(w->grid().col(), 1);
    w->grid().setText("MIDDLE");
    ASSERT_TRUE(w->grid().moveTo(4, 0));
    EXPECT_EQ(numbers(), (QStringList{"10", "15", "11", "12"}));
    EXPECT_EQ(texts()[1], "MIDDLE");
    // Once the row is stored it is an ordinary row. If the insert state stayed set, a later Escape
    // could be taken as giving up an insert.
    EXPECT_EQ(w->InsertMode, 0);
    EXPECT_FALSE(w->InsertPending());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

TEST_F(TemplateTest, RefusedDuplicateKeepsTheCellAndEscapeEndsTheEditCleanly)
{
    w->cmdAdd_Click();
    // Message 11 already exists in row 2, so the cell check refuses the number before the row is
    // complete.
    w->grid().setText("11");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(ports.prompts->shown.size(), 1) << "the duplicate's message, and no grid message";
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(w->grid().text(), "11");
    EXPECT_NE(w->CheckResult(), 0);
    EXPECT_TRUE(modGlobals::g().CheckFailed);
    // Escape must clear the failed check as well as the edit, since the flag belongs to the
    // program and would affect the next edit.
    w->SendKeys(vbkeys::Escape);
    EXPECT_FALSE(modGlobals::g().CheckFailed) << "a later edit gets its question again";
    EXPECT_FALSE(w->NewRowPending());
    EXPECT_EQ(numbers().size(), 3);
}

TEST_F(TemplateTest, TypedNumberWithLeadingZerosIsStoredAsItsValueAndThenCounts)
{
    w->cmdAdd_Click();
    // The text 077 is stored as the number 77, so the store and the displayed text agree.
    w->grid().setText("077");
    ASSERT_TRUE(w->grid().moveNextCell());
    w->grid().setText("ZEROS");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    ASSERT_EQ(table->gridarray.RowCount(), 4);
    EXPECT_EQ(table->gridarray.Value(4, 0), QVariant(qint32(77))) << "the form a reopened file gives";
    EXPECT_EQ(w->grid().model()->cellText(4, 0), "77");
    // The same number typed plainly is now the duplicate.
    w->cmdAdd_Click();
    // Compared as text, 77 and 077 would differ and both could be stored. Because the first was
    // stored as a number, the second is recognised as its duplicate.
    w->grid().setText("77");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(w->CheckResult(), qint32(modDataValidation::DuplicateValue));
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(table->gridarray.RowCount(), 4);
}

TEST_F(TemplateTest, MessagesWindowLetsBlankAndTildeThroughOnlyInTheMessageColumn)
{
    // A column, a key and whether the window lets the key through.
    struct Case {
        int col;
        int key;
        bool accepted;
    };
    for (const Case c : {Case{1, ' ', true}, Case{1, '~', true}, Case{0, ' ', false}, Case{0, '~', false},
                         Case{0, '7', true}, Case{0, 'A', false}}) {
        // The rule depends on the current column, so the cursor is placed before each key. A
        // refused key comes back as 0.
        w->grid().moveTo(1, c.col);
        int key = c.key;
        w->Form_KeyPress(key);
        EXPECT_EQ(key != 0, c.accepted) << "col " << c.col << " key " << char(c.key);
    }
}

TEST_F(TemplateTest, NewMessageCannotBeLeftFromAnEmptyMessageCell)
{
    w->cmdAdd_Click();
    w->grid().setText("30");
    // Only leaving the row requires a message text. If entering the empty cell were refused too, a
    // new message could never be completed from left to right.
    ASSERT_TRUE(w->grid().moveNextCell()) << "Tab into the empty Message cell is allowed";
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_FALSE(w->grid().moveTo(1, 0));
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(w->grid().isAddNewRow());
    w->grid().setText("NEW TEXT");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(numbers(), (QStringList{"10", "11", "12", "30"}));
    EXPECT_FALSE(modGlobals::g().CheckFailed);
}

TEST_F(TemplateTest, CtrlKeysRunLineCommandsOnlyWhileNoEditIsInProgress)
{
    w->grid().moveTo(1, 0);
    // Set by hand, so that only the flag can be what stops Ctrl+End from moving to the add-new
    // row.
    modGlobals::g().EditInProgress = true;
    w->SendKeys(vbkeys::End, vbkeys::CtrlMask);
    EXPECT_EQ(w->grid().bookmark(), 1);
    modGlobals::g().EditInProgress = false;
    w->SendKeys(vbkeys::End, vbkeys::CtrlMask | vbkeys::ShiftMask);
    EXPECT_TRUE(w->grid().isAddNewRow()) << "Ctrl+Shift+End counts as Ctrl+End";
    // Leaving the untouched add-new row stores nothing, so the count of 4 below is the three
    // messages plus the inserted row.
    w->grid().moveTo(2, 0);
    w->SendKeys(vbkeys::Insert, vbkeys::CtrlMask);
    EXPECT_EQ(numbers().size(), 4);
    EXPECT_EQ(w->InsertMode, 1);
}

TEST_F(TemplateTest, ClearTableAsksAndKeepsTheColumns)
{
    // The first clear is cancelled and changes nothing; the second is confirmed.
    ports.prompts->answers << Answer::Cancel << Answer::OK;
    w->ClearTable();
    EXPECT_EQ(numbers().size(), 3);
    EXPECT_EQ(ports.prompts->lastText(), "Clear Message Table?");
    w->ClearTable();
    EXPECT_EQ(table->gridarray.RowCount(), 0);
    // All four columns of the table must survive the clear, not only the two that a copied row
    // carries, or rows added later would have no cells to go into.
    EXPECT_EQ(table->gridarray.ColumnCount(), 4);
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

TEST_F(TemplateTest, CutAndCopyToolsFollowTheSelectionAfterTheReleasePostsItsMessage)
{
    QMap<QString, bool> tools;
    // The hook replaces the shell's tools with a map, so the test can see which tools were set and
    // to what.
    modGlobals::hooks().SetToolEnabled = [&](const QString& id, bool on) { tools[id] = on; };
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    w->TDBGrid1_KeyUp();
    EXPECT_TRUE(tools.isEmpty()) << "the state follows after the current event";
    // The tools are updated by a posted event, so nothing changes until the event loop runs.
    QCoreApplication::processEvents();
    // The default of true makes the check fail if the tool was never set. With two rows selected
    // both tools are off; with one left after the toggle both are on.
    EXPECT_FALSE(tools.value("ID_Cut", true));
    EXPECT_FALSE(tools.value("ID_Copy", true));
    w->grid().toggleBookmark(2);
    w->TDBGrid1_KeyUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tools.value("ID_Cut"));
    EXPECT_TRUE(tools.value("ID_Copy"));
}

TEST_F(TemplateTest, EditStateDrivesTheAbortAndCompileTools)
{
    QStringList calls;
    modGlobals::hooks().EnableEditStateTools = [&] { calls << "on"; };
    modGlobals::hooks().DisableEditStateTools = [&] { calls << "off"; };
    // Setting the cell text starts the edit and Escape ends it. The list must hold exactly one
    // call for each, so a repeated switch would fail as well.
    w->grid().setText("10");
    w->SendKeys(vbkeys::Escape);
    EXPECT_EQ(calls, (QStringList{"on", "off"}));
}

TEST_F(TemplateTest, MessagesWindowIsNotCountedOnTheNetlist)
{
    EXPECT_FALSE(w->CountsOnNetlist());
    // The same 9 is the second entry of copied message rows, by which a paste recognises its own
    // table.
    EXPECT_EQ(w->TableIndex(), 9);
    EXPECT_EQ(w->windowTitle(), "Messages");
}

}  // namespace
