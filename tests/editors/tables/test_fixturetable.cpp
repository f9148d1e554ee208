// The fixture connections window: its three layouts, the stepping buttons,
// the test-point entry, MAIN's connector and pin in a netlist with its own
// rows (and the red marking of differences), the one-common rule, the
// read-only linked layout, the Add New Connector step and the pin windows
// re-read on a cell move.
#include "connectiontest.h"
#include "core/AutoGenCommand.h"
#include "editors/frame/frmFind.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "platform/grid/TableGridView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Counts the calls that get through, so a test can tell a button or key that reached the command
// from one that was stopped on the way.
struct RecordingAutoGen : core::IAutoGenCommand {
    void mnuAutoGen_Click() override { ++calls; }
    int calls = 0;
};

// A main window whose active child is the window given.
struct ChildOnlyMain : core::IMainWindow {
    QWidget* child = nullptr;
    QWidget* Widget() const override { return nullptr; }
    QMdiArea* Workspace() const override { return nullptr; }
    QWidget* ActiveChild() const override { return child; }
    void PaintStatusPanel(int, const QString&) override {}
};

// A pin window that only reports how often it was re-read.
class FakePinWindow : public NullTableWindow, public IBoundGrid {
public:
    using NullTableWindow::NullTableWindow;
    void ReBind() override { ++rebinds; }
    void Refresh() override { ++refreshes; }
    // Two counters, so that a test can require each re-read to come with a repaint.
    int rebinds = 0;
    int refreshes = 0;
};

// w is MAIN's own window; tests about the other layouts add a netlist with Second and show its
// window with Open. The fixture also hooks the line tools and the auto-generate command, so that
// their use can be observed without a real main window.
class FixtureWindowTest : public connectiontest::ConnectionTest {
protected:
    bool ScriptedDialogs() const override { return true; }
    void SetUp() override
    {
        ConnectionTest::SetUp();
        w = WindowOf<frmFixtureTable>(*main->FixtureTable);
        ASSERT_NE(w, nullptr);
        // The value is -1 until a hook fires, then 1 for enabled and 0 for disabled. The hooks are
        // global and capture the shared pointer by value, so the number they write to stays alive
        // even if a hook runs after the fixture is gone.
        lineTools = std::make_shared<int>(-1);
        modGlobals::hooks().EnableLineTools = [t = lineTools] { *t = 1; };
        modGlobals::hooks().DisableLineTools = [t = lineTools] { *t = 0; };
        core::installAutoGenCommand(autoGen);
    }
    void TearDown() override
    {
        // The command is installed for the whole program, so it is taken out again before the base
        // class tears down the rest.
        core::installAutoGenCommand(nullptr);
        ConnectionTest::TearDown();
    }

    static void Connectors(CNetList& n, std::initializer_list<const char*> names)
    {
        for (const char* name : names) AddRow(*n.ConnectorTable, {name, 4});
    }
    static void Fixture(CNetList& n, std::initializer_list<std::array<const char*, 3>> rows)
    {
        for (const auto& r : rows) AddRow(*n.FixtureTable, {r[0], r[1], r[2]});
    }
    // A second netlist, current, with its fixture linked to MAIN's or its own.
    CNetList* Second(bool linked)
    {
        // gridMain chooses the layout: true gives the linked one, false the netlist's own rows.
        // The new netlist also becomes the current one, so a test that returns to MAIN's window
        // has to set CurrentNetlist back itself.
        CNetList* n = AddNetlist("N2", 1);
        n->FixtureTable->gridMain = linked;
        modGlobals::g().CurrentNetlist = n;
        return n;
    }
    static frmFixtureTable* Open(CNetList& n)
    {
        auto* f = WindowOf<frmFixtureTable>(*n.FixtureTable);
        f->Show();
        return f;
    }
    QString Cell(int b, int col) const { return w->gridModel().cellText(b, col); }

    frmFixtureTable* w = nullptr;
    std::shared_ptr<int> lineTools;
    std::shared_ptr<RecordingAutoGen> autoGen = std::make_shared<RecordingAutoGen>();
};

