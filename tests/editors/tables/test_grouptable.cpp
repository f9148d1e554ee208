// The groups window: Same (F6) and Next (F5), the colours of an existing
// group copied into a row, the base-colour proposal, "(none)" for an empty
// colour, the reserved connector "0", the required cells of a new row, and
// "Add New Connector" from the cell and row checks.
#include "connectiontest.h"
#include "editors/tables/frmGroupTable.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"


namespace {

// Each test starts with four colours and the connector J1 with 20 pins already in the tables of
// main, so rows built from these names have what the checks look up. A test fills the table
// through Groups, drives the window by buttons, keys and grid moves, and compares what the grid
// shows with what the table holds. Leaving a cell runs the cell check, and leaving an edited row
// runs the row check and stores it, so the moveTo calls are part of what is tested.
class GroupWindowTest : public connectiontest::ConnectionTest {
protected:
    bool ScriptedDialogs() const override { return true; }
    void SetUp() override
    {
        ConnectionTest::SetUp();
        ports::setApplicationTitle(QStringLiteral("TAVO 6.0"));
        table = main->GroupTable.get();
        w = WindowOf<frmGroupTable>(*table);
        ASSERT_NE(w, nullptr);
        for (const char* c : {"BLACK", "BLUE", "RED", "GREEN"}) main->ColorTable->AddNewColor(c);
        AddRow(*main->ConnectorTable, {"J1", 20, 0, 0, 0, 0});
    }
    // The rows go straight into the table, past the window's cell and row checks, so a test can
    // also set up rows the window would refuse. The reopen afterwards makes the grid show them.
    void Groups(std::initializer_list<std::array<const char*, 5>> rows)
    {
        for (const auto& r : rows) AddRow(*table, {r[0], r[1], r[2], r[3], r[4]});
        w->grid().reopen(1);
    }
    // Reads the display text of the model, where an empty colour appears as "(none)". Stored gives
    // the raw values, and the tests compare the two.
    QStringList RowShown(int b) const
    {
        QStringList out;
        // Bookmarks count from 1 and model rows from 0, hence b - 1.
        for (int c = 0; c < 5; ++c) out << w->gridModel().data(w->gridModel().index(b - 1, c)).toString();
        return out;
    }
    QStringList Stored(int r) const
    {
        QStringList out;
        for (int c = 0; c < 5; ++c) out << table->gridarray.Value(r, c).toString();
        return out;
    }
    testsupport::ScriptedDetailDialog& Dialog() { return testsupport::ScriptedDetailDialogs::of(*main->ConnectorTable); }

