// The Find and Replace dialog: exact whole-cell matches, the cells that are
// never searched, the walk through the netlist's tables, Replace through the
// cell check, and F3 in a table window.
#include "editors/frame/frmColorTable.h"
#include "editors/frame/frmComponentTable.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/frmReverseTable.h"
#include "editors/frame/frmSpliceTable.h"
#include "editors/frame/modFormSupport.h"
#include "simpletablestest.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using simpletest::SimpleTablesTest;

// Drives the one frmFindReplace dialog, reached through instance(), over several table windows.
// Activate picks the window where a search starts, Find types a text and presses Find Next, and
// the hit is read from the grid of whichever window it lies in. The search looks past the current
// cell, goes on through other tables and comes round to the start. Replace writes into the current
// cell through the cell check and, once the text is accepted, searches on. The dialog is made
// after the wire rows in SetUp and deleted before the base class tears down.
class FindReplaceTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        splices = WindowOf<frmSpliceTable>(*main->SpliceTable);
        ASSERT_NE(splices, nullptr);
        // Replace accepts a splice wire when this table has it: EF is taken later, NOWIRE is not.
        for (const char* wire : {"AB", "CD", "EF", "ab", "XAB"}) AddRow(*main->WireTable, {wire});
        dlg = frmFindReplace::ShowFindReplace();
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override
    {
        // One test has deleted the dialog itself by now; instance() then has to give null, on
        // which delete does nothing.
        delete frmFindReplace::instance();
        SimpleTablesTest::TearDown();
    }
    void Splices(std::initializer_list<std::pair<int, const char*>> rows)
    {
        for (const auto& [n, wire] : rows) AddRow(*main->SpliceTable, {n, wire, 0, 0});
        splices->grid().reopen(1);
    }
    bool Find(const QString& text)
    {
        dlg->txtFind->setText(text);
        return dlg->cmdFindNext_Click();
    }
    frmSpliceTable* splices = nullptr;
    frmFindReplace* dlg = nullptr;
};

TEST_F(FindReplaceTest, MatchesTheWholeCellExactly)
{
    Splices({{1, "ab"}, {2, "AB "}, {3, "XAB"}, {4, "AB"}});
    // Column 0 lies before the Wire column, so the search still meets row 1's own wire, ab, and
    // has to reject it.
    splices->grid().moveTo(1, 0);
    Activate(splices);
    ASSERT_TRUE(Find("AB"));
    EXPECT_EQ(splices->grid().bookmark(), 4);
    EXPECT_EQ(splices->grid().col(), 1);
}

TEST_F(FindReplaceTest, HiddenAndLockedColumnsNeverMatch)
{
    Splices({{1, "W1"}});
    main->SpliceTable->gridarray.SetValue(1, 2, "QQ");  // hidden Sequence column
    Activate(splices);
    EXPECT_FALSE(Find("QQ"));
    EXPECT_EQ(ports.prompts->lastText(), "Search text not found");
    EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Exclamation);
}

TEST_F(FindReplaceTest, GoesOnThroughTheOtherTablesAndWrapsToTheStart)
{
    Splices({{1, "W1"}, {2, "ZZ"}});
    AddRow(*main->ReverseTable, {1, "ZZ2", "1", "J2", "1"});
    splices->grid().moveTo(2, 1);
    Activate(splices);
    // Past the start cell: the reversible pairs (table 14) of MAIN, then
    // round to the start table from its first row.
    ASSERT_TRUE(Find("ZZ2"));
    EXPECT_EQ(WindowOf<frmReverseTable>(*main->ReverseTable)->grid().bookmark(), 1);
    // Starts from the hit among the reversible pairs and comes back to row 2, the very cell the
    // first search started from.
    ASSERT_TRUE(Find("ZZ"));
    EXPECT_EQ(splices->grid().bookmark(), 2);
}

TEST_F(FindReplaceTest, OtherNetlistsSkipTablesThatAreNotStartTables)
{
    CNetList* net1 = AddNetlist("NET1", 1);
    modGlobals::g().CurrentNetlist = net1;
    auto* netSplices = WindowOf<frmSpliceTable>(*net1->SpliceTable);
    AddRow(*net1->SpliceTable, {1, "W1", 0, 1});
    netSplices->grid().reopen(1);
    AddRow(*net1->ReverseTable, {1, "QQ", "1", "J2", "1"});
    AddRow(*net1->ComponentTable, {"RES", 1, "QQ", "W1"});
    Activate(netSplices);
    ASSERT_TRUE(Find("QQ"));
    EXPECT_EQ(WindowOf<frmComponentTable>(*net1->ComponentTable)->grid().col(), 2)
        << "components are searched, reversible pairs are not";
    modGlobals::g().CurrentNetlist = main;
}