// ---------------------------------------------------------------- stepping

TEST_F(FixtureWindowTest, ButtonsOnAnEmptyTableStartFromTheFirstTestPoint)
{
    Connectors(*main, {"1"});
    struct Case {
        const char* name;
        // A pointer to the click handler lets one table of cases drive all three buttons.
        void (frmFixtureTable::*click)();
        QStringList cells;  // TestPoint, Connector, Pin of the started row
        int col;            // where the cursor stops
        int stored;         // rows in the store afterwards
    };
    // Each button goes one cell further than the one before. Next fills only the test point and
    // waits in the connector cell; New Pin also takes the connector "1" and waits for a pin; Next
    // Pin fills pin "1" too, which completes the row, so it is stored and the cursor goes to the
    // first cell of the row below.
    const Case cases[] = {
        {"Next", &frmFixtureTable::cmdNextIO_Click, {"0-000", "", ""}, 1, 0},
        {"New Pin", &frmFixtureTable::cmdNewPin_Click, {"0-000", "1", ""}, 2, 0},
        {"Next Pin", &frmFixtureTable::cmdNextPin_Click, {"0-000", "1", "1"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must start without stored rows, or the buttons would step on from the last
        // one instead of starting at 0-000.
        main->FixtureTable->ReDimGrid(0, main->FixtureTable->gridColumns);
        w->Show();
        w->grid().reopen(1);
        (w->*c.click)();
        EXPECT_EQ(main->FixtureTable->gridarray.RowCount(), c.stored);
        // Next Pin moves on: the row is stored and the cursor is on the
        // add-new row below it.
        const int b = c.stored == 1 ? 1 : w->grid().bookmark();
        EXPECT_EQ((QStringList{Cell(b, 0), Cell(b, 1), Cell(b, 2)}), c.cells);
        EXPECT_EQ(w->grid().col(), c.col);
        // The index is 1 in all three cases, also after Next Pin has stored row 1 and moved on.
        EXPECT_EQ(w->NewRowIndex(), 1);
        if (c.stored == 1) {
            EXPECT_TRUE(w->grid().isAddNewRow());
        }
        EXPECT_TRUE(Texts().isEmpty()) << Texts().join(" | ").toStdString();
        // Escape drops the started row, so that the next case does not resize the table under an
        // open edit.
        PressEscape(*w);
    }
}

TEST_F(FixtureWindowTest, ButtonsFollowTheLastRow)
{
    Connectors(*main, {"J1"});
    Fixture(*main, {{"0-126", "J1", "7"}, {"0-127", "J1", "8"}});
    w->Show();
    // The last row is 0-127, J1, 8. The second part of a test point ends at 127, so the step
    // carries into the first part and gives 1-000; the connector is repeated and pin 8 becomes 9.
    w->cmdNextPin_Click();
    ASSERT_EQ(main->FixtureTable->gridarray.RowCount(), 3);
    EXPECT_EQ(Column(*main->FixtureTable, 0).last(), "1-000");
    EXPECT_EQ(Column(*main->FixtureTable, 1).last(), "J1");
    EXPECT_EQ(Column(*main->FixtureTable, 2).last(), "9");
}

TEST_F(FixtureWindowTest, TypedTestPointsAreNormalisedOrRefused)
{
    Connectors(*main, {"J1"});
    struct Case {
        const char* typed;
        const char* shown;
        bool accepted;
    };
    // A lone number is taken as the second part of 0, and that part is padded to three digits: "5"
    // becomes 0-005 and "2-7" becomes 2-007. The largest point accepted here is 15-127; 16-000 and
    // 0-128 each lie one step past a limit. A refused cell is emptied.
    const Case cases[] = {{"5", "0-005", true},  {"2-7", "2-007", true},   {"15-127", "15-127", true},
                          {"16-000", "", false}, {"0-128", "", false},     {"A-1", "", false},
                          {"1234567", "", false}};
    w->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The messages of earlier cases are removed, because the check below takes any message as
        // the refusal of this one.
        ports.prompts->shown.clear();
        w->cmdAdd_Click();
        const int b = w->grid().bookmark();
        Type(*w, b, 0, c.typed);
        // The move stays in the row, so only the cell's own check is in play; the incomplete row
        // is never stored.
        EXPECT_EQ(w->grid().moveTo(b, 1), c.accepted);
        EXPECT_EQ(Cell(b, 0), c.shown);
        // A refusal is the table's own message.
        EXPECT_EQ(ports.prompts->shown.isEmpty(), c.accepted);
        PressEscape(*w);
    }
}

TEST_F(FixtureWindowTest, OwnLayoutTakesMainsConnectorAndPinForAMainTestPoint)
{
    Connectors(*main, {"J1"});
    Fixture(*main, {{"0-004", "J7", "2"}, {"0-005", "J1", "3"}});
    CNetList* n2 = Second(false);
    Connectors(*n2, {"J1"});
    frmFixtureTable* f = Open(*n2);
    ASSERT_EQ(f->CurrentLayout(), frmFixtureTable::Layout::Own);
    f->cmdAdd_Click();
    const int b = f->grid().bookmark();
    Type(*f, b, 0, "5");
    // Leaving the cell first normalises "5" to 0-005 and then finds MAIN's row of that point, the
    // second one, which gives J1 and pin 3.
    ASSERT_TRUE(f->grid().moveTo(b, 1));
    EXPECT_EQ(f->gridModel().cellText(b, 0), "0-005");
    EXPECT_EQ(f->gridModel().cellText(b, 1), "J1");
    EXPECT_EQ(f->gridModel().cellText(b, 2), "3");
    // MAIN's own window copies nothing.
    w->Show();
    // Second made N2 current, so MAIN has to be made current again before its own window is used.
    modGlobals::g().CurrentNetlist = main;
    w->cmdAdd_Click();
    Type(*w, w->grid().bookmark(), 0, "6");
    ASSERT_TRUE(w->grid().moveTo(w->grid().bookmark(), 1));
    EXPECT_EQ(Cell(w->grid().bookmark(), 1), "");
}

// ---------------------------------------------------------------- layouts

TEST_F(FixtureWindowTest, EachLayoutShowsItsRowsSplitsAndButtons)
{
    Fixture(*main, {{"0-001", "J1", "1"}});
    w->Show();
    EXPECT_EQ(w->CurrentLayout(), frmFixtureTable::Layout::Main);
    EXPECT_FALSE(w->ComparisonSplitOn());
    EXPECT_EQ(w->Split0Caption()->text(), "MAIN");
    // isVisibleTo asks whether the widget would show if the window did, so the result depends on
    // the widget's own hiding and not on the state of the screen.
    EXPECT_FALSE(w->Split1Pane()->isVisibleTo(w));
    EXPECT_TRUE(w->cmdAutoGen->isVisibleTo(w));
    EXPECT_FALSE(w->ReadOnly());

    CNetList* own = Second(false);
    Fixture(*own, {{"0-009", "K1", "1"}, {"0-010", "K1", "2"}});
    frmFixtureTable* o = Open(*own);
    EXPECT_EQ(o->CurrentLayout(), frmFixtureTable::Layout::Own);
    EXPECT_EQ(o->gridModel().storeRows(), 2);
    EXPECT_TRUE(o->ComparisonSplitOn());
    EXPECT_EQ(o->Split0Caption()->text(), "N2");
    EXPECT_EQ(o->Split1Caption()->text(), "MAIN");
    EXPECT_TRUE(o->Split1Pane()->isVisibleTo(o));
    EXPECT_FALSE(o->cmdAutoGen->isVisibleTo(o));
    EXPECT_TRUE(o->cmdFind->isVisibleTo(o));
    // The comparison columns are shown in split 1 only, and never entered.
    EXPECT_TRUE(o->TDBGrid1->isColumnHidden(CFixtureTable::colMainConnector));
    EXPECT_FALSE(o->Split1->isColumnHidden(CFixtureTable::colMainConnector));
    EXPECT_TRUE(o->Split1->isColumnHidden(CFixtureTable::colTestPoint));
    // Pin is the last cell that can be entered in split 0. A step to the right must stay there
    // instead of running into the comparison columns.
    o->grid().moveTo(1, CFixtureTable::colPin);
    o->grid().moveRight();
    EXPECT_EQ(o->grid().col(), CFixtureTable::colPin);

    CNetList* linked = AddNetlist("N3", 2);
    linked->FixtureTable->gridMain = true;
    modGlobals::g().CurrentNetlist = linked;
    frmFixtureTable* l = Open(*linked);
    EXPECT_EQ(l->CurrentLayout(), frmFixtureTable::Layout::Linked);
    // The linked window works directly on MAIN's store, not on a copy. A write through it would
    // change MAIN's rows, which is why this layout has to be read-only.
    EXPECT_EQ(l->gridModel().store(), &main->FixtureTable->gridarray);
    EXPECT_EQ(l->Split0Caption()->text(), "MAIN");
    EXPECT_TRUE(l->ReadOnly());
    for (QPushButton* b : {l->cmdAdd, l->cmdInsert, l->cmdDelete, l->cmdNextIO, l->cmdNextPin, l->cmdNewPin,
                           l->cmdAutoGen, l->cmdFind})
        EXPECT_FALSE(b->isVisibleTo(l)) << b->objectName().toStdString();
}

TEST_F(FixtureWindowTest, RowsThatDifferFromMainAreRedWhileSplitOneIsShown)
{
    Fixture(*main, {{"0-001", "J1", "1"}, {"0-002", "J1", "2"}, {"0-003", "J1", "3"}});
    CNetList* n2 = Second(false);
    struct Case {
        const char* name;
        std::array<const char*, 3> row;
        bool red;
    };
    // The comparison is by test point, not by row position. Case and outer blanks in the connector
    // do not count, so " j1" equals J1. A point that MAIN lacks is compared with empty cells: J1
    // with pin 4 differs and is red, while a row with both cells empty matches and stays black.
    const Case cases[] = {
        {"same as MAIN", {"0-001", "J1", "1"}, false},
        {"MAIN's connector in other letters", {"0-002", " j1", "2"}, false},
        {"other connector", {"0-002", "J2", "2"}, true},
        {"other pin", {"0-003", "J1", "9"}, true},
        {"no MAIN counterpart", {"0-050", "J1", "4"}, true},
        {"no counterpart, empty cells", {"0-051", "", ""}, false},
    };
    for (const Case& c : cases) AddRow(*n2->FixtureTable, {c.row[0], c.row[1], c.row[2]});
    frmFixtureTable* f = Open(*n2);
    const QColor red(255, 0, 0), black(0, 0, 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The colour belongs to the whole row: even the test point, which is equal by definition,
        // turns red when the connector or pin differs.
        for (int col : {0, 1, 2, 5, 6}) {
            EXPECT_EQ(f->gridModel().cellForeground(i + 1, col), cases[i].red ? red : black);
            // cellForeground counts rows from 1, the Qt model index from 0, so i + 1 and i name
            // the same row.
            const QVariant drawn = f->gridModel().data(f->gridModel().index(i, col), Qt::ForegroundRole);
            EXPECT_EQ(drawn.value<QColor>(), cases[i].red ? red : black);
        }
    }
    // The add-new row has no colour; MAIN's own window none at all.
    EXPECT_FALSE(f->gridModel().cellForeground(int(std::size(cases)) + 1, 0).isValid());
    modGlobals::g().CurrentNetlist = main;
    w->Show();
    // The colour is not valid at all here, which is different from the black of a matching row.
    EXPECT_FALSE(w->gridModel().cellForeground(2, 1).isValid());
}

TEST_F(FixtureWindowTest, SplitsAreRefilledOnActivationAndAfterTheRowCheck)
{
    Connectors(*main, {"J1"});
    Fixture(*main, {{"0-001", "J1", "1"}});
    CNetList* n2 = Second(false);
    Connectors(*n2, {"J1"});
    Fixture(*n2, {{"0-002", "J1", "2"}});
    frmFixtureTable* f = Open(*n2);
    // MAIN has no 0-002 yet, so the comparison cell is empty. The comparison values are kept in
    // N2's own table and can therefore fall behind MAIN.
    EXPECT_EQ(Column(*n2->FixtureTable, CFixtureTable::colMainConnector), QStringList{""});
    // MAIN gains the point: the next activation shows it.
    Fixture(*main, {{"0-002", "J5", "6"}});
    // The new MAIN row was added without telling N2's window; activating the window is what reads
    // the values again.
    f->Form_Activate();
    EXPECT_EQ(Column(*n2->FixtureTable, CFixtureTable::colMainConnector), QStringList{"J5"});
    // A row stored after its check carries MAIN's values of its new point.
    Type(*f, 1, 0, "1");
    // The typed "1" becomes 0-001. Leaving the row runs its check and then stores it, and the
    // comparison cells must change from J5 to the values of the new point, J1 and 1.
    ASSERT_TRUE(f->grid().moveTo(2, 0));
    EXPECT_EQ(Column(*n2->FixtureTable, CFixtureTable::colMainConnector), QStringList{"J1"});
    EXPECT_EQ(Column(*n2->FixtureTable, CFixtureTable::colMainPin), QStringList{"1"});
}

// ---------------------------------------------------------------- one common

TEST_F(FixtureWindowTest, LeavingConnectorZeroFollowsTheOneCommonRule)
{
    const QString refusal = "Connector 0 is reserved for designating a common\r\n"
                            "(with the Pin named \"COM\") when using One Common for All Switches.\r\n"
                            "Please enter a different Connector name.";
    const QString question = "Do you want to add this test point as the\r\n"
                             "One Common for All Switches (with the Pin named \"COM\")?";
    struct Case {
        const char* name;
        int switches;
        int type;
        ports::Answer answer;
        QString message;
        bool moved;
        const char* connector;
        const char* pin;
    };
    // With switches off, or with type 4, "0" passes silently and the pin stays empty. Types 2 and
    // 3 refuse it outright. Type 1 asks: Yes keeps "0" and fills in the pin "COM", No empties the
    // cell and holds the cursor there.
    const Case cases[] = {
        {"switches off", 0, 1, ports::Answer::OK, "", true, "0", ""},
        {"type 2", 1, 2, ports::Answer::OK, refusal, false, "", ""},
        {"type 3", 1, 3, ports::Answer::OK, refusal, false, "", ""},
        {"type 1, Yes", 1, 1, ports::Answer::Yes, question, true, "0", "COM"},
        {"type 1, No", 1, 1, ports::Answer::No, question, false, "", ""},
        {"type 4", 1, 4, ports::Answer::OK, "", true, "0", ""},
    };
    w->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParam("Switches", c.switches);
        SetParam("SwitchType", c.type);
        ports.prompts->shown.clear();
        // An answer is queued for every case, but the silent ones never use it. Without the
        // clearing, it would answer the question of a later case.
        ports.prompts->answers.clear();
        ports.prompts->answers.enqueue(c.answer);
        // Next fills the test point and stops in the connector cell, so the text set below goes
        // there.
        w->cmdNextIO_Click();
        const int b = w->grid().bookmark();
        w->grid().setText("0");
        EXPECT_EQ(w->grid().moveTo(b, 2), c.moved);
        EXPECT_EQ(Cell(b, 1), c.connector);
        EXPECT_EQ(Cell(b, 2), c.pin);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ports.prompts->shown.isEmpty());
        } else {
            ASSERT_EQ(ports.prompts->shown.size(), 1);
            EXPECT_EQ(ports.prompts->shown[0].text, c.message);
            // The refusal has the same wording as in the connectors window, but there it carries
            // an exclamation icon and here none.
            EXPECT_EQ(ports.prompts->shown[0].icon,
                      c.message == question ? ports::Icon::Question : ports::Icon::None);
            EXPECT_EQ(ports.prompts->shown[0].buttons,
                      c.message == question ? ports::Buttons::YesNo : ports::Buttons::OK);
        }
        PressEscape(*w);
        ports.prompts->answers.clear();
    }
}