    CGroupTable* table = nullptr;
    frmGroupTable* w = nullptr;
};

TEST_F(GroupWindowTest, SameOnTheAddNewRowContinuesTheLastGroup)
{
    Groups({{"G1", "J1", "1", "RED", "(none)"}});
    w->cmdAdd_Click();
    w->SendKeys(vbkeys::F6);
    const int b = w->grid().bookmark();
    // One row is stored, so the add-new row is row 2.
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(w->grid().isNewRow());
    // Connector and Pin stay blank because they differ from row to row within a group. Only the
    // group name and the two colours are carried over.
    EXPECT_EQ(RowShown(b), (QStringList{"G1", "", "", "RED", "(none)"}));
    EXPECT_EQ(w->grid().col(), 1) << "the pointer in Connector";
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    // The row is finished and stored.
    w->grid().setText("J1");
    ASSERT_TRUE(w->grid().moveTo(b, 2));
    w->grid().setText("2");
    // Going to another row is what stores the new one; moving between its cells only checks them.
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(Stored(2), (QStringList{"G1", "J1", "2", "RED", "(none)"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(GroupWindowTest, SameOnAFilledTableInsertsAboveTheCurrentRow)
{
    Groups({{"G1", "J1", "1", "RED", "BLUE"}, {"G2", "J1", "2", "GREEN", "(none)"}});
    w->TDBGrid1_GotFocus();
    ASSERT_TRUE(w->grid().moveTo(1, 2));
    // The current row is 1, so the blank row goes in at 1 and the old first row becomes row 2. The
    // table counts 3 rows before anything is typed.
    w->cmdSame_Click();
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->InsertMode, 1);
    // No row stands above the first one to give a group name, so the name starts at "1".
    EXPECT_EQ(w->gridModel().cellText(1, 0), "1");
    EXPECT_EQ(w->gridModel().cellText(1, 3), "") << "a first row takes no colours";
    EXPECT_EQ(w->gridModel().cellText(1, 4), "");
    // The same two cells read as empty through cellText but are displayed as "(none)".
    EXPECT_EQ(RowShown(1).mid(3), (QStringList{"(none)", "(none)"}));
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_EQ(Stored(2), (QStringList{"G1", "J1", "1", "RED", "BLUE"}));

    // Below the first row the row above gives group and colours.
    PressEscape(*w);
    EXPECT_EQ(table->RowCount(), 2);
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    // The new row takes place 2 and copies from row 1 (G1, RED, BLUE), not from the G2 row the
    // cursor stood on, which moves down to 3.
    w->cmdSame_Click();
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(RowShown(2), (QStringList{"G1", "", "", "RED", "BLUE"}));
}

TEST_F(GroupWindowTest, SameOnAnEmptyTableDoesNothing)
{
    w->TDBGrid1_GotFocus();
    w->cmdSame_Click();
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_FALSE(w->grid().isNewRow());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

TEST_F(GroupWindowTest, NextNamesTheGroupAfterTheLastOne)
{
    w->cmdNext_Click();
    // With no last row to go by, the first group is named "1".
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "1");
    // The unfinished row has to go first, so that G9 is the last row when Next is used again.
    PressEscape(*w);
    Groups({{"G9", "J1", "1", "RED", "(none)"}});
    w->cmdNext_Click();
    // Only the last character is stepped, to the next character code: "9" is followed by ":", so
    // G9 becomes "G:" and not G10.
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "G:");
    EXPECT_EQ(w->grid().col(), 1);
}

TEST_F(GroupWindowTest, AnExistingGroupNameCopiesTheColoursOfItsFirstRow)
{
    Groups({{"G1", "J1", "1", "RED", "BLUE"}, {"G1", "J1", "2", "GREEN", "(none)"}});
    struct Case {
        const char* group;
        QStringList colours;
    };
    // The second G1 row has other colours (GREEN and "(none)"), so RED and BLUE can only come from
    // the first. G7 is in no row and gets "(none)" twice.
    const Case cases[] = {{"G1", {"RED", "BLUE"}}, {"G7", {"(none)", "(none)"}}};
    for (const Case& c : cases) {
        w->cmdAdd_Click();
        const int b = w->grid().bookmark();
        w->grid().setText(c.group);
        // The colours are looked up when the group cell is left, so they are compared after this
        // move.
        ASSERT_TRUE(w->grid().moveTo(b, 1));
        EXPECT_EQ(w->gridModel().cellText(b, 3), c.colours[0]) << c.group;
        EXPECT_EQ(w->gridModel().cellText(b, 4), c.colours[1]) << c.group;
        PressEscape(*w);
    }
}

TEST_F(GroupWindowTest, MovingFromPinIntoAnEmptyBaseColorProposesTheGroupsLastColour)
{
    // The base colours of G1 are RED and then BLUE, which tells the last row from the first. The
    // last G2 row holds "(none)", which is no colour to propose.
    Groups({{"G1", "J1", "1", "RED", "(none)"}, {"G1", "J1", "2", "BLUE", "(none)"}, {"G2", "J1", "3", "(none)", ""}});
    struct Case {
        const char* group;
        const char* proposal;  // "" for none
    };
    const Case cases[] = {{"G1", "BLUE"}, {"G2", ""}};
    for (const Case& c : cases) {
        w->cmdAdd_Click();
        const int b = w->grid().bookmark();
        w->grid().setText(c.group);
        ASSERT_TRUE(w->grid().moveTo(b, 1));
        // The group copied no colour; the base colour is "(none)" again.
        w->gridModel().beginPending(b);
        // Leaving the group cell has just copied RED from the first G1 row. A proposal is made
        // only for an empty base colour, so it is reset here.
        w->gridModel().setPendingValue(3, "(none)");
        w->grid().setText("J1");
        ASSERT_TRUE(w->grid().moveTo(b, 2));
        // The new row is row 4, so the pin is 14: not used by the rows above and within the 20
        // pins of J1.
        w->grid().setText(QString::number(10 + b));
        ASSERT_TRUE(w->grid().moveTo(b, 3));
        Drain();
        // Tests the first character, so the case with "" takes the other branch.
        if (*c.proposal) {
            EXPECT_TRUE(w->grid().editActive()) << c.group << ": left in edit";
            EXPECT_EQ(w->grid().text(), c.proposal) << c.group;
            EXPECT_EQ(w->grid().selText(), c.proposal) << c.group << ": typing replaces it";
            // Tab accepts it.
            ASSERT_TRUE(w->grid().moveTo(b, 4));
            EXPECT_EQ(w->gridModel().cellText(b, 3), c.proposal);
        } else {
            EXPECT_FALSE(w->grid().editActive()) << c.group;
            EXPECT_EQ(w->gridModel().cellText(b, 3), "(none)") << c.group;
        }
        PressEscape(*w);
    }
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(GroupWindowTest, EmptyColoursAreShownAsNoneAndStoredAsTheyAre)
{
    Groups({{"G1", "J1", "1", "", ""}});
    EXPECT_EQ(RowShown(1), (QStringList{"G1", "J1", "1", "(none)", "(none)"}));
    EXPECT_EQ(Stored(1), (QStringList{"G1", "J1", "1", "", ""}));
}

TEST_F(GroupWindowTest, ConnectorZeroIsReservedOnlyWhileSwitchesAreOn)
{
    Groups({{"G1", "J1", "1", "RED", "(none)"}});
    SetParam("Switches", 1);
    Type(*w, 1, 1, "0");
    EXPECT_FALSE(w->grid().moveTo(1, 2));
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->shown[0].text,
              "Connector 0 is reserved for designating a common\r\n(with the Pin named \"COM\") when using One "
              "Common for All Switches.\r\nPlease enter a different Connector name.");
    EXPECT_EQ(ports.prompts->shown[0].icon, ports::Icon::Exclamation);
    EXPECT_EQ(w->gridModel().cellText(1, 1), "");
    // The refusal has already emptied the cell and ended the edit, and SkipCellCheck is left set.
    EXPECT_TRUE(w->SkipCellCheck());
    EXPECT_FALSE(modGlobals::g().EditInProgress);
    PressEscape(*w);

    EXPECT_EQ(Dialog().shows, 0) << "no Add New Connector for the reserved name";
    SetParam("Switches", 0);
    // With Switches at 0 the name "0" is looked up like another, so it has to be in the connector
    // table or the Add New Connector dialog would come up.
    AddRow(*main->ConnectorTable, {"0", 4, 0, 0, 0, 0});
    Type(*w, 1, 1, "0");
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    EXPECT_EQ(Stored(1)[1], "0");
    // Still the one message from the first half; the ordinary name added none.
    EXPECT_EQ(ports.prompts->shown.size(), 1);
}

TEST_F(GroupWindowTest, ANewRowNeedsItsCellsButTheGroupName)
{
    w->cmdAdd_Click();
    Type(*w, 1, 1, "J1");
    ASSERT_TRUE(w->grid().moveTo(1, 2));
    EXPECT_FALSE(w->grid().moveTo(1, 3)) << "Pin passed through empty";
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    EXPECT_EQ(w->grid().col(), 2);
    PressEscape(*w);
    w->cmdAdd_Click();
    Type(*w, 1, 0, "G1");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    // The single message is the one for the empty Pin. The group cell left empty in the first row
    // raised none.
    EXPECT_EQ(ports.prompts->shown.size(), 1);
}

TEST_F(GroupWindowTest, AddNewConnectorFromTheCellCheck)
{
    struct Case {
        const char* name;
        bool confirm;
        const char* finalName;
        QStringList connectors;
    };
    const Case cases[] = {{"Cancel", false, "J9", {"J1"}},
                          {"OkUnchanged", true, "J9", {"J1", "J9"}},
                          {"OkRenamed", true, "J10", {"J1", "J10"}}};
    for (const Case& c : cases) {
        // Each case needs fresh tables and a dialog whose count of shows starts at 0. The first
        // TearDown ends the SetUp made by the framework, and the framework's own TearDown ends the
        // last one made here.
        TearDown();
        SetUp();
        testsupport::ScriptedDetailDialog& d = Dialog();
        d.confirm = c.confirm;
        d.typed[0] = c.finalName;
        d.typed[1] = "4";
        bool checkFailedInDialog = false;
        // CheckFailed is read while the dialog is being confirmed, because it is cleared again by
        // the time moveTo returns.
        d.onOK = [&](testsupport::ScriptedDetailDialog&) { checkFailedInDialog = modGlobals::g().CheckFailed; };
        w->cmdAdd_Click();
        Type(*w, 1, 0, "G1");
        Type(*w, 1, 1, "J9");
        EXPECT_EQ(w->grid().moveTo(1, 2), c.confirm) << c.name;
        EXPECT_EQ(d.shows, 1) << c.name;
        EXPECT_EQ(d.shownName, "J9") << c.name;
        EXPECT_EQ(checkFailedInDialog, c.confirm) << c.name;
        EXPECT_FALSE(modGlobals::g().CheckFailed) << c.name;
        EXPECT_EQ(Column(*main->ConnectorTable, 0), c.connectors) << c.name;
        if (c.confirm) {
            // In OkRenamed the user typed J9 but the dialog stored J10, so the cell must follow to
            // J10 or it would name a connector that does not exist.
            EXPECT_EQ(w->gridModel().cellText(1, 1), c.finalName) << c.name;
        } else {
            EXPECT_EQ(w->grid().col(), 1) << c.name << ": Cancel leaves the user in the cell";
            EXPECT_EQ(w->grid().text(), "J9") << c.name;
        }
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << c.name;
    }
}

TEST_F(GroupWindowTest, RowCheckAddsTheConnectorThenChecksTheRestOfTheRow)
{
    // J9 left the connector table after its group rows were entered.
    Groups({{"G1", "J9", "1", "RED", "(none)"}, {"G1", "J9", "2", "RED", "(none)"}});
    testsupport::ScriptedDetailDialog& d = Dialog();
    d.confirm = true;
    d.typed[1] = "1";  // one pin: the second row is one too many
    // Editing a cell makes the row count as changed, so leaving it runs the row check.
    Type(*w, 2, 4, "");
    w->grid().moveTo(1, 0);
    EXPECT_EQ(d.shows, 1);
    EXPECT_EQ(Column(*main->ConnectorTable, 0), (QStringList{"J1", "J9"}));
    EXPECT_EQ(w->grid().bookmark(), 2) << "the row is refused after the connector was added";
    EXPECT_EQ(w->grid().col(), 4) << "the current column stays";
    EXPECT_EQ(w->CheckResult(), 20);
    // The missing connector is reported first; after it is added with one pin, the check goes on
    // to pin 2, which exceeds 1. Two messages, but one beep for the refused row.
    ASSERT_EQ(ports.prompts->shown.size(), 2);
    EXPECT_EQ(ports.prompts->shown[0].text, "Connector Name Does Not Exist!");
    EXPECT_EQ(ports.prompts->shown[1].text,
              "This Pin Exceeds the Maximum Number of Pins defined for this Connector !");
    EXPECT_EQ(ports.beeper->beeps, 1) << "a refused row beeps";
}

TEST_F(GroupWindowTest, RowCheckWritesTheStoredConnectorNameIntoTheRow)
{
    Groups({{"G1", "J9", "1", "RED", ""}});
    testsupport::ScriptedDetailDialog& d = Dialog();
    d.confirm = true;
    d.typed[0] = "J10";
    d.typed[1] = "4";
    Type(*w, 1, 0, "G2");
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    EXPECT_EQ(Dialog().shownName, "J9");
    // The second colour was put in as "" and is stored as "(none)" once the row has passed through
    // the row check, unlike a row that was only displayed.
    EXPECT_EQ(Stored(1), (QStringList{"G2", "J10", "1", "RED", "(none)"}));
}

TEST_F(GroupWindowTest, ARefusedCellBeepsOnce)
{
    Groups({{"G1", "J1", "1", "RED", "(none)"}});
    // Typing the same name again still runs the check, and a passed check must not beep.
    Type(*w, 1, 0, "G1");
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    EXPECT_EQ(ports.beeper->beeps, 0);
    Type(*w, 1, 2, "");
    EXPECT_FALSE(w->grid().moveTo(1, 3));
    EXPECT_EQ(ports.beeper->beeps, 1);
    ASSERT_EQ(ports.prompts->shown.size(), 1) << "the check's message only, not the grid's";
    EXPECT_EQ(ports.prompts->shown[0].title, "TAVO Error - 12");
}

}  // namespace
