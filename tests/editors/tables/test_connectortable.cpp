// The connectors window: Next, the reserved name "0", the columns the
// settings show, and the switch rows kept in step with the connector rows
// (row edits, paste, cut, clear and delete).
#include "connectiontest.h"
#include "editors/tables/frmConnectorTable.h"
#include "model/CConnectorTable.h"
#include "model/CSwitchesTable.h"
#include "platform/grid/TableGridView.h"

#include <QPushButton>

namespace {

// The raw pointers are fetched again by each SetUp, so the tests that call TearDown and SetUp in
// mid-test go on with the same names on fresh objects. Any pointer a test keeps for itself across
// such a restart would be stale.
class ConnectorWindowTest : public connectiontest::ConnectionTest {
protected:
    bool ScriptedDialogs() const override { return true; }
    void SetUp() override
    {
        // The base set-up has to come first, because the lines after it go through main.
        ConnectionTest::SetUp();
        table = main->ConnectorTable.get();
        switches = main->SwitchesTable.get();
        w = WindowOf<frmConnectorTable>(*table);
        ASSERT_NE(w, nullptr);
    }
    // Connectors with their switch quantities, and (with "Switches" 1) their
    // switch rows.
    void Connectors(std::initializer_list<std::pair<const char*, int>> rows)
    {
        // The helper does not read the "Switches" setting: a count above 0 adds that many switch
        // rows whatever the setting, and a count of 0 adds none. Set the parameters before calling
        // it, since SetVisibleColumns below works from them.
        for (const auto& [name, count] : rows) {
            AddRow(*table, {name, 10, count, 0, 0, ""});
            if (count > 0) switches->AddNewSwitch(name, qint16(count));
        }
        // As the file settings dialog does after a change of the settings.
        w->SetVisibleColumns();
        // The rows went straight into the table, behind the grid's back, so the grid is reopened
        // on row 1 before a test types in it.
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    QStringList SwitchOwners() const { return Column(*switches, 0); }

    CConnectorTable* table = nullptr;
    CSwitchesTable* switches = nullptr;
    frmConnectorTable* w = nullptr;
};

TEST_F(ConnectorWindowTest, NextInAnEmptyTableProposesP1InPinsQty)
{
    w->grid().reopen(1);
    int f5 = vbkeys::F5;
    w->Form_KeyDown(f5, 0);
    // The proposal sits on the add-new row, so P1 is read through the grid model and not from the
    // table. The cursor skips the name, already filled, and waits in column 1.
    EXPECT_TRUE(w->grid().isAddNewRow());
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "P1");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
}

// Row edits with "Switches" 1, each from J1 with three switch rows.
TEST_F(ConnectorWindowTest, StoredRowsKeepTheirSwitchRowsInStep)
{
    struct Edit {
        int col;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;  // in one row edit of row 1
        QStringList owners;
        const char* storedCount;
    };
    const Case cases[] = {
        {"fewer switches", {{2, "1"}}, {"J1"}, "1"},
        {"more switches", {{2, "5"}}, QStringList(5, "J1"), "5"},
        {"rename keeps the rows", {{0, "J5"}}, QStringList(3, "J5"), "3"},
        {"two renames in one row edit", {{0, "J5"}, {1, "12"}, {0, "J7"}}, QStringList(3, "J7"), "3"},
        {"rename and a new quantity", {{0, "J5"}, {2, "2"}}, QStringList(2, "J5"), "2"},
        {"name entered unchanged and a new quantity", {{0, "J1"}, {2, "4"}}, QStringList(4, "J1"), "4"},
        {"empty quantity", {{2, ""}}, {}, "0"},
    };
    for (const Case& c : cases) {
        // Each case changes both tables, so it starts from a new fixture. The framework has
        // already run SetUp once, hence TearDown first; the last SetUp of the loop is matched by
        // the framework's own TearDown.
        TearDown();
        SetUp();
        SetParam("Switches", 1);
        Connectors({{"J1", 3}, {"J2", 1}});
        // The edits of a case are typed in order without leaving row 1; the move to row 2 ends the
        // row edit. With J1 to J5 to J7, the three switch rows must therefore end as J7 after a
        // single store.
        for (const Edit& e : c.edits) Type(*w, 1, e.col, e.text);
        ASSERT_TRUE(w->grid().moveTo(2, 0)) << c.name;
        QStringList owners = c.owners;
        owners << "J2";
        QStringList actual = SwitchOwners();
        // Sorting both lists fixes how many switch rows each connector owns but not where they
        // stand. For "more switches" that is five times J1 and once J2, wherever the two added
        // rows were put.
        std::sort(owners.begin(), owners.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, owners) << c.name;
        // The last case empties the cell: the store must then hold "0", and J1 must own no switch
        // row.
        EXPECT_EQ(table->gridarray.Value(1, 2).toString(), c.storedCount) << c.name;
    }
}

TEST_F(ConnectorWindowTest, NewConnectorGetsItsSwitchRowsAndAnEmptyPinsQtyBecomesZero)
{
    SetParam("Switches", 1);
    Connectors({{"J2", 1}});
    w->cmdAdd_Click();
    Type(*w, w->grid().bookmark(), 0, "J1");
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 1));
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 2)) << "Pins Qty left empty";
    w->grid().setText("3");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    // J2 brings its 10 from the helper; the "0" is what the skipped cell of the new row is stored
    // as.
    EXPECT_EQ(Column(*table, 1), (QStringList{"10", "0"}));
    // This list is compared unsorted, so the three new rows must follow J2's existing one.
    EXPECT_EQ(SwitchOwners(), (QStringList{"J2", "J1", "J1", "J1"}));
}

