// What the user sees of the windows in the workspace: the row Find found,
// the windows Window > Cascade arranges, the button rows of narrow table
// windows, and windows put back at places saved on a larger screen.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "editors/tables/NamedTableWindow.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

class WindowsOnScreen : public apptest::AppTest {
protected:
    TableEditorTemplate* Window(qint16 id) const
    {
        auto& g = modGlobals::g();
        CNetList* n = CNetList::IsMainOnlyTable(id) ? g.MainNetlist : g.CurrentNetlist;
        return dynamic_cast<TableEditorTemplate*>(n->GetTable(id)->TableForm.get());
    }
    // Wires W1 .. Wn in the current netlist's table.
    void AddWires(int n)
    {
        CWireTable& t = *modGlobals::g().CurrentNetlist->WireTable;
        t.ReDimGrid(qint16(n), t.gridColumns);
        for (int i = 1; i <= n; ++i) {
            QString base = "(none)";
            QString stripe = "(none)";
            t.AddRecord_v1(qint16(i), QString("W%1").arg(i), base, i, 0, stripe);
        }
    }
    // The rows whose row selector carries the current-row mark.
    static QList<int> MarkedRows(TableGridView* view)
    {
        QList<int> rows;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->headerData(r, Qt::Vertical, Qt::DisplayRole).toString() == TableGridModel::currentRowMark())
                rows << r + 1;
        return rows;
    }
    // The row lies wholly in the grid's view.
    static bool RowInView(TableGridView* view, int bookmark)
    {
        const QRect r = view->visualRect(view->model()->index(bookmark - 1, 0));
        return r.isValid() && view->viewport()->rect().contains(r);
    }
};

}  // namespace

// Find Next makes the row found the grid's current row: marked as current in
// its row selector and scrolled into view, while the Find dialog keeps the
// focus and after it has closed.
TEST_F(WindowsOnScreen, TheRowFindFoundIsMarkedAndInView)
{
    NewProgram("Find.tvf");
    AddWires(40);
    main->resize(1000, 700);
    showMainWindow();
    trigger("ID_Wires");
    auto* wires = dynamic_cast<NamedTableWindow*>(Window(tblWire));
    ASSERT_NE(wires, nullptr);
    TableGridView* view = wires->TDBGrid1;
    ASSERT_NE(view, nullptr);
    wires->frameWidget()->resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(MarkedRows(view), QList<int>{wires->grid().bookmark()});

    QTest::mouseClick(wires->cmdFind, Qt::LeftButton);
    QApplication::processEvents();
    frmFind* find = frmFind::instance();
    ASSERT_NE(find, nullptr);
    const struct {
        const char* typed;
        int expected;
    } searches[] = {{"W33", 33}, {"W2", 2}, {"W38", 38}};
    for (const auto& [typed, expected] : searches) {
        find->txtFindWhat->selectAll();
        QTest::keyClicks(find->txtFindWhat, typed);
        QTest::mouseClick(find->cmdFindNext, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(wires->grid().bookmark(), expected);
        EXPECT_EQ(MarkedRows(view), QList<int>{expected});
        EXPECT_TRUE(RowInView(view, expected));
        EXPECT_FALSE(view->hasFocus());
        // The row selectors are wide enough for the mark.
        EXPECT_GE(view->verticalHeader()->width(),
                  view->verticalHeader()->fontMetrics().horizontalAdvance(TableGridModel::currentRowMark()));
    }

    QTest::mouseClick(find->cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frmFind::instance(), nullptr);
    EXPECT_EQ(MarkedRows(view), QList<int>{38});
    EXPECT_TRUE(RowInView(view, 38));

    // The mark follows the cursor.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(MarkedRows(view), QList<int>{37});
}