TEST_F(FixtureWindowTest, CommonRowIsStoredWithoutAConnectorCheck)
{
    SetParam("Switches", 1);
    SetParam("SwitchType", 1);
    w->Show();
    ports.prompts->answers.enqueue(ports::Answer::Yes);
    w->cmdNextIO_Click();
    const int b = w->grid().bookmark();
    w->grid().setText("0");
    ASSERT_TRUE(w->grid().moveTo(b, 2));
    // Moving to the next row stores this one. The connector table holds no "0", so a normal check
    // would have offered to add it.
    ASSERT_TRUE(w->grid().moveTo(b + 1, 0));
    EXPECT_EQ(Column(*main->FixtureTable, 1), QStringList{"0"});
    EXPECT_EQ(Column(*main->FixtureTable, 2), QStringList{"COM"});
    // No shows means that the Add New Connector dialog was never opened for "0".
    EXPECT_EQ(scripted->of(*main->ConnectorTable).shows, 0);
}

TEST_F(FixtureWindowTest, StartedRowNeedsItsThreeCells)
{
    w->Show();
    w->cmdNextIO_Click();
    const int b = w->grid().bookmark();
    // The connector is still empty, so the move to the pin is refused at once and not only when
    // the row is left.
    EXPECT_FALSE(w->grid().moveTo(b, 2));
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    EXPECT_EQ(w->grid().col(), 1);
}

