// The pins window: New, Same and Next Pin from the table's last row, the
// status texts of a connector and pin used again, "(none)" for an empty wire,
// the reserved connector "0", "Add New Connector" and "Add New Wire" from the
// cell and row checks (with the name the dialog stored written back and
// checked again), the placement on mouse release, and the re-reading of the
// pin grids of every netlist.
#include "connectiontest.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/frmPinTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "model/CNetlistCollection.h"

#include <QSignalSpy>

namespace {

using testsupport::ScriptedDetailDialogs;

// A pin row has three cells: connector, pin and wire. No connectors or wires are set up in
// advance, so each test adds those it needs with Connectors and Wires, and a name left out is what
// brings up an Add New dialog. Tests then work the window by its buttons, keys and grid moves, and
// read the result from the grid, the stored rows, the status panel and the recorded prompts.
class PinWindowTest : public connectiontest::ConnectionTest {
protected:
    bool ScriptedDialogs() const override { return true; }
    void SetUp() override
    {
        ConnectionTest::SetUp();
        ports::setApplicationTitle(QStringLiteral("TAVO 6.0"));
        table = main->PinTable.get();
        w = WindowOf<frmPinTable>(*table);
        ASSERT_NE(w, nullptr);
    }
    // The hook belongs to modFormSupport and outlives the window, so a function set by one test
    // would still be in place for the next.
    void TearDown() override
    {
        modFormSupport::TabBarTopHook() = nullptr;
        ConnectionTest::TearDown();
    }
    // The number given with a name is the connector's count of pins, which the row check uses as
    // the upper limit.
    void Connectors(std::initializer_list<std::pair<const char*, int>> rows)
    {
        for (const auto& [name, pins] : rows) AddRow(*main->ConnectorTable, {name, pins, 0, 0, 0, 0});
    }
    void Wires(std::initializer_list<const char*> names)
    {
        for (const char* n : names) AddRow(*main->WireTable, {n, "RED", "(none)"});
    }
    // Rows are added directly to the table, past the window's checks, so a pin may name a
    // connector that is not in the connector table. The grid is reopened to show them.
    void Pins(std::initializer_list<std::array<const char*, 3>> rows)
    {
        for (const auto& r : rows) AddRow(*table, {r[0], r[1], r[2]});
        w->grid().reopen(1);
    }
    QString Cell(int col) const { return w->gridModel().cellText(w->grid().bookmark(), col); }
    QStringList Row(int r) const
    {
        return {table->gridarray.Value(r, 0).toString(), table->gridarray.Value(r, 1).toString(),
                table->gridarray.Value(r, 2).toString()};
    }
    // The dialog "Add New Connector" or "Add New Wire" of a table.
    testsupport::ScriptedDetailDialog& Dialog(CTable& t) { return ScriptedDetailDialogs::of(t); }
    // Asks for the scripted dialog only when the table has a detail form; without one, no dialog
    // can have been shown and the count is 0.
    int Shows(CTable& t) { return t.DetailForm ? Dialog(t).shows : 0; }
    QString Status() const { return modGlobals::StatusPanelText(3); }

