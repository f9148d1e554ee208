// A cell the user did not change changes nothing: opening a cell's editor
// (a double-click on a list cell) and leaving it, by a click elsewhere or by
// a command, stores nothing, runs nothing that follows a store (the
// sequence's parameter, its description, the program marked changed) and
// leaves no row in edit.
#include "app_fixture.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CMessageTable.h"
#include "model/CSequenceTable.h"
#include "model/CTestParameterTable.h"
#include "programfile/modNetlists.h"

#include <QComboBox>
#include <QTest>

#include <cmath>
#include <utility>

namespace {

class UnchangedCells : public apptest::AppTest {
protected:
    // A program whose sequence reads "1 BEEP", "2 MESSAGE 2",
    // "3 CONTINUITY N2", "4 END", saved, its sequence window on screen.
    frmSequenceTable* SequenceOnScreen()
    {
        NewProgram("Unchanged.tvf");
        auto& g = modGlobals::g();
        QString n2 = QStringLiteral("N2");
        modNetlists::AddNetlist(n2);
        CMessageTable& messages = *g.MainNetlist->MessageTable;
        messages.ReDimGrid(2, messages.gridColumns);
        messages.AddRecord_v1(1, 1, "FIRST", 0, 0);
        messages.AddRecord_v1(2, 2, "SECOND", 0, 0);
        CSequenceTable& s = *g.MainNetlist->SequenceTable;
        s.ReDimGrid(4, s.gridColumns);
        s.AddRecord_v1(1, 1, "BEEP", "", "", "1", 0, 0);
        s.AddRecord_v1(2, 2, "MESSAGE", "2", "", "1", 0, 0);
        s.AddRecord_v1(3, 3, "CONTINUITY", "N2", "", "1", 0, 0);
        s.AddRecord_v1(4, 4, "END", "", "", "1", 0, 0);
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        EXPECT_FALSE(g.DataChanged);
        shell::InstallMainWindowFrame(*main);
        showMainWindow();
        trigger("ID_Sequence");
        auto* w = dynamic_cast<frmSequenceTable*>(g.MainNetlist->SequenceTable->TableForm.get());
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QPoint CellCentre(TableEditorTemplate* w, int bookmark, int col)
    {
        TableGridView* view = w->TDBGrid1;
        return view->visualRect(view->model()->index(bookmark - 1, col)).center();
    }
    static void DoubleClickCell(TableEditorTemplate* w, int bookmark, int col)
    {
        QWidget* cells = w->TDBGrid1->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {}, CellCentre(w, bookmark, col));
        QTest::mouseDClick(cells, Qt::LeftButton, {}, CellCentre(w, bookmark, col));
        QApplication::processEvents();
    }
    static void ClickCell(TableEditorTemplate* w, int bookmark, int col)
    {
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {}, CellCentre(w, bookmark, col),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    static QStringList Descriptions()
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->SequenceTable->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) out << rows.Value(r, 3).toString();
        return out;
    }
};

const QStringList kSequence = {"1 BEEP", "2 MESSAGE 2", "3 CONTINUITY N2", "4 END"};

}  // namespace

// A double-click on a command cell opens its list at the command; leaving it
// unchanged, by a click on another cell or by File > Save, keeps the line's
// parameter and description, marks nothing changed and leaves no edit.
TEST_F(UnchangedCells, ACommandCellOpenedAndLeftKeepsItsLine)
{
    frmSequenceTable* w = SequenceOnScreen();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(SequenceLines(), kSequence);
    const QStringList descriptions = Descriptions();
    ASSERT_EQ(descriptions[1], "SECOND");
    auto& g = modGlobals::g();
    enum Leave { Click, Save, Messages };
    const struct {
        const char* name;
        int line;
        Leave leave;
    } cases[] = {
        {"netlist command, click on the next line", 3, Click},
        {"message command, click on the next line", 2, Click},
        {"netlist command, Save", 3, Save},
        {"message command, Save", 2, Save},
        {"netlist command, the Messages window", 3, Messages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Save is on while the program holds a change made elsewhere.
        if (c.leave == Save) modGlobals::SetDataChanged(true);
        DoubleClickCell(w, c.line, 1);
        auto* list = qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentText(), kSequence[c.line - 1].section(' ', 1, 1));
        EXPECT_FALSE(g.EditInProgress);
        switch (c.leave) {
        case Click: ClickCell(w, c.line + 1, 1); break;
        case Save: trigger("ID_Save"); break;
        case Messages: trigger("ID_Messages"); break;
        }
        EXPECT_EQ(SequenceLines(), kSequence);
        EXPECT_EQ(Descriptions(), descriptions);
        EXPECT_EQ(Shown(*g.MainNetlist->SequenceTable, 2)[c.line - 1], kSequence[c.line - 1].section(' ', 2));
        EXPECT_FALSE(g.DataChanged);
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_FALSE(w->EditPending());
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    }
    // The file holds the lines as they were.
    CloseReopen();
    EXPECT_EQ(SequenceLines(), kSequence);
}

