// The wire colours window: the 128-colour limit on every way a row can be
// added, the copied cells, and checks that leave CheckFailed alone.
#include "editors/frame/frmColorTable.h"
#include "simpletablestest.h"

namespace {

using simpletest::SimpleTablesTest;

class ColorWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->ColorTable.get();
        w = WindowOf<frmColorTable>(*table);
        ASSERT_NE(w, nullptr);
    }
    void Fill(int colors)
    {
        for (int i = 1; i <= colors; ++i) AddRow(*table, {i, QStringLiteral("C%1").arg(i)});
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    CColorTable* table = nullptr;
    frmColorTable* w = nullptr;
};

TEST_F(ColorWindowTest, CaptionAndColumns)
{
    EXPECT_EQ(w->windowTitle(), "Wire Colors");
    EXPECT_EQ(w->TableIndex(), 4);
    const auto& cols = w->gridModel().columns();
    ASSERT_GE(cols.size(), 2u);
    EXPECT_EQ(cols[0].caption, "Number");
    EXPECT_EQ(cols[1].caption, "Color");
    for (size_t c = 2; c < cols.size(); ++c) EXPECT_FALSE(cols[c].visible) << c;
}

TEST_F(ColorWindowTest, FullTableRefusesNumberEditsButAcceptsNames)
{
    Fill(128);
    Type(*w, 5, 0, "200");
    EXPECT_FALSE(w->grid().moveTo(5, 1));
    EXPECT_EQ(ports.prompts->lastText(), "Maximum number of colors is 128.");
    EXPECT_EQ(ports.prompts->shown.size(), 1) << "the grid adds no message of its own";
    EXPECT_EQ(table->gridarray.Value(5, 0).toInt(), 5);

    PressEscape(*w);
    Type(*w, 5, 1, "NAVY");
    ASSERT_TRUE(w->grid().moveTo(6, 1));
    EXPECT_EQ(table->gridarray.Value(5, 1).toString(), "NAVY");
}

TEST_F(ColorWindowTest, TableOf127AcceptsThe128thColour)
{
    Fill(127);
    w->cmdAdd_Click();
    ASSERT_TRUE(w->grid().isAddNewRow());
    w->grid().setText("500");
    ASSERT_TRUE(w->grid().moveNextCell());
    w->grid().setText("VIOLET");
    ASSERT_TRUE(w->grid().update());
    EXPECT_EQ(table->RowCount(), 128);
    EXPECT_EQ(table->gridarray.Value(128, 1).toString(), "VIOLET");
}

TEST_F(ColorWindowTest, NoWayPastTheLimit)
{
    Fill(128);
    // Typing a name first into the add-new row.
    w->cmdAdd_Click();
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 1));
    w->grid().setText("EXTRA");
    EXPECT_FALSE(w->grid().update());
    EXPECT_EQ(table->RowCount(), 128);
    PressEscape(*w);

    // Inserting.
    ASSERT_TRUE(w->grid().moveTo(3, 0));
    ports.prompts->shown.clear();
    w->cmdInsert_Click();
    EXPECT_EQ(table->RowCount(), 128);
    EXPECT_EQ(ports.prompts->lastText(), "Maximum number of colors is 128.");

    // Pasting.
    modGlobals::g().CopyData = {"$CopyData", "4", "2", "300", "PINK", "", ""};
    ports.prompts->shown.clear();
    w->PasteLines();
    EXPECT_EQ(table->RowCount(), 128);
    EXPECT_EQ(ports.prompts->lastText(), "Maximum number of colors is 128.");
}

TEST_F(ColorWindowTest, PasteUpToTheLimitIsAccepted)
{
    Fill(126);
    w->cmdAdd_Click();
    modGlobals::g().CopyData = {"$CopyData", "4", "4", "300", "PINK", "301", "TAN", "", ""};
    w->PasteLines();
    EXPECT_EQ(table->RowCount(), 128);
    EXPECT_EQ(Column(*table, 1).mid(126), (QStringList{"PINK", "TAN"}));
}

TEST_F(ColorWindowTest, CopyTakesNumberAndNameOnly)
{
    Fill(3);
    table->gridarray.SetValue(2, 2, 77);
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    w->CopyLines();
    EXPECT_EQ(modGlobals::g().CopyData, (QStringList{"$CopyData", "4", "4", "1", "C1", "2", "C2", "", ""}));
}

TEST_F(ColorWindowTest, RefusedCellLeavesCheckFailedAlone)
{
    Fill(2);
    Type(*w, 1, 0, "0");
    EXPECT_FALSE(w->grid().moveTo(1, 1));
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    // Closing now asks about the unfinished edit.
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    EXPECT_TRUE(w->Form_QueryUnload());
    EXPECT_EQ(ports.prompts->lastText(), "New data will be lost.");
}

}  // namespace
