// Find and Replace over a row the user is in: Find Next shows a match in the
// row being typed where it is, as the row shows it.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "platform/grid/TableGridView.h"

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
