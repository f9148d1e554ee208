// The wire colours window: the 128-colour limit on every way a row can be
// added, the copied cells, and checks that leave CheckFailed alone.
#include "editors/frame/frmColorTable.h"
#include "simpletablestest.h"
#include "support/qtprinters.h"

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

// A paste holds the 128-colour limit over the rows it keeps, as the imports
// do: each row is checked first, and a row refused for its value is refused
// for that (it stays in edit for the user to correct, and then the limit
// holds it as any new row); a row that passes beyond the limit ends the
// paste, and it and the rows after it wait on the clipboard. The window
// used to count every row pasted against the limit before any was checked,
// refusing a paste the limit had room for and naming the limit for a row
// its value refuses.
struct LimitPaste {
    const char* name;
    int filled;          // the colours C1.. numbered 1.. before the paste
    QStringList pasted;  // number and name, row after row
    QStringList kept;    // the names stored after the filled ones
    QString told;        // the message shown (none: empty)
    QStringList waiting; // the values left on the clipboard
    // The row refused for its value stays in edit: corrected to a free
    // number, whether it is stored.
    bool inEdit = false;
    bool correctedIsStored = false;
};

void PrintTo(const LimitPaste& c, std::ostream* os) { *os << c.name; }

class ColorPasteLimit : public ColorWindowTest, public ::testing::WithParamInterface<LimitPaste> {};

const QString kLimit = "Maximum number of colors is 128.";
const QString kTwin = "Value already Exists! Enter a unique value.";

TEST_P(ColorPasteLimit, CountsTheRowsKept)
{
    const LimitPaste& c = GetParam();
    Fill(c.filled);
    w->cmdAdd_Click();
    modGlobals::g().CopyData = QStringList{"$CopyData", "4", QString::number(c.pasted.size())} + c.pasted +
                               QStringList{"", ""};
    ports.prompts->shown.clear();
    w->PasteLines();
    EXPECT_EQ(Texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    const int kept = c.filled + int(c.kept.size());
    EXPECT_EQ(Column(*table, 1).mid(c.filled, c.kept.size()), c.kept);
    EXPECT_EQ(table->RowCount(), kept + (c.inEdit ? 1 : 0));
    EXPECT_EQ(w->InsertPending(), c.inEdit);
    const QStringList waiting = QStringList{"$CopyData", "4", QString::number(c.waiting.size())} + c.waiting +
                                QStringList{"", ""};
    EXPECT_EQ(modGlobals::g().CopyData, waiting);
    if (!c.inEdit) return;

    // The row in edit corrected: stored while the table has room for it.
    ports.prompts->shown.clear();
    ASSERT_EQ(w->grid().bookmark(), kept + 1);
    Type(*w, kept + 1, 0, "300");
    EXPECT_EQ(w->grid().update(), c.correctedIsStored);
    if (c.correctedIsStored) {
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << Texts().join("\n").toStdString();
        ASSERT_EQ(table->RowCount(), kept + 1);
        EXPECT_EQ(table->gridarray.Value(kept + 1, 0).toInt(), 300);
        EXPECT_FALSE(w->InsertPending());
        return;
    }
    EXPECT_EQ(ports.prompts->lastText(), kLimit);
    PressEscape(*w);
    EXPECT_EQ(table->RowCount(), kept);
    EXPECT_EQ(Column(*table, 1).last(), QString("C%1").arg(c.filled));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorPasteLimit,
    ::testing::Values(
        LimitPaste{"TheRowsThatFitAreKeptAndTheRestWait", 127, {"300", "PINK", "301", "TAN"}, {"PINK"}, kLimit,
                   {"301", "TAN"}},
        LimitPaste{"ARowRefusedForItsValueIsNamedForIt", 127, {"5", "PINK", "301", "TAN"}, {}, kTwin,
                   {"5", "PINK", "301", "TAN"}, true, true},
        LimitPaste{"AFullTableNamesARowsValueFirst", 128, {"5", "PINK"}, {}, kTwin, {"5", "PINK"}, true, false},
        LimitPaste{"AFullTableTakesNoRowThatPasses", 128, {"300", "PINK"}, {}, kLimit, {"300", "PINK"}},
        LimitPaste{"RowsUpToTheLimitAreAllKept", 126, {"300", "PINK", "301", "TAN"}, {"PINK", "TAN"}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
