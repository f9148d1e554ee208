// The test parameters window: values shown with two decimals, refused
// characters, fixed rows, and checks that leave CheckFailed alone.
#include "editors/frame/frmTestParameterTable.h"
#include "platform/grid/TableGridView.h"
#include "simpletablestest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

using simpletest::SimpleTablesTest;

class TestParameterWindowTest : public SimpleTablesTest {
protected:
    void SetUp() override
    {
        SimpleTablesTest::SetUp();
        table = main->TestParameterTable.get();
        w = WindowOf<frmTestParameterTable>(*table);
        ASSERT_NE(w, nullptr);
        table->ReDimGrid(2, table->gridColumns);
        table->AddRecord_v1(1, 1, 5, 1, 2.5, 3, 0, 0);
        table->AddRecord_v1(2, 2, 12.5, 0.5, 1, 1, 0, 0);
        w->grid().reopen(1);
    }
    CTestParameterTable* table = nullptr;
    frmTestParameterTable* w = nullptr;
};

TEST_F(TestParameterWindowTest, ValuesShowTwoDecimals)
{
    EXPECT_EQ(w->gridModel().data(w->gridModel().index(0, 1)).toString(), "5.00");
    EXPECT_EQ(w->gridModel().data(w->gridModel().index(1, 1)).toString(), "12.50");
    EXPECT_EQ(w->gridModel().columns()[1].caption, "Test Voltage");
    EXPECT_TRUE(w->gridModel().columns()[0].locked) << "the index numbers are not edited";
}

TEST_F(TestParameterWindowTest, RefusedCharactersBeepAndTypeNothing)
{
    w->grid().moveTo(1, 1);
    for (int ch : {' ', '!', '"', '\''}) {
        int key = ch;
        w->Form_KeyPress(key);
        EXPECT_EQ(key, 0) << ch;
    }
    EXPECT_EQ(ports.beeper->beeps, 4);
    int digit = '7';
    w->Form_KeyPress(digit);
    EXPECT_EQ(digit, '7');
}

TEST_F(TestParameterWindowTest, StructureChangesAreRefused)
{
    int key = vbkeys::End;
    w->TDBGrid1_KeyDown(key, vbkeys::CtrlMask | vbkeys::ShiftMask);
    w->cmdInsert_Click();
    w->cmdDelete_Click();
    EXPECT_EQ(Texts(), (QStringList{"Add line not permitted in Test Parameter table",
                                    "Insert line not permitted in Test parameter table",
                                    "Delete line not permitted in Test Parameter table"}));
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_FALSE(w->ClearTable());
    EXPECT_FALSE(w->PasteLines());
    EXPECT_FALSE(w->gridModel().allowAddNew());
}

TEST_F(TestParameterWindowTest, ShortcutsDoNothingWhileEditing)
{
    Type(*w, 1, 1, "6");
    int key = vbkeys::End;
    w->TDBGrid1_KeyDown(key, vbkeys::CtrlMask);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(TestParameterWindowTest, RefusedValueKeepsTheCellAndCheckFailedAlone)
{
    Type(*w, 1, 1, "99");
    EXPECT_FALSE(w->grid().moveTo(1, 2));
    EXPECT_EQ(ports.prompts->shown.size(), 1) << "the table's message only";
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    EXPECT_EQ(w->grid().col(), 1);

    PressEscape(*w);
    Type(*w, 1, 1, "6");
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_DOUBLE_EQ(table->gridarray.Value(1, 1).toDouble(), 6.0);
}

}  // namespace

