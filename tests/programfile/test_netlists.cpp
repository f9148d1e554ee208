// The netlist collection's rules: look-up, selection, names, renaming and
// deletion.
#include "programfile_support.h"
#include "programfile/NetlistExists.h"
#include "support/netlistlist.h"
#include "support/netlists.h"

#include <functional>

using namespace pftest;

namespace {

// Checks how a program's netlists are found, selected, named, renamed, removed and limited in
// number. The tests share the global state behind modGlobals::g(): the base fixture resets it and
// installs fake ports and a scripted shell, and a program is then built in code or read from a
// file. A test queues dialog answers in the shell, calls modNetlists, then reads the collection,
// the tables, the messages shown and the shell's record. The rename and removal tests compare
// snapshots of the places that hold netlist names, taken before and after the call.
class Netlists : public ProgramFileTest {
protected:
    void SetUp() override
    {
        // The base must run first: it resets the global state, which would wipe a program built
        // earlier.
        ProgramFileTest::SetUp();
        NewProgram(Path("N.tvf"));
    }
    // Reads CurrentNetlist without a null test, so a test that may have lost the current netlist
    // must assert the pointer before calling this.
    QString Selected() const { return modGlobals::g().CurrentNetlist->NetlistName(); }
};

TEST_F(Netlists, LookUpIgnoresCaseAndBlanksAround)
{
    AddNetlist("Netlist2");
    EXPECT_EQ(modNetlists::GetNetlist("main"), modGlobals::g().MainNetlist);
    EXPECT_EQ(modNetlists::GetNetlist(" MAIN"), modGlobals::g().MainNetlist);
    EXPECT_NE(modNetlists::GetNetlist("NETLIST2"), nullptr);
    EXPECT_EQ(modNetlists::GetNetlist(""), nullptr);
    // Blanks are ignored only at the ends; one inside the name makes it a different name.
    EXPECT_EQ(modNetlists::GetNetlist("NET LIST2"), nullptr);

    // The existence test takes the same rule, as every look-up of a name.
    struct Case { const char* name; bool exists; };
    // "MANUAL NETLISTS" is a reserved name, but it does not exist until such a netlist is added,
    // as the last two lines of the test show.
    for (const Case& c : {Case{"MAIN", true}, Case{"main", true}, Case{"netlist2", true},
                          Case{"NETLIST2 ", true}, Case{" MAIN", true}, Case{"", false},
                          Case{"MANUAL NETLISTS", false}})
        EXPECT_EQ(modPIDFile::NetlistExists(c.name), c.exists) << c.name;
    AddNetlist("MANUAL NETLISTS");
    EXPECT_TRUE(modPIDFile::NetlistExists("Manual Netlists"));
}

TEST_F(Netlists, SelectionTrimsNamesAndSetsTools)
{
    AddNetlist("NETLIST2");
    CNetList* manual = AddNetlist("MANUAL NETLISTS");
    manual->netlistType = 1;

    // SelectNetlist takes the name by reference and writes back the name the netlist bears: "
    // netlist2 " returns as "NETLIST2". A caller therefore needs a variable of its own, not a
    // literal.
    QString name = "  netlist2 ";
    modNetlists::SelectNetlist(name);
    EXPECT_EQ(name, "NETLIST2");
    EXPECT_EQ(Selected(), "NETLIST2");
    EXPECT_TRUE(shellPort->tabTools);
    // Tab 0 belongs to MAIN, so the first netlist added has tab 1.
    EXPECT_EQ(shellPort->selectedTab, 1);

    QString main = "MAIN";
    modNetlists::SelectNetlist(main);
    EXPECT_EQ(main, "MAIN");
    // The tab tools were switched on by the selection before, so false here shows that selecting
    // MAIN switches them off.
    EXPECT_FALSE(shellPort->tabTools);

    QString m = "manual netlists";
    modNetlists::SelectNetlist(m);
    EXPECT_EQ(Selected(), "MANUAL NETLISTS");
    EXPECT_FALSE(shellPort->tabTools);
    EXPECT_TRUE(manual->CodeTable->TableForm->IsVisible());
    EXPECT_TRUE(manual->FixtureTable->TableForm->IsVisible());

    // A name that is not found shows a message and leaves the current netlist as it was.
    QString missing = "NOPE";
    modNetlists::SelectNetlist(missing);
    EXPECT_EQ(Shown(), QStringList{"Netlist Not Found!"});
    EXPECT_EQ(Selected(), "MANUAL NETLISTS");
    // An unknown name gives -1, not 0, since 0 is the tab of MAIN. The index look-up ignores case
    // and outer blanks as GetNetlist does.
    EXPECT_EQ(modNetlists::GetNetlistTabIndex("nope"), -1);
    EXPECT_EQ(modNetlists::GetNetlistTabIndex(" netlist2"), 1);
}

TEST_F(Netlists, NewNameIsProposedAndReservedNamesRefused)
{
    // The manual netlist exists here, yet the first answer is refused as reserved and not as
    // existing: the reserved name has its own message even when it is also taken.
    AddNetlist("MANUAL NETLISTS");
    // "manual netlists" in small letters and with blanks is reserved too;
    // "main" exists; then a good name.
    shellPort->typed = {" manual netlists ", "main", "  Harness "};
    // The scripted dialog returns this option with each name, so it ends up in LinkFixtureToMain
    // whatever becomes of the name.
    shellPort->link = false;
    // An empty name asks for a new netlist; RenameResults passes an existing name to the same
    // method.
    QString empty;
    // The prompt asks again after each refusal, so one call uses up all three queued answers: two
    // are refused with a message and the third is returned trimmed.
    EXPECT_EQ(modNetlists::PromptNewNetlistName(empty), "Harness");
    EXPECT_EQ(shellPort->proposals.first(), "Netlist2");
    EXPECT_EQ(Shown(), (QStringList{"Netlist Name is Reserved!", "Netlist Exists!"}));
    EXPECT_EQ(ports->prompts->shown[0].icon, ports::Icon::Exclamation);
    EXPECT_FALSE(modGlobals::g().LinkFixtureToMain);

    // Cancel gives nothing, and the option is still taken.
    shellPort->link = true;
    // The queue is empty by now, so the scripted dialog answers with an empty string, which stands
    // for Cancel.
    EXPECT_EQ(modNetlists::PromptNewNetlistName(empty), "");
    EXPECT_TRUE(modGlobals::g().LinkFixtureToMain);

    // With this property set the proposal comes in capitals. Its number is still 2 although
    // "Harness" was accepted above, because the prompt only returns a name and adds no netlist.
    modGlobals::g().ParamList->SetFileProperty("UpperCase", 1);
    modNetlists::PromptNewNetlistName(empty);
    EXPECT_EQ(shellPort->proposals.last(), "NETLIST2");
}

TEST_F(Netlists, RenameResults)
{
    struct Case {
        const char* old;
        const char* typed;
        const char* result;
    };
    // An empty result means there is nothing to rename: the typed name is blank, or equals the old
    // one apart from case and outer blanks. "NETLIST1X" only begins with the old name, so it
    // counts as new. RenameNetlist, called directly, does accept a change of case alone.
    const Case cases[] = {
        {"NETLIST1", "netlist1", ""},       {"NETLIST1", " NETLIST1 ", ""}, {"NETLIST1", "NETLIST1X", "NETLIST1X"},
        {"NETLIST1", " Other ", "Other"},  {"NETLIST1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(modNetlists::RenameNetlistResult(c.old, c.typed), c.result);
    }
    AddNetlist("NETLIST1");
    AddNetlist("OTHER");
    // Both name dialogs of the scripted shell take their answers from this one queue. "other"
    // collides with OTHER despite its case, so the prompt asks again and gets "NEWNAME".
    shellPort->typed = {"other", "NEWNAME"};
    QString name = "NETLIST1";
    EXPECT_EQ(modNetlists::PromptNewNetlistName(name), "NEWNAME");
    EXPECT_EQ(Shown(), QStringList{"Netlist Exists!"});
}

TEST_F(Netlists, NameKeys)
{
    struct Case {
        int typed;
        bool capitals;
        // 0 means the key is dropped; another value is the character to enter. With capitals on,
        // 0xEB becomes 0xCB, which is 0x20 lower, just as 'a' (0x61) becomes 'A' (0x41).
        int result;
    };
    // An accented letter takes its capital as a-z do; the micro sign, whose
    // capital no program file can hold, stays.
    const Case cases[] = {{' ', false, 0},      {'!', false, 0},      {'"', false, 0},       {'\'', true, 0},
                          {',', false, 0},      {'~', false, 0},      {'-', false, '-'},     {'_', true, '_'},
                          {'a', true, 'A'},     {'a', false, 'a'},    {'z', true, 'Z'},      {'7', true, '7'},
                          {0xEB, true, 0xCB},   {0xEB, false, 0xEB},  {0xE9, true, 0xC9},    {0xB5, true, 0xB5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(modNetlists::FilterNameKey(c.typed, c.capitals), c.result);
    }
}

TEST_F(Netlists, DeleteOffersNeitherMainNorManualAndRespectsTheSequence)
{
    AddNetlist("N1");
    // Added between N1 and N2, so the offered list must leave out an entry from the middle as well
    // as MAIN at the start.
    AddNetlist("MANUAL NETLISTS");
    AddNetlist("N2");
    shellPort->deleteAnswer = "";  // Cancel or a frame close
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(shellPort->offered, (QStringList{"N1", "N2"}));

    auto& seq = *modGlobals::g().MainNetlist->SequenceTable;
    seq.ReDimGrid(1, seq.gridColumns);
    // Column 2 holds the parameter of a sequence line. " n1 " blocks the deletion of N1, so the
    // search for uses ignores case and outer blanks too.
    seq.gridarray.SetValue(1, 2, " n1 ");
    shellPort->deleteAnswer = "N1";
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(Shown(), QStringList{"All occurrences of 'N1' in the Sequence Table must be \r\nremoved before deleting 'N1'."});

    shellPort->deleteAnswer = "N2";
    // N2 is not in the sequence, so its name is returned. Only the answer is checked here; what a
    // removal does to the lists is tested through RemoveNetlist.
    EXPECT_EQ(modNetlists::DeleteNetlist(), "N2");
    // The dialog does not offer this name; the scripted answer forces it, to show that
    // DeleteNetlist also refuses it by itself.
    shellPort->deleteAnswer = "MANUAL NETLISTS";
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(Shown().last(), "Manual Netlist must be deselected in File|Properties!");
}

TEST_F(Netlists, AddNetlistGoesThroughTheShellHookWhenSet)
{
    QStringList seen;
    // A set hook takes over the whole add and gets the name untrimmed, as " N9 ". It must call
    // AddNetlistHeadless: calling AddNetlist would lead straight back into the hook.
    modGlobals::hooks().AddNetlist = [&](QString& n) {
        seen << n;
        modNetlists::AddNetlistHeadless(n);
    };
    CNetList* n = AddNetlist(" N9 ");
    // The hook holds a reference to the local list, so it is cleared before the test can end, and
    // before the ASSERT that may leave early.
    modGlobals::hooks().AddNetlist = nullptr;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(seen, QStringList{" N9 "});
    EXPECT_EQ(n->NetlistName(), "N9");
    EXPECT_EQ(n->netlistIndex(), 1);
    EXPECT_EQ(Selected(), "N9");
    // Adding trims the name, makes the netlist current and enters it in MAIN's netlist table, with
    // the name in column 1.
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->gridarray.Value(1, 1)), "N9");
}

// Every place the program names its netlists.
struct NamePlaces {
    QStringList netlists;      // the netlists' own names, in collection order
    QStringList keys;          // their collection keys
    QStringList netlistTable;  // the netlist table of "MAIN"
    QStringList sequence;      // the sequence parameters
    // Each entry is comma-separated: the code's own name first, then the netlists it selects.
    QStringList featureCodes;
    QStringList assembly;
    QStringList info;
};

// Takes the names as stored, without trimming or changing case, so that a comparison also notices
// a name rewritten where it should have been left alone.
NamePlaces Capture()
{
    auto& g = modGlobals::g();
    NamePlaces p;
    for (CNetList* n : g.NetlistCollection.Items()) {
        p.netlists << n->NetlistName();
        p.keys << g.NetlistCollection.KeyOf(n);
    }
    const RowStore& table = g.MainNetlist->gridarray;
    for (int r = table.LowerBound(1); r <= table.UpperBound(1); ++r) {
        const QString name = legacy::ToText(table.Value(r, 1));
        // Rows without a name are skipped, so a table that names no netlist gives an empty list.
        if (!name.isEmpty()) p.netlistTable << name;
    }
    const RowStore& seq = g.MainNetlist->SequenceTable->gridarray;
    // Blank parameters are kept here, so each entry still matches its sequence line.
    for (int r = 1; r <= seq.UpperBound(1); ++r) p.sequence << legacy::ToText(seq.Value(r, 2));
    p.featureCodes = zev::FeatureCodeList();
    for (const CAssemblyRec& r : zev::AssemblyOrderList()) p.assembly << r.m_sNetlist;
    for (const CNetlistInfo& r : zev::NetlistInfoList()) p.info << r.m_sNetlistName;
    return p;
}

// Compares place by place, so a failure shows which one fell out of step.
void ExpectPlaces(const NamePlaces& actual, const NamePlaces& expected)
{
    EXPECT_EQ(actual.netlists, expected.netlists);
    EXPECT_EQ(actual.keys, expected.keys);
    EXPECT_EQ(actual.netlistTable, expected.netlistTable);
    EXPECT_EQ(actual.sequence, expected.sequence);
    EXPECT_EQ(actual.featureCodes, expected.featureCodes);
    EXPECT_EQ(actual.assembly, expected.assembly);
    EXPECT_EQ(actual.info, expected.info);
}

// Rebuilds the whole program for each case of a table, so that no case sees the changes of the one
// before.
class NetlistChanges : public Netlists {
protected:
    // A program of NL_A, NL_B, NL_C and "MANUAL NETLISTS", named by its
    // sequence and its ZEV lists as given, with nlSelected current.
    void Build(const QStringList& sequence, const QStringList& codes, const QStringList& assembly,
               const QStringList& info, const QString& nlSelected)
    {
        modGlobals::ResetState();
        NewProgram(Path("N.tvf"));
        for (const char* n : {"NL_A", "NL_B", "NL_C", "MANUAL NETLISTS"}) AddNetlist(n);
        CSequenceTable& seq = *modGlobals::g().MainNetlist->SequenceTable;
        // The list is flat, command then parameter, two entries to a row; an odd entry at the end
        // is left out.
        for (int i = 0; i + 1 < sequence.size(); i += 2) {
            const qint16 row = testsupport::AppendRow(seq);
            seq.gridarray.SetValue(row, 1, sequence[i]);
            seq.gridarray.SetValue(row, 2, sequence[i + 1]);
        }
        zev::FeatureCodeList() = codes;
        for (const QString& n : assembly) zev::AssemblyOrderList().Add(n, true);
        for (const QString& n : info) zev::NetlistInfoList().Add(n, "", "S1", 0, false, false);
        QString select = nlSelected;
        modNetlists::SelectNetlist(select);
        // Cleared last, since building the program may itself mark it as changed or show messages.
        // What a test finds afterwards then comes from the call under test.
        modGlobals::ClearDataChanged();
        ports->prompts->shown.clear();
    }
};

TEST_F(NetlistChanges, RenameKeepsEveryPlaceInStep)
{
    // Sequence lines as command, parameter. The lines with a line number or
    // a message as parameter never name a netlist.
    const QStringList sequence{"CONTINUITY", " nl_b ", "TEST", "NL_C", "GOTO", "NL_B", "MESSAGE", "NL_B"};
    // The first code bears the netlist's own name: that name stays.
    const QStringList codes{"NL_B,NL_A, nl_b ", "FC2,NL_C", "NL_B"};
    const QStringList assembly{"NL_A", " Nl_B "};
    const QStringList info{"nl_b", "NL_C"};
    // Builds the expected places for a new name. The key is the name in capitals, while the other
    // places keep its case: "Harness7" has the key "HARNESS7". The feature code "NL_B,NL_A, nl_b "
    // becomes "NL_B,NL_A,Harness7": the first part stays, the third is replaced and loses its
    // blanks.
    auto renamed = [&](const QString& to) {
        const QString key = legacy::UCase(to);
        return NamePlaces{{"MAIN", "NL_A", to, "NL_C", "MANUAL NETLISTS"},
                          {"MAIN", "NL_A", key, "NL_C", "MANUAL NETLISTS"},
                          {"NL_A", to, "NL_C", "MANUAL NETLISTS"},
                          {to, "NL_C", "NL_B", "NL_B"},
                          {"NL_B,NL_A," + to, "FC2,NL_C", "NL_B"},
                          {"NL_A", to},
                          {to, "NL_C"}};
    };
    struct Case {
        const char* name;
        const char* oldName;
        const char* newName;
        const char* result;  // the name it then has; null when refused
    };
    const Case cases[] = {
        {"plain", "NL_B", "NL_X", "NL_X"},
        {"old name in small letters and blanks", " nl_b ", "NL_X", "NL_X"},
        {"new name trimmed, its case kept", "NL_B", "  Harness7 ", "Harness7"},
        {"a change of case alone", "NL_B", "Nl_b", "Nl_b"},
        {"MAIN", "MAIN", "NL_X", nullptr},
        {"the manual netlist", "MANUAL NETLISTS", "NL_X", nullptr},
        {"unknown netlist", "NOPE", "NL_X", nullptr},
        {"name of another netlist", "NL_B", " nl_c ", nullptr},
        {"MAIN's name", "NL_B", "main", nullptr},
        {"reserved name", "NL_B", " manual netlists ", nullptr},
        {"blank name", "NL_B", "  ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(sequence, codes, assembly, info, "NL_B");
        CNetList* netlist = modNetlists::GetNetlist("NL_B");
        const qint32 index = netlist->netlistIndex();
        const NamePlaces before = Capture();

        EXPECT_EQ(modNetlists::RenameNetlist(c.oldName, c.newName), c.result != nullptr);

        ExpectPlaces(Capture(), c.result ? renamed(c.result) : before);
        EXPECT_EQ(modGlobals::g().DataChanged, c.result != nullptr);
        // RenameNetlist reports a refusal only by returning false; the messages about bad names
        // come from the prompt.
        EXPECT_TRUE(Shown().isEmpty());
        // The same netlist, still current, under its new name.
        EXPECT_EQ(modGlobals::g().CurrentNetlist, netlist);
        EXPECT_EQ(netlist->netlistIndex(), index);
        if (c.result) {
            EXPECT_EQ(modNetlists::GetNetlist(c.result), netlist);
            // After a change of case alone the old name still finds the netlist, because look-up
            // ignores case, so this check applies only to a really different name.
            if (legacy::UCase(c.result) != "NL_B") {
                EXPECT_EQ(modNetlists::GetNetlist("NL_B"), nullptr);
            }
        }
    }
}

TEST_F(NetlistChanges, RemoveTakesTheNetlistOutOfEveryList)
{
    // Removing NL_B covers three outcomes: FC1 keeps NL_A, FC2 goes because it selected nothing
    // else, and the code "NL_B" stays because that is its own name, not a selection.
    const QStringList codes{"FC1,NL_A,NL_B", "FC2, nl_b ", "NL_B", "FC3,NL_C"};
    const QStringList assembly{"NL_A", " nl_b ", "NL_B"};
    const QStringList info{"NL_B", "NL_C"};
    const NamePlaces withoutB{{"MAIN", "NL_A", "NL_C", "MANUAL NETLISTS"},
                              {"MAIN", "NL_A", "NL_C", "MANUAL NETLISTS"},
                              {"NL_A", "NL_C", "MANUAL NETLISTS"},
                              {},
                              {"FC1,NL_A", "NL_B", "FC3,NL_C"},
                              {"NL_A", "NL_B"},
                              {"NL_C"}};
    // The codes that selected it are named afterwards.
    const QString told = "Netlist 'NL_B' has been taken out of the feature codes that selected it.\r\n"
                         "Still selecting other netlists: FC1\r\n"
                         "Removed, as they selected no other netlist: FC2";
    struct Case {
        const char* name;
        const char* netlist;
        const char* selected;
        bool removed;
        const char* current;  // the current netlist afterwards
    };
    const Case cases[] = {
        {"another netlist: the current one stays", "NL_B", "NL_C", true, "NL_C"},
        {"the current netlist: MAIN is selected", "NL_B", "NL_B", true, "MAIN"},
        {"name in small letters and blanks", " nl_b ", "NL_B", true, "MAIN"},
        {"MAIN is never removed", "MAIN", "MAIN", false, "MAIN"},
        {"unknown netlist", "NOPE", "NL_B", false, "NL_B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({}, codes, assembly, info, c.selected);
        // Read before the call, while the netlist can still be looked up by name.
        const qint32 index = modNetlists::GetNetlist("NL_B")->netlistIndex();
        const NamePlaces before = Capture();
        // No tab has the index -1, so finding it unchanged afterwards proves that no tab was
        // selected.
        shellPort->selectedTab = -1;

        EXPECT_EQ(modNetlists::RemoveNetlist(c.netlist), c.removed);

        ExpectPlaces(Capture(), c.removed ? withoutB : before);
        EXPECT_EQ(modGlobals::g().DataChanged, c.removed);
        // Nothing is found under the removed index, so the netlists that follow are not renumbered
        // to close the gap.
        EXPECT_EQ(modGlobals::g().NetlistCollection.FindByIndex(index) == nullptr, c.removed);
        // Stops here if the current netlist was lost, because Selected() reads through the
        // pointer.
        ASSERT_NE(modGlobals::g().CurrentNetlist, nullptr);
        EXPECT_EQ(Selected(), c.current);
        // Only a removed current netlist makes the tab of MAIN current.
        const bool mainSelected = c.removed && QString(c.selected) == "NL_B";
        EXPECT_EQ(shellPort->selectedTab, mainSelected ? 0 : -1);
        EXPECT_EQ(Shown(), c.removed ? QStringList{told} : QStringList{});
        if (c.removed) {
            EXPECT_EQ(ports->prompts->shown.last().icon, ports::Icon::Information);
        }
    }
}

// "MANUAL NETLISTS" takes its manual netlists with it: each leaves the ZEV
// lists as a deleted netlist does. Codes that name none of them are not
// mentioned; without a changed code nothing is said.
TEST_F(NetlistChanges, RemovingManualNetlistsTakesItsManualNetlistsOutOfTheZevLists)
{
    // M1 and M2 are the manual netlists. FC1 keeps NL_A, FC2 loses both its netlists and goes, FC3
    // names neither, and the last code is itself called M1 and stays.
    const QStringList codes{"FC1,M1,NL_A", "FC2,m2,M1", "FC3,NL_C", "M1"};
    Build({}, codes, {"M1", "NL_A", "M2"}, {"m1", "NL_C"}, "NL_A");
    // The first column of the code table names the manual netlists; M1 fills two rows and M2 one.
    testsupport::SetRows(*modNetlists::GetNetlist("MANUAL NETLISTS")->CodeTable,
            {{"M1", "NET", "1"}, {"M1", "NET", "2"}, {"M2", "UNC", ""}});

    EXPECT_TRUE(modNetlists::RemoveNetlist("MANUAL NETLISTS"));
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"FC1,NL_A", "FC3,NL_C", "M1"}));
    const NamePlaces now = Capture();
    EXPECT_EQ(now.netlists, (QStringList{"MAIN", "NL_A", "NL_B", "NL_C"}));
    EXPECT_EQ(now.assembly, QStringList{"NL_A"});
    EXPECT_EQ(now.info, QStringList{"NL_C"});
    EXPECT_EQ(Shown(), QStringList{"The manual netlists of 'MANUAL NETLISTS' have been taken out of the feature "
                                   "codes that selected them.\r\n"
                                   "Still selecting other netlists: FC1\r\n"
                                   "Removed, as they selected no other netlist: FC2"});

