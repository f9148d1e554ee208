// The sequence-instruction list: read only, no line members, Enter moves on.
#include "editors/frame/frmSequenceListTable.h"
#include "simpletablestest.h"

namespace {

using simpletest::SimpleTablesTest;

// Fixture with two instructions, each row filling the seven columns of the list. The rows go
// directly into the table, because the window itself refuses to add any.
class SequenceListWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->SequenceListTable.get();
        w = WindowOf<frmSequenceListTable>(*table);
        ASSERT_NE(w, nullptr);
        AddRow(*table, {"BEEP", "0", "0", "", "", "Sound the beeper", "1"});
        AddRow(*table, {"WAIT", "1", "1", "1", "999", "Wait a while", "1"});
        w->grid().reopen(1);
    }
    CSystemSequenceTable* table = nullptr;
    frmSequenceListTable* w = nullptr;
};

TEST_F(SequenceListWindowTest, NothingChangesTheList)
{
    EXPECT_EQ(w->windowTitle(), "Sequence Instruction List");
    Type(*w, 1, 0, "XYZ");
    w->grid().moveTo(2, 0);
    // The handler takes the key by reference and sets it to 0 to swallow it, so the test needs a
    // variable it can read back.
    int x = 'X';
    w->Form_KeyPress(x);
    EXPECT_EQ(x, 0);
    int del = vbkeys::Delete;
    w->TDBGrid1_KeyDown(del, vbkeys::CtrlMask);
    // Each refused command also reports false, so a caller can tell that nothing was done. The
    // unchanged column and the clear DataChanged flag below confirm it.
    EXPECT_FALSE(w->cmdDelete_Click());
    EXPECT_FALSE(w->cmdAdd_Click());
    EXPECT_FALSE(w->ClearTable());
    EXPECT_FALSE(w->CopyLines());
    EXPECT_FALSE(w->PasteLines());
    EXPECT_FALSE(w->SendEscape());
    EXPECT_EQ(Column(*table, 0), (QStringList{"BEEP", "WAIT"}));
    EXPECT_FALSE(w->gridModel().allowAddNew());
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

TEST_F(SequenceListWindowTest, EnterMovesToTheNextCell)
{
    w->grid().moveTo(1, 0);
    // Enter goes one column to the right, from 0 to 1, even though the cells cannot be edited.
    w->SendKeys(vbkeys::Return);
    EXPECT_EQ(w->grid().col(), 1);
}

TEST_F(SequenceListWindowTest, HasTheSevenColumns)
{
    QStringList captions;
    // Comparing the whole list checks the order of the columns as well as their captions.
    for (const auto& c : w->gridModel().columns()) captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Command", "Type1", "Type2", "Low Value", "High Value", "Description", "Version"}));
}

}  // namespace