// Opening a window starts no edit: the Components window, opened on its own
// or after another, holds no row in edit, so the next window and View All
// ask nothing.
TEST_F(UnchangedCells, OpeningTheComponentsWindowStartsNoEdit)
{
    NewProgram("Components.tvf");
    shell::InstallMainWindowFrame(*main);
    showMainWindow();
    auto& g = modGlobals::g();
    for (const char* next : {"ID_Wires", "ID_ViewAllTables", "ID_Components"}) {
        SCOPED_TRACE(next);
        trigger("ID_Components");
        auto* w = dynamic_cast<TableEditorTemplate*>(g.CurrentNetlist->ComponentTable->TableForm.get());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsVisible());
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_FALSE(w->EditPending());
        EXPECT_FALSE(w->grid().editActive());
        trigger(next);
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_EQ(g.CurrentNetlist->ComponentTable->gridarray.RowCount(), 0);
        trigger("ID_HideAllTables");
    }
}

// A command typed again over itself is no change either: Tab goes on to the
// line's own parameter, and the edit ends with nothing stored.
TEST_F(UnchangedCells, ACommandTypedAgainKeepsItsLine)
{
    frmSequenceTable* w = SequenceOnScreen();
    ASSERT_NE(w, nullptr);
    const QStringList descriptions = Descriptions();
    auto& g = modGlobals::g();
    const struct {
        int line;
        const char* typed;
    } cases[] = {{3, "CONTINUITY"}, {2, "MESSAGE"}, {3, "CONT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClickCell(w, c.line, 1);
        Type(QString::fromLatin1(c.typed));
        ASSERT_TRUE(w->grid().editActive());
        EXPECT_EQ(w->grid().text(), kSequence[c.line - 1].section(' ', 1, 1));
        Press(Qt::Key_Tab);
        EXPECT_EQ(w->grid().col(), 2);
        EXPECT_EQ(w->grid().text(), kSequence[c.line - 1].section(' ', 2));
        EXPECT_FALSE(g.EditInProgress);
        ClickCell(w, c.line + 1, 1);
        EXPECT_EQ(SequenceLines(), kSequence);
        EXPECT_EQ(Descriptions(), descriptions);
        EXPECT_FALSE(g.DataChanged);
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_FALSE(w->EditPending());
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    }
}


// A command typed again over itself and stored by a command that stores the
// rows (Save) leaves the list open on the line; the keys leaving it later,
// for a window brought forward, put the line back in edit no more than
// leaving it unchanged does: nothing is asked and nothing changes.
TEST_F(UnchangedCells, AListLeftOpenByASaveStartsNoEditWhenTheKeysLeaveIt)
{
    frmSequenceTable* w = SequenceOnScreen();
    ASSERT_NE(w, nullptr);
    auto& g = modGlobals::g();
    for (const char* next : {"ID_Messages", "ID_Splices"}) {
        SCOPED_TRACE(next);
        ClickCell(w, 3, 1);
        Type(QStringLiteral("CONTINUITY"));
        ASSERT_TRUE(g.EditInProgress);
        ASSERT_EQ(w->grid().text(), "CONTINUITY");
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        EXPECT_FALSE(g.EditInProgress);
        ASSERT_NE(qobject_cast<QComboBox*>(w->TDBGrid1->cellEditor()), nullptr);
        trigger(next);
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_FALSE(w->EditPending());
        EXPECT_FALSE(g.DataChanged);
        EXPECT_EQ(SequenceLines(), kSequence);
        trigger("ID_HideAllTables");
        prompts().shown.clear();
    }
}

// Test-parameter values of -0 (a set of them, and one in a set in use), as a
// file may hold them: the window shows them as 0.00 (its editor as 0), and
// a cell opened (F2) and left, by Return or a click elsewhere, keeps the -0
// the program holds and marks nothing changed.
TEST_F(UnchangedCells, AMinusZeroTestParameterShownAndLeftStaysAsHeld)
{
    NewProgram("MinusZero.tvf");
    auto& g = modGlobals::g();
    CTestParameterTable& t = *g.MainNetlist->TestParameterTable;
    t.ReDimGrid(3, t.gridColumns);
    t.AddRecord_v1(1, 1, 0.0, 0.0, 0.0, 0.0, 1, 0);
    t.AddRecord_v1(2, 2, -0.0, 0.0, -0.0, 0.0, 2, 0);
    t.AddRecord_v1(3, 3, 5.0, 1.0, -0.0, 2.0, 3, 0);
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    ASSERT_FALSE(g.DataChanged);
    showMainWindow();
    trigger("ID_TestParameters");
    auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
    ASSERT_NE(w, nullptr);
    const auto minusZero = [&t](int row, int col) { return std::signbit(t.gridarray.Value(row, col).toDouble()); };
    for (const auto& [row, col] : {std::pair{2, 1}, {2, 3}, {3, 3}}) {
        SCOPED_TRACE(row * 10 + col);
        EXPECT_EQ(w->gridModel().index(row - 1, col).data(Qt::DisplayRole).toString(), "0.00");
        ClickCell(w, row, col);
        Press(Qt::Key_F2);
        ASSERT_TRUE(w->grid().editActive());
        EXPECT_EQ(w->grid().text(), "0");
        Press(Qt::Key_Return);
        ClickCell(w, 1, 2);
        EXPECT_TRUE(minusZero(row, col));
        EXPECT_FALSE(g.DataChanged);
        EXPECT_FALSE(g.EditInProgress);
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    }
}