// ---------------------------------------------------------------- linked layout

TEST_F(FixtureWindowTest, LinkedLayoutIsReadOnlyAndFindSearchesMainsRows)
{
    Fixture(*main, {{"0-001", "J1", "1"}, {"0-002", "J1", "2"}, {"0-003", "J2", "1"}});
    // The linked netlist keeps a row of its own, 5-005. It is not shown, but the commands below
    // must not touch it either, so both tables are compared.
    CNetList* n2 = Second(true);
    Fixture(*n2, {{"5-005", "OWN", "1"}});
    frmFixtureTable* l = Open(*n2);
    Activate(l);
    ASSERT_TRUE(l->ReadOnly());
    const QStringList mainRows = Column(*main->FixtureTable, 0);
    const QStringList ownRows = Column(*n2->FixtureTable, 0);
    // Called after each group of commands. It also requires that no edit has been left open, which
    // the row contents alone would not show.
    auto unchanged = [&] {
        EXPECT_EQ(Column(*main->FixtureTable, 0), mainRows);
        EXPECT_EQ(Column(*n2->FixtureTable, 0), ownRows);
        EXPECT_FALSE(modGlobals::g().EditInProgress);
    };

    // The line tools stay off on activation and on the grid's focus.
    l->Form_Activate();
    EXPECT_EQ(*lineTools, 0);
    l->TDBGrid1_GotFocus();
    EXPECT_EQ(*lineTools, 0);

    l->grid().moveTo(2, 0);
    l->grid().selectBookmark(2);
    // The commands get all they need to do damage: a selected row, something to paste, and OK as
    // the answer to any prompt. If one were not blocked, the tables would change.
    modGlobals::g().CopyData = QStringList{"$CopyData", "2", "3", "9-009", "X", "Y", "", ""};
    ports.prompts->defaultAnswer = ports::Answer::OK;
    EXPECT_TRUE(l->cmdAdd_Click());
    EXPECT_TRUE(l->cmdInsert_Click());
    EXPECT_TRUE(l->cmdDelete_Click());
    // Cut is the one command of this group that returns false; the others return true although
    // they do nothing.
    EXPECT_FALSE(l->CutLines());
    EXPECT_TRUE(l->PasteLines());
    EXPECT_TRUE(l->ClearTable());
    EXPECT_TRUE(l->DeleteLines());
    unchanged();
    for (int key : {vbkeys::F5, vbkeys::F6, vbkeys::F7, vbkeys::F8}) l->SendKeys(key);
    for (int key : {vbkeys::End, vbkeys::Insert, vbkeys::Delete}) {
        int k = key;
        l->TDBGrid1_KeyDown(k, vbkeys::CtrlMask);
    }
    l->cmdNextIO_Click();
    l->cmdAutoGen_Click();
    unchanged();
    // Neither F8 nor the button, called directly although it is hidden, may reach the command.
    EXPECT_EQ(autoGen->calls, 0);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << Texts().join(" | ").toStdString();
    // No cell opens for typing, no add-new row; the cursor still moves.
    l->grid().setText("X");
    EXPECT_FALSE(l->grid().setEditActive(true));
    EXPECT_FALSE(l->gridModel().flags(l->gridModel().index(0, 1)).testFlag(Qt::ItemIsEditable));
    // Three is the number of MAIN's rows; an add-new row would make it four.
    EXPECT_EQ(l->gridModel().rowCount(), 3);
    EXPECT_TRUE(l->grid().moveTo(3, 2));
    EXPECT_EQ(l->grid().bookmark(), 3);
    unchanged();

    // The status bar counts the rows shown.
    ChildOnlyMain shell;
    // The shell is a local object and is installed by address, so it must be taken out again
    // before the test returns.
    shell.child = l;
    core::installMainWindow(&shell);
    modGlobals::ShowRecordCount(true);
    // The count is MAIN's 3, not the single row of the netlist that owns the window.
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Fixture Connections: 3 Records");
    core::installMainWindow(nullptr);

    // Find reaches MAIN's rows, which the grid shows.
    frmFind f(l);
    f.cmbColumn->setCurrentText("Connector");
    f.txtFindWhat->setText("J2");
    f.cmdFindNext_Click();
    // J2 stands in MAIN's third row only, so the cursor must be there, and no message may report a
    // failed search.
    EXPECT_EQ(l->grid().bookmark(), 3);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << Texts().join(" | ").toStdString();
}

