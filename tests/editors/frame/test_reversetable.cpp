// The reversible pairs window: ends checked with their partners, a pin the
// pin table lacks accepted with a notice, empty cells of a new row, five
// copied cells and the delete of a single selected row.
#include "editors/frame/frmReverseTable.h"
#include "shell/modGlobalsShell.h"
#include "simpletablestest.h"

namespace {

using simpletest::SimpleTablesTest;

// Fixture for the pairs window. It stores connectors J1 and J2 in the connector table, so a test
// can use either as a known end and J9 as an unknown one. The window runs without being shown, so
// tests call its handlers directly.
class ReverseWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->ReverseTable.get();
        w = WindowOf<frmReverseTable>(*table);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use w
        // without checking it.
        ASSERT_NE(w, nullptr);
        AddRow(*main->ConnectorTable, {"J1", 4, 0});
        AddRow(*main->ConnectorTable, {"J2", 4, 0});
    }
    // Writes the rows straight into the table, past the window's checks, so the grid has to be
    // reopened to pick them up. The focus handler is called by hand because no shown view does it.
    void Pairs(std::initializer_list<QVariantList> rows)
    {
        for (const auto& r : rows) AddRow(*table, r);
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    CReverseTable* table = nullptr;
    frmReverseTable* w = nullptr;
};

TEST_F(ReverseWindowTest, PinEqualToItsPartnerIsRefused)
{
    // The cells are the number, then connector and pin of each end. Typing 1 over the 2 makes both
    // ends J1 pin 1.
    Pairs({{1, "J1", "1", "J1", "2"}});
    Type(*w, 1, 4, "1");
    EXPECT_FALSE(w->grid().moveTo(1, 3));
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 36");
    EXPECT_EQ(ports.prompts->shown.size(), 1);

    // Escape drops the refused text, so the second attempt starts from a cell that is not in edit.
    PressEscape(*w);
    Type(*w, 1, 4, "3");
    ASSERT_TRUE(w->grid().moveTo(1, 3));
    ASSERT_TRUE(w->grid().update());
    EXPECT_EQ(table->gridarray.Value(1, 4).toString(), "3");
}

TEST_F(ReverseWindowTest, UnknownConnectorIsRefused)
{
    Pairs({{1, "J1", "1", "J2", "2"}});
    Type(*w, 1, 3, "J9");
    EXPECT_FALSE(w->grid().moveTo(1, 4));
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 30");
    // This refusal leaves CheckFailed clear, unlike the refused duplicate in the messages window.
    EXPECT_FALSE(modGlobals::g().CheckFailed);
}

TEST_F(ReverseWindowTest, NewRowRefusesEmptyEnds)
{
    w->grid().reopen(1);
    w->cmdAdd_Click();
    w->grid().setText("5");
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 1)) << "an empty Number cell is not refused here";
    EXPECT_FALSE(w->grid().moveTo(w->grid().bookmark(), 2)) << "Connector 1 is empty";
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
}

TEST_F(ReverseWindowTest, CopyAndPasteCarryFiveCellsPerRow)
{
    Pairs({{1, "J1", "1", "J2", "1"}, {2, "J1", "2", "J2", "2"}});
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    w->CopyLines();
    const QStringList data = modGlobals::g().CopyData;
    // The header is the marker, the table number and the count of cells: 2 rows of 5 cells give
    // 10. With two closing entries the list has 3 + 10 + 2 = 15.
    EXPECT_EQ(data.mid(0, 3), (QStringList{"$CopyData", "14", "10"}));
    EXPECT_EQ(data.size(), 15);

    // Emptying the table first proves that the rows read below come from the paste.
    table->ReDimGrid(0, table->gridColumns);
    w->grid().reopen(1);
    w->PasteLines();
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(Column(*table, 3), (QStringList{"J2", "J2"}));
    EXPECT_EQ(Column(*table, 4), (QStringList{"1", "2"}));
}

TEST_F(ReverseWindowTest, DeleteQuestionsAndTheSelectedRow)
{
    Pairs({{1, "J1", "1", "J2", "1"}, {2, "J1", "2", "J2", "2"}, {3, "J1", "3", "J2", "3"}});
    // Row 3 is current but row 2 is selected, and the selection decides which row goes.
    w->grid().moveTo(3, 0);
    w->grid().selectBookmark(2);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Reverse Record?");
    EXPECT_EQ(Column(*table, 0), (QStringList{"1", "3"}));

    // Bookmarks are row positions, not record numbers: rows 1 and 2 now hold the records numbered
    // 1 and 3.
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Reversible Records?");
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_TRUE(w->grid().isAddNewRow());
}

}  // namespace
