// The grid's behaviour without a view: event order, cancel paths, the add-new
// row, the pending row buffer, deletes, re-open, selection order and posted
// messages.
#include "platform/grid/GridController.h"
#include "support/fakeports.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Records every event; answers the cancellable ones as told.
struct Recorder : GridEvents {
    // One list holds all events, so comparing it checks their order as well as their presence.
    QStringList log;
    bool cancelCol = false, cancelMove = false, cancelUpdate = false, cancelDelete = false;
    // The answer given to each Error event. With 0 the grid shows no prompt; with the default 1 it
    // reports the error itself.
    int errorResponse = 1;
    void Change() override { log << "Change"; }
    void BeforeColUpdate(int col, const QVariant&, bool& cancel) override
    {
        log << QStringLiteral("BeforeColUpdate %1").arg(col);
        // The flag is written on each call, false included, so the test's setting decides whatever
        // value the grid passed in.
        cancel = cancelCol;
    }
    void AfterColUpdate(int col) override { log << QStringLiteral("AfterColUpdate %1").arg(col); }
    void BeforeRowColChange(bool& cancel) override
    {
        log << "BeforeRowColChange";
        cancel = cancelMove;
    }
    void BeforeUpdate(bool& cancel) override
    {
        log << "BeforeUpdate";
        cancel = cancelUpdate;
    }
    void AfterUpdate() override { log << "AfterUpdate"; }
    void RowColChange(int r, int c) override { log << QStringLiteral("RowColChange %1 %2").arg(r).arg(c); }
    void OnAddNew() override { log << "OnAddNew"; }
    void BeforeDelete(bool& cancel) override
    {
        log << "BeforeDelete";
        cancel = cancelDelete;
    }
    void AfterDelete() override { log << "AfterDelete"; }
    void Error(int e, int& response) override
    {
        log << QStringLiteral("Error %1").arg(e);
        response = errorResponse;
    }
    void PostEvent(int id) override { log << QStringLiteral("PostEvent %1").arg(id); }
};

// Each test starts on three stored rows, 10/T1, 20/T2 and 30/T3, shown as columns A and B.
// Bookmarks count from 1, so 4 is the add-new row until a row is added or deleted. The model is
// declared before the grid because the grid is built from its address.
class GridControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bounds are inclusive: rows 1 to 3 and columns 0 to 1.
        store.ReDim(1, 3, 0, 1);
        for (int r = 1; r <= 3; ++r) {
            store.SetValue(r, 0, r * 10);
            store.SetValue(r, 1, QStringLiteral("T%1").arg(r));
        }
        GridColumn a, b;
        a.storeColumn = 0;
        a.caption = "A";
        b.storeColumn = 1;
        b.caption = "B";
        model.setColumns({a, b});
        model.setStore(&store);
        grid.setEvents(&rec);
        // Events raised while the grid is being set up are dropped, so a test's log begins with
        // its own first action.
        rec.log.clear();
    }
    testsupport::FakePorts ports;
    RowStore store;
    TableGridModel model;
    GridController grid{&model};
    Recorder rec;
};

TEST_F(GridControllerTest, EditedCellAndRowRaiseEventsInOrderAndReachTheStoreOnlyWhenTheRowIsLeft)
{
    ASSERT_EQ(grid.bookmark(), 1);
    grid.setText("99");
    EXPECT_EQ(store.Value(1, 0).toInt(), 10) << "typing must not write the store";
    ASSERT_TRUE(grid.moveTo(1, 1));
    EXPECT_EQ(store.Value(1, 0).toInt(), 10) << "a stored cell waits in the row buffer";
    // The model shows the row buffer over the store: the cell reads 99 while the store still holds
    // 10.
    EXPECT_EQ(model.cellText(1, 0), "99");
    ASSERT_TRUE(grid.moveTo(2, 1));
    EXPECT_EQ(store.Value(1, 0).toString(), "99");
    // RowColChange carries the position that was left, 1 0 and then 1 1. The first move stays in
    // row 1 and so raises no BeforeUpdate; the second leaves the row but raises no column events,
    // because column 1 was not edited.
    EXPECT_EQ(rec.log, (QStringList{"Change", "BeforeColUpdate 0", "AfterColUpdate 0", "BeforeRowColChange",
                                    "RowColChange 1 0", "BeforeRowColChange", "BeforeUpdate", "AfterUpdate",
                                    "RowColChange 1 1"}));
}

