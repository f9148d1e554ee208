// The Find dialog: row by row through one column, all columns, connector
// and pin together, the end messages and the remembered search.
#include "editors/frame/frmFind.h"
#include "editors/frame/frmSpliceTable.h"
#include "simpletablestest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using simpletest::SimpleTablesTest;

// Presses Find Next in frmFind and reads the hit from the grid's bookmark, a row number counted
// from 1. The dialog is built on one of two windows, splices or pins, and its column box and texts
// are set as a user would set them; a further press with the same text goes on behind the last
// hit. When no hit is left the search ends in one of the two messages below, depending on whether
// it had found something before.
const QString kFinished = "TAVO 6.0 has finished searching the table.";
const QString kNotFound = "TAVO 6.0 has finished searching the table. The search item was not found.";

class FindTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        // frmFind hands out these texts by reference and a new dialog starts from them; left
        // alone, the last test's search would fill the next dialog.
        frmFind::FindWhatText().clear();
        frmFind::FindPinsText().clear();
        frmFind::FindColumnChoice().clear();
        editors::registerTableWindow(tblPin, [](CTable& t) -> std::unique_ptr<ITableWindow> {
            TableWindowDescriptor d;
            d.objectName = "frmPinTable";
            d.caption = "Pins";
            return std::make_unique<TableEditorTemplate>(t, d);
        });
        SimpleTablesTest::SetUp();
        splices = WindowOf<frmSpliceTable>(*main->SpliceTable);
        pins = WindowOf<TableEditorTemplate>(*main->PinTable);
        ASSERT_NE(splices, nullptr);
        ASSERT_NE(pins, nullptr);
    }
    void TearDown() override
    {
        editors::registerTableWindow(tblPin, nullptr);
        SimpleTablesTest::TearDown();
    }
    frmSpliceTable* splices = nullptr;
    TableEditorTemplate* pins = nullptr;
};

TEST_F(FindTest, StopsAtEachHitThenFinishes)
{
    for (int i = 1; i <= 12; ++i) AddRow(*main->SpliceTable, {i, (i == 4 || i == 9) ? "WX" : QString("W%1").arg(i)});
    splices->grid().reopen(1);
    frmFind f(splices);
    EXPECT_EQ(f.windowTitle(), "Find in Splices Table");
    f.cmbColumn->setCurrentText("Wire");
    f.txtFindWhat->setText("WX");

    f.cmdFindNext_Click();
    EXPECT_EQ(splices->grid().bookmark(), 4);
    // The grid scrolls so that two rows stay above the hit: 4 - 2 = 2, and 7 for the hit in row 9.
    // At the top it stops at row 1, as the search for W1 below shows.
    EXPECT_EQ(splices->grid().firstRow(), 2);
    f.cmdFindNext_Click();
    EXPECT_EQ(splices->grid().bookmark(), 9);
    EXPECT_EQ(splices->grid().firstRow(), 7);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
    f.cmdFindNext_Click();
    EXPECT_EQ(ports.prompts->lastText(), kFinished);
    EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Information);
    EXPECT_EQ(splices->grid().bookmark(), 9);

    // Typing restarts the search at row 1.
    f.txtFindWhat->setText("W1");
    f.cmdFindNext_Click();
    EXPECT_EQ(splices->grid().bookmark(), 1);
    EXPECT_EQ(splices->grid().firstRow(), 1);
}

TEST_F(FindTest, NotFoundEmptyTableAndLastRow)
{
    frmFind empty(splices);
    empty.txtFindWhat->setText("W1");
    empty.cmdFindNext_Click();
    EXPECT_EQ(ports.prompts->lastText(), kNotFound);

    for (int i = 1; i <= 3; ++i) AddRow(*main->SpliceTable, {i, QString("W%1").arg(i)});
    splices->grid().reopen(1);
    frmFind f(splices);
    f.txtFindWhat->setText("NOPE");
    f.cmdFindNext_Click();
    EXPECT_EQ(ports.prompts->lastText(), kNotFound);

    f.txtFindWhat->setText("W3");
    ports.prompts->shown.clear();
    f.cmdFindNext_Click();
    EXPECT_EQ(splices->grid().bookmark(), 3);
    f.cmdFindNext_Click();
    EXPECT_EQ(Texts(), QStringList{kFinished});
}

