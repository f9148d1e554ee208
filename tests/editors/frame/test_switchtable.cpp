// The switches window: fixed rows, trailing hyphens dropped, the common's
// name from "SwitchType", and Tab at the end of the table storing the row
// before the edit ends.
#include "editors/frame/frmSwitchTable.h"
#include "platform/grid/TableGridView.h"
#include "simpletablestest.h"

#include <QTest>

namespace {

using simpletest::SimpleTablesTest;

// Fixture with three switches: DS1 and DS2 on J1, and DS1 on J2. A name may repeat on different
// connectors but not on the same one, and the refusal tests depend on exactly these rows.
class SwitchWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->SwitchesTable.get();
        w = WindowOf<frmSwitchTable>(*table);
        ASSERT_NE(w, nullptr);
        AddRow(*main->ConnectorTable, {"J1", 4, 2});
        AddRow(*main->ConnectorTable, {"J2", 4, 1});
        AddRow(*table, {"J1", "DS1", "COM", 1, 0});
        AddRow(*table, {"J1", "DS2", "COM", 2, 0});
        AddRow(*table, {"J2", "DS1", "COM", 1, 0});
        w->grid().reopen(1);
    }
    // Sets the program parameter that decides how the common is named when a row is stored. Tests
    // set it before the row is stored, as it is read for that.
    void SetSwitchType(int t) { modGlobals::g().ParamList->SetVal("SwitchType", t); }
    CSwitchesTable* table = nullptr;
    frmSwitchTable* w = nullptr;
};

// A switch type and a typed name, with the name and the common that the stored row must hold.
struct CommonCase {
    int switchType;
    const char* typed;
    const char* name;
    const char* common;
};

class SwitchCommonName : public SwitchWindowTest, public ::testing::WithParamInterface<CommonCase> {};

TEST_P(SwitchCommonName, StoredRowGetsItsCommon)
{
    const CommonCase& c = GetParam();
    SetSwitchType(c.switchType);
    // Only the name is typed. Moving to row 2 leaves the row, which stores it and fills in column
    // 2.
    Type(*w, 1, 1, c.typed);
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_EQ(table->gridarray.Value(1, 1).toString(), c.name);
    EXPECT_EQ(table->gridarray.Value(1, 2).toString(), c.common);
}

// Types 1 and 2 give the fixed common COM; 3, 0 and the unlisted 7 give the name plus one hyphen.
// Trailing hyphens go first: with type 3, SW1-- becomes SW1 and its common SW1-, not SW1---.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchCommonName,
                         ::testing::Values(CommonCase{1, "SW1--", "SW1", "COM"}, CommonCase{2, "SW1", "SW1", "COM"},
                                           CommonCase{3, "SW1--", "SW1", "SW1-"},
                                           CommonCase{0, "SW1-", "SW1", "SW1-"},
                                           CommonCase{7, "SW1", "SW1", "SW1-"}));

TEST_F(SwitchWindowTest, LineCommandsAreRefusedAndChangeNothing)
{
    // The four commands run in the order of the expected texts, so each one must show exactly one
    // message.
    w->ClearTable();
    w->cmdAdd_Click();
    w->cmdInsert_Click();
    int key = vbkeys::Delete;
    w->TDBGrid1_KeyDown(key, vbkeys::CtrlMask);
    EXPECT_EQ(Texts(), (QStringList{"Clear switches table not permitted", "Add line not permitted in Switches table",
                                    "Insert line not permitted in Switches table",
                                    "Delete line not permitted in Switches table"}));
    for (const auto& m : ports.prompts->shown) EXPECT_EQ(m.icon, ports::Icon::Critical);
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_FALSE(w->CopyLines()) << "the window has no line copy";
    EXPECT_FALSE(w->gridModel().allowAddNew());
}

TEST_F(SwitchWindowTest, DuplicateNameAndUnknownConnectorAreRefusedInTheCell)
{
    // Row 2 is DS2 on J1, so DS1 collides with row 1. The DS1 of row 3 does not matter, as it
    // belongs to J2.
    Type(*w, 2, 1, "DS1");
    EXPECT_FALSE(w->grid().moveTo(3, 1));
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 37");
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(w->grid().bookmark(), 2) << "the cell stays in edit";

    // The refused cell is still in edit and would hold the cursor in row 2, so it is abandoned
    // before row 3 is tried.
    PressEscape(*w);
    Type(*w, 3, 0, "J9");
    EXPECT_FALSE(w->grid().moveTo(3, 1));
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 30");
}