    // No feature code selects NL_B, so removing it shows no message; the earlier one is cleared
    // first so that it is not counted.
    ports->prompts->shown.clear();
    EXPECT_TRUE(modNetlists::RemoveNetlist("NL_B"));
    EXPECT_TRUE(Shown().isEmpty());
}


// ------------------------------------------------ as many netlists as a file holds

class NetlistLimit : public ProgramFileTest {
protected:
    // Starts from an empty state marked as open, so whatever a test finds afterwards came from the
    // file. The tests expect 6 for a file read whole and 7 for one refused. The copy is needed
    // because the reader takes the path by reference.
    int Read(const QString& path)
    {
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        QString p = path;
        return modFileManagement::ReadProgramFile(p);
    }
    // Does not reset the state: it saves the program now in memory.
    int Write(const QString& path)
    {
        QString p = path;
        return modFileManagement::WriteProgramFile(p);
    }
    // The netlists, the netlist table and the current netlist.
    static QStringList State()
    {
        // Sums up a very large program in a few lines: the counts, the last table row, the current
        // netlist and the last one. An add that was only half undone would show in one of them.
        auto& g = modGlobals::g();
        QStringList out;
        out << QString("netlists %1 rows %2").arg(g.NetlistCollection.Count()).arg(g.MainNetlist->gridarray.RowCount());
        const RowStore& t = g.MainNetlist->gridarray;
        // The last row is read only if there is one.
        if (t.RowCount() > 0)
            out << legacy::ToText(t.Value(t.UpperBound(1), 0)) + "|" + legacy::ToText(t.Value(t.UpperBound(1), 1));
        out << "current " + g.CurrentNetlist->NetlistName();
        // The collection counts from 1, so the item at Count() is the last.
        out << "last " + g.NetlistCollection.Item(g.NetlistCollection.Count())->NetlistName();
        return out;
    }
};

