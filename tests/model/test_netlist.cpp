// The table frame shared by the fifteen classes, and the netlist object.
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"

#include <gtest/gtest.h>

namespace {

// Checks how a netlist builds, sizes, shows and destroys its tables and their windows, and how the
// table of netlists hands out indexes. Cases that need a whole program build it through
// addNetlist, MAIN first. The others use a local CNetList, which needs InitMainTables before any
// of its tables can be used. Global state and hooks are shared by all cases, so they are reset
// around each one. Message boxes are collected in fakes.prompts, where a case can count and read
// them.
class NetlistTest : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
    void TearDown() override
    {
        // The lambdas a case installs capture its locals by reference, and those are gone by now.
        // Dropping the hooks before ResetState keeps anything torn down there from calling them.
        modGlobals::hooks() = ShellHooks();
        modGlobals::ResetState();
    }

    // A program of "MAIN" and further netlists, as the reader builds it.
    CNetList* addNetlist(const QString& name)
    {
        auto& g = modGlobals::g();
        // The first call makes MAIN whatever name it is given, since every further netlist takes
        // its index from MAIN's own table.
        if (!g.MainNetlist) {
            auto main = std::make_unique<CNetList>();
            main->setNetlistName("MAIN");
            main->setNetlistIndex(0);
            main->InitMainTables();
            g.MainNetlist = g.NetlistCollection.Add(std::move(main), "MAIN");
            g.CurrentNetlist = g.MainNetlist;
            // Only the call that has just made MAIN returns here. Ask for "MAIN" first and once: a
            // later request would go on and add a row and a netlist like any other name.
            if (name == "MAIN") return g.MainNetlist;
        }
        // The row comes before the netlist because it supplies the index. MAIN has 0, so the first
        // further netlist gets 1 and the next 2.
        const qint16 index = g.MainNetlist->AddToNetlistTable(name);
        auto n = g.MainNetlist->GetNewNetlist(index);
        n->setNetlistName(name);
        return g.NetlistCollection.Add(std::move(n), name);
    }

    testsupport::FakePorts fakes;
};

// Gives null when the table's window is of another class, so check the result before reading
// focusCount or currentRow.
NullTableWindow* window(CTable* t) { return dynamic_cast<NullTableWindow*>(t->TableForm.get()); }

}  // namespace

TEST_F(NetlistTest, FamilyTableIdsRecordTypesAndColumns)
{
    CNetList n;
    n.InitMainTables();
    const struct {
        qint16 id;
        const char* name;
        qint16 record;
        qint16 columns;
    } family[] = {
        {1, "Groups", 70, 7},     {2, "Fixture", 10, 7},       {3, "Connector", 20, 8},
        {4, "Color", 40, 5},      {5, "Wire", 30, 5},          {6, "Pin", 60, 5},
        {7, "Splice", 110, 4},    {8, "Component", 50, 10},    {9, "Message", 80, 4},
        {10, "TestParameter", 90, 7}, {11, "Sequence", 130, 7}, {12, "Switches", 120, 5},
        {13, "SequenceList", 0, 7}, {14, "Reversible", 100, 7}, {15, "", 160, 6},
    };
    // Each id must lead to a table that knows its own id, record type, width and netlist. The
    // width is checked twice, as gridColumns and the cell store hold it separately.
    for (const auto& f : family) {
        CTable* t = n.GetTable(f.id);
        ASSERT_NE(t, nullptr) << f.id;
        EXPECT_EQ(t->TableIndex, f.id);
        EXPECT_EQ(t->RecordIndex, f.record) << f.id;
        EXPECT_EQ(t->gridColumns, f.columns) << f.id;
        EXPECT_EQ(t->gridarray.ColumnCount(), f.columns) << f.id;
        EXPECT_EQ(t->RowCount(), 0) << f.id;
        EXPECT_EQ(CNetList::GetTableName(f.id), QString(f.name));
        EXPECT_EQ(t->netlist(), &n);
        ASSERT_NE(t->TableForm, nullptr);
        EXPECT_FALSE(t->TableForm->IsLoaded()) << "made but not shown";
        EXPECT_EQ(t->TableForm->ParentTable(), t);
    }
    // Ids run from 1 to 15; the neighbours on both sides give null instead of failing.
    EXPECT_EQ(n.GetTable(0), nullptr);
    EXPECT_EQ(n.GetTable(16), nullptr);
    // The count is 14 although id 15 answers too, so a loop meant to reach every table has to run
    // to 15 itself, as the loops in the cases below do.
    EXPECT_EQ(n.GetTableCount(), 14);
    EXPECT_NE(n.ConnectorTable->DetailForm, nullptr);
    EXPECT_NE(n.WireTable->DetailForm, nullptr);
    EXPECT_EQ(n.PinTable->DetailForm, nullptr);
}