namespace {

TEST_F(TestParameterWindowTest, KeysInTheShownGrid)
{
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(w->grid().col(), 1) << "the cursor starts in the first value column";
    QTest::keyClicks(view, " 7!");
    auto* editor = qobject_cast<QLineEdit*>(view->cellEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
    EXPECT_EQ(ports.beeper->beeps, 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ports.prompts->lastText(), "Insert line not permitted in Test parameter table");
    w->Unload();
}

}  // namespace

namespace {

// The locked index column is never entered: the arrows, Tab, Shift+Tab and
// Enter pass over it, and a key typed in the grid never jumps to a row.
TEST_F(TestParameterWindowTest, TheLockedIndexColumnIsSkippedByEveryMove)
{
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    const struct {
        int bookmark, col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toBookmark, toCol;
    } cases[] = {
        {1, 1, Qt::Key_Left, Qt::NoModifier, 1, 1},
        {1, 2, Qt::Key_Left, Qt::NoModifier, 1, 1},
        {2, 1, Qt::Key_Backtab, Qt::ShiftModifier, 1, 4},
        {2, 1, Qt::Key_Tab, Qt::ShiftModifier, 1, 4},
        {1, 4, Qt::Key_Tab, Qt::NoModifier, 2, 1},
        {1, 4, Qt::Key_Return, Qt::NoModifier, 2, 1},
        {1, 4, Qt::Key_Right, Qt::NoModifier, 1, 4},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(w->grid().moveTo(c.bookmark, c.col));
        QTest::keyClick(view, c.key, c.mods);
        EXPECT_EQ(w->grid().bookmark(), c.toBookmark) << c.bookmark << "," << c.col << " key " << c.key;
        EXPECT_EQ(w->grid().col(), c.toCol) << c.bookmark << "," << c.col << " key " << c.key;
    }
    // A digit typed while the cursor is on the index column (where code may
    // put it) goes nowhere: the grid does not jump to row 2.
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    QTest::keyClicks(view, "2");
    EXPECT_EQ(w->grid().bookmark(), 1);
    w->Unload();
}

}  // namespace

namespace {

// The window shows two places and takes no more: a third is refused by key
// and by paste, so what is shown is what is stored and compiled; a value of
// more places that an older file holds is shown as it is held.
TEST_F(TestParameterWindowTest, TakesNoMorePlacesThanItShows)
{
    table->gridarray.SetValue(2, 3, 2.125);
    w->grid().reopen(1);
    w->Show();
    EXPECT_EQ(w->gridModel().data(w->gridModel().index(1, 3)).toString(), "2.125");
    EXPECT_EQ(w->gridModel().data(w->gridModel().index(0, 3)).toString(), "2.50");

    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    QTest::keyClicks(view, "2.125");
    auto* editor = qobject_cast<QLineEdit*>(view->cellEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "2.12");
    EXPECT_EQ(ports.beeper->beeps, 1);

    editor->selectAll();
    QApplication::clipboard()->setText("3.456");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ports.prompts->lastText(), "Number must have no more than 2 Decimal Places!");
    EXPECT_EQ(editor->text(), "2.12");

    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_DOUBLE_EQ(table->gridarray.Value(1, 1).toDouble(), 2.12);
    w->Unload();
}

}  // namespace

namespace {

// A set of nothing (one a PID file's section does not name, or one an import
// refused) is no set: the cursor landing on it, by a click or when the window
// opens, starts no edit and leaving it asks for nothing; a value typed into
// it, or a set with only some of its values empty, is held to the whole row.
TEST_F(TestParameterWindowTest, ASetOfNothingStartsNoEditWhereTheCursorLands)
{
    table->ReDimGrid(4, table->gridColumns);
    for (int r = 1; r <= 2; ++r) {
        table->gridarray.SetValue(r, 0, qint16(r));
        for (int c = 1; c <= 4; ++c) table->gridarray.SetValue(r, c, QString());
    }
    table->AddRecord_v1(3, 3, 5, 1, 2.5, 3, 0, 0);
    table->AddRecord_v1(4, 4, 5, 1, 2.5, 3, 0, 0);
    table->gridarray.SetValue(4, 2, QString());
    w->grid().reopen(1);
    w->Show();
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    const auto click = [&](int row, int col) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col)).center());
    };
    EXPECT_FALSE(w->grid().rowDirty()) << "the window opened on a set of nothing";
    click(2, 2);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_FALSE(w->grid().rowDirty());
    click(3, 1);
    EXPECT_EQ(w->grid().bookmark(), 3);
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    EXPECT_FALSE(modGlobals::g().EditInProgress);

    // A set with a value missing is checked on leaving, as before.
    click(4, 2);
    EXPECT_TRUE(w->grid().rowDirty());
    click(3, 1);
    EXPECT_EQ(w->grid().bookmark(), 4);
    EXPECT_EQ(ports.prompts->lastText(), "Numeric value must be Entered!");
    PressEscape(*w);

    // A value typed into a set of nothing makes it a set: the others are asked for.
    ports.prompts->shown.clear();
    click(1, 1);
    QTest::keyClicks(view, "5");
    click(3, 1);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Numeric value must be Entered!");
    w->Unload();
}

}  // namespace
