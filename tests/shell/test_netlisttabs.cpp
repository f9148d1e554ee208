// The netlist tab commands: new, rename and delete, their refusals, and every
// place that names a netlist kept in step (tabs, collection, MAIN's netlist
// table, the sequence, the ZEV lists).
#include "tabs_fixture.h"

#include <functional>

using namespace shelltest;

namespace {

// Drives the netlist tab commands through tool clicks on the main window and through direct calls
// to modNetlists and modNetlistTabs, then compares the tab strip, the collection, MAIN's table and
// the current netlist with what is expected. Dialog answers are queued on port before the click
// that uses them; port->asked records the dialogs that were opened, and prompts() the messages
// that were shown. A command that finds no queued answer behaves as cancelled. The program state
// lives in modGlobals::g(), so a test that checks DataChanged after a refusal clears it first,
// because its own preparation may have set it.
class NetlistTabs : public TabsTest {
protected:
    // The grid has to grow before the record is written. Rows count from 1: in an empty sequence
    // the upper bound is 0, so the first line goes to row 1 and the second to row 2.
    void AddSequenceLine(const QString& command, const QString& parameter)
    {
        CSequenceTable& s = *modGlobals::g().MainNetlist->SequenceTable;
        const int row = s.gridarray.UpperBound(1) + 1;
        s.ReDimGrid(qint16(row), s.gridColumns);
        s.AddRecord_v1(row, qint16(row), command, parameter, QString(), QString(), QVariant(), QVariant());
    }
    // Column 2 is where AddSequenceLine's parameter ends up, so a netlist name used by an ALARM
    // line is read back here.
    QString SequenceParameter(int row) const
    {
        return modGlobals::g().MainNetlist->SequenceTable->gridarray.Value(row, 2).toString();
    }
    // True only when both tools are on. A false result does not tell which one is off, so tests
    // that expect them off check each tool by itself.
    bool TabToolsEnabled() const
    {
        return tools->Enabled("ID_DeleteNetlistTab") && tools->Enabled("ID_RenameNetlistTab");
    }
};

TEST_F(NetlistTabs, AddNetlistTrimsTheNameAndMakesItCurrentInEveryList)
{
    Add({"  NL_A  "});
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A"}));
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A"}));
    // KeyOf looks the current netlist up by object, so this shows that the key it is stored under
    // lost its blanks as well, not just the text on the tab.
    EXPECT_EQ(modGlobals::g().NetlistCollection.KeyOf(modGlobals::g().CurrentNetlist), QString("NL_A"));
    EXPECT_TRUE(NetlistTable().contains("NL_A"));
    EXPECT_EQ(Current(), QString("NL_A"));
    EXPECT_EQ(CurrentTab(), QString("NL_A"));
    EXPECT_TRUE(TabToolsEnabled());
    EXPECT_FALSE(shell::tabStrip().ManualColour());
}

TEST_F(NetlistTabs, AddingManualNetlistsColoursItsTabAndLeavesTheTabToolsOff)
{
    Add({"MANUAL NETLISTS"});
    EXPECT_EQ(CurrentTab(), QString("MANUAL NETLISTS"));
    EXPECT_TRUE(shell::tabStrip().ManualColour());
    // The colour is read from the tab itself, in addition to the strip's own flag, so a flag set
    // without repainting the tab would be noticed.
    EXPECT_EQ(bar->Tabs->tabTextColor(bar->Tabs->currentIndex()), QColor(0, 0, 255));
    EXPECT_FALSE(tools->Enabled("ID_DeleteNetlistTab"));
    EXPECT_FALSE(tools->Enabled("ID_RenameNetlistTab"));
}

TEST_F(NetlistTabs, NewNetlistTabAddsAnEmptyNetlistWithTheFixtureChoice)
{
    // The queued pair is the name and the fixture choice. True ends up as gridMain on the new
    // netlist's fixture table, and the second round below shows that false does too.
    port->news.enqueue({"NL_NEW", true});
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    EXPECT_EQ(port->asked, QStringList{"new:Netlist1"});
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_NEW"}));
    EXPECT_EQ(Current(), QString("NL_NEW"));
    EXPECT_TRUE(modGlobals::g().CurrentNetlist->FixtureTable->gridMain);
    EXPECT_TRUE(modGlobals::g().DataChanged);

    port->news.enqueue({"NL_OWN", false});
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    EXPECT_FALSE(modGlobals::g().CurrentNetlist->FixtureTable->gridMain);
}

TEST_F(NetlistTabs, NewNetlistTabRefusals)
{
    Add({"NL_A", "MANUAL NETLISTS"});
    // The codes of the manual netlist block new tab names as well. One row is made and the code
    // goes into column 0 of row 1, where the name check has to find it.
    CCodeTable& codes = *modNetlists::GetNetlist("MANUAL NETLISTS")->CodeTable;
    codes.ReDimGrid(1, codes.gridColumns);
    codes.gridarray.SetValue(1, 0, QString("LOOM7"));
    const QStringList before = Tabs();

    // Cancelled: nothing.
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    // No answer was queued for this click, so the dialog came back as cancelled.
    EXPECT_EQ(Tabs(), before);
    EXPECT_TRUE(prompts().shown.isEmpty());

    // A manual netlist's name.
    port->news.enqueue({"loom7", true});
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    EXPECT_EQ(prompts().lastText(), QString("Only Unique Names Are Allowed"));
    EXPECT_EQ(prompts().lastTitle(), QString("Duplicate Name"));
    EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Critical);
    EXPECT_EQ(Tabs(), before);