TEST_F(SwitchWindowTest, TabOnTheLastRowStoresItAndEndsTheEdit)
{
    SetSwitchType(3);
    Type(*w, 3, 1, "SWX");
    ASSERT_TRUE(modGlobals::g().EditInProgress);
    // Tab takes its special path only at the end of the table, so this condition is checked first.
    ASSERT_TRUE(w->AtEndOfTable());
    // True means that the window has dealt with the key and the grid makes no move of its own.
    // Before it returns, the row is stored, with type 3 turning SWX into the common SWX-.
    EXPECT_TRUE(w->TabKey());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    EXPECT_EQ(table->gridarray.Value(3, 1).toString(), "SWX");
    EXPECT_EQ(table->gridarray.Value(3, 2).toString(), "SWX-");
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

TEST_F(SwitchWindowTest, TabOnTheLastRowKeepsARefusedRowInEdit)
{
    // A name the connector already has: the row check refuses the row.
    Type(*w, 3, 0, "J1");
    // The key counts as handled even though the row was refused. The cursor stays in row 3 and the
    // store keeps J2, so the user can correct the entry.
    EXPECT_TRUE(w->TabKey());
    EXPECT_TRUE(modGlobals::g().EditInProgress) << "the edit goes on";
    EXPECT_EQ(table->gridarray.Value(3, 0).toString(), "J2") << "the refused row is not stored";
    EXPECT_EQ(w->grid().bookmark(), 3);
    EXPECT_FALSE(ports.prompts->shown.isEmpty());
}

TEST_F(SwitchWindowTest, TabElsewhereStoresTheRowAndMovesDown)
{
    // Row 1 is not the end of the table, so Tab takes the ordinary path: it stores the row and
    // goes to the first column of row 2.
    Type(*w, 1, 1, "SWA");
    EXPECT_FALSE(w->TabKey()) << "the grid applies its own Tab movement after";
    EXPECT_EQ(table->gridarray.Value(1, 1).toString(), "SWA");
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 0);
}

// Leaving the grid at the end of the table while an edit is under way (in
// this window or, the flag being the program's, in another one) stores a
// row with changes; a row the user did not touch keeps what it holds, such
// as the common an imported file gave it.
TEST_F(SwitchWindowTest, LeavingTheGridAtTheEndStoresOnlyARowWithChanges)
{
    // Type 1 would write COM if the row were stored, so a C1 that survives shows that no store
    // took place.
    SetSwitchType(1);
    table->gridarray.SetValue(3, 2, QStringLiteral("C1"));
    w->grid().reopen(1);
    ASSERT_TRUE(w->grid().moveTo(3, 1));
    modGlobals::g().EditInProgress = true;  // a row of another window in edit
    ASSERT_TRUE(w->AtEndOfTable());
    w->GridLostFocus();
    EXPECT_EQ(table->gridarray.Value(3, 2).toString(), "C1") << "the untouched row is not stored again";
    EXPECT_TRUE(ports.prompts->shown.isEmpty());

    // Now the row has a real change. With type 3 the store shows in both cells: the name SWZ and
    // the common SWZ-.
    SetSwitchType(3);
    Type(*w, 3, 1, "SWZ");
    ASSERT_TRUE(modGlobals::g().EditInProgress);
    w->GridLostFocus();
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    EXPECT_EQ(table->gridarray.Value(3, 1).toString(), "SWZ");
    EXPECT_EQ(table->gridarray.Value(3, 2).toString(), "SWZ-");
}

TEST_F(SwitchWindowTest, OneRowTableIsItsOwnEnd)
{
    // Shrinks the table to one row, so the first row is also the last and the end is reached
    // without any move.
    table->ReDimGrid(1, table->gridColumns);
    w->grid().reopen(1);
    EXPECT_TRUE(w->AtEndOfTable());
}

}  // namespace

namespace {

TEST_F(SwitchWindowTest, KeysInTheShownGrid)
{
    SetSwitchType(1);
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    // The refusal has to work from a real Ctrl+Delete in the view too, not only when the handler
    // is called directly.
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ports.prompts->lastText(), "Delete line not permitted in Switches table");
    EXPECT_EQ(table->RowCount(), 3);

    w->grid().moveTo(3, 1);
    QTest::keyClicks(view, "SWZ");
    ASSERT_NE(view->cellEditor(), nullptr);
    // Tab goes to the open cell editor, as it would for a user. At the last row it has to store
    // the typed name before the edit ends, otherwise SWZ would be lost.
    QTest::keyClick(view->cellEditor(), Qt::Key_Tab);
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    EXPECT_EQ(table->gridarray.Value(3, 1).toString(), "SWZ");
    EXPECT_EQ(table->gridarray.Value(3, 2).toString(), "COM");
    w->Unload();
}

}  // namespace