TEST_F(FixtureWindowTest, AutoGenKeySavesTheLayoutAndCallsTheMainWindow)
{
    w->Show();
    // The key and the button lead to the same command, so the count rises by one for each.
    w->SendKeys(vbkeys::F8);
    EXPECT_EQ(autoGen->calls, 1);
    w->cmdAutoGen_Click();
    EXPECT_EQ(autoGen->calls, 2);
}

// ---------------------------------------------------------------- Add New Connector

TEST_F(FixtureWindowTest, AddedConnectorsNameIsWrittenBackToTheCell)
{
    w->Show();
    auto& dialog = testsupport::ScriptedDetailDialogs::of(*main->ConnectorTable);
    dialog.confirm = true;
    dialog.typed = {{0, "J10"}};
    // The scripted dialog stores nothing itself, so the connector is added here, under the name
    // the dialog holds when it is confirmed.
    dialog.onOK = [this](testsupport::ScriptedDetailDialog& d) { AddRow(*main->ConnectorTable, {d.data[0], 4}); };
    w->cmdNextIO_Click();
    const int b = w->grid().bookmark();
    w->grid().setText("j10");
    // Leaving the cell with an unknown name opens the dialog, which is given "j10" and confirmed
    // with "J10". The difference in case shows that the cell takes the name from the dialog and
    // does not just keep what was typed.
    ASSERT_TRUE(w->grid().moveTo(b, 2));
    EXPECT_EQ(dialog.shownName, "j10");
    EXPECT_EQ(Cell(b, 1), "J10");
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    // Cancelled: the cell is refused and stays.
    PressEscape(*w);
    dialog.confirm = false;
    w->cmdNextIO_Click();
    w->grid().setText("K1");
    EXPECT_FALSE(w->grid().moveTo(w->grid().bookmark(), 2));
    // The counter runs on from the first half of the test: one confirmed show and one cancelled.
    EXPECT_EQ(dialog.shows, 2);
    EXPECT_EQ(w->grid().col(), 1);
}