TEST_F(NetlistTest, ReDimGridEmptiesOrResizesKeepingCells)
{
    CNetList n;
    n.InitMainTables();
    CTable* t = n.PinTable.get();
    t->ReDimGrid(2, t->gridColumns);
    // Rows count from 1 and columns from 0, so this is the last cell of a grid of two rows and
    // five columns.
    t->gridarray.SetValue(2, 4, 7);
    t->ReDimGrid(3, 6);
    EXPECT_EQ(t->gridarray.Value(2, 4).toInt(), 7);
    EXPECT_EQ(t->gridColumns, 6);
    // Zero rows drops the cells, but the new column count still takes effect, both in gridColumns
    // and in the empty store.
    t->ReDimGrid(0, 5);
    EXPECT_EQ(t->RowCount(), 0);
    EXPECT_EQ(t->gridColumns, 5);
    EXPECT_EQ(t->gridarray.ColumnCount(), 5);
}

TEST_F(NetlistTest, MessageRecordsAreTrimmedLimitedAndNeverGrowTheStore)
{
    CNetList n;
    n.InitMainTables();
    CMessageTable& m = *n.MessageTable;
    // AddRecord_v1 fills a row that already exists, so the table is sized first.
    m.ReDimGrid(1, m.gridColumns);
    EXPECT_TRUE(m.AddRecord_v1(1, 10, "  START  ", 0, 0));
    EXPECT_EQ(m.gridarray.Value(1, 1).toString(), "START");
    EXPECT_THROW(m.AddRecord_v1(2, 11, "END", 0, 0), RowStoreError);  // beyond the size: the caller's error
    // Row 1025 is beyond the limit of 1024 and also beyond the one row held. It gives false and a
    // box, not the exception row 2 gave, so the limit is tested before the store is touched.
    EXPECT_FALSE(m.AddRecord_v1(1025, 1, "X", 0, 0));
    EXPECT_TRUE(fakes.prompts->lastText().endsWith("Maximum number of messages is 1024."));
    EXPECT_EQ(m.RowCount(), 1);
}

TEST_F(NetlistTest, CheckFieldFindsDuplicatesTrimmedAndSkipsTheEditedRow)
{
    CNetList n;
    n.InitMainTables();
    CMessageTable& m = *n.MessageTable;
    m.ReDimGrid(2, m.gridColumns);
    m.AddRecord_v1(1, 12, "A", 0, 0);
    m.AddRecord_v1(2, 13, "B", 0, 0);
    // The typed text is trimmed and matched with the stored number 12. Code 11 is the answer for a
    // duplicate.
    EXPECT_EQ(m.CheckField(0, QString(" 12 "), 1), 11);
    EXPECT_EQ(m.CheckField(0, QString(" 12 "), 1, 1), 0) << "row 1 is the one being edited";
    EXPECT_EQ(m.CheckField(0, QString("12"), 1, QVariant::fromValue(nullptr)), 11) << "Null skips no row";
    EXPECT_TRUE(fakes.prompts->shown.isEmpty()) << "option bit 0 shows no box";
    // With option bit 0 clear the same kind of clash also opens a box, whose title carries the
    // code.
    EXPECT_EQ(m.CheckField(0, QString("13"), 0), 11);
    EXPECT_EQ(fakes.prompts->lastTitle(), "TAVO Error - 11");
    EXPECT_EQ(m.CheckField(7, QString("anything"), 0), 0) << "a column without a rule";
}

TEST_F(NetlistTest, CheckRecordWalksTheGridColumnsWithItsOptions)
{
    CNetList n;
    n.InitMainTables();
    CMessageTable& m = *n.MessageTable;
    auto* w = window(&m);
    ASSERT_NE(w, nullptr);
    w->currentRow = {QString("5"), QString("")};
    // A value the check would not set itself, so that an errCol left untouched can be told from
    // one set to column 0.
    qint32 errCol = -7;
    EXPECT_EQ(m.CheckRecord(errCol, 2), 0);
    EXPECT_EQ(errCol, -7) << "option 2 checks nothing";
    // Column 0 passes because the table has no rows that 5 could repeat. The empty text in column
    // 1 then fails with 12, and errCol names that column.
    EXPECT_EQ(m.CheckRecord(errCol, 1), 12);
    EXPECT_EQ(errCol, 1);
    EXPECT_TRUE(fakes.prompts->shown.isEmpty());
    EXPECT_EQ(m.CheckRecord(errCol, 0), 12);
    EXPECT_EQ(fakes.prompts->lastText(), "Valid value must be entered!");
    w->currentRow = {QString("5"), QString("HELLO")};
    EXPECT_EQ(m.CheckRecord(errCol, 0), 0);
    w->columnCount = 1;  // only the columns the grid shows take part
    w->currentRow = {QString("5")};
    EXPECT_EQ(m.CheckRecord(errCol, 0), 0);
}

