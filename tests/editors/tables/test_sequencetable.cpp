// The sequence window: lines renumbered with their branch targets when a line
// is inserted and when it goes again (by Escape, by "New data will be lost."
// and by closing), deleted with the question, parameters filled in when a
// command is chosen and checked when left, the table limit for new lines
// only, and the command completion typed through the shown grid.
#include "connectiontest.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CSequenceTable.h"
#include "model/modSequenceList.h"
#include "platform/grid/TableGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The tests call the window's handlers and its grid directly and judge the result by the rows of
// the table behind it. In those rows column 0 is the line number, 1 the command, 2 the parameter
// and 3 the text of a message. Both pointers are borrowed and are set anew for each test.
class SequenceWindowTest : public connectiontest::ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // The fatal checks here matter: when one fails in SetUp, GoogleTest skips the test body,
        // so no test goes on to use a null window.
        ASSERT_EQ(modFileManagement::LoadSystemSequenceList("x.tvf"), 6);
        table = main->SequenceTable.get();
        w = WindowOf<frmSequenceTable>(*table);
        ASSERT_NE(w, nullptr);
    }
    // Appends rows, numbering each from the count the table has at that moment, so a call on an
    // empty table starts at 1 and a later call would count on. The rows go into the table and not
    // through the grid, which is why the grid is reopened afterwards.
    void Lines(std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        for (const auto& [command, parameter] : lines)
            AddRow(*table, {table->gridarray.RowCount() + 1, command, parameter});
        w->grid().reopen(1);
    }
    void FourLines() { Lines({{"GOTO", "3"}, {"BEEP", ""}, {"GOTO", "1"}, {"END", ""}}); }
    // Gives each stored row as "number command parameter". Trimming drops the blanks that empty
    // cells leave, so a line without a parameter reads "2 BEEP" and a freshly inserted one only
    // "2".
    QStringList Text() const
    {
        QStringList out;
        for (int r = 1; r <= table->RowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(legacy::ToText(table->gridarray.Value(r, 0)), legacy::ToText(table->gridarray.Value(r, 1)),
                            legacy::ToText(table->gridarray.Value(r, 2)))
                       .trimmed();
        return out;
    }
    // Writes the rows straight into the store, since typing a thousand lines would put each one
    // through the window's checks. It also gives the grid its focus call, so the tests that use it
    // don't repeat that.
    void FillRows(int n)
    {
        table->ReDimGrid(qint16(n), table->gridColumns);
        for (int r = 1; r <= n; ++r) {
            table->gridarray.SetValue(r, 0, r);
            table->gridarray.SetValue(r, 1, QStringLiteral("BEEP"));
        }
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    CSequenceTable* table = nullptr;
    frmSequenceTable* w = nullptr;
};

const QStringList kFourText = {"1 GOTO 3", "2 BEEP", "3 GOTO 1", "4 END"};
// What FourLines becomes when an empty line goes in at 2. The target 3 lies at or past that line
// and becomes 4, while the target 1 lies before it and stays.
const QStringList kInsertedText = {"1 GOTO 4", "2", "3 BEEP", "4 GOTO 1", "5 END"};

// The three ways an inserted line is abandoned; each must put the lines and
// targets back exactly (a second renumbering would leave GOTO 2).
TEST_F(SequenceWindowTest, AnAbandonedInsertedLineIsRenumberedInAndOutExactlyOnce)
{
    enum class Abandon { Escape, LeavingTheGrid, Closing };
    FourLines();
    // The three ways run on the same window and table without a reset, so each pass also relies on
    // the one before having put everything back.
    for (Abandon way : {Abandon::Escape, Abandon::LeavingTheGrid, Abandon::Closing}) {
        SCOPED_TRACE(int(way));
        ASSERT_TRUE(w->grid().moveTo(2, 1));
        w->TDBGrid1_GotFocus();
        w->cmdInsert_Click();
        // Without this check the comparison at the end of the pass would also succeed if the
        // insert had done nothing at all.
        ASSERT_EQ(Text(), kInsertedText);
        EXPECT_EQ(w->grid().bookmark(), 2);
        switch (way) {
        case Abandon::Escape:
            w->SendEscape();
            break;
        case Abandon::LeavingTheGrid:
            // The answer has to be queued before the call, because the message is put and answered
            // inside it.
            ports.prompts->answers.enqueue(ports::Answer::OK);
            w->TDBGrid1_LostFocus();
            EXPECT_EQ(ports.prompts->lastText(), "New data will be lost.");
            break;
        case Abandon::Closing:
            ports.prompts->answers.enqueue(ports::Answer::OK);
            EXPECT_FALSE(w->Form_QueryUnload()) << "the window closes";
            break;
        }
        EXPECT_EQ(Text(), kFourText);
        EXPECT_FALSE(modGlobals::g().EditInProgress);
    }
}

TEST_F(SequenceWindowTest, AnInsertedLineWithACommandKeepsTheTargetsMoved)
{
    FourLines();
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    w->TDBGrid1_GotFocus();
    w->cmdInsert_Click();
    EXPECT_EQ(w->grid().col(), 1) << "an inserted line is typed from its command";
    w->grid().setText("BEEP");
    ASSERT_TRUE(w->grid().moveTo(4, 1)) << ports.prompts->lastText().toStdString();
    EXPECT_EQ(Text(), (QStringList{"1 GOTO 4", "2 BEEP", "3 BEEP", "4 GOTO 1", "5 END"}));
}

TEST_F(SequenceWindowTest, DeleteAsksAndRenumbersOrKeepsEverything)
{
    FourLines();
    w->TDBGrid1_GotFocus();
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    ports.prompts->answers.enqueue(ports::Answer::Cancel);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Sequence Record?");
    EXPECT_EQ(Text(), kFourText);

    ports.prompts->answers.enqueue(ports::Answer::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(Text(), (QStringList{"1 GOTO 2", "2 GOTO 1", "3 END"}));
    EXPECT_EQ(w->grid().col(), 1) << "the cursor never rests in the line number";
}

TEST_F(SequenceWindowTest, DeletingTheTargetLineLeavesTheTargetOnTheNextLine)
{
    FourLines();
    w->TDBGrid1_GotFocus();
    ASSERT_TRUE(w->grid().moveTo(3, 1));
    ports.prompts->answers.enqueue(ports::Answer::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(Text(), (QStringList{"1 GOTO 3", "2 BEEP", "3 END"}));
}

TEST_F(SequenceWindowTest, DeleteWithoutTheGridEverFocusedAsksForARow)
{
    FourLines();
    // The window is activated but TDBGrid1_GotFocus is left out on purpose: without it the delete
    // has no row to act on and gives a message instead of its question.
    w->Form_Activate();
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Select row to delete");
    EXPECT_EQ(ports.prompts->lastTitle(), "No Row Selected");
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_TRUE(w->DeleteLine());
    EXPECT_FALSE(w->CopyLines()) << "no copy, cut or paste of rows";
}

TEST_F(SequenceWindowTest, AChosenCommandFillsTheParameterByItsType)
{
    // The cases fall into three kinds: commands whose parameter is filled in with MAIN, commands
    // whose parameter is left empty for the user to type, and commands that end the row at once so
    // that the grid goes on to the next new line.
    const struct {
        const char* command;
        const char* parameter;  // after the command cell is left with Tab
        bool stored;            // the row went on to the store by itself
    } cases[] = {{"TEST", "MAIN", false}, {"AUTO", "MAIN", false}, {"GOTO", "", false}, {"PLABEL", "", false},
                 {"DELAY", "", false},    {"ADV", "", true},       {"ALARMON", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Emptying the table first makes the new line the fifth in every case, whether or not the
        // case before stored its row.
        table->ReDimGrid(0, table->gridColumns);
        FourLines();
        w->TDBGrid1_GotFocus();
        w->cmdAdd_Click();
        ASSERT_TRUE(w->grid().isAddNewRow());
        EXPECT_EQ(w->grid().col(), 1);
        w->grid().setText(c.command);
        EXPECT_EQ(w->gridModel().cellText(5, 0), "5") << "a new line shows its number at once";
        ASSERT_TRUE(w->grid().moveNextCell()) << ports.prompts->lastText().toStdString() << " col "
                                               << w->grid().col() << " bm " << w->grid().bookmark();
        Drain();
        if (c.stored) {
            ASSERT_EQ(table->RowCount(), 5);
            EXPECT_EQ(Text().last(), QStringLiteral("5 %1").arg(c.command));
            EXPECT_TRUE(w->grid().isAddNewRow());
        } else {
            EXPECT_EQ(w->grid().col(), 2);
            EXPECT_EQ(w->gridModel().cellText(5, 2), c.parameter);
            // The row is still being typed in these cases. Escape drops it, so that the next case
            // doesn't start with an edit under way.
            w->SendEscape();
        }
    }
}

TEST_F(SequenceWindowTest, ALeftParameterIsCheckedAndARefusedOneKeepsTheCursor)
{
    FourLines();
    w->TDBGrid1_GotFocus();
    ASSERT_TRUE(w->grid().moveTo(1, 2));
    // 0 lies just below the lowest value allowed. The refused move returns false and must leave
    // the cursor in the same row and column, with CheckFailed set.
    w->grid().setText("0");
    EXPECT_FALSE(w->grid().moveTo(2, 1));
    EXPECT_EQ(ports.prompts->lastText(), "Enter a Numeric Value From 1 to 1024");
    EXPECT_TRUE(modGlobals::g().CheckFailed);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->grid().col(), 2);
    // A value within the range must then be accepted from the same cell, so the earlier refusal
    // doesn't hold the cursor for good.
    w->grid().setText("4");
    EXPECT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_EQ(Text().first(), "1 GOTO 4");
}

TEST_F(SequenceWindowTest, AMessageNumberShowsTheMessageText)
{
    // The message must be in its table before the parameter is left, as its text is looked up by
    // the number 7 and written to column 3 of the line.
    AddRow(*main->MessageTable, {7, "PRESS START"});
    Lines({{"MESSAGE", ""}});
    w->TDBGrid1_GotFocus();
    ASSERT_TRUE(w->grid().moveTo(1, 2));
    w->grid().setText("7");
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    EXPECT_EQ(legacy::ToText(table->gridarray.Value(1, 3)), "PRESS START");
}

TEST_F(SequenceWindowTest, ARowWithoutACommandIsNotStored)
{
    FourLines();
    w->TDBGrid1_GotFocus();
    w->cmdAdd_Click();
    // Typing and then clearing the command starts a row that ends up without one. Leaving it must
    // drop the row without a message, and the count stays at 4.
    w->grid().setText("X");
    w->grid().setText("");
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(SequenceWindowTest, AFullTableRefusesANewLineAndTheCursorMovesUp)
{
    FillRows(CSequenceTable::MaxCommands);
    w->cmdAdd_Click();
    ASSERT_TRUE(w->grid().isAddNewRow());
    w->grid().setText("BEEP");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(ports.prompts->lastText(), "Maximum number of Sequence commands is 1024.");
    Drain();
    EXPECT_EQ(table->RowCount(), CSequenceTable::MaxCommands);
    EXPECT_EQ(w->grid().bookmark(), CSequenceTable::MaxCommands);
    EXPECT_FALSE(modGlobals::g().EditInProgress) << "the edit ends, and with it ID_AbortEdit";
}

TEST_F(SequenceWindowTest, AFullTableStillTakesANewCommandOnAnExistingLine)
{
    FillRows(CSequenceTable::MaxCommands);
    ASSERT_TRUE(w->grid().moveTo(5, 1));
    w->grid().setText("END");
    ASSERT_TRUE(w->grid().moveNextCell());
    Drain();
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    EXPECT_EQ(legacy::ToText(table->gridarray.Value(5, 1)), "END");
    EXPECT_EQ(table->RowCount(), CSequenceTable::MaxCommands);
}

TEST_F(SequenceWindowTest, AFullTableRefusesAnInsertedLineAndTakesItAway)
{
    FillRows(CSequenceTable::MaxCommands);
    table->gridarray.SetValue(1, 1, QStringLiteral("GOTO"));
    table->gridarray.SetValue(1, 2, QStringLiteral("3"));
    w->grid().reopen(2);
    w->cmdInsert_Click();
    // Unlike an added line, an inserted one is in the table before its command is checked, so the
    // table holds one line too many until the refusal takes it out.
    ASSERT_EQ(table->RowCount(), CSequenceTable::MaxCommands + 1);
    w->grid().setText("BEEP");
    EXPECT_FALSE(w->grid().moveNextCell());
    EXPECT_EQ(ports.prompts->lastText(), "Maximum number of Sequence commands is 1024.");
    Drain();
    EXPECT_EQ(table->RowCount(), CSequenceTable::MaxCommands);
    EXPECT_EQ(legacy::ToText(table->gridarray.Value(1, 2)), "3");
    EXPECT_EQ(legacy::ToText(table->gridarray.Value(1024, 0)), "1024");
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

TEST_F(SequenceWindowTest, With1023LinesA1024thCanBeAdded)
{
    // One line short of the limit: the new line makes the count equal to the maximum, which is
    // still allowed.
    FillRows(CSequenceTable::MaxCommands - 1);
    w->cmdAdd_Click();
    w->grid().setText("END");
    ASSERT_TRUE(w->grid().moveNextCell());
    Drain();
    EXPECT_EQ(table->RowCount(), CSequenceTable::MaxCommands);
    EXPECT_TRUE(ports.prompts->shown.isEmpty());
}

TEST_F(SequenceWindowTest, TheViewsHaveTheirWidths)
{
    EXPECT_FALSE(w->DetailView());
    EXPECT_EQ(w->ViewWidthTwips(), 4850);
    w->cmdViewSelect_Click();
    EXPECT_TRUE(w->DetailView());
    EXPECT_EQ(w->ViewWidthTwips(), 8850);
    EXPECT_TRUE(w->gridModel().column(3).visible);
    EXPECT_FALSE(w->gridModel().column(4).visible);
    EXPECT_FALSE(core::state().DescriptionsSwitching);
}

// Typing through the shown grid: the command cell completes to the first
// command that begins with the typed text.
class SequenceTyping : public SequenceWindowTest {
protected:
    // The cell may be edited in a combo box or a plain line edit; for a combo box the text is in
    // its inner line edit. Gives null while no editor is open.
    QLineEdit* Editor()
    {
        QWidget* e = w->TDBGrid1 ? w->TDBGrid1->cellEditor() : nullptr;
        if (auto* cb = qobject_cast<QComboBox*>(e)) return cb->lineEdit();
        return qobject_cast<QLineEdit*>(e);
    }
    // The first key goes to the grid, as there is no editor yet. The target is looked up again for
    // each key because typing can open an editor in between.
    void Key(int key)
    {
        QWidget* target = Editor() ? static_cast<QWidget*>(Editor()) : static_cast<QWidget*>(w->TDBGrid1);
        QTest::keyClick(target, Qt::Key(key));
        Drain();
    }
};

TEST_F(SequenceTyping, CommandsCompleteAndAKeyNoCommandContinuesIsRefused)
{
    w->Show();
    ASSERT_NE(w->TDBGrid1, nullptr);
    ASSERT_FALSE(w->CommandEntries().isEmpty());
    // The expected words are taken from the window's own list, so the test doesn't depend on which
    // commands it holds, only on the first match being the one offered.
    QString firstGo, firstG;
    for (const QString& e : w->CommandEntries()) {
        if (firstG.isEmpty() && e.startsWith('G')) firstG = e;
        if (firstGo.isEmpty() && e.startsWith(QLatin1String("GO"))) firstGo = e;
    }
    Lines({{"BEEP", ""}});
    w->grid().moveTo(1, 1);
    w->TDBGrid1->setFocus();
    Key(Qt::Key_G);
    Key(Qt::Key_O);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), firstGo);
    // The completed part stays selected so that the next key replaces it. If the entry were GOTO,
    // typing GO would leave TO selected.
    EXPECT_EQ(Editor()->selectedText(), firstGo.mid(2));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Editor()->text(), firstG);
    EXPECT_EQ(Editor()->selectedText(), firstG.mid(1));
    const int beeps = ports.beeper->beeps;
    // The refused key must change nothing in the text and must sound exactly one beep, hence the
    // count taken just before it.
    Key(Qt::Key_Q);
    EXPECT_EQ(Editor()->text(), firstG) << "no command begins with GQ";
    EXPECT_EQ(ports.beeper->beeps, beeps + 1);
}

}  // namespace