TEST_F(FixtureWindowTest, RowCheckRunsAgainAfterTheConnectorIsAdded)
{
    // A stored row whose connector is unknown and whose pin is empty.
    Fixture(*main, {{"0-001", "NEW", ""}, {"0-002", "0", ""}});
    w->Show();
    auto& dialog = testsupport::ScriptedDetailDialogs::of(*main->ConnectorTable);
    dialog.confirm = true;
    dialog.onOK = [this](testsupport::ScriptedDetailDialog& d) { AddRow(*main->ConnectorTable, {d.data[0], 4}); };
    // Only the test point is edited, but leaving the row checks all its cells, including the
    // connector and pin that were already stored.
    Type(*w, 1, 0, "7");
    EXPECT_FALSE(w->grid().moveTo(2, 0));
    // The first round stops at the unknown connector NEW and opens the dialog. Once it is added
    // the check starts again, now passes the connector and stops at the empty pin, so the dialog
    // is shown once only.
    EXPECT_EQ(dialog.shows, 1);
    // The pin the first round never reached refuses the row.
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->grid().col(), CFixtureTable::colPin);
    // A refused row is not stored: the table keeps 0-001 while the edit still holds the new point.
    EXPECT_EQ(Column(*main->FixtureTable, 0).first(), "0-001");
    EXPECT_FALSE(ports.prompts->shown.isEmpty());
    PressEscape(*w);

    // Connector "0" keeps its exemption: no dialog. Its pin is still
    // required: the row is refused at the empty pin, and stored with one.
    ports.prompts->shown.clear();
    Type(*w, 2, 0, "0-008");
    EXPECT_FALSE(w->grid().moveTo(1, 0));
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), CFixtureTable::colPin);
    EXPECT_EQ(Texts(), QStringList{"Valid value must be entered!"});
    EXPECT_EQ(Column(*main->FixtureTable, 0).last(), "0-002");
    ports.prompts->shown.clear();
    // There is no Escape before this, so the row edit is still open and holds 0-008. Filling the
    // pin completes it, and the next move stores both cells together.
    Type(*w, 2, CFixtureTable::colPin, "COM");
    EXPECT_TRUE(w->grid().moveTo(1, 0)) << Texts().join(" | ").toStdString();
    EXPECT_EQ(Column(*main->FixtureTable, 0).last(), "0-008");
    EXPECT_EQ(Column(*main->FixtureTable, 2).last(), "COM");
    EXPECT_EQ(dialog.shows, 1);
}

