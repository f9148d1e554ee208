// The manual-netlist window: a name of the program's netlists is refused, a
// stored row joins its manual netlist, Same, Rename (its refusals and the
// merge of two manual netlists, with the sequence kept in step), and the
// guard that keeps the last rows of a manual netlist the sequence names.
#include "connectiontest.h"
#include "editors/tables/frmCodeTable.h"
#include "model/CCodeTable.h"
#include "model/CSequenceTable.h"
#include "programfile/ProgramFileShell.h"

namespace {

// The rename dialog answers from a queue.
class ScriptedShell : public programfile::ShellPort {
public:
    // Records the name offered, then uses up one queued answer from the front. With the queue
    // empty it returns a null QString, so a test queues its answer before calling cmdRename_Click.
    QString RenameNetlistDialog(const QString& name) override
    {
        asked << name;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList asked;
};

// Puts a manual netlist window beside two program netlists, MAIN from the base fixture and
// HARNESS. The raw pointers only borrow the table and window; the shell is shared with the
// installed port so that tests can queue answers and read what was asked.
class CodeWindowTest : public connectiontest::ConnectionTest {
protected:
    void SetUp() override
    {
        // The base goes first: it registers the window classes and builds the program that
        // AddNetlist and WindowOf work on.
        ConnectionTest::SetUp();
        AddNetlist(QStringLiteral("HARNESS"), 1);
        manual = AddNetlist(QStringLiteral("MANUAL NETLISTS"), 2);
        table = manual->CodeTable.get();
        w = WindowOf<frmCodeTable>(*table);
        ASSERT_NE(w, nullptr);
        shell = std::make_shared<ScriptedShell>();
        programfile::installShell(shell);
    }
    void TearDown() override
    {
        // The installed shell is global, so it is taken out here or it would outlive this test.
        programfile::installShell(nullptr);
        ConnectionTest::TearDown();
    }
    // Fills the table directly, without the window's checks, then reopens the grid on row 1. The
    // focus handler is called by hand because the window is not shown.
    void Rows(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        for (const auto& [name, command] : rows) AddRow(*table, {name, command, "", ""});
        w->grid().reopen(1);
        w->TDBGrid1_GotFocus();
    }
    void Sequence(std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        // The line number is the row count plus one, so lines added to an empty table are numbered
        // 1, 2, 3. The parameter lands in column 2, where the netlist names are looked up.
        for (const auto& [command, parameter] : lines)
            AddRow(*main->SequenceTable, {main->SequenceTable->RowCount() + 1, command, parameter});
    }
    // A new row typed on the add-new row and stored by leaving it.
    void NewRow(const char* name, const char* command)
    {
        // A failed ASSERT here only leaves this helper, and the calling test runs on. Moving to
        // row 1 is what stores the row, so the table must already hold one.
        w->cmdAdd_Click();
        ASSERT_TRUE(w->grid().isAddNewRow());
        w->grid().setCol(0);
        w->grid().setText(name);
        ASSERT_TRUE(w->grid().moveNextCell()) << ports.prompts->lastText().toStdString();
        w->grid().setText(command);
        ASSERT_TRUE(w->grid().moveTo(1, 0)) << ports.prompts->lastText().toStdString();
    }
    QStringList Names() const { return Column(*table, 0); }
    CNetList* manual = nullptr;
    CCodeTable* table = nullptr;
    frmCodeTable* w = nullptr;
    std::shared_ptr<ScriptedShell> shell;
};

TEST_F(CodeWindowTest, AStoredRowJoinsTheLastEarlierRowOfItsNetlist)
{
    Rows({{"A", "NET"}, {"B", "NET"}});
    // The new A is typed below B as row 3 and ends up as row 2, behind the first A. C has no
    // earlier row and stays last; the second B then goes to row 4, ahead of C.
    NewRow("A", "RESM");
    EXPECT_EQ(Names(), (QStringList{"A", "A", "B"}));
    EXPECT_EQ(Column(*table, 1), (QStringList{"NET", "RESM", "NET"}));
    NewRow("C", "CAP");
    EXPECT_EQ(Names(), (QStringList{"A", "A", "B", "C"}));
    NewRow("B", "BLK");
    EXPECT_EQ(Names(), (QStringList{"A", "A", "B", "B", "C"}));
}

TEST_F(CodeWindowTest, ANetlistOfTheProgramIsNoManualNetlistName)
{
    Rows({{"A", "NET"}});
    for (const char* name : {"MAIN", "HARNESS"}) {
        ports.prompts->shown.clear();
        w->cmdAdd_Click();
        w->grid().setCol(0);
        w->grid().setText(name);
        EXPECT_FALSE(w->grid().moveNextCell()) << name;
        EXPECT_EQ(ports.prompts->lastText(), "Only Unique Names Are Allowed");
        EXPECT_EQ(ports.prompts->lastTitle(), "Duplicate Name");
        EXPECT_EQ(ports.prompts->shown.last().icon, ports::Icon::Critical);
        EXPECT_EQ(w->grid().col(), 0);
        // Escape drops the refused row, so the next name starts on a fresh add-new row and the
        // table still holds only A.
        w->SendEscape();
    }
    EXPECT_EQ(Names(), (QStringList{"A"}));
}

TEST_F(CodeWindowTest, BlanksAreTakenInParametersAndNotes)
{
    Rows({{"A", "NET"}});
    for (int col : {0, 1, 2, 3}) {
        ASSERT_TRUE(w->grid().moveTo(1, col));
        int key = ' ';
        w->Form_KeyPress(key);
        // The key is passed by reference and comes back as 0 when refused: columns 0 and 1 swallow
        // the blank, columns 2 and 3 keep it.
        EXPECT_EQ(key, col >= 2 ? ' ' : 0) << "column " << col;
    }
}

TEST_F(CodeWindowTest, SameStartsARowOfTheLastNetlist)
{
    w->grid().reopen(1);
    w->cmdSame_Click();
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "1");
    w->SendEscape();
    Rows({{"A", "NET"}, {"B", "NET"}});
    w->cmdSame_Click();
    // The cursor stands on row 1, an A row, yet the name copied is B, from the last row. The
    // cursor then waits in the command column with the edit open.
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "B");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
}