TEST_F(ConnectorWindowTest, AbandonedEditOfTheNameLeavesTheSwitchRows)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 2}, {"J2", 1}});
    Type(*w, 1, 0, "J9");
    PressEscape(*w);
    // Storing an edit of another row after the Escape shows that the dropped name J9 is not kept
    // and applied later: both J1 rows must still be there.
    Type(*w, 2, 1, "20");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(SwitchOwners(), (QStringList{"J1", "J1", "J2"}));
}

TEST_F(ConnectorWindowTest, PasteCutClearAndDeleteKeepTheSwitchRowsInStep)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 2}, {"J2", 1}});
    // Copy J1 and paste it back as J1's neighbour after renaming the copy.
    modGlobals::g().CopyData = QStringList{"$CopyData", "3", "6", "J3", "4", "2", "0", "0", "", "", ""};
    // The copied row names J3 with a switch quantity of 2, so the paste must add two switch rows
    // although nothing is typed in the grid. Add comes first to put the cursor on the add-new row,
    // and J3 lands below J2.
    w->cmdAdd_Click();
    w->PasteLines();
    EXPECT_EQ(Column(*table, 0), (QStringList{"J1", "J2", "J3"}));
    EXPECT_EQ(SwitchOwners(), (QStringList{"J1", "J1", "J2", "J3", "J3"})) << "the pasted connector gets its rows";

    // Any selection left from the paste is dropped, so that the cut takes row 1 alone.
    w->grid().clearSelection();
    w->grid().selectBookmark(1);
    w->CutLines();
    EXPECT_EQ(SwitchOwners(), (QStringList{"J2", "J3", "J3"})) << "cut";

    // ClearTable asks while it runs, so the answer has to be queued before the call.
    ports.prompts->answers.enqueue(ports::Answer::OK);
    w->ClearTable();
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_TRUE(SwitchOwners().isEmpty()) << "clear leaves no switch row behind";
}

TEST_F(ConnectorWindowTest, DeleteRemovesEveryRowOfTheConnectorWhateverTheSetting)
{
    for (int setting : {1, 0}) {
        TearDown();
        SetUp();
        SetParam("Switches", 1);
        Connectors({{"J1", 2}, {"J2", 1}});
        // The switches window lets the connector column be edited: J1's
        // block is split by a row of J2.
        switches->gridarray.SetValue(2, 0, "J2");
        // The owners were J1, J1, J2 and are now J1, J2, J1. A delete that took two adjoining rows
        // from the first J1 on would remove J2's row and leave one of J1's, which the last check
        // of the loop would catch.
        switches->gridarray.SetValue(3, 0, "J1");
        // The setting changes only after the rows exist, so with 0 the delete meets switch rows
        // left from the time when switches were on.
        SetParam("Switches", setting);
        w->grid().moveTo(1, 0);
        w->cmdDelete_Click();
        EXPECT_EQ(ports.prompts->lastText(), "Delete Connector Record?");
        EXPECT_EQ(Column(*table, 0), QStringList{"J2"}) << setting;
        EXPECT_EQ(SwitchOwners(), QStringList{"J2"}) << "setting " << setting;
    }
}