    CPinTable* table = nullptr;
    frmPinTable* w = nullptr;
};

TEST_F(PinWindowTest, ButtonsOnAnEmptyTableStartAtOne)
{
    struct Case {
        int key;
        const char* connector;
        const char* pin;
        int col;
    };
    // F7 (New) fills in the connector and waits in the pin cell. F6 (Same) and F5 (Next) fill in
    // the pin too and go on to the wire; with no last row both start at pin 1.
    const Case cases[] = {{vbkeys::F7, "1", "", 1}, {vbkeys::F6, "1", "1", 2}, {vbkeys::F5, "1", "1", 2}};
    for (const Case& c : cases) {
        w->SendKeys(c.key);
        EXPECT_TRUE(w->grid().isNewRow()) << c.key;
        EXPECT_EQ(Cell(0), c.connector) << c.key;
        EXPECT_EQ(w->grid().col(), c.col) << c.key;
        // After F7 the cursor is still in the pin cell, so there is no filled-in pin to compare.
        if (c.col == 2) {
            EXPECT_EQ(Cell(1), c.pin) << c.key;
        }
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "a missing connector is asked for when the row is left";
        EXPECT_EQ(Shows(*main->ConnectorTable), 0);
        // The new row is dropped, so the next key also starts on an empty table.
        PressEscape(*w);
        EXPECT_EQ(table->RowCount(), 0);
    }
}

TEST_F(PinWindowTest, ButtonsCopyFromTheLastRowWhereverTheCursorIs)
{
    Connectors({{"J1", 10}, {"J2", 10}});
    Wires({"W1", "W2", "W3"});
    Pins({{"J1", "1", "W1"}, {"J1", "2", "W2"}, {"J2", "A9", "W3"}});
    struct Case {
        int key;
        const char* pin;
        int col;
    };
    // The last row is J2 with pin A9. Next steps the last character to the next character code,
    // and "9" is followed by ":", so the pin becomes "A:" and not A10.
    const Case cases[] = {{vbkeys::F7, "", 1}, {vbkeys::F6, "A9", 2}, {vbkeys::F5, "A:", 2}};
    for (const Case& c : cases) {
        // The cursor is put on a J1 row, so a copy from the current row instead of the last would
        // show up as J1.
        ASSERT_TRUE(w->grid().moveTo(1, 0));
        w->SendKeys(c.key);
        EXPECT_EQ(Cell(0), "J2") << c.key;
        EXPECT_EQ(w->grid().col(), c.col) << c.key;
        if (c.col == 2) {
            EXPECT_EQ(Cell(1), c.pin) << c.key;
        }
        // Three rows are stored, so the new one is row 4.
        EXPECT_EQ(w->NewRowIndex(), 4);
        PressEscape(*w);
    }
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(PinWindowTest, AConnectorAndPinUsedAgainIsAcceptedWithAStatusText)
{
    Connectors({{"J1", 10}});
    Wires({"W1", "W2", "W3"});
    Pins({{"J1", "3", "W1"}});
    const char* expected[] = {"Adding Connector/Pin as Double", "Adding Connector/Pin as Multiple"};
    // J1 pin 3 is in the table once. The first pass adds its second use (Double) and the second
    // pass its third (Multiple). These codes only inform: the cursor goes on to the wire and the
    // row is stored.
    for (int use = 0; use < 2; ++use) {
        w->cmdSamePin_Click();
        EXPECT_EQ(w->grid().col(), 2) << "the pin is accepted";
        EXPECT_EQ(Status(), expected[use]);
        EXPECT_EQ(w->CheckResult(), use == 0 ? CPinTable::codeDouble : CPinTable::codeMultiple);
        w->grid().setText(use == 0 ? "W2" : "W3");
        // Leaving the row stores it, so the next pass counts one use more.
        ASSERT_TRUE(w->grid().moveTo(1, 0));
    }
    EXPECT_EQ(Column(*table, 1), (QStringList{"3", "3", "3"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    // A pin used for the first time clears the text.
    w->cmdNextPin_Click();
    // The last row has pin 3, so Next gives 4, which J1 does not use yet.
    EXPECT_EQ(Cell(1), "4");
    EXPECT_EQ(Status(), "");
}

TEST_F(PinWindowTest, AnEmptyWireIsStoredAsNone)
{
    Connectors({{"J1", 10}});
    Pins({{"J1", "1", "(none)"}});
    // By the cell check: the wire typed and then emptied.
    w->cmdAdd_Click();
    Type(*w, 2, 0, "J1");
    Type(*w, 2, 1, "2");
    Type(*w, 2, 2, "");
    EXPECT_EQ(w->grid().text(), "");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    // By the row check: the wire never entered.
    w->cmdAdd_Click();
    Type(*w, 3, 0, "J1");
    Type(*w, 3, 1, "3");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    // The first "(none)" was put in directly; the second comes from the cell check and the third
    // from the row check.
    EXPECT_EQ(Column(*table, 2), (QStringList{"(none)", "(none)", "(none)"}));
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(PinWindowTest, ConnectorZeroIsReservedOnlyWhileSwitchesAreOn)
{
    Connectors({{"J1", 10}});
    Pins({{"J1", "1", "(none)"}});
    SetParam("Switches", 1);
    Type(*w, 1, 0, "0");
    EXPECT_FALSE(w->grid().moveTo(1, 1));
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->shown[0].text,
              "Connector 0 is reserved for designating a common\r\n(with the Pin named \"COM\") when using One "
              "Common for All Switches.\r\nPlease enter a different Connector name.");
    EXPECT_EQ(ports.prompts->shown[0].icon, ports::Icon::Exclamation);
    EXPECT_EQ(Cell(0), "") << "the cell is emptied";
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_FALSE(modGlobals::g().EditInProgress) << "the edit ends";
    EXPECT_EQ(Shows(*main->ConnectorTable), 0) << "no Add New Connector for the reserved name";
    // Cancelling brings J1 back; the emptied cell was never stored.
    PressEscape(*w);
    EXPECT_EQ(Column(*table, 0), QStringList{"J1"});

    SetParam("Switches", 0);
    // Once the name is no longer reserved it must exist like another connector, or the Add New
    // Connector dialog would be shown.
    Connectors({{"0", 4}});
    Type(*w, 1, 0, "0");
    EXPECT_TRUE(w->grid().moveTo(1, 1)) << "an ordinary connector name";
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    EXPECT_EQ(Column(*table, 0), QStringList{"0"});
    EXPECT_EQ(ports.prompts->shown.size(), 1);
}

TEST_F(PinWindowTest, ANewRowNeedsConnectorAndPin)
{
    Connectors({{"J1", 10}});
    w->cmdAdd_Click();
    Type(*w, 1, 0, "J1");
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    // Passed through without typing: the cell check never ran.
    EXPECT_FALSE(w->grid().moveTo(1, 2));
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    EXPECT_EQ(w->grid().col(), 1);
    // The new row enters the table only when it is left with success, so the refused pin leaves
    // the table empty.
    EXPECT_EQ(table->RowCount(), 0);
}

// Add New Connector from the cell check: Cancel, OK with the typed name, OK
// with another name; and Add New Wire likewise.
TEST_F(PinWindowTest, AddNewFromTheCellCheck)
{
    struct Case {
        const char* name;
        // Chooses the cell and with it the table that gets the new entry: 0 for the connector, 2
        // for the wire.
        int col;
        bool confirm;
        const char* finalName;  // the name the user leaves in the dialog
        QStringList connectors, wires;
    };
    const Case cases[] = {
        {"Cancel", 0, false, "J9", {"J1"}, {"W1"}},
        {"OkUnchanged", 0, true, "J9", {"J1", "J9"}, {"W1"}},
        {"OkRenamed", 0, true, "J10", {"J1", "J10"}, {"W1"}},
        {"WireCancel", 2, false, "W9", {"J1"}, {"W1"}},
        {"WireOkUnchanged", 2, true, "W9", {"J1"}, {"W1", "W9"}},
        {"WireOkRenamed", 2, true, "W10", {"J1"}, {"W1", "W10"}},
    };
    for (const Case& c : cases) {
        // Every case starts from fresh tables and a dialog that has not been shown. The first
        // TearDown ends the framework's SetUp, and the framework's last TearDown ends the final
        // one made here.
        TearDown();
        SetUp();
        Connectors({{"J1", 10}});
        Wires({"W1"});
        // The two tables are of different classes, so one side is cast to the common base to give
        // the conditional expression a single type.
        CTable& target = c.col == 0 ? static_cast<CTable&>(*main->ConnectorTable) : *main->WireTable;
        testsupport::ScriptedDetailDialog& d = Dialog(target);
        d.confirm = c.confirm;
        d.typed[0] = c.finalName;
        d.typed[1] = "4";
        bool checkFailedInDialog = false;
        d.onOK = [&](testsupport::ScriptedDetailDialog&) { checkFailedInDialog = modGlobals::g().CheckFailed; };
        const QString typed = c.col == 0 ? "J9" : "W9";
        w->TDBGrid1_GotFocus();
        // The flag has to be on before the dialog opens; otherwise finding it off afterwards would
        // prove nothing.
        ASSERT_TRUE(w->RebindOnFocus());
        w->cmdAdd_Click();
        // The wire is the last cell, so the row first gets a valid connector and pin, and the wire
        // is the one thing left to refuse.
        if (c.col == 2) {
            Type(*w, 1, 0, "J1");
            Type(*w, 1, 1, "1");
        }
        Type(*w, 1, c.col, typed);
        // The move stays in row 1, so the cell check runs and not the row check.
        const bool moved = w->grid().moveTo(1, c.col == 0 ? 1 : 0);
        EXPECT_EQ(moved, c.confirm) << c.name;
        EXPECT_EQ(d.shows, 1) << c.name;
        EXPECT_EQ(d.shownName, typed) << c.name;
        EXPECT_EQ(checkFailedInDialog, c.confirm) << c.name << ": CheckFailed while the dialog is open";
        EXPECT_FALSE(modGlobals::g().CheckFailed) << c.name;
        // A re-read at this point would come in the middle of the cell check, while the row is
        // still being edited.
        EXPECT_FALSE(w->RebindOnFocus()) << c.name << ": the focus coming back from the dialog re-reads nothing";
        EXPECT_EQ(Column(*main->ConnectorTable, 0), c.connectors) << c.name;
        EXPECT_EQ(Column(*main->WireTable, 0), c.wires) << c.name;
        if (c.confirm) {
            EXPECT_EQ(w->gridModel().cellText(1, c.col), c.finalName) << c.name << ": the cell names what was added";
        } else {
            EXPECT_EQ(w->grid().col(), c.col) << c.name << ": the user stays in the cell";
            EXPECT_TRUE(w->grid().editActive()) << c.name;
            EXPECT_EQ(w->grid().text(), typed) << c.name;
        }
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << c.name;
    }
}

TEST_F(PinWindowTest, RowCheckAddsTheConnectorAndThenChecksTheRestOfTheRow)
{
    // J9 left the connector table after its pins were entered.
    Connectors({{"J1", 10}});
    Pins({{"J9", "1", "(none)"}, {"J9", "5", "(none)"}});
    testsupport::ScriptedDetailDialog& d = Dialog(*main->ConnectorTable);
    d.confirm = true;
    d.typed[1] = "1";  // one pin only: pin 5 is one too many
    // The wire is touched only to mark the row as changed, so that leaving it runs the row check.
    Type(*w, 2, 2, "");
    EXPECT_FALSE(w->grid().moveTo(1, 0)) << "the row is refused after the connector was added";
    EXPECT_EQ(d.shows, 1);
    EXPECT_EQ(d.shownName, "J9");
    EXPECT_EQ(Column(*main->ConnectorTable, 0), (QStringList{"J1", "J9"}));
    // The check does not stop at the added connector: J9 now has one pin, and pin 5 is beyond it.
    EXPECT_EQ(ports.prompts->lastText(), "This Pin Exceeds the Maximum Number of Pins defined for this Connector !");
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 1) << "the failing column";
    EXPECT_EQ(w->CheckResult(), 20);
    EXPECT_FALSE(modGlobals::g().CheckFailed);
}

TEST_F(PinWindowTest, RowCheckWritesTheStoredConnectorNameIntoTheRow)
{
    // No connector is set up at all, so both rows name a missing one: J9 for the OK half and J7
    // for the Cancel half.
    Pins({{"J9", "1", "(none)"}, {"J7", "1", "(none)"}});
    testsupport::ScriptedDetailDialog& d = Dialog(*main->ConnectorTable);
    d.confirm = true;
    d.typed[0] = "J10";
    d.typed[1] = "4";
    Type(*w, 1, 2, "");
    ASSERT_TRUE(w->grid().moveTo(2, 0));
    // The row was entered with J9, but the dialog stored J10. The row takes the stored name, so it
    // refers to a connector that exists.
    EXPECT_EQ(Row(1), (QStringList{"J10", "1", "(none)"}));
    EXPECT_EQ(Column(*main->ConnectorTable, 0), QStringList{"J10"});

    // Cancel refuses the row and adds nothing.
    d.confirm = false;
    // Drops J10 and 4 from the first half, so they are not typed into the dialog for J7.
    d.typed.clear();
    Type(*w, 2, 2, "");
    EXPECT_FALSE(w->grid().moveTo(1, 0));
    // The count runs on from the first half: once for J9 and once for J7.
    EXPECT_EQ(d.shows, 2);
    EXPECT_EQ(d.shownName, "J7");
    EXPECT_EQ(Column(*main->ConnectorTable, 0), QStringList{"J10"});
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_FALSE(modGlobals::g().CheckFailed);
}

TEST_F(PinWindowTest, MouseUpPlacementWaitsForAPlacedTabBar)
{
    w->Show();
    QWidget* frame = w->frameWidget();
    const double ty = modFormSupport::TwipsPerPixelY();
    // Positions are given in twips and converted to pixels. At 15 twips a pixel, 6000 is pixel
    // 400.
    frame->move(frame->x(), int(6000 / ty));
    const int startY = frame->y();
    // No tab bar hook, and a tab bar not placed yet: nothing moves.
    w->Form_MouseUp();
    EXPECT_EQ(frame->y(), startY);
    // A tab bar top of zero or less counts as not placed yet, and the window must not be moved to
    // it.
    for (double top : {0.0, -300.0}) {
        modFormSupport::TabBarTopHook() = [top] { return top; };
        w->Form_MouseUp();
        EXPECT_EQ(frame->y(), startY) << top;
    }
    // Above the tab bar: left alone; below it: just above it.
    modFormSupport::TabBarTopHook() = [] { return 9000.0; };
    w->Form_MouseUp();
    EXPECT_EQ(frame->y(), startY);
    modFormSupport::TabBarTopHook() = [] { return 3000.0; };
    w->Form_MouseUp();
    // The window at 6000 lies below the tab bar at 3000, so its top goes to 100 twips above the
    // bar. At 15 twips a pixel, 2900 becomes 193 after cutting off the fraction.
    EXPECT_EQ(frame->y(), int((3000 - 100) / ty));
    w->Unload();
}

TEST_F(PinWindowTest, EveryFocusButTheFirstRereadsThePinGridsOfAllNetlists)
{
    CNetList* other = AddNetlist("N1", 1);
    auto* w2 = WindowOf<frmPinTable>(*other->PinTable);
    ASSERT_NE(w2, nullptr);
    // The spy watches the second netlist's window while the focus goes to the first, so a reset
    // shows that the re-reading reaches beyond the focused window.
    QSignalSpy resets(&w2->gridModel(), &QAbstractItemModel::modelReset);
    w->TDBGrid1_GotFocus();
    EXPECT_EQ(resets.count(), 0) << "the first focus after loading";
    EXPECT_TRUE(w->GridFocused());
    w->TDBGrid1_GotFocus();
    // At least one reset is asked for, since the number of resets a re-read takes is not part of
    // the rule.
    EXPECT_GE(resets.count(), 1);
}

TEST_F(PinWindowTest, FixtureAutoGenerationRereadsThePinWindowOfASecondNetlist)
{
    CNetList* other = AddNetlist("N1", 1);
    auto* w2 = WindowOf<frmPinTable>(*other->PinTable);
    ASSERT_NE(w2, nullptr);
    // The window must be reachable from its table as an IBoundGrid, so that code which knows only
    // the table can have the grid re-read.
    EXPECT_NE(dynamic_cast<IBoundGrid*>(other->PinTable->TableForm.get()), nullptr);
    Connectors({{"J1", 2}});
    modGlobals::g().ParamList->SetVal("AutoStartTestPoint", "0-000");
    SetParam("Switches", 0);
    // Rows reach N1's store behind its grid's back.
    AddRow(*other->PinTable, {"K1", "1", "(none)"});
    QSignalSpy resets(&w2->gridModel(), &QAbstractItemModel::modelReset);
    main->FixtureTable->AutoGen();
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(w2->gridModel().rowCount(), 2) << "the row and the add-new row";
    EXPECT_EQ(w2->gridModel().cellText(1, 0), "K1");
}

}  // namespace
