// The wires window: Next, the required cells of a new row, the colour cells
// typed through the shown grid (completion, "*" and a number, known and new
// names, the colour limit) and the delete path with "Delete Wire".
#include "connectiontest.h"
#include "editors/tables/frmWireDelete.h"
#include "editors/tables/frmWireTable.h"
#include "model/CColorTable.h"
#include "model/CPinTable.h"
#include "model/CSpliceTable.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Rows hold the wire's name in column 0, its base colour in 1 and its stripe colour in 2, with
// "(none)" for no colour. Some tests set cells through the grid, others show the window and send
// real key presses; both end in the same table.
class WireWindowTest : public connectiontest::ConnectionTest {
protected:
    bool ScriptedDialogs() const override { return true; }
    void SetUp() override
    {
        ConnectionTest::SetUp();
        table = main->WireTable.get();
        colors = main->ColorTable.get();
        w = WindowOf<frmWireTable>(*table);
        ASSERT_NE(w, nullptr);
        // The order counts in the tests below. BLACK stands before BLUE, so "b" and "bl" complete
        // to BLACK, and RED is the third colour, which "*3" enters.
        for (const char* c : {"BLACK", "BLUE", "RED", "GREEN"}) colors->AddNewColor(c);
    }
    // Ends with the grid's focus call, without which a delete only asks for a row to be selected.
    void Wires(std::initializer_list<std::array<const char*, 3>> rows)
    {
        for (const auto& r : rows) AddRow(*table, {r[0], r[1], r[2]});
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    // Shows the window and opens the colour cell (row b, column col) for typing.
    QLineEdit* OpenCell(int b, int col)
    {
        w->Show();
        w->grid().moveTo(b, col);
        w->TDBGrid1->setFocus();
        return nullptr;
    }
    QLineEdit* Editor()
    {
        QWidget* e = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(e)) return cb->lineEdit();
        return qobject_cast<QLineEdit*>(e);
    }
    // Looks up the target before each key, since the first one goes to the grid and those after it
    // to the editor it has opened.
    void TypeKeys(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* target = Editor() ? static_cast<QWidget*>(Editor()) : static_cast<QWidget*>(w->TDBGrid1);
            QTest::keyClick(target, *k);
            Drain();
        }
    }
    void Key(Qt::Key key)
    {
        QWidget* target = Editor() ? static_cast<QWidget*>(Editor()) : static_cast<QWidget*>(w->TDBGrid1);
        QTest::keyClick(target, key);
        Drain();
    }

    CWireTable* table = nullptr;
    CColorTable* colors = nullptr;
    frmWireTable* w = nullptr;
};

TEST_F(WireWindowTest, NextStartsAtOneAndCountsOn)
{
    w->grid().reopen(1);
    w->cmdNext_Click();
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "1");
    EXPECT_EQ(w->grid().col(), 1);
    // Drops the new row numbered 1, so that the second part starts from an empty table and 9999 is
    // the only number to count on from.
    PressEscape(*w);
    Wires({{"9999", "RED", "(none)"}});
    w->cmdNext_Click();
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "10000");
}

TEST_F(WireWindowTest, NewRowStartsWithNoColoursAndNeedsItsName)
{
    Wires({{"W1", "RED", "(none)"}});
    w->cmdAdd_Click();
    // The row number is kept because the test moves about in the same new row and comes back to
    // it.
    const int b = w->grid().bookmark();
    Type(*w, b, 1, "");
    ASSERT_TRUE(w->grid().moveTo(b, 2));
    EXPECT_EQ(w->gridModel().cellText(b, 1), "(none)") << "an emptied colour cell holds (none)";
    EXPECT_EQ(w->gridModel().cellText(b, 2), "(none)") << "a started row has no colours";
    // Entering the empty name cell is allowed; it is leaving it that is refused. Only once a name
    // is there does the move to row 1 store the new row.
    ASSERT_TRUE(w->grid().moveTo(b, 0));
    EXPECT_FALSE(w->grid().moveTo(b, 1)) << "the wire cell of a new row is required";
    EXPECT_EQ(ports.prompts->lastText(), "Value must be Entered!");
    w->grid().setText("W2");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(Column(*table, 1), (QStringList{"RED", "(none)"}));
    EXPECT_EQ(Column(*table, 2), (QStringList{"(none)", "(none)"}));
}