// A switch row naming its connector in other letters (typed so in the
// switches window) is a row of that connector: a rename takes it along, the
// quantity counts it, and a delete removes it.
TEST_F(ConnectorWindowTest, SwitchRowsNamingTheConnectorInOtherLettersGoWithIt)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 3}, {"J2", 1}});
    switches->gridarray.SetValue(2, 0, "j1");
    Type(*w, 1, 0, "J5");
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    // The owners before the rename were J1, j1, J1, J2; all three spellings of J1 must come out as
    // J5, in place.
    EXPECT_EQ(SwitchOwners(), (QStringList{"J5", "J5", "J5", "J2"}));

    // This name differs by a leading blank as well as by its letter case, and the delete must
    // still find it.
    switches->gridarray.SetValue(3, 0, " j5");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    w->cmdDelete_Click();
    EXPECT_EQ(Column(*table, 0), QStringList{"J2"});
    EXPECT_EQ(SwitchOwners(), QStringList{"J2"});
}

TEST_F(ConnectorWindowTest, CancelledDeleteChangesNothing)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 2}});
    // Cancel has to be queued: in the delete test above nothing is queued and the delete goes
    // through.
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    w->cmdDelete_Click();
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(SwitchOwners(), (QStringList{"J1", "J1"}));
}

TEST_F(ConnectorWindowTest, ConnectorZeroIsReservedWhileSwitchesAreOn)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 0}});
    Type(*w, 1, 0, "0");
    // The check runs on leaving the cell, even within the same row, so the refusal shows as a move
    // that fails.
    EXPECT_FALSE(w->grid().moveTo(1, 1));
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->shown[0].text,
              "Connector 0 is reserved for designating a common\r\n(with the Pin named \"COM\") when using One "
              "Common for All Switches.\r\nPlease enter a different Connector name.");
    EXPECT_EQ(ports.prompts->shown[0].icon, ports::Icon::Exclamation);
    EXPECT_EQ(w->gridModel().cellText(1, 0), "") << "the cell is emptied";
    EXPECT_EQ(w->grid().col(), 0);
    // The refusal must not leave the flag up for the next action.
    EXPECT_FALSE(modGlobals::g().CheckFailed);

    TearDown();
    SetUp();
    SetParam("Switches", 0);
    Connectors({{"J1", 0}});
    Type(*w, 1, 0, "0");
    // Row 2 lies below the only stored row, so this move leaves row 1 and stores it. With switches
    // off, "0" is an ordinary name.
    EXPECT_TRUE(w->grid().moveTo(2, 0));
    EXPECT_EQ(Column(*table, 0), QStringList{"0"});
}

TEST_F(ConnectorWindowTest, SettingsAndTutorialChooseTheColumns)
{
    struct Case {
        int switches, lamp, grid;
        bool tutorial;
        std::vector<bool> shown;  // columns 0 to 7
        bool editButton;
    };
    // Column 2 follows "Switches", columns 3 and 4 "LampPin" and column 5 "GridLocation"; columns
    // 6 and 7 stay hidden in these cases. The last case repeats the second with the tutorial on:
    // the optional columns go, but the edit button stays.
    const Case cases[] = {
        {0, 0, 0, false, {true, true, false, false, false, false, false, false}, false},
        {1, 1, 1, false, {true, true, true, true, true, true, false, false}, true},
        {1, 0, 1, false, {true, true, true, false, false, true, false, false}, true},
        {1, 1, 1, true, {true, true, false, false, false, false, false, false}, true},
    };
    w->Show();
    for (const Case& c : cases) {
        SetParam("Switches", c.switches);
        SetParam("LampPin", c.lamp);
        SetParam("GridLocation", c.grid);
        core::state().TutorialActive = c.tutorial;
        w->SetVisibleColumns();
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(w->gridModel().column(col).visible, c.shown[size_t(col)]) << col;
            EXPECT_EQ(w->gridModel().column(col).locked, !c.shown[size_t(col)]) << "a hidden column cannot be entered";
            EXPECT_EQ(w->TDBGrid1->isColumnHidden(col), !c.shown[size_t(col)]) << col;
        }
        EXPECT_EQ(w->cmdEdit->isVisibleTo(w), c.editButton);
    }
    // TutorialActive is shared state outside the fixture, so it is put back before the test ends.
    core::state().TutorialActive = false;
    w->Unload();
}

TEST_F(ConnectorWindowTest, EditSwitchesShowsTheSwitchesWindowOnTheSwitchName)
{
    SetParam("Switches", 1);
    Connectors({{"J1", 2}});
    w->cmdEdit_Click();
    auto* sw = WindowOf<TableEditorTemplate>(*switches);
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->IsVisible());
    EXPECT_EQ(sw->grid().col(), 1);
    EXPECT_EQ(sw->grid().bookmark(), 1);
    sw->Unload();
}

}  // namespace
