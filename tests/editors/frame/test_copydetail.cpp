// "Copy Table from Other Tab": the command's refusals, the netlists offered,
// and the copy itself (row count, netlist column, empty source, Cancel).
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmSpliceTable.h"
#include "core/CommandRegistry.h"
#include "simpletablestest.h"

#include <QLabel>
#include <QListWidget>

namespace {

using simpletest::SimpleTablesTest;

// Copies a splice table from one netlist into another through frmCopyDetail and looks at what the
// rows, the prompts and the change flag show afterwards. SetUp leaves three netlists, MAIN with
// ten splices, NET1 with three and MANUAL NETLISTS, and a window on MAIN's splices as the
// destination. The refusal tests call CopyAllowed or the registered command; the others build the
// dialog on that window, call SelectTab to fill its list, pick a row and press OK or Cancel. The
// current netlist and the change flag live in modGlobals, outside the fixture.
class CopyDetailTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        // A plain window for the fixture table, which has no window here.
        editors::registerTableWindow(tblFixture, [](CTable& t) -> std::unique_ptr<ITableWindow> {
            TableWindowDescriptor d;
            d.objectName = "frmFixtureTable";
            d.caption = "Fixture Connections";
            return std::make_unique<TableEditorTemplate>(t, d);
        });
        net1 = AddNetlist("NET1", 1);
        AddNetlist("MANUAL NETLISTS", 2);
        // NET1's rows carry 1 in column 3 and MAIN's carry 0, so a copied row that kept its old
        // netlist would show up as 1.
        for (const char* wire : {"A", "B", "C"}) AddRow(*net1->SpliceTable, {7, wire, 0, 1});
        for (int i = 1; i <= 10; ++i) AddRow(*main->SpliceTable, {i, QString("M%1").arg(i), 0, 0});
        dest = WindowOf<frmSpliceTable>(*main->SpliceTable);
        ASSERT_NE(dest, nullptr);
    }
    void TearDown() override
    {
        // The registration is not held by the fixture object, so it is withdrawn here before the
        // base class tears down.
        editors::registerTableWindow(tblFixture, nullptr);
        SimpleTablesTest::TearDown();
    }
    CNetList* net1 = nullptr;
    frmSpliceTable* dest = nullptr;
};

TEST_F(CopyDetailTest, RefusalsOfTheCommand)
{
    struct Case {
        const char* name;
        // A function rather than a widget, so that the linked fixture case changes the globals
        // when its turn comes and not while the array is built.
        std::function<QWidget*()> active;
        const char* message;
    };
    const Case cases[] = {
        {"no window", [] { return nullptr; }, "Table must be selected to copy into."},
        {"colours", [this] { return dynamic_cast<QWidget*>(main->ColorTable->TableForm.get()); },
         "Table selected can not be copied into."},
        {"test parameters", [this] { return dynamic_cast<QWidget*>(main->TestParameterTable->TableForm.get()); },
         "Table selected can not be copied into."},
        {"sequence list", [this] { return dynamic_cast<QWidget*>(main->SequenceListTable->TableForm.get()); },
         "Table selected can not be copied into."},
        {"linked fixture",
         [this] {
             modGlobals::g().CurrentNetlist = net1;
             net1->FixtureTable->gridMain = true;
             return dynamic_cast<QWidget*>(net1->FixtureTable->TableForm.get());
         },
         "Table selected can only be copied into in MAIN tab."},
    };
    for (const Case& c : cases) {
        // Emptied per case, so that the size check counts the prompts of this case alone.
        ports.prompts->shown.clear();
        EXPECT_FALSE(frmCopyDetail::CopyAllowed(c.active())) << c.name;
        ASSERT_EQ(ports.prompts->shown.size(), 1) << c.name;
        EXPECT_EQ(ports.prompts->lastText(), c.message) << c.name;
        EXPECT_EQ(ports.prompts->lastTitle(), "Abort Operation") << c.name;
        EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical) << c.name;
    }
    // The linked fixture case left NET1 current, so MAIN is put back before the allowed case is
    // tried.
    modGlobals::g().CurrentNetlist = main;
    EXPECT_TRUE(frmCopyDetail::CopyAllowed(dest));
}

TEST_F(CopyDetailTest, OneNetlistIsRefusedThroughTheCommand)
{
    // Take hands over the netlist and reset destroys it, so net1 dangles from here on; with both
    // gone MAIN is the one netlist left.
    modGlobals::g().NetlistCollection.Take(net1).reset();
    modGlobals::g().NetlistCollection.Take(modGlobals::g().NetlistCollection.Find("MANUAL NETLISTS")).reset();
    Activate(dest);
    commands::run("ID_CopyTablefromOtherTab");
    EXPECT_EQ(ports.prompts->lastText(), "Multiple netlists must exist to enable Copy.");
}

TEST_F(CopyDetailTest, OffersEveryNetlistButManual)
{
    frmCopyDetail d(dest);
    d.SelectTab();
    QStringList names;
    for (int i = 0; i < d.lstTab->count(); ++i) names << d.lstTab->item(i)->text();
    EXPECT_EQ(names, (QStringList{"MAIN", "NET1"}));
    EXPECT_EQ(d.lstTab->currentRow(), 0);
    EXPECT_EQ(d.windowTitle(), "Select Tab to Copy From");
}

TEST_F(CopyDetailTest, CopyReplacesTheRowsAndGivesThemTheDestinationNetlist)
{
    frmCopyDetail d(dest);
    d.SelectTab();
    // Row 0 is MAIN and row 1 is NET1.
    d.lstTab->setCurrentRow(1);
    d.OKButton_Click();
    EXPECT_EQ(Column(*main->SpliceTable, 1), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Column(*main->SpliceTable, 3), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(modGlobals::g().DataChanged);
    EXPECT_EQ(dest->grid().model()->storeRows(), 3);

    // Into a smaller table: the rows beyond its old count get the netlist too.
    main->SpliceTable->ReDimGrid(1, main->SpliceTable->gridColumns);
    frmCopyDetail again(dest);
    again.SelectTab();
    again.lstTab->setCurrentRow(1);
    again.OKButton_Click();
    EXPECT_EQ(Column(*main->SpliceTable, 3), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(net1->copyTable, nullptr);
}

TEST_F(CopyDetailTest, EmptySourceAndCancelChangeNothing)
{
    net1->SpliceTable->ReDimGrid(0, net1->SpliceTable->gridColumns);
    frmCopyDetail d(dest);
    d.SelectTab();
    d.lstTab->setCurrentRow(1);
    d.OKButton_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Table selected does not contain any data");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort Copy");
    EXPECT_EQ(main->SpliceTable->RowCount(), 10);

    // The same dialog goes on after the refused OK, so the flag check below covers both the
    // refusal and Cancel.
    d.CancelButton_Click();
    EXPECT_EQ(main->SpliceTable->RowCount(), 10);
    EXPECT_FALSE(modGlobals::g().DataChanged);
}

}  // namespace