    // A name in use is asked again; the second answer is taken.
    prompts().shown.clear();
    // Both answers must be queued before the click, because the command asks twice within that one
    // call: "nl_a" collides with NL_A whatever its case, and "NL_B" is then accepted.
    port->news.enqueue({"nl_a", true});
    port->news.enqueue({"NL_B", true});
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    EXPECT_EQ(prompts().lastText(), QString("Netlist Exists!"));
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A", "MANUAL NETLISTS", "NL_B"}));
}

TEST_F(NetlistTabs, NoNetlistIsAddedPastWhatAProgramHolds)
{
    // The adds are bracketed as one run. With MAIN already there, 32767 further netlists make
    // 32768 tabs and collection entries.
    port->BeginAddingNetlists();
    for (int i = 1; i <= 32767; ++i) {
        QString name = QString("NL%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    port->EndAddingNetlists();
    // Everything below relies on the program being exactly full, so the test stops here if it is
    // not.
    ASSERT_EQ(bar->Tabs->count(), 32768);
    // NL7 is neither MAIN nor the last tab, so a refused add that still moved the selection to
    // either of them would show.
    Select("NL7");
    const QStringList tabs = Tabs();
    const int rows = modGlobals::g().MainNetlist->gridarray.RowCount();
    const QString refusal = "No more netlists can be added: a program holds at most 32767 netlists besides MAIN.";

    // The command says so before it asks for a name; the main window's own
    // add, as the reader and the imports call it, is refused the same way.
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"New Netlist Tab", [&] {
             // An answer is waiting although none should be needed. If the command asked before
             // checking the limit, it would get a usable name, and the check on port->asked would
             // fail.
             port->news.enqueue({"NL_NEW", true});
             main->MainToolbars_ToolClick("ID_NewNetlistTab");
         }},
        {"the main window's add", [] {
             QString name = "NL_NEW";
             modNetlists::AddNetlist(name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().shown.clear();
        // The adds above may have set the flag; it is cleared so that the check below speaks for
        // this one refused add.
        modGlobals::ClearDataChanged();
        c.add();
        EXPECT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), refusal);
        EXPECT_TRUE(port->asked.isEmpty());
        EXPECT_EQ(Tabs(), tabs);
        EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 32768);
        EXPECT_EQ(modGlobals::g().MainNetlist->gridarray.RowCount(), rows);
        EXPECT_EQ(Current(), QString("NL7"));
        EXPECT_EQ(CurrentTab(), QString("NL7"));
        EXPECT_FALSE(modGlobals::g().DataChanged);
        // The refused command left its answer in the queue, and it must not reach the next case.
        port->news.clear();
    }
}

TEST_F(NetlistTabs, RenameKeepsThePositionAndRenamesEveryReference)
{
    Add({"NL_A", "NL_B", "NL_C"});
    // Only row 1 names the netlist that is renamed. Row 2 is there to show that other lines keep
    // their parameter.
    AddSequenceLine("ALARM", "NL_B");
    AddSequenceLine("ALARM", "NL_C");
    auto& z = zev::lists();
    // NL_B appears in the first entry both as the code's own name and, in lower case, as a
    // selected netlist. Only the second becomes NL_X, which gives "NL_B,NL_A,NL_X".
    z.FeatureCodeList = QStringList{"NL_B,NL_A,nl_b", "FC2,NL_C", "FC3"};
    z.AssemblyOrderList.Add("nl_b", true);
    z.NetlistInfoList.Add("NL_B", "P1", "S1", 0, false, false);
    Select("NL_B");

    port->renames.enqueue("NL_X");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");

    EXPECT_EQ(port->asked, QStringList{"rename:NL_B"});
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A", "NL_X", "NL_C"}));
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A", "NL_X", "NL_C"}));
    // The lookup is made in lower case on purpose: names are found whatever their case, and the
    // renamed netlist is still the current one.
    EXPECT_EQ(modNetlists::GetNetlist("nl_x"), modGlobals::g().CurrentNetlist);
    EXPECT_EQ(modNetlists::GetNetlist("NL_B"), nullptr);
    EXPECT_TRUE(NetlistTable().contains("NL_X"));
    EXPECT_FALSE(NetlistTable().contains("NL_B"));
    EXPECT_EQ(SequenceParameter(1), QString("NL_X"));
    EXPECT_EQ(SequenceParameter(2), QString("NL_C"));
    // A code's own name is never a netlist name.
    EXPECT_EQ(z.FeatureCodeList, (QStringList{"NL_B,NL_A,NL_X", "FC2,NL_C", "FC3"}));
    EXPECT_EQ(z.AssemblyOrderList.Item(1).m_sNetlist, QString("NL_X"));
    EXPECT_EQ(z.NetlistInfoList.Item(1).m_sNetlistName, QString("NL_X"));
    EXPECT_TRUE(modGlobals::g().DataChanged);

    // The last one stays last.
    Select("NL_C");
    port->renames.enqueue("NL_Z");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A", "NL_X", "NL_Z"}));
}

