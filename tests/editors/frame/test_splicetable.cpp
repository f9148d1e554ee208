// The splices window: Next and Same, the wire that the wire table lacks,
// and the delete of a single selected row.
#include "editors/frame/frmSpliceTable.h"
#include "editors/frame/modGridSupport.h"
#include "platform/grid/TableGridView.h"
#include "simpletablestest.h"

#include <QPushButton>
#include <QTest>

namespace {

using simpletest::SimpleTablesTest;

// The Next buttons of the splice, connector, wire, pin, group and fixture
// windows share one rule.
TEST(NextName, FollowsThePreviousName)
{
    // One name and the name that Next must propose after it.
    struct Case {
        const char* previous;
        const char* next;
    };
    // A plain number counts up and loses its leading zeros, so 007 gives 8. Other names step their
    // last character to the next code, so S9 gives S: and not S10, while a final Z or z stays as
    // it is. With a decimal point, 1.5 gains a whole one but 12.50 changes only its last digit. An
    // empty name stays empty.
    const Case cases[] = {{"0", "1"},       {"41", "42"},     {"9999", "10000"}, {"A7", "A8"},   {"S9", "S:"},
                          {"SZ", "SZ"},     {"sz", "sz"},     {"", ""},          {"P0", "P1"},   {"J1A", "J1B"},
                          {"007", "8"},     {"0010", "11"},   {"1.5", "2.5"},    {"12.50", "12.51"},
                          {"12345", "12346"}, {"W12", "W13"}};
    // The previous name is printed on failure, since all cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(modGridSupport::NextName(c.previous), c.next) << c.previous;
}

// Fixture for the splices window. Wires W1 to W4 are in the wire table, so rows that use them pass
// the wire check and any other name counts as unknown.
class SpliceWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->SpliceTable.get();
        w = WindowOf<frmSpliceTable>(*table);
        ASSERT_NE(w, nullptr);
        for (const char* wire : {"W1", "W2", "W3", "W4"}) AddRow(*main->WireTable, {wire});
    }
    // Stores rows of number and wire directly, then reopens the grid with row 1 current and gives
    // it the focus by hand. Tests that need another current row must move there themselves.
    void Splices(std::initializer_list<std::pair<int, const char*>> rows)
    {
        for (const auto& [n, wire] : rows) AddRow(*table, {n, wire, 0, 0});
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    CSpliceTable* table = nullptr;
    frmSpliceTable* w = nullptr;
};

TEST_F(SpliceWindowTest, NextProposesTheFollowingNumberInANewRow)
{
    // Row 1 with number 40 is current, yet Next proposes 42: it continues from the 41 in the last
    // row.
    Splices({{40, "W1"}, {41, "W2"}});
    int f5 = vbkeys::F5;
    w->Form_KeyDown(f5, 0);
    EXPECT_TRUE(w->grid().isAddNewRow());
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "42");
    // The number is already filled in, so the cursor waits in the wire column.
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    w->grid().setText("W3");
    ASSERT_TRUE(w->grid().update());
    EXPECT_EQ(Column(*table, 0), (QStringList{"40", "41", "42"}));
    EXPECT_EQ(Column(*table, 1).last(), "W3");
}

TEST_F(SpliceWindowTest, NextAndSameOnAnEmptyTableProposeOne)
{
    w->grid().reopen(1);
    w->cmdNext_Click();
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "1");
    // The first proposal has to be abandoned, because Next and Same do nothing while a row is
    // being edited.
    PressEscape(*w);
    w->cmdSame_Click();
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "1");
}

TEST_F(SpliceWindowTest, NextAfter9999IsRefusedByTheCellCheck)
{
    Splices({{2047, "W1"}});
    // Written directly into the store, since the cell check would refuse 9999 if it were typed.
    // Next then proposes 10000, which goes through that check and leaves the cursor in the number
    // column.
    table->gridarray.SetValue(1, 0, "9999");
    w->cmdNext_Click();
    EXPECT_EQ(w->grid().col(), 0) << "10000 is above 2047";
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 15");
}

TEST_F(SpliceWindowTest, SameInsertsAboveWithTheNumberOfTheRowAbove)
{
    Splices({{5, "W1"}, {6, "W2"}});
    // Same works from the current row. The new row takes position 2 and the number 5 from row 1,
    // and the old row 2 moves down to position 3.
    w->grid().moveTo(2, 0);
    int f6 = vbkeys::F6;
    w->Form_KeyDown(f6, 0);
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->gridModel().cellText(2, 0), "5");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(modGlobals::g().EditInProgress) << "the started row is an edit in progress";

    // Escape abandons it without a question; F5/F6 do nothing meanwhile.
    int f5 = vbkeys::F5;
    // A second row started now would leave two unfinished rows, so the count has to stay at 3.
    w->Form_KeyDown(f5, 0);
    EXPECT_EQ(table->RowCount(), 3);
    w->SendEscape();
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(SpliceWindowTest, SingleSelectedRowIsTheRowDeleted)
{
    Splices({{1, "W1"}, {2, "W2"}, {3, "W3"}});
    // The current row and the selected row differ on purpose: row 3 must go and row 1 must stay.
    w->grid().moveTo(1, 0);
    w->grid().selectBookmark(3);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Splice Record?");
    EXPECT_EQ(Column(*table, 1), (QStringList{"W1", "W2"}));
}

TEST_F(SpliceWindowTest, TwoSelectedRowsUseThePluralQuestionAndEndOnTheAddNewRow)
{
    Splices({{1, "W1"}, {2, "W2"}, {3, "W3"}});
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(3);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Splice Records?");
    EXPECT_EQ(Column(*table, 1), (QStringList{"W2"}));
    // After deleting several rows the cursor rests on the add-new row and not on the remaining
    // record.
    EXPECT_TRUE(w->grid().isAddNewRow());
}

TEST_F(SpliceWindowTest, UnknownWireWithoutTheWireDialogIsRefused)
{
    Splices({{1, "W1"}});
    // NEWWIRE is not among the four wires of the fixture, so leaving the cell leads to the Add New
    // Wire path, which counts as cancelled here. The cell is refused, but neither the CheckFailed
    // flag nor a message follows.
    Type(*w, 1, 1, "NEWWIRE");
    EXPECT_FALSE(w->grid().moveTo(1, 0)) << "Add New Wire cancelled";
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "no error message on top of the dialog";
}

}  // namespace

namespace {

// Sends real key events through the shown view, where the other tests call the handlers directly.
// This covers the route from the view to the window and the enabled state of the buttons.
TEST_F(SpliceWindowTest, F5AndF6InTheShownGrid)
{
    Splices({{8, "W1"}});
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_F5);
    EXPECT_TRUE(w->grid().isAddNewRow());
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "9");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_FALSE(w->cmdNext->isEnabled()) << "the buttons wait while the row is edited";
    QTest::keyClicks(view, "W2");
    // Typing opens an editor over the cell, and Return has to go to that editor, not to the view.
    // In the last column used here it stores the row, which ends the edit and enables Next again.
    ASSERT_NE(view->cellEditor(), nullptr);
    QTest::keyClick(view->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"W1", "W2"}));
    EXPECT_TRUE(w->cmdNext->isEnabled());
    w->Unload();
}

}  // namespace
