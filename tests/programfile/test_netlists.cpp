// The netlist collection's rules: look-up, selection, names and deletion.
#include "programfile_support.h"

using namespace pftest;

namespace {

class Netlists : public ProgramFileTest {
protected:
    void SetUp() override
    {
        ProgramFileTest::SetUp();
        NewProgram(Path("N.tvf"));
    }
    QString Selected() const { return modGlobals::g().CurrentNetlist->NetlistName(); }
};

TEST_F(Netlists, LookUpIgnoresCaseButNotBlanks)
{
    AddNetlist("Netlist2");
    EXPECT_EQ(modNetlists::GetNetlist("main"), modGlobals::g().MainNetlist);
    EXPECT_EQ(modNetlists::GetNetlist(" MAIN"), nullptr);
    EXPECT_NE(modNetlists::GetNetlist("NETLIST2"), nullptr);
    EXPECT_EQ(modNetlists::GetNetlist(""), nullptr);
}

TEST_F(Netlists, SelectionTrimsNamesAndSetsTools)
{
    AddNetlist("NETLIST2");
    CNetList* manual = AddNetlist("MANUAL NETLISTS");
    manual->netlistType = 1;

    QString name = "  netlist2 ";
    modNetlists::SelectNetlist(name);
    EXPECT_EQ(name, "NETLIST2");
    EXPECT_EQ(Selected(), "NETLIST2");
    EXPECT_TRUE(shellPort->tabTools);
    EXPECT_EQ(shellPort->selectedTab, 1);

    QString main = "MAIN";
    modNetlists::SelectNetlist(main);
    EXPECT_EQ(main, "MAIN");
    EXPECT_FALSE(shellPort->tabTools);

    QString m = "manual netlists";
    modNetlists::SelectNetlist(m);
    EXPECT_EQ(Selected(), "MANUAL NETLISTS");
    EXPECT_FALSE(shellPort->tabTools);
    EXPECT_TRUE(manual->CodeTable->TableForm->IsVisible());
    EXPECT_TRUE(manual->FixtureTable->TableForm->IsVisible());

    QString missing = "NOPE";
    modNetlists::SelectNetlist(missing);
    EXPECT_EQ(Shown(), QStringList{"Netlist Not Found!"});
    EXPECT_EQ(Selected(), "MANUAL NETLISTS");
    EXPECT_EQ(modNetlists::GetNetlistTabIndex("nope"), -1);
    EXPECT_EQ(modNetlists::GetNetlistTabIndex(" netlist2"), 1);
}

TEST_F(Netlists, NewNameIsProposedAndReservedNamesRefused)
{
    AddNetlist("MANUAL NETLISTS");
    // "manual netlists" in small letters and with blanks is reserved too;
    // "main" exists; then a good name.
    shellPort->typed = {" manual netlists ", "main", "  Harness "};
    shellPort->link = false;
    QString empty;
    EXPECT_EQ(modNetlists::PromptNewNetlistName(empty), "Harness");
    EXPECT_EQ(shellPort->proposals.first(), "Netlist2");
    EXPECT_EQ(Shown(), (QStringList{"Netlist Name is Reserved!", "Netlist Exists!"}));
    EXPECT_EQ(ports->prompts->shown[0].icon, ports::Icon::Exclamation);
    EXPECT_FALSE(modGlobals::g().LinkFixtureToMain);

    // Cancel gives nothing, and the option is still taken.
    shellPort->link = true;
    EXPECT_EQ(modNetlists::PromptNewNetlistName(empty), "");
    EXPECT_TRUE(modGlobals::g().LinkFixtureToMain);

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
    shellPort->typed = {"other", "NEWNAME"};
    QString name = "NETLIST1";
    EXPECT_EQ(modNetlists::PromptNewNetlistName(name), "NEWNAME");
    EXPECT_EQ(Shown(), QStringList{"Netlist Exists!"});
}

TEST_F(Netlists, NameKeys)
{
    struct Case {
        char typed;
        bool capitals;
        int result;
    };
    const Case cases[] = {{' ', false, 0}, {'!', false, 0}, {'"', false, 0}, {'\'', true, 0}, {'-', false, '-'},
                          {'_', true, '_'}, {'a', true, 'A'}, {'a', false, 'a'}, {'z', true, 'Z'}, {'7', true, '7'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(modNetlists::FilterNameKey(c.typed, c.capitals), c.result);
    }
}

TEST_F(Netlists, DeleteOffersNeitherMainNorManualAndRespectsTheSequence)
{
    AddNetlist("N1");
    AddNetlist("MANUAL NETLISTS");
    AddNetlist("N2");
    shellPort->deleteAnswer = "";  // Cancel or a frame close
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(shellPort->offered, (QStringList{"N1", "N2"}));

    auto& seq = *modGlobals::g().MainNetlist->SequenceTable;
    seq.ReDimGrid(1, seq.gridColumns);
    seq.gridarray.SetValue(1, 2, " n1 ");
    shellPort->deleteAnswer = "N1";
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(Shown(), QStringList{"All occurrences of 'N1' in the Sequence Table must be \r\nremoved before deleting 'N1'."});

    shellPort->deleteAnswer = "N2";
    EXPECT_EQ(modNetlists::DeleteNetlist(), "N2");
    shellPort->deleteAnswer = "MANUAL NETLISTS";
    EXPECT_EQ(modNetlists::DeleteNetlist(), "");
    EXPECT_EQ(Shown().last(), "Manual Netlist must be deselected in File|Properties!");
}

TEST_F(Netlists, AddNetlistGoesThroughTheShellHookWhenSet)
{
    QStringList seen;
    modGlobals::hooks().AddNetlist = [&](QString& n) {
        seen << n;
        modNetlists::AddNetlistHeadless(n);
    };
    CNetList* n = AddNetlist(" N9 ");
    modGlobals::hooks().AddNetlist = nullptr;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(seen, QStringList{" N9 "});
    EXPECT_EQ(n->NetlistName(), "N9");
    EXPECT_EQ(n->netlistIndex(), 1);
    EXPECT_EQ(Selected(), "N9");
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->gridarray.Value(1, 1)), "N9");
}

}  // namespace