TEST_F(NetlistLimit, AFileListingAsManyNetlistsAsOneRecordHoldsReadsAndSavesWhole)
{
    const QString path = Path("FULL.tvf");
    ASSERT_TRUE(testsupport::WriteNetlistListFile(path, {testsupport::NetlistNames(32767)}, {0, 1, 32767}));
    ASSERT_EQ(Read(path), 6) << Shown().join('\n').toStdString();
    // 32767 listed netlists and MAIN make 32768. The table has no row for MAIN and so stays at
    // 32767.
    ASSERT_EQ(modGlobals::g().NetlistCollection.Count(), 32768);
    EXPECT_EQ(modGlobals::g().MainNetlist->gridarray.RowCount(), 32767);
    EXPECT_EQ(modNetlists::NetlistRoom(), 0);
    EXPECT_EQ(modNetlists::GetNetlist("NL32767")->PinTable->RowCount(), 1);
    EXPECT_EQ(modNetlists::GetNetlist("NL32767")->netlistIndex(), 32767);

    // Saved and read again, every netlist is where it was.
    ASSERT_EQ(Write(path), 6) << Shown().join('\n').toStdString();
    // Reading resets the state first, so the checks below see what was saved and not what was left
    // in memory.
    ASSERT_EQ(Read(path), 6) << Shown().join('\n').toStdString();
    const auto& coll = modGlobals::g().NetlistCollection;
    ASSERT_EQ(coll.Count(), 32768);
    EXPECT_EQ(coll.Item(32768)->NetlistName(), "NL32767");
    EXPECT_EQ(legacy::ToText(modNetlists::GetNetlist("NL32767")->PinTable->gridarray.Value(1, 0)), "J32767");
    EXPECT_EQ(legacy::ToText(modNetlists::GetNetlist("NL1")->PinTable->gridarray.Value(1, 0)), "J1");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(NetlistLimit, ANetlistPastTheLimitIsRefusedBeforeAnythingChanges)
{
    const QString path = Path("FULL.tvf");
    ASSERT_TRUE(testsupport::WriteNetlistListFile(path, {testsupport::NetlistNames(32767)}));
    ASSERT_EQ(Read(path), 6);
    const QStringList before = State();
    const QString refusal = "No more netlists can be added: a program holds at most 32767 netlists besides MAIN.";

    struct Case {
        const char* name;
        // Each case carries its own way of adding, so all of them go through the same checks.
        std::function<void()> add;
    };
    const Case cases[] = {
        {"the program's own add", [] {
             QString n = "ONE MORE";
             modNetlists::AddNetlist(n);
         }},
        {"the main window's add", [] {
             // Set and cleared inside the case, so the next case does not go through this hook.
             modGlobals::hooks().AddNetlist = [](QString& n) { modNetlists::AddNetlistHeadless(n); };
             QString n = "ONE MORE";
             modNetlists::AddNetlist(n);
             modGlobals::hooks().AddNetlist = nullptr;
         }},
        {"the manual netlist", [] {
             // The manual netlist counts towards the limit like the others.
             QString n = modNetlists::ManualName;
             modNetlists::AddNetlist(n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports->prompts->shown.clear();
        c.add();
        EXPECT_EQ(State(), before);
        EXPECT_EQ(modNetlists::GetNetlist("ONE MORE"), nullptr);
        ASSERT_EQ(Shown(), QStringList{refusal});
        EXPECT_EQ(ports->prompts->shown[0].icon, ports::Icon::Exclamation);
    }

    // With one netlist gone there is room for one again.
    ASSERT_TRUE(modNetlists::RemoveNetlist("NL20000"));
    EXPECT_NE(AddNetlist("ONE MORE"), nullptr);
    EXPECT_EQ(modNetlists::GetNetlist("ONE MORE")->netlistIndex(), 20000);
    EXPECT_EQ(modNetlists::NetlistRoom(), 0);
}

TEST_F(NetlistLimit, AFileListingMoreNetlistsThanAProgramHoldsIsRefused)
{
    // Two netlist records, each within a record's limit, together past it.
    const QString path = Path("TWICE.tvf");
    // 20000 and 12768 names make 32768, one more than the limit. The second record is refused as a
    // whole: the message gives all 12768 as not added, not just the one in excess.
    ASSERT_TRUE(testsupport::WriteNetlistListFile(
        path, {testsupport::NetlistNames(20000), testsupport::NetlistNames(12768, 20001)}));
    EXPECT_EQ(Read(path), 7);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown()[0], "12768 netlists cannot be added: a program holds at most 32767 netlists besides MAIN, and "
                          "this one has 20000.");
    EXPECT_EQ(ports->prompts->shown[0].title, "Abort File Read");
    // Read() had set this to true, so the refusal itself closed the program; MAIN is gone as well,
    // and nothing half-read remains.
    EXPECT_FALSE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(modGlobals::g().MainNetlist, nullptr);

    // One netlist fewer is whole.
    ASSERT_TRUE(testsupport::WriteNetlistListFile(
        path, {testsupport::NetlistNames(20000), testsupport::NetlistNames(12767, 20001)}));
    ports->prompts->shown.clear();
    EXPECT_EQ(Read(path), 6);
    // 20000 + 12767 = 32767 netlists, and MAIN makes 32768: exactly the limit, reached with two
    // records.
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 32768);
}

}  // namespace