TEST_F(NetlistTabs, RenameRefusals)
{
    Add({"NL_A", "NL_B"});
    // Adding netlists may mark the program as changed, so the flag is cleared before the refusals
    // are tried.
    modGlobals::ClearDataChanged();

    // "MAIN" selected: nothing, not even the dialog.
    Select("MAIN");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    EXPECT_TRUE(port->asked.isEmpty());

    // Cancelled, unchanged, taken and reserved names change nothing.
    Select("NL_A");
    // An empty answer counts as cancelled.
    port->renames.enqueue("");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    // Without its blanks and regardless of case this is the netlist's present name, so it is taken
    // as unchanged and gives no message.
    port->renames.enqueue(" nl_a ");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    // One click uses both answers: the first is in use and makes the command ask again, the second
    // is refused as reserved.
    port->renames.enqueue("NL_B");
    port->renames.enqueue("manual netlists");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    // Exactly two messages also proves that the cancelled and the unchanged rename above stayed
    // silent.
    EXPECT_EQ(prompts().shown.size(), 2);
    EXPECT_EQ(prompts().shown[0].text, QString("Netlist Exists!"));
    EXPECT_EQ(prompts().shown[1].text, QString("Netlist Name is Reserved!"));
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A", "NL_B"}));
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A", "NL_B"}));
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

TEST_F(NetlistTabs, DeletingTheCurrentNetlistSelectsMain)
{
    Add({"NL_A", "NL_B"});
    // Add leaves the last netlist current, so this is NL_B's index. It has to be read now, since
    // the netlist can no longer be asked after the delete.
    const qint32 index = modGlobals::g().CurrentNetlist->netlistIndex();
    port->deletes.enqueue("NL_B");
    main->MainToolbars_ToolClick("ID_DeleteNetlistTab");

    // The dialog is offered NL_A and NL_B but not MAIN.
    EXPECT_EQ(port->asked, QStringList{"delete:NL_A|NL_B"});
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A"}));
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A"}));
    EXPECT_FALSE(NetlistTable().contains("NL_B"));
    // The netlist must be gone from the lookup by index too, not only from the lookup by name.
    EXPECT_EQ(modGlobals::g().NetlistCollection.FindByIndex(index), nullptr);
    EXPECT_EQ(modGlobals::g().CurrentNetlist, modGlobals::g().MainNetlist);
    EXPECT_EQ(CurrentTab(), QString("MAIN"));
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

TEST_F(NetlistTabs, DeletingAnotherNetlistKeepsTheCurrentOne)
{
    Add({"NL_A", "NL_B", "NL_C"});
    Select("NL_C");
    // The direct call skips the dialog. Removing NL_A moves NL_C's tab from position 3 to 2, so
    // the selection has to follow the netlist and not the old position.
    modNetlistTabs::DeleteNetList("NL_A");
    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_B", "NL_C"}));
    EXPECT_EQ(Current(), QString("NL_C"));
    EXPECT_EQ(CurrentTab(), QString("NL_C"));
}

// Delete Netlist Tab takes the netlist out of the feature codes that select
// it, keeping their other netlists, and then names the codes it changed.
TEST_F(NetlistTabs, DeleteRemovesTheNetlistFromTheZevLists)
{
    Add({"NL_A", "NL_B", "NL_C"});
    auto& z = zev::lists();
    // Deleting NL_B treats the entries differently: FC1 keeps NL_A, FC2 has nothing left and goes,
    // the bare "NL_B" has no comma and is only a code name, so it stays, FC3 is untouched, and FC4
    // keeps NL_C.
    z.FeatureCodeList = QStringList{"FC1,NL_A,NL_B", "FC2,NL_B", "NL_B", "FC3,NL_C", "FC4,NL_B,NL_C"};
    z.AssemblyOrderList.Add("NL_A", true);
    // The two records of NL_B differ only in the flag, which is how the checks below tell which of
    // them was removed.
    z.AssemblyOrderList.Add("NL_B", true);
    z.AssemblyOrderList.Add("NL_B", false);
    z.NetlistInfoList.Add("NL_B", "P1", "S1", 0, false, false);
    z.NetlistInfoList.Add("NL_C", "P2", "S1", 0, false, false);

    prompts().shown.clear();
    port->deletes.enqueue("NL_B");
    main->MainToolbars_ToolClick("ID_DeleteNetlistTab");

    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A", "NL_C"}));
    EXPECT_EQ(z.FeatureCodeList, (QStringList{"FC1,NL_A", "NL_B", "FC3,NL_C", "FC4,NL_C"}));
    EXPECT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(),
              QString("Netlist 'NL_B' has been taken out of the feature codes that selected it.\r\n"
                      "Still selecting other netlists: FC1, FC4\r\n"
                      "Removed, as they selected no other netlist: FC2"));
    EXPECT_EQ(prompts().lastTitle(), QString("TAVO 6.0"));
    ASSERT_EQ(z.AssemblyOrderList.Count(), 2);  // only the first record of the netlist goes
    EXPECT_EQ(z.AssemblyOrderList.Item(1).m_sNetlist, QString("NL_A"));
    EXPECT_EQ(z.AssemblyOrderList.Item(2).m_bOrdered, false);
    ASSERT_EQ(z.NetlistInfoList.Count(), 1);
    EXPECT_EQ(z.NetlistInfoList.Item(1).m_sNetlistName, QString("NL_C"));
}

TEST_F(NetlistTabs, DeleteRefusals)
{
    Add({"NL_A", "MANUAL NETLISTS"});
    AddSequenceLine("ALARM", "NL_A");
    modGlobals::ClearDataChanged();

    main->MainToolbars_ToolClick("ID_DeleteNetlistTab");  // cancelled
    port->deletes.enqueue("NL_A");                         // still in the sequence
    main->MainToolbars_ToolClick("ID_DeleteNetlistTab");
    EXPECT_EQ(prompts().lastText(),
              QString("All occurrences of 'NL_A' in the Sequence Table must be \r\nremoved before deleting 'NL_A'."));
    modNetlistTabs::DeleteNetList("NOPE");
    EXPECT_EQ(prompts().lastText(), QString("Netlist not found"));
    EXPECT_EQ(prompts().lastTitle(), QString("TAVO 6.0"));
    // MAIN is refused as well; the lists below must still begin with it.
    modNetlistTabs::DeleteNetList("MAIN");

    EXPECT_EQ(Tabs(), (QStringList{"MAIN", "NL_A", "MANUAL NETLISTS"}));
    EXPECT_EQ(Collection(), (QStringList{"MAIN", "NL_A", "MANUAL NETLISTS"}));
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

TEST_F(NetlistTabs, DeletingTheLastOrdinaryNetlistLeavesTheTabToolsOff)
{
    Add({"NL_A", "NL_B", "MANUAL NETLISTS"});
    Select("MAIN");
    modNetlistTabs::DeleteNetList("NL_A");
    // The tools stay on while an ordinary netlist remains, even with MAIN as the current one.
    EXPECT_TRUE(TabToolsEnabled());
    modNetlistTabs::DeleteNetList("NL_B");
    // Only MAIN and MANUAL NETLISTS are left now, and neither of them keeps the tools on.
    EXPECT_FALSE(tools->Enabled("ID_DeleteNetlistTab"));
    EXPECT_FALSE(tools->Enabled("ID_RenameNetlistTab"));
}

// The text before the first comma is the code's own name; the netlists follow it in their order.
// An empty name between two commas is kept, while an empty end after a trailing comma is not.
TEST(NetlistNames, FeatureCodeNetlists)
{
    struct Case {
        const char* name;
        const char* code;
        QStringList netlists;
    };
    const Case cases[] = {
        {"code with two netlists", "FC1,NL_A,NL_B", {"NL_A", "NL_B"}},
        {"no comma: no netlists", "NL_B", {}},
        {"trailing comma adds no empty name", "FC1,NL_A,", {"NL_A"}},
        {"two commas in a row add one empty name", "FC1,NL_A,,NL_B", {"NL_A", "", "NL_B"}},
        {"duplicates are kept once", "FC1,NL_A,NL_A", {"NL_A"}},
        {"only the code's name", "FC1,", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modNetlistTabs::LoadFeatureCodeNetlists(c.code), c.netlists) << c.name;
}

}  // namespace