TEST_F(FindTest, AllTakesTheEarliestRowOfAnyColumn)
{
    for (int i = 1; i <= 8; ++i) AddRow(*main->PinTable, {QString("C%1").arg(i), QString::number(i), "X"});
    // The two hits lie in different columns, row 5 in column 0 and row 7 in column 2; the search
    // must give them in row order.
    main->PinTable->gridarray.SetValue(7, 2, "V");
    main->PinTable->gridarray.SetValue(5, 0, "V");
    pins->grid().reopen(1);
    frmFind f(pins);
    EXPECT_EQ(f.cmbColumn->currentText(), "All");
    f.txtFindWhat->setText("V");
    f.cmdFindNext_Click();
    EXPECT_EQ(pins->grid().bookmark(), 5);
    f.cmdFindNext_Click();
    EXPECT_EQ(pins->grid().bookmark(), 7);
}

TEST_F(FindTest, ConnectorAndPinTogether)
{
    for (int i = 1; i <= 8; ++i) AddRow(*main->PinTable, {QString("C%1").arg(i), "1", "X"});
    auto& rows = main->PinTable->gridarray;
    // Rows 3 and 6 both hold P1, but only row 6 also holds pin 2, so row 3 is half a match and has
    // to be passed over.
    rows.SetValue(3, 0, "P1");
    rows.SetValue(6, 0, "P1");
    rows.SetValue(6, 1, "2");
    pins->grid().reopen(1);
    frmFind f(pins);
    f.cmbColumn->setCurrentText("Connector/Pin");
    // isHidden and not isVisible: the dialog itself is not shown, so isVisible would be false for
    // its children in either case.
    EXPECT_FALSE(f.txtPins->isHidden());
    f.txtFindWhat->setText("P1");
    f.txtPins->setText("2");
    f.cmdFindNext_Click();
    EXPECT_EQ(pins->grid().bookmark(), 6);

    // Now P1 stands beside pin 1 in rows 3 and 6, and pin 2 beside C4 in row 4: both values exist,
    // but in no common row.
    rows.SetValue(6, 1, "1");
    rows.SetValue(4, 1, "2");
    frmFind g(pins);
    g.txtPins->setText("2");
    g.cmdFindNext_Click();
    EXPECT_EQ(ports.prompts->lastText(), kNotFound);
}

TEST_F(FindTest, ReopenedDialogRemembersTheSearch)
{
    {
        frmFind f(pins);
        f.cmbColumn->setCurrentText("Connector/Pin");
        f.txtFindWhat->setText("J1");
        f.txtPins->setText("3");
    }
    frmFind again(pins);
    EXPECT_EQ(again.txtFindWhat->text(), "J1");
    EXPECT_EQ(again.txtPins->text(), "3");
    EXPECT_EQ(again.cmbColumn->currentText(), "Connector/Pin");
    frmFind other(splices);
    EXPECT_EQ(other.cmbColumn->currentText(), "All") << "the splices window has no such choice";
    EXPECT_EQ(other.cmbColumn->count(), 2);
}

TEST_F(FindTest, FindCommandOpensTheDialogForTheActiveWindow)
{
    Activate(splices);
    splices->cmdFind_Click();
    ASSERT_NE(frmFind::instance(), nullptr);
    EXPECT_EQ(frmFind::instance()->target(), splices);
    // The command left the dialog open, reachable through instance(); it goes before TearDown
    // closes down the window it searches.
    delete frmFind::instance();
}

}  // namespace