// Each case sets one cancel flag. expectedTail is the log without its first entry, the Change
// raised by typing.
struct CancelCase {
    const char* name;
    bool cancelCol, cancelMove, cancelUpdate;
    QStringList expectedTail;
};

class GridCancelTest : public GridControllerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(GridCancelTest, RefusedMoveLeavesCursorAndEditsWhereTheyWere)
{
    const CancelCase& c = GetParam();
    rec.cancelCol = c.cancelCol;
    rec.cancelMove = c.cancelMove;
    rec.cancelUpdate = c.cancelUpdate;
    rec.errorResponse = 0;
    grid.setText("55");
    // The target is another row, so the move has to pass the cell check, the move check and the
    // row check in turn.
    EXPECT_FALSE(grid.moveTo(3, 0));
    EXPECT_EQ(grid.bookmark(), 1);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(store.Value(1, 0).toInt(), 10);
    EXPECT_EQ(grid.text(), "55") << "the typed text stays";
    EXPECT_EQ(rec.log.mid(1), c.expectedTail);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "response 0 keeps the grid silent";
}

// Storing the row where the cursor stands (Save, Insert, Replace) runs the
// same checks as a move and is refused the same way.
TEST_P(GridCancelTest, RefusedStoreWithoutAMoveLeavesCursorAndEditsWhereTheyWere)
{
    const CancelCase& c = GetParam();
    rec.cancelCol = c.cancelCol;
    rec.cancelMove = c.cancelMove;
    rec.cancelUpdate = c.cancelUpdate;
    rec.errorResponse = 0;
    grid.setText("55");
    EXPECT_FALSE(grid.update());
    EXPECT_EQ(grid.bookmark(), 1);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(store.Value(1, 0).toInt(), 10);
    EXPECT_EQ(grid.text(), "55") << "the typed text stays";
    // The row counts as dirty even in the "cell" case, where the typed text was refused and never
    // reached the row buffer.
    EXPECT_TRUE(grid.rowDirty());
    EXPECT_EQ(rec.log.mid(1), c.expectedTail);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "response 0 keeps the grid silent";
}