TEST_F(NetlistTest, ReportFormMakesANewDesignerEachCall)
{
    struct Designer : IReportDesigner {
        explicit Designer(int* unloads) : unloads(unloads) {}
        void Unload() override { ++*unloads; }
        // Points at the count in the test body, which is still there to read after the designer
        // has been unloaded.
        int* unloads;
    };
    // Declared before n and so destroyed after it: a designer unloaded while n goes away can still
    // write here.
    int unloads = 0;
    tablewindows::installReportFactory([&](CTable&) { return std::make_unique<Designer>(&unloads); });
    CNetList n;
    n.InitMainTables();
    IReportDesigner* first = n.WireTable->ReportForm();
    // The second call unloads the designer of the first, which makes the count 1. From here on
    // first is only compared with null, not followed.
    IReportDesigner* second = n.WireTable->ReportForm();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(unloads, 1);
    // Destroy unloads the designer still held, taking the count from 1 to 2, and also clears the
    // field definitions and the link to the netlist.
    n.WireTable->Destroy();
    EXPECT_EQ(unloads, 2);
    EXPECT_TRUE(n.WireTable->FieldDefs.empty());
    EXPECT_EQ(n.WireTable->netlist(), nullptr);
    // The factory captures a local by reference, so it is taken out before the case ends.
    tablewindows::installReportFactory(nullptr);
}

TEST_F(NetlistTest, NetlistTableHandsOutTheSmallestFreeIndex)
{
    CNetList main;
    EXPECT_EQ(main.AddToNetlistTable("A"), 1);
    EXPECT_EQ(main.AddToNetlistTable("B"), 2);
    EXPECT_EQ(main.AddToNetlistTable("C"), 3);
    // Leaves indexes 1 and 3. The next netlist therefore gets 2, not 4.
    main.DeleteFromNetlistTable(2);
    main.DeleteFromNetlistTable(99);  // no such row: nothing changes
    EXPECT_EQ(main.gridarray.RowCount(), 2);
    EXPECT_EQ(main.AddToNetlistTable("D"), 2);
    main.RenameNetlist(" c ", "CC");
    // The deletion closed the gap in the rows, so C moved up to row 2 and D was added below it.
    // RenameNetlist finds C from " c ", trimmed and in other letters.
    EXPECT_EQ(main.gridarray.Value(2, 1).toString(), "CC");
}

TEST_F(NetlistTest, NetlistTableHoldsWhatOneRecordCanListAndNoMore)
{
    CNetList main;
    for (int i = 1; i <= CNetList::MaxNetlistRows; ++i) ASSERT_EQ(main.AddToNetlistTable(QString("N%1").arg(i)), i);
    // 32767 is also the largest qint16, the type in which indexes are passed.
    EXPECT_EQ(CNetList::MaxNetlistRows, 32767);

    // One more is refused and the table stays as it was.
    EXPECT_EQ(main.AddToNetlistTable("ONE MORE"), 0);
    // A refusal returns 0, which is MAIN's index and so cannot be mistaken for one handed out
    // here.
    EXPECT_EQ(main.gridarray.RowCount(), 32767);
    EXPECT_EQ(main.gridarray.Value(32767, 0).toInt(), 32767);
    EXPECT_EQ(main.gridarray.Value(32767, 1).toString(), "N32767");

    // A row deleted frees its index for the next netlist.
    main.DeleteFromNetlistTable(20000);
    // With every other index taken, 20000 is the only one free. Using it fills the table again,
    // and the next call is refused as before.
    EXPECT_EQ(main.AddToNetlistTable("AGAIN"), 20000);
    EXPECT_EQ(main.AddToNetlistTable("ONE MORE"), 0);
}

