// Find and Replace over a row the user is in: Find Next shows a match in the
// row being typed where it is, as the row shows it, and a Replace its check
// refuses leaves the row showing what it holds.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CConnectorTable.h"
#include "model/CGroupTable.h"
#include "platform/grid/TableGridView.h"
#include "support/netlists.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

class FindReplaceRows : public apptest::AppTest {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
    }
    // A new program holding rows in table id, its window shown.
    TableEditorTemplate* ShowWith(qint16 id, const char* tool, const std::vector<QVariantList>& rows)
    {
        NewProgram("Rows.tvf");
        showMainWindow();
        CTable& t = *modGlobals::g().MainNetlist->GetTable(id);
        t.ReDimGrid(qint16(rows.size()), t.gridColumns);
        for (int r = 1; r <= int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r - 1)].size(); ++c) t.gridarray.SetValue(r, c, rows[size_t(r - 1)][c]);
        trigger(tool);
        auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
        if (w) w->Refresh();
        return w;
    }
    // Ctrl+H where the keys are, the texts typed into the dialog's boxes.
    frmFindReplace* OpenFindReplace(const QString& find, const QString& replace)
    {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        if (!d || !QTest::qWaitForWindowActive(d)) return nullptr;
        d->txtFind->setText(find);
        d->txtReplace->setText(replace);
        d->Timer1_Timer();
        return d;
    }
    static void Click(QPushButton* b)
    {
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // What the current cell of w shows: the text of its open editor, else
    // what the grid draws there.
    static QString ShownInCurrentCell(TableEditorTemplate& w)
    {
        TableGridView* v = w.TDBGrid1;
        for (auto* editor : v->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor->text();
        return v->model()->data(v->currentIndex(), Qt::DisplayRole).toString();
    }
};

}  // namespace

// A colour row typed over, "05" in its number: Find Next for "05" from its
// colour cell goes round the tables and comes back to the row, where it
// shows the match in the row still being typed (it used to store the row on
// its way, and landed, without a word, on a cell then reading "5").
TEST_F(FindReplaceRows, FindNextShowsAMatchInTheRowBeingTypedAsTyped)
{
    TableEditorTemplate* w = ShowWith(tblColor, "ID_Colors", {{1, "RED", 0, 0, 1}, {2, "BLU", 0, 0, 2}});
    ASSERT_NE(w, nullptr);
    const CTable& colours = *modGlobals::g().MainNetlist->ColorTable;
    TableGridView* v = w->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 2);
    ASSERT_EQ(w->grid().col(), 0);
    Type("05");
    Press(Qt::Key_Tab);
    Type("GRN");
    ASSERT_EQ(w->grid().col(), 1);
    ASSERT_TRUE(w->EditPending());

    frmFindReplace* d = OpenFindReplace("05", "");
    ASSERT_NE(d, nullptr);
    prompts().shown.clear();
    Click(d->cmdFindNext);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(ShownInCurrentCell(*w), "05");
    EXPECT_TRUE(frmFindReplace::IsMatch(*w, w->grid().bookmark(), w->grid().col(), w->grid().text(), "05"));
    EXPECT_TRUE(w->EditPending()) << "the row being typed was stored by the search";
    EXPECT_EQ(legacy::ToText(colours.gridarray.Value(2, 1)), "BLU");
}

namespace {

// Two rows of a window; Replace makes the second one's cell col a twin of
// the first row's, which the cell's check refuses with message.
struct RefusedReplace {
    const char* name;
    qint16 table;
    const char* tool;
    std::vector<QVariantList> rows;
    int col;
    const char* find;
    const char* replace;
    const char* message;
};

void PrintTo(const RefusedReplace& c, std::ostream* os) { *os << c.name; }

class RefusedReplaceShown : public FindReplaceRows, public ::testing::WithParamInterface<RefusedReplace> {};

}  // namespace

// After OK to the refusal the cell shows what the row holds, in edit, as the
// same text typed or pasted and refused (it used to read what the store
// held, the refused text kept out of sight, and the refusal came again as
// the user left what looked like a valid row). The store keeps its row, and
// Escape gives back the cell as it was, shown and held.
TEST_P(RefusedReplaceShown, TheCellShowsTheReplacementItRefused)
{
    const RefusedReplace& c = GetParam();
    auto& g = modGlobals::g();
    TableEditorTemplate* w = ShowWith(c.table, c.tool, c.rows);
    ASSERT_NE(w, nullptr);
    // The groups' connector.
    if (c.table == tblGroups) testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"Y", 4, 0, 0, 0, ""}});
    const CTable& t = *g.MainNetlist->GetTable(c.table);
    TableGridView* v = w->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
    QApplication::processEvents();

    frmFindReplace* d = OpenFindReplace(c.find, c.replace);
    ASSERT_NE(d, nullptr);
    Click(d->cmdFindNext);
    ASSERT_EQ(w->grid().bookmark(), 2);
    ASSERT_EQ(w->grid().col(), c.col);
    prompts().shown.clear();
    Click(d->cmdReplace);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), c.message);
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(w->grid().col(), c.col);
    EXPECT_EQ(w->grid().text(), c.replace);
    EXPECT_EQ(ShownInCurrentCell(*w), c.replace) << "the cell hides the text its row holds";
    EXPECT_EQ(legacy::ToText(t.gridarray.Value(2, c.col)), c.find);

    // Given up, the cell holds and shows what it held.
    d->close();
    MainWindowActiveAgain();
    v->setFocus();
    Press(Qt::Key_Escape);
    EXPECT_FALSE(w->EditPending());
    EXPECT_EQ(w->gridModel().cellText(2, c.col), c.find);
    EXPECT_EQ(v->model()->data(v->model()->index(1, c.col), Qt::DisplayRole).toString(), c.find);
    EXPECT_EQ(legacy::ToText(t.gridarray.Value(2, c.col)), c.find);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RefusedReplaceShown,
    ::testing::Values(RefusedReplace{"GroupsPin", tblGroups, "ID_Groups",
                                     {{"G1", "Y", "1", "RED", "(none)"}, {"G9", "Y", "2", "RED", "(none)"}},
                                     CGroupTable::colPin, "2", "1", "No Duplicate Connector/Pin Designations!"},
                      RefusedReplace{"ColoursNumber", tblColor, "ID_Colors", {{1, "RED", 0, 0, 1}, {2, "BLU", 0, 0, 2}},
                                     0, "2", "1", "Value already Exists! Enter a unique value."},
                      RefusedReplace{"ConnectorsName", tblConnector, "ID_Connectors",
                                     {{"J1", 4, 0, 0, 0, ""}, {"J2", 4, 0, 0, 0, ""}}, CConnectorTable::colConnector,
                                     "J2", "J1", "Value already Exists! Enter a unique value."}),
    [](const auto& info) { return std::string(info.param.name); });