TEST_F(CodeWindowTest, RenameRefusesReservedTakenAndLongNames)
{
    // The typed names differ in case from the existing ones in two cases, so the comparison must
    // ignore case. Message and title are compared as prefixes.
    const struct {
        const char* typed;
        const char* message;
        const char* title;
    } cases[] = {{"manual netlists", "Netlist Name is Reserved!", ""},
                 {"MAIN", "Only Unique Names Are Allowed", "Duplicate Name"},
                 {"Harness", "Only Unique Names Are Allowed", "Duplicate Name"},
                 {"ABCDEFGHIJKLM", "", "TAVO Error - "}};
    Rows({{"A", "NET"}, {"A", "RESM"}, {"B", "NET"}});
    Sequence({{"TEST", "a"}, {"SHORT", "B"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ports.prompts->shown.clear();
        shell->asked.clear();
        ASSERT_TRUE(w->grid().moveTo(2, 1));
        shell->answers << c.typed;
        w->cmdRename_Click();
        EXPECT_EQ(shell->asked, (QStringList{"A"}));
        ASSERT_EQ(ports.prompts->shown.size(), 1);
        EXPECT_TRUE(ports.prompts->lastText().startsWith(c.message)) << ports.prompts->lastText().toStdString();
        EXPECT_TRUE(ports.prompts->lastTitle().startsWith(c.title)) << ports.prompts->lastTitle().toStdString();
        EXPECT_EQ(Names(), (QStringList{"A", "A", "B"})) << "nothing renamed";
        // The sequence still holds its own lower-case spelling, which shows that a refused rename
        // does not touch it either.
        EXPECT_EQ(legacy::ToText(main->SequenceTable->gridarray.Value(1, 2)), "a");
    }
}

TEST_F(CodeWindowTest, RenameToAnotherManualNetlistMergesAndFollowsInTheSequence)
{
    Rows({{"A", "NET"}, {"A", "RESM"}, {"B", "NET"}});
    // The sequence names A once in lower case and once with blanks around it; both must follow the
    // rename. The parameter of GOTO is no netlist name and stays "1". The blanks around the typed
    // B are trimmed as well.
    Sequence({{"TEST", "a"}, {"GOTO", "1"}, {"SHORT", " A "}});
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    shell->answers << " B ";
    w->cmdRename_Click();
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    EXPECT_EQ(Names(), (QStringList{"B", "B", "B"}));
    EXPECT_EQ(Column(*main->SequenceTable, 2), (QStringList{"B", "1", "B"}));
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

TEST_F(CodeWindowTest, TheLastRowOfANetlistTheSequenceNamesStays)
{
    Rows({{"A", "NET"}, {"B", "NET"}, {"B", "RESM"}});
    // The lower-case "a" still counts as a use of A, whose only row is row 1.
    Sequence({{"TEST", "a"}});
    ASSERT_TRUE(w->grid().moveTo(1, 1));
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(),
              "All occurrences of 'A' in the Sequence Table must be \r\nremoved before deleting 'A'.");
    EXPECT_EQ(Names(), (QStringList{"A", "B", "B"}));

    // One of two rows of B may go.
    ASSERT_TRUE(w->grid().moveTo(2, 1));
    // The answer is queued before the click because the question is asked and answered inside
    // cmdDelete_Click.
    ports.prompts->answers.enqueue(ports::Answer::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete MANUAL NETLISTS Record?");
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
}

TEST_F(CodeWindowTest, ASelectionCannotTakeEveryRowOfANamedNetlist)
{
    Rows({{"A", "NET"}, {"B", "NET"}, {"B", "RESM"}, {"C", "NET"}});
    Sequence({{"TEST", "B"}});
    // The current row (C) is free; the selection takes both rows of B.
    ASSERT_TRUE(w->grid().moveTo(4, 1));
    // The guard has to count the selected rows together: either B row alone would leave the other
    // one behind.
    w->grid().selectBookmark(2);
    w->grid().selectBookmark(3);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(),
              "All occurrences of 'B' in the Sequence Table must be \r\nremoved before deleting 'B'.");
    EXPECT_EQ(Names(), (QStringList{"A", "B", "B", "C"}));

    // Cut refuses the same rows and leaves the clipboard alone.
    ports.prompts->shown.clear();
    EXPECT_FALSE(w->CutLines());
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "B", "C"}));

    // With one row of B kept, the selection goes after the question.
    w->grid().clearSelection();
    w->grid().selectBookmark(1);
    w->grid().selectBookmark(2);
    ports.prompts->answers.enqueue(ports::Answer::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(ports.prompts->lastText(), "Delete Manual Netlist Records?");
    // Rows 1 and 2 are gone. The B that was row 3 still serves the sequence, A was not named
    // there, and the current row C was not part of the selection.
    EXPECT_EQ(Names(), (QStringList{"B", "C"}));
}

}  // namespace