// ---------------------------------------------------------------- pin windows

TEST_F(FixtureWindowTest, CellMoveRereadsThePinWindowOfEveryNetlist)
{
    Fixture(*main, {{"0-001", "J1", "1"}, {"0-002", "J1", "2"}});
    CNetList* n2 = AddNetlist("N2", 1);
    auto pinWindow = [](CNetList& n) {
        // The fake replaces the real pin window and is owned by the table. The returned pointer
        // only observes it and is valid as long as the table keeps this form.
        n.PinTable->TableForm = std::make_unique<FakePinWindow>(n.PinTable.get());
        n.PinTable->TableForm->Show();
        return static_cast<FakePinWindow*>(n.PinTable->TableForm.get());
    };
    FakePinWindow* p1 = pinWindow(*main);
    FakePinWindow* p2 = pinWindow(*n2);
    w->Show();
    // The counts are taken after the window is shown, since opening it may already cause a
    // re-read; only the effect of the cell move is measured.
    const int before1 = p1->rebinds, before2 = p2->rebinds;
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_EQ(p1->rebinds, before1 + 1);
    EXPECT_EQ(p2->rebinds, before2 + 1);
    // Each re-read of the rows must be followed by a repaint, or the window would go on showing
    // the old cells.
    EXPECT_EQ(p2->refreshes, p2->rebinds);
    // A closed pin window is left alone.
    p2->Unload();
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    // Still the count after the first move: the second one must pass over a window that has been
    // unloaded.
    EXPECT_EQ(p2->rebinds, before2 + 1);
}

}  // namespace