TEST_F(WireWindowTest, TypingCompletesTheColourAndBackspaceCompletesAgain)
{
    Wires({{"W1", "(none)", "(none)"}});
    OpenCell(1, 1);
    TypeKeys("b");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "BLACK");
    // The typed letter replaces the selected rest, so the text before the caret is now "BL" and
    // the list still offers BLACK. Backspace then cuts it to "B", and "lu" makes it "BLU", which
    // only BLUE continues.
    TypeKeys("l");
    EXPECT_EQ(Editor()->text(), "BLACK");
    EXPECT_EQ(Editor()->selectedText(), "ACK");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Editor()->text(), "BLACK") << "the text is cut before the caret and completed again";
    EXPECT_EQ(Editor()->selectedText(), "LACK");
    TypeKeys("lu");
    EXPECT_EQ(Editor()->text(), "BLUE");
    Key(Qt::Key_Tab);
    EXPECT_EQ(w->gridModel().cellText(1, 1), "BLUE");
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "a completed known name asks nothing";
    EXPECT_EQ(w->grid().col(), 2);
    EXPECT_FALSE(modGlobals::g().CheckFailed);
    w->Unload();
}

// Both colour lists: a typed prefix that the list completes is what Enter
// stores.
TEST_F(WireWindowTest, EnterStoresTheCompletedColourOfEitherColumn)
{
    Wires({{"W1", "(none)", "(none)"}});
    // Both columns are typed in the same row one after the other, as each has its own list and
    // either could fail to complete.
    for (const int col : {1, 2}) {
        OpenCell(1, col);
        TypeKeys("r");
        ASSERT_NE(Editor(), nullptr) << "col " << col;
        EXPECT_EQ(Editor()->text(), "RED") << "col " << col;
        Key(Qt::Key_Return);
        EXPECT_EQ(w->gridModel().cellText(1, col), "RED") << "col " << col;
        EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "col " << col << ": " << ports.prompts->lastText().toStdString();
    }
    w->Unload();
}

TEST_F(WireWindowTest, StarAndANumberEnterThatColour)
{
    Wires({{"W1", "RED", "GREEN"}});
    OpenCell(1, 1);
    TypeKeys("*3");
    Key(Qt::Key_Tab);
    EXPECT_EQ(w->gridModel().cellText(1, 1), "RED") << "colour 3";
    EXPECT_EQ(w->grid().col(), 2) << "and the cursor moves on";
    // Tab has moved the cursor to the stripe cell, so these keys go there. Colours count from 1,
    // so 0 names none and the cell is emptied with a message.
    TypeKeys("*0");
    Key(Qt::Key_Backtab);  // stays in the row (a stored row turns an empty colour into "(none)")
    EXPECT_EQ(ports.prompts->lastText(), "Color not defined");
    EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical);
    EXPECT_EQ(w->gridModel().cellText(1, 2), "") << "the stripe cell is emptied";
    EXPECT_EQ(w->gridModel().cellText(1, 1), "RED") << "the base colour stays";
    w->Unload();
}

TEST_F(WireWindowTest, NewColourIsAskedForOnceAndJoinsBothLists)
{
    Wires({{"W1", "(none)", "(none)"}});
    OpenCell(1, 1);
    // None of the four colours begins with P, so nothing is completed and the full name reaches
    // the check. No answer is queued, and the question then counts as accepted.
    TypeKeys("PINK");
    Key(Qt::Key_Tab);
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Add 'PINK' as a New Color?");
    EXPECT_EQ(w->gridModel().cellText(1, 1), "PINK");
    EXPECT_EQ(Column(*colors, 1).last(), "PINK");
    for (int col : {1, 2}) EXPECT_TRUE(w->gridModel().column(col).valueList.contains("PINK")) << col;
    Drain();
    EXPECT_FALSE(modGlobals::g().CheckFailed) << "the write-back ran";

    // A known name typed in other case is spelled as the table spells it.
    w->grid().moveTo(1, 2);
    // Setting the text passes by the completion of typed keys, so the spelling PINK can only come
    // from the check made when the cell is left.
    w->grid().setText("pink");
    w->grid().moveTo(1, 0);
    EXPECT_EQ(w->gridModel().cellText(1, 2), "PINK");
    EXPECT_EQ(ports.prompts->shown.size(), 1) << "no second question";
    EXPECT_EQ(colors->RowCount(), 5) << "no duplicate colour";
    w->Unload();
}

TEST_F(WireWindowTest, CancelledOrRefusedColourKeepsTheText)
{
    Wires({{"W1", "(none)", "(none)"}});
    // Cancel refuses the new colour but not the cell's text, so the wire may hold a name that the
    // colour table lacks.
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    Type(*w, 1, 1, "MAUVE");
    ASSERT_TRUE(w->grid().moveTo(1, 2));
    EXPECT_EQ(w->gridModel().cellText(1, 1), "MAUVE");
    EXPECT_EQ(colors->RowCount(), 4);
    EXPECT_FALSE(modGlobals::g().CheckFailed);

    // The 129th colour is refused by the table: nothing added, text kept.
    for (int i = colors->RowCount(); i < CColorTable::MaxColors; ++i) colors->AddNewColor(QString("C%1").arg(i));
    // The table is now full. The first question is cleared from the record so that the count of
    // two below covers only this attempt: the question for TEAL and the message about the limit.
    ports.prompts->shown.clear();
    Type(*w, 1, 2, "TEAL");
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    EXPECT_EQ(colors->RowCount(), CColorTable::MaxColors);
    EXPECT_EQ(w->gridModel().cellText(1, 2), "TEAL");
    EXPECT_EQ(ports.prompts->shown.size(), 2) << "the question, then the limit";
}