TEST_F(NetlistTest, NetlistTableNeverHandsOutAnIndexARowHolds)
{
    // Indexes as a table changed by hand may hold them: gaps, one far ahead,
    // numbers kept as text.
    struct Case {
        const char* name;
        QVariantList held;
        QList<int> next;
    };
    // With 1 and 5 held, the calls fill 2, 3 and 4, then step over 5 to 6. The texts "2" and " 1 "
    // count as 2 and 1, so 3 comes next. An empty cell or "x" holds no index, so numbering starts
    // at 1.
    const Case cases[] = {
        {"a gap", {1, 3}, {2, 4, 5}},
        {"an index ahead of the rows", {1, 5}, {2, 3, 4, 6}},
        {"indexes as text", {QString("2"), QString(" 1 ")}, {3, 4}},
        {"no index", {QVariant(), QString("x")}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetList main;
        main.ReDimGrid(qint16(c.held.size()), 2);
        for (int r = 0; r < c.held.size(); ++r) {
            main.gridarray.SetValue(r + 1, 0, c.held[r]);
            main.gridarray.SetValue(r + 1, 1, QString("HELD%1").arg(r + 1));
        }
        QList<int> handed;
        for (int i = 0; i < c.next.size(); ++i) handed << main.AddToNetlistTable(QString("NEW%1").arg(i));
        EXPECT_EQ(handed, c.next);
        // Each call adds a row of its own, also when it fills a gap in the indexes; a held row is
        // not reused.
        EXPECT_EQ(main.gridarray.RowCount(), c.held.size() + c.next.size());
    }
}

TEST_F(NetlistTest, NewNetlistOwnsFreshTablesAndLeavesMainOnlyTablesUnowned)
{
    CNetList* main = addNetlist("MAIN");
    // Gives MAIN three rows, so that a new netlist sharing or copying its tables would show in the
    // counts below.
    main->PinTable->ReDimGrid(3, main->PinTable->gridColumns);
    auto n = main->GetNewNetlist(4);
    EXPECT_EQ(n->netlistIndex(), 4);
    for (qint16 id = 1; id <= 15; ++id) {
        CTable* t = n->GetTable(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->RowCount(), 0);
        // The code table is not among the ids IsNetlistTable accepts, yet it belongs to the new
        // netlist. The remaining tables exist but have a null netlist.
        const bool owned = CNetList::IsNetlistTable(id) || id == tblCode;
        EXPECT_EQ(t->netlist(), owned ? n.get() : nullptr) << id;
    }
    EXPECT_EQ(main->PinTable->RowCount(), 3) << "the netlist it is called on is unchanged";
}

TEST_F(NetlistTest, ClearAllNetlistArraysKeepsFixtureConnectorAndSwitches)
{
    CNetList n;
    n.InitMainTables();
    for (qint16 id = 1; id <= 15; ++id) n.GetTable(id)->ReDimGrid(2, n.GetTable(id)->gridColumns);
    n.ClearAllNetlistArrays();
    for (qint16 id = 1; id <= 15; ++id) {
        // Seven ids are emptied and the other eight keep both rows. A table added to the clearing
        // has to be added here as well.
        const bool cleared = id == tblGroups || id == tblWire || id == tblPin || id == tblComponent
            || id == tblReversible || id == tblSplice || id == tblCode;
        EXPECT_EQ(n.GetTable(id)->RowCount(), cleared ? 0 : 2) << id;
    }
}

TEST_F(NetlistTest, GetFormFindsTheNetlistByItsIndexEvenAfterADeletion)
{
    addNetlist("MAIN");
    CNetList* a = addNetlist("A");  // index 1
    CNetList* b = addNetlist("B");  // index 2
    auto& g = modGlobals::g();
    // The row goes first, while a can still be asked for its index. After the next line a is
    // destroyed and must not be used.
    g.MainNetlist->DeleteFromNetlistTable(a->netlistIndex());
    g.NetlistCollection.Take(a)->Destroy();
    // B is now at position 2 of the collection but keeps index 2.
    EXPECT_EQ(g.MainNetlist->GetForm(tblPin, 2), b->PinTable->TableForm.get());
    // Index 1 went with A, so it gives null and not the window of whichever netlist moved into its
    // position.
    EXPECT_EQ(g.MainNetlist->GetForm(tblPin, 1), nullptr);
    EXPECT_EQ(g.MainNetlist->GetForm(16, 2), nullptr);
}

TEST_F(NetlistTest, HideAndShowBringBackTheVisibleWindowsAndFocusTheActiveOne)
{
    CNetList* main = addNetlist("MAIN");
    CNetList* a = addNetlist("A");
    auto& g = modGlobals::g();
    g.CurrentNetlist = a;
    a->PinTable->TableForm->Show();
    a->WireTable->TableForm->Show();
    main->SequenceTable->TableForm->Show();
    main->ColorTable->TableForm->Show();
    int disabledWindowTools = 0, enabledWindowTools = 0;
    modGlobals::hooks().DisableWindowTools = [&] { ++disabledWindowTools; };
    modGlobals::hooks().EnableWindowTools = [&] { ++enabledWindowTools; };
    // Makes A's wire window the active one while its windows are hidden; that is the window
    // ShowVisibleTables focuses later.
    modGlobals::hooks().ActiveChild = [&] { return a->WireTable->TableForm.get(); };
    EXPECT_EQ(a->VisibleCount(), 4) << "its two windows and the two MAIN-only windows";

    a->HideVisibleTables();
    EXPECT_FALSE(a->PinTable->TableForm->IsVisible());
    EXPECT_FALSE(a->WireTable->TableForm->IsVisible());
    EXPECT_TRUE(main->SequenceTable->TableForm->IsVisible());

    // MAIN is made current before its own windows are hidden, as a switch of netlists would do.
    // Its colour window goes, the sequence window does not.
    g.CurrentNetlist = main;
    main->HideVisibleTables();
    EXPECT_TRUE(main->SequenceTable->TableForm->IsVisible()) << "the sequence window stays";
    EXPECT_FALSE(main->ColorTable->TableForm->IsVisible());

    g.CurrentNetlist = a;
    a->ShowVisibleTables();
    EXPECT_TRUE(a->PinTable->TableForm->IsVisible());
    EXPECT_TRUE(a->WireTable->TableForm->IsVisible());
    EXPECT_FALSE(a->GroupTable->TableForm->IsVisible());
    EXPECT_EQ(window(a->WireTable.get())->focusCount, 1);
    EXPECT_EQ(window(a->PinTable.get())->focusCount, 0);
    EXPECT_EQ(enabledWindowTools, 1);
    // The pin and wire windows and MAIN's sequence window; the colour window is still hidden.
    EXPECT_EQ(a->VisibleCount(), 3);

    // Hidden and then unloaded windows leave the count in step.
    a->HideVisibleTables();
    a->UnloadAllTables();
    main->SequenceTable->TableForm->Unload();
    EXPECT_EQ(a->VisibleCount(), 0);
    a->ShowVisibleTables();
    // Nothing was left to bring back, so the window tools are disabled. The total of one also
    // shows that the earlier calls did not disable them.
    EXPECT_EQ(disabledWindowTools, 1);
}

TEST_F(NetlistTest, UnloadAllTablesOfANetlistLeavesMainOnlyWindows)
{
    CNetList* main = addNetlist("MAIN");
    main->ColorTable->TableForm->Show();
    main->PinTable->TableForm->Show();
    // A netlist built by the reader owns all fifteen tables.
    CNetList other;
    // MAIN has index 0, so 3 makes this a further netlist although it holds the tables MAIN has.
    other.setNetlistIndex(3);
    other.InitMainTables();
    for (qint16 id = 1; id <= 15; ++id) other.GetTable(id)->TableForm->Show();
    other.UnloadAllTables();
    for (qint16 id = 1; id <= 15; ++id)
        EXPECT_EQ(other.GetTable(id)->TableForm->IsLoaded(), !CNetList::IsNetlistTable(id)) << id;
    main->UnloadAllTables();
    EXPECT_FALSE(main->ColorTable->TableForm->IsLoaded()) << "MAIN unloads its MAIN-only windows";
    EXPECT_FALSE(main->PinTable->TableForm->IsLoaded());
}

TEST_F(NetlistTest, DestroyReleasesAllFifteenTablesOnceAndTraces)
{
    // Declared before n so that it outlives it: the hook writes here by reference, and n's
    // destructor runs first.
    QStringList trace;
    modGlobals::hooks().TraceLine = [&](const QString& l) { trace << l; };
    modGlobals::g().DebugTraceOn = true;
    CNetList n;
    n.setNetlistIndex(2);
    n.InitMainTables();
    n.CodeTable->TableForm->Show();
    // Kept as a raw pointer because the table lets go of its window in Destroy; it is read only
    // before that call.
    ITableWindow* codeWindow = n.CodeTable->TableForm.get();
    n.UnloadAllTables();
    EXPECT_TRUE(codeWindow->IsLoaded()) << "UnloadAllTables leaves the code window";
    n.Destroy();
    for (qint16 id = 1; id <= 15; ++id) EXPECT_EQ(n.GetTable(id), nullptr) << id;
    EXPECT_TRUE(n.IsDestroyed());
    // All fifteen tables are released but only these eight are traced, in this order.
    const QStringList expected = {"DESTROY: Groups", "DESTROY: Fixture", "DESTROY: Connector", "DESTROY: Wire",
                                  "DESTROY: Pin", "DESTROY: Splice", "DESTROY: Component", "DESTROY: Switches"};
    EXPECT_EQ(trace, expected);
    n.Destroy();  // a second call does nothing
    EXPECT_EQ(trace, expected);
}