// The checks stop at the first refusal. A refused cell gives Error 1 and a refused row Error 2,
// while a refused move raises no Error at all. In the "row" case the cell has already passed its
// own check, yet the store must still hold 10.
INSTANTIATE_TEST_SUITE_P(
    Paths, GridCancelTest,
    ::testing::Values(CancelCase{"cell", true, false, false, {"BeforeColUpdate 0", "Error 1"}},
                      CancelCase{"move", false, true, false, {"BeforeColUpdate 0", "AfterColUpdate 0", "BeforeRowColChange"}},
                      CancelCase{"row",
                                 false,
                                 false,
                                 true,
                                 {"BeforeColUpdate 0", "AfterColUpdate 0", "BeforeRowColChange", "BeforeUpdate", "Error 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridControllerTest, StoringWhereTheCursorStandsChecksAsLeavingAndEndsTheCellEdit)
{
    int ended = 0;
    QObject::connect(&grid, &GridController::editEnded, [&ended] { ++ended; });
    ASSERT_TRUE(grid.update()) << "nothing to store";
    EXPECT_TRUE(rec.log.isEmpty()) << "no check without an edit";
    grid.setText("55");
    ASSERT_TRUE(grid.update());
    EXPECT_EQ(store.Value(1, 0).toString(), "55");
    // The checks are those of leaving the row, but no RowColChange follows because the cursor does
    // not move.
    EXPECT_EQ(rec.log, (QStringList{"Change", "BeforeColUpdate 0", "AfterColUpdate 0", "BeforeRowColChange",
                                    "BeforeUpdate", "AfterUpdate"}));
    EXPECT_EQ(grid.bookmark(), 1);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_FALSE(grid.editActive());
    EXPECT_FALSE(grid.rowDirty());
    EXPECT_EQ(ended, 1) << "the view closes its editor";
}

TEST_F(GridControllerTest, UnsilencedErrorIsReportedByTheGrid)
{
    // errorResponse keeps its default of 1, so the refused cell leads to exactly one prompt.
    rec.cancelCol = true;
    grid.setText("1");
    EXPECT_FALSE(grid.commitCell());
    EXPECT_EQ(ports.prompts->shown.size(), 1);
}

TEST_F(GridControllerTest, AddNewRowStartsOnTypingAndAppendsWhenLeft)
{
    ASSERT_TRUE(grid.moveTo(4, 0));
    EXPECT_TRUE(grid.isAddNewRow());
    // State 1 means the cursor is on an add-new row that has not been started; typing takes it to
    // 2.
    EXPECT_EQ(grid.addNewState(), 1);
    // Three stored rows and the add-new row. The store itself stays at three until the new row is
    // left.
    EXPECT_EQ(model.rowCount(), 4);
    grid.setText("40");
    EXPECT_EQ(grid.addNewState(), 2);
    EXPECT_TRUE(grid.isNewRow());
    EXPECT_TRUE(rec.log.contains("OnAddNew"));
    EXPECT_EQ(store.RowCount(), 3);
    // Leaving row 4 appends it to the store, and the cursor lands on row 5, the next add-new row.
    ASSERT_TRUE(grid.moveDown());
    EXPECT_EQ(store.RowCount(), 4);
    EXPECT_EQ(store.Value(4, 0).toString(), "40");
    EXPECT_EQ(grid.bookmark(), 5);
    EXPECT_TRUE(grid.isAddNewRow());
    EXPECT_EQ(grid.addNewState(), 1) << "the new add-new row is not started";
}

TEST_F(GridControllerTest, DiscardDropsRowEditsAndTheStartedNewRow)
{
    grid.setText("77");
    grid.moveTo(1, 1);
    grid.setText("x");
    // At this point 77 waits in the row buffer and "x" is still an open cell edit; discardRow has
    // to drop both.
    grid.discardRow();
    EXPECT_FALSE(grid.rowDirty());
    EXPECT_EQ(model.cellText(1, 0), "10");
    grid.moveTo(4, 0);
    grid.setText("5");
    grid.discardRow();
    // The cursor stays on row 4, but the row is no longer started, so the move that follows has
    // nothing to append.
    EXPECT_EQ(grid.addNewState(), 1);
    ASSERT_TRUE(grid.moveTo(1, 0));
    EXPECT_EQ(store.RowCount(), 3) << "nothing was appended";
    EXPECT_FALSE(rec.log.contains("BeforeUpdate"));
}

TEST_F(GridControllerTest, DeleteRaisesItsEventsAndCancelKeepsTheRow)
{
    grid.moveTo(2, 0);
    rec.log.clear();
    rec.cancelDelete = true;
    rec.errorResponse = 0;
    EXPECT_FALSE(grid.deleteCurrentRow());
    EXPECT_EQ(store.RowCount(), 3);
    // A refused delete is reported as Error 3, and AfterDelete is not raised.
    EXPECT_EQ(rec.log, (QStringList{"BeforeDelete", "Error 3"}));
    rec.cancelDelete = false;
    rec.log.clear();
    EXPECT_TRUE(grid.deleteCurrentRow());
    EXPECT_EQ(store.RowCount(), 2);
    // Rows after the deleted one move up: 30 goes from row 3 to row 2.
    EXPECT_EQ(store.Value(2, 0).toInt(), 30);
    EXPECT_EQ(rec.log, (QStringList{"BeforeDelete", "AfterDelete"}));
    // Two rows are left, so bookmark 3 now stands for the add-new row.
    EXPECT_FALSE(grid.moveTo(3, 0) && grid.deleteCurrentRow()) << "the add-new row cannot be deleted";
}

TEST_F(GridControllerTest, ReopenReadsTheStoreAgainAndKeepsThePositionInside)
{
    grid.moveTo(3, 1);
    grid.setText("pending");
    // The row is removed directly in the store, without the grid's knowledge, while it still holds
    // an unsaved edit.
    store.DeleteRow(3);
    grid.reopen();
    // Position 3 is still valid with two rows left, but it is now the add-new row. The pending
    // text is dropped rather than carried into it.
    EXPECT_EQ(grid.bookmark(), 3);
    EXPECT_TRUE(grid.isAddNewRow());
    EXPECT_FALSE(grid.rowDirty());
    grid.reopen(1);
    EXPECT_EQ(grid.bookmark(), 1);
}

TEST_F(GridControllerTest, SelectionKeepsTheOrderItWasMadeIn)
{
    grid.selectBookmark(3);
    grid.selectBookmark(1);
    // Selecting 3 again neither adds it twice nor moves it behind 1, so the order stays 3, 1, 2.
    grid.selectBookmark(3);
    grid.selectBookmark(2);
    EXPECT_EQ(grid.selectedBookmarks(), (QList<int>{3, 1, 2}));
    grid.toggleBookmark(1);
    EXPECT_EQ(grid.selectedBookmarks(), (QList<int>{3, 2}));
    grid.selectBookmark(9);
    EXPECT_EQ(grid.selectedBookmarks().size(), 2) << "only stored rows can be selected";
}

TEST_F(GridControllerTest, PostedMessagesArriveAfterTheCurrentEvent)
{
    grid.postMessage(14);
    // postMessage only queues the message; it is delivered when the event loop runs, here through
    // processEvents.
    EXPECT_FALSE(rec.log.contains("PostEvent 14"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.log.contains("PostEvent 14"));
}

TEST_F(GridControllerTest, TabFollowsVisibleColumnsAndWrapsToTheNextRow)
{
    GridColumn hidden;
    hidden.storeColumn = 1;
    hidden.visible = false;
    auto cols = model.columns();
    // Inserting at index 1 moves B to index 2. col() counts hidden columns too, so the visible
    // cells of a row are 0 and 2.
    cols.insert(cols.begin() + 1, hidden);
    model.setColumns(cols);
    grid.reopen(1);
    ASSERT_TRUE(grid.moveNextCell());
    EXPECT_EQ(grid.col(), 2) << "the hidden column is skipped";
    ASSERT_TRUE(grid.moveNextCell());
    EXPECT_EQ(grid.bookmark(), 2);
    EXPECT_EQ(grid.col(), 0);
    // Going back from the first cell of row 2 wraps to the last visible column of row 1.
    ASSERT_TRUE(grid.movePreviousCell());
    EXPECT_EQ(grid.bookmark(), 1);
    EXPECT_EQ(grid.col(), 2);
}

TEST_F(GridControllerTest, ModelPassesTheItemModelTesterThroughEditsAndAppends)
{
    // The tester follows the model's signals, and Fatal ends the run at the first inconsistency.
    // The steps below therefore need few checks of their own: they append a row, store an edit,
    // delete a row and empty the model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.moveTo(4, 0);
    grid.setText("1");
    grid.moveDown();
    grid.moveTo(2, 1);
    grid.setText("changed");
    grid.moveTo(1, 1);
    grid.deleteCurrentRow();
    // Without the add-new row an empty store gives a row count of 0; otherwise one row would
    // remain.
    model.setAllowAddNew(false);
    // An upper bound of 0 below the lower bound of 1 leaves the store without rows.
    store.ReDim(1, 0, 0, 1);
    grid.reopen();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