TEST_F(WireWindowTest, DeleteOfSeveralRowsAsksAndOpensNoDialog)
{
    Wires({{"W1", "RED", "(none)"}, {"W2", "RED", "(none)"}, {"W3", "RED", "(none)"}, {"W4", "RED", "(none)"}});
    AddRow(*main->SpliceTable, {1, "W1"});
    bool dialogShown = false;
    // If a dialog did open, it would wait for the user and stall the test, so the callback notes
    // it and closes it.
    WhenShown([&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            d->reject();
        }
    });
    // The rows chosen are not all next to each other. Once row 1 is gone the others move up, and a
    // delete that used the old numbers would take the wrong wires; only W3 may remain.
    for (int b : {1, 2, 4}) w->grid().selectBookmark(b);
    w->cmdDelete_Click();
    Drain();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(ports.prompts->lastText(), "Delete Wire Records?");
    EXPECT_EQ(Column(*table, 0), QStringList{"W3"});
    EXPECT_EQ(main->SpliceTable->RowCount(), 1) << "other tables untouched";
}

TEST_F(WireWindowTest, DeleteBeforeTheGridHadTheFocusAsksForARow)
{
    // The row is added here and not through Wires, because that would also give the grid its focus
    // call.
    AddRow(*table, {"W1", "RED", "(none)"});
    w->grid().reopen(1);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Select row to delete");
    EXPECT_EQ(ports.prompts->lastTitle(), "No Row Selected");
    EXPECT_EQ(table->RowCount(), 1);
}

TEST_F(WireWindowTest, DeleteWireEverywhereAndTheOptionItKeeps)
{
    Wires({{"W1", "RED", "(none)"}, {"W2", "RED", "(none)"}});
    for (const char* wire : {"W1", "w1", "W1", "W2"}) AddRow(*main->SpliceTable, {1, wire});
    AddRow(*main->PinTable, {"J1", "1", "W1"});
    AddRow(*main->PinTable, {"J1", "2", "W2"});
    // The dialog is one shared instance, so the option chosen in one delete is still there in the
    // next. The steps below depend on this and on their order.
    frmWireDelete& dlg = frmWireDelete::Instance();

    // Cancel: nothing deleted, the option stays chosen.
    WhenShown([&] {
        dlg.optMulti->setChecked(true);
        dlg.CancelButton->click();
    });
    w->cmdDelete_Click();
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_TRUE(dlg.optMulti->isChecked()) << "the option survives Cancel";

    // Nothing is chosen this time: OK acts on the option kept from the cancelled try. Splice rows
    // that name the wire are removed, while a pin row stays and has its wire set to "(none)".
    WhenShown([&] { dlg.OKButton->click(); });
    w->cmdDelete_Click();
    EXPECT_EQ(Column(*table, 0), QStringList{"W2"});
    EXPECT_EQ(Column(*main->PinTable, 2), (QStringList{"(none)", "W2"}));
    EXPECT_EQ(Column(*main->SpliceTable, 1), QStringList{"W2"}) << "w1 is W1: names compared letter case aside";
    EXPECT_TRUE(dlg.optSingle->isChecked()) << "OK puts optSingle back";
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "the grid's delete asks nothing";

    // optSingle leaves the other tables as they are.
    WhenShown([&] { dlg.OKButton->click(); });
    // W2 is the only wire left. The OK before put optSingle back, so now only the wire's own row
    // goes and the splice that names it stays.
    w->cmdDelete_Click();
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_EQ(Column(*main->SpliceTable, 1), QStringList{"W2"});
}

TEST_F(WireWindowTest, CompileWriteBackRefreshesTheGridThroughIBoundGrid)
{
    Wires({{"W1", "RED", "(none)"}});
    // Changes the store behind the grid's back: it was opened with one row and there are now two.
    // ReBind and Refresh must bring the second row into view.
    table->ReDimGrid(2, table->gridColumns);
    table->gridarray.SetValue(1, 0, "A");
    table->gridarray.SetValue(2, 0, "B");
    // The window is reached only through the interface, as a caller that doesn't know its class
    // would do it; the cast gives null if the window doesn't implement it.
    auto* bound = dynamic_cast<IBoundGrid*>(table->TableForm.get());
    ASSERT_NE(bound, nullptr);
    bound->ReBind();
    bound->Refresh();
    EXPECT_EQ(w->gridModel().storeRows(), 2);
    EXPECT_EQ(w->gridModel().cellText(2, 0), "B");
}

}  // namespace
