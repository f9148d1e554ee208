// The commands on the current netlist's table windows and the sequence test.
#include "tabs_fixture.h"
#include "core/TablePrinter.h"
#include "shell/modTableWindows.h"
#include "shell/modToolStates.h"

using namespace shelltest;

namespace {

// Checks that showing and hiding table windows acts on the selected netlist alone, that printing
// the active child either reaches the installed printer or raises one message, and that the
// sequence query follows its tool's state. The fixture's helpers give a table rows and read back
// window visibility and two window tools, so a test arranges netlists, runs a command by toolbar
// click or straight through modTableWindows, then compares. The printer callback is held outside
// the fixture, so the print test installs its own and clears it at the end.
class TableWindows : public TabsTest {
protected:
    // Passes rows as the grid's new row dimension, not as an increase on the present count, and
    // keeps the column count. The value is narrowed to qint16, so it must stay within 32767.
    void AddRows(CNetList* n, qint16 table, int rows)
    {
        CTable* t = n->GetTable(table);
        t->ReDimGrid(qint16(rows), t->gridColumns);
    }
    bool Shown(CNetList* n, qint16 table) const { return n->GetTable(table)->TableForm->IsVisible(); }
    // True only with both tools enabled, so an expectation of false is already met when one of
    // them is off.
    bool WindowToolsOn() const { return tools->Enabled("ID_Cascade") && tools->Enabled("ID_TileVertically"); }
};

// A table window as the main window's active child.
class FakeTableWidget : public QWidget, public NullTableWindow {
public:
    // The QWidget base lets it be passed as the active child; the other base carries the table,
    // which a plain QWidget lacks.
    explicit FakeTableWidget(CTable* t) : NullTableWindow(t) {}
};

TEST_F(TableWindows, ViewAllShowsTheNonEmptyTablesOfTheCurrentNetlistOnly)
{
    Add({"NL_A", "NL_B"});
    CNetList* a = modNetlists::GetNetlist("NL_A");
    CNetList* b = modNetlists::GetNetlist("NL_B");
    for (CNetList* n : {a, b}) {
        // Both netlists get the same rows, so a command that ignored the current netlist would be
        // caught on b.
        AddRows(n, tblConnector, 2);
        AddRows(n, tblPin, 1);
    }
    Select("NL_A");
    main->MainToolbars_ToolClick("ID_ViewAllTables");
    EXPECT_TRUE(Shown(a, tblConnector));
    EXPECT_TRUE(Shown(a, tblPin));
    for (qint16 id : {tblWire, tblSplice, tblComponent, tblGroups, tblFixture, tblReversible, tblSwitches})
        EXPECT_FALSE(Shown(a, id)) << id;
    // The same tables of another netlist stay as they were.
    EXPECT_FALSE(Shown(b, tblConnector));
    EXPECT_FALSE(Shown(b, tblPin));
    EXPECT_TRUE(WindowToolsOn());

    main->MainToolbars_ToolClick("ID_HideAllTables");
    EXPECT_FALSE(Shown(a, tblConnector));
    EXPECT_FALSE(Shown(a, tblPin));
    EXPECT_FALSE(WindowToolsOn());
    EXPECT_FALSE(tools->Enabled("ID_AddLine"));
}

TEST_F(TableWindows, ViewAllInEmptyAndSpecialNetlists)
{
    struct Case {
        const char* name;
        const char* netlist;
        bool linkToMain;
        QList<qint16> shown;
    };
    const Case cases[] = {
        {"all tables empty: nothing", "NL_EMPTY", false, {}},
        {"linked to MAIN: the empty fixture", "NL_LINKED", true, {tblFixture}},
        {"MANUAL NETLISTS: fixture and code", "MANUAL NETLISTS", true, {tblFixture, tblCode}},
    };
    for (const Case& c : cases) {
        Add({c.netlist});
        CNetList* n = modGlobals::g().CurrentNetlist;
        n->FixtureTable->gridMain = c.linkToMain;
        // Each case starts with its windows hidden and the tools off, so what is on afterwards
        // comes from ViewAllTables. For NL_LINKED only tblFixture may then be visible, and since
        // that list is not empty the window tools must be on.
        for (ITableWindow* w : n->Windows()) w->Hide();
        modToolStates::DisableWindowTools();
        modTableWindows::ViewAllTables();
        // An id may have no table, or one belonging to another netlist; both are skipped because
        // this netlist does not decide their visibility.
        for (qint16 id = 1; id <= 15; ++id) {
            if (n->GetTable(id) && n->GetTable(id)->netlist() == n) {
                EXPECT_EQ(Shown(n, id), c.shown.contains(id)) << c.name << " table " << id;
            }
        }
        EXPECT_EQ(WindowToolsOn(), !c.shown.isEmpty()) << c.name;
    }
}

TEST_F(TableWindows, PrintActiveTablePrintsWithoutADialogOrSaysWhyNot)
{
    Add({"NL_A"});
    CTable* wires = modGlobals::g().CurrentNetlist->WireTable.get();
    QList<CTable*> printed;
    bool fail = false;
    // The callback refers to the locals, so setting fail later changes what the next print does
    // without installing it again.
    core::installTablePrinter([&](CTable& t) {
        if (fail) throw std::runtime_error("printer offline");
        printed.append(&t);
    });
    FakeTableWidget window(wires);
    QWidget tabBarLike;

    modTableWindows::PrintActiveTable(&window);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], wires);
    EXPECT_TRUE(prompts().shown.isEmpty());

    // A failed print of the table found says why it failed.
    struct Case {
        const char* name;
        QWidget* active;
        bool fails;
        bool noPrinter = false;
        // Three of the four cases share this text; only the throwing printer replaces it, with the
        // exception's own message.
        const char* text = "Table/List not found or not selected.";
    };
    const Case cases[] = {{"no child window", nullptr, false},
                          {"a window without a table", &tabBarLike, false},
                          {"the printer fails", &window, true, false, "printer offline"},
                          {"no table printer installed", &window, false, true}};
    for (const Case& c : cases) {
        prompts().shown.clear();
        fail = c.fails;
        // The printer is not installed again inside the loop, so this case has to stay last.
        if (c.noPrinter) core::installTablePrinter(nullptr);
        modTableWindows::PrintActiveTable(c.active);
        ASSERT_EQ(prompts().shown.size(), 1) << c.name;
        EXPECT_EQ(prompts().lastText(), QString(c.text)) << c.name;
        EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Exclamation) << c.name;
        EXPECT_EQ(prompts().lastTitle(), QString("TAVO 6.0")) << c.name;
    }
    core::installTablePrinter(nullptr);
}

TEST_F(TableWindows, SequenceIsDisplayedExactlyWhenItsToolIsOn)
{
    // Both states are set explicitly, so the result does not depend on how the tool starts.
    tools->SetState("ID_Sequence", 0);
    EXPECT_FALSE(modTableWindows::IsSequenceTableDisplayed());
    tools->SetState("ID_Sequence", 1);
    EXPECT_TRUE(modTableWindows::IsSequenceTableDisplayed());
}

}  // namespace