TEST_F(FindReplaceTest, WithoutAnActiveWindowSearchesMain)
{
    AddRow(*main->ColorTable, {1, "TEAL"});
    ASSERT_TRUE(Find("TEAL"));
    EXPECT_EQ(WindowOf<frmColorTable>(*main->ColorTable)->grid().bookmark(), 1);
}

TEST_F(FindReplaceTest, ReplaceGoesThroughTheCellCheck)
{
    Splices({{1, "AB"}, {2, "CD"}, {3, "AB"}});
    // The search looks behind the current cell: starting on (1, 1) it would pass the AB there and
    // stop at row 3.
    splices->grid().moveTo(1, 0);
    Activate(splices);
    ASSERT_TRUE(Find("AB"));
    ASSERT_EQ(splices->grid().bookmark(), 1);

    // A wire the wire table lacks is refused (Add New Wire cancelled).
    dlg->txtReplace->setText("NOWIRE");
    dlg->cmdReplace_Click();
    EXPECT_EQ(main->SpliceTable->gridarray.Value(1, 1).toString(), "AB");
    EXPECT_EQ(splices->grid().bookmark(), 1) << "no search after a refused replacement";
    // The refused text is still in the cell's edit; it is discarded before the second try at the
    // same cell.
    splices->SendEscape();
    splices->grid().moveTo(1, 1);

    dlg->txtReplace->setText("EF");
    dlg->cmdReplace_Click();
    EXPECT_EQ(main->SpliceTable->gridarray.Value(1, 1).toString(), "EF");
    EXPECT_TRUE(modGlobals::g().DataChanged);
    EXPECT_EQ(splices->grid().bookmark(), 3) << "on to the next occurrence";
}

TEST_F(FindReplaceTest, ReplaceRefusedByTheColumnRule)
{
    Splices({{1, "AB"}});
    splices->grid().moveTo(1, 1);
    Activate(splices);
    // Puts the current cell on the number 1, which equals the find text; Replace works on it
    // without a search first.
    splices->grid().moveTo(1, 0);
    dlg->txtFind->setText("1");
    dlg->txtReplace->setText("3000");
    dlg->cmdReplace_Click();
    EXPECT_EQ(ports.prompts->lastTitle(), "TAVO Error - 15");
    EXPECT_EQ(main->SpliceTable->gridarray.Value(1, 0).toInt(), 1);
}

TEST_F(FindReplaceTest, F3InATableWindowRunsFindNextWhileShown)
{
    Splices({{1, "AB"}, {2, "AB"}});
    splices->grid().moveTo(1, 1);
    Activate(splices);
    dlg->txtFind->setText("AB");
    int f3 = vbkeys::F3;
    splices->Form_KeyDown(f3, 0);
    EXPECT_EQ(splices->grid().bookmark(), 2);

    delete frmFindReplace::instance();
    // An empty hook ends the expression at &&, before it could be called; a hook that is still
    // there must answer false.
    ASSERT_FALSE(modFormSupport::FindNextHook() && modFormSupport::FindNextHook()());
}

TEST_F(FindReplaceTest, ButtonStatesFollowTheTexts)
{
    // Called directly, so the test need not wait for the timer; both texts are still empty.
    dlg->Timer1_Timer();
    EXPECT_FALSE(dlg->cmdFindNext->isEnabled());
    EXPECT_FALSE(dlg->cmdReplace->isEnabled());
    dlg->txtFind->setText("X");
    dlg->txtReplace->setText("Y");
    dlg->Timer1_Timer();
    EXPECT_TRUE(dlg->cmdFindNext->isEnabled());
    EXPECT_FALSE(dlg->cmdReplace->isEnabled()) << "no table window is active";
    Activate(splices);
    dlg->Timer1_Timer();
    EXPECT_TRUE(dlg->cmdReplace->isEnabled());
}

}  // namespace
