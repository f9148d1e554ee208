// The grid widget driven by keys: a refused cell keeps its editor, Escape
// discards, Tab follows the visible columns, and two splits share one grid.
// A grid on screen shows every row of its store, whatever filled it.
#include "platform/grid/TableGridView.h"
#include "support/fakeports.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct Refuser : GridEvents {
    QString refuse;  // a cell text that the cell check refuses
    GridController* grid = nullptr;
    int checks = 0;  // the cell checks made
    void BeforeColUpdate(int, const QVariant&, bool& cancel) override
    {
        ++checks;
        cancel = grid->text() == refuse;
    }
    void Error(int, int& response) override { response = 0; }
};

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.ReDim(1, 2, 0, 2);
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c <= 2; ++c) store.SetValue(r, c, QStringLiteral("%1%2").arg(r).arg(c));
        std::vector<GridColumn> cols(3);
        for (int c = 0; c < 3; ++c) cols[size_t(c)].storeColumn = c;
        cols[1].visible = false;
        model.setColumns(cols);
        model.setStore(&store);
        events.grid = &grid;
        grid.setEvents(&events);
        view.setController(&grid);
        view.resize(400, 200);
        view.show();
        view.setFocus();
        QCoreApplication::processEvents();
    }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(view.cellEditor()); }

    testsupport::FakePorts ports;
    RowStore store;
    TableGridModel model;
    GridController grid{&model};
    Refuser events;
    TableGridView view;
};

TEST_F(GridViewTest, RefusedCellKeepsItsEditorAndText)
{
    events.refuse = "bad";
    QTest::keyClicks(&view, "bad");
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab);
    ASSERT_NE(editor(), nullptr) << "the editor stays open";
    EXPECT_EQ(editor()->text(), "bad");
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(view.currentIndex().column(), 0);
    editor()->setText("");
    QTest::keyClicks(editor(), "good");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(grid.col(), 2) << "the hidden column is skipped";
    EXPECT_EQ(model.cellText(1, 0), "good");
}

// A row selector pressed moves the grid to its row through the checks, as a
// click on a cell does, whatever key is held: the cell being typed is checked
// once. Refused, the cursor, the open cell and its text stay where they are
// shown and the click selects nothing; taken, the row is stored and the
// click selects the row it moved to.
TEST_F(GridViewTest, ARowSelectorMovesTheGridThroughItsChecks)
{
    events.refuse = "bad";
    auto clickSelector = [this](int bookmark, Qt::KeyboardModifiers mods) {
        QHeaderView* h = view.verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(h->width() / 2, h->sectionViewportPosition(bookmark - 1) + h->sectionSize(bookmark - 1) / 2),
                          QApplication::doubleClickInterval() + 10);
        QCoreApplication::processEvents();
    };
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                                             Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(int(mods));
        grid.clearSelection();
        ASSERT_TRUE(grid.moveTo(1, 0));
        view.setFocus();
        QTest::keyClicks(&view, "bad");
        ASSERT_NE(editor(), nullptr);
        events.checks = 0;
        clickSelector(2, mods);
        EXPECT_EQ(events.checks, 1);
        EXPECT_EQ(grid.bookmark(), 1);
        EXPECT_EQ(view.currentIndex(), model.index(0, 0));
        ASSERT_NE(editor(), nullptr) << "the editor stays open";
        EXPECT_EQ(editor()->text(), "bad");
        EXPECT_TRUE(grid.selectedBookmarks().isEmpty());

        editor()->setText("");
        QTest::keyClicks(editor(), "good");
        clickSelector(2, mods);
        EXPECT_EQ(model.cellText(1, 0), "good");
        EXPECT_EQ(grid.bookmark(), 2);
        EXPECT_EQ(view.currentIndex().row(), 1);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(grid.selectedBookmarks(), QList<int>{2});
        store.SetValue(1, 0, "10");
        grid.reopen();
    }
}

TEST_F(GridViewTest, EscapeDiscardsTheRowsEdits)
{
    QTest::keyClicks(&view, "zz");
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(grid.rowDirty());
    EXPECT_EQ(model.cellText(1, 0), "10");
}

TEST_F(GridViewTest, KeyFilterCanRefuseAndReplaceCharacters)
{
    view.keyPressFilter = [](int, QChar& ch, const QString&) {
        if (ch.isDigit()) return false;
        ch = ch.toUpper();
        return true;
    };
    QTest::keyClicks(&view, "a1b");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "AB");
    EXPECT_EQ(grid.text(), "AB");
}

// Each way a typed cell's edit ends closes its editor once: Qt is never
// asked to close an editor the view no longer holds.
TEST_F(GridViewTest, EndingATypedCellClosesItsEditorOnce)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
        if (t == QtWarningMsg) warnings << m;
    });
    const struct {
        const char* how;
        std::function<void()> end;
        QString stored;
    } cases[] = {
        {"Tab", [this] { QTest::keyClick(editor(), Qt::Key_Tab); }, "v"},
        {"Shift+Tab", [this] { QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier); }, "v"},
        // The window reads its rows again (as when it is activated or closed).
        {"rows read again", [this] { grid.reopen(); }, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        store.SetValue(1, 2, "12");
        grid.reopen();
        ASSERT_TRUE(grid.moveTo(1, 2));
        QTest::keyClicks(&view, "v");
        ASSERT_NE(editor(), nullptr);
        c.end();
        QCoreApplication::processEvents();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(model.cellText(1, 2), c.stored);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Rows the store gained or lost behind the model (a file read, an import
// while the grid is on screen) are laid out right after the paint that met
// them; a grid that knows its rows is not read again (its edit stays).
TEST_F(GridViewTest, RowsTheStoreGainedOrLostBehindTheGridAreShownAfterItsPaint)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto shown = [this] {
        view.grab();
        QCoreApplication::processEvents();
        QStringList out;
        for (int r = 0; r < view.verticalHeader()->count(); ++r) out << model.index(r, 0).data().toString();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"10", "20", ""}));
    EXPECT_EQ(resets.count(), 0);

    QTest::keyClicks(&view, "typed");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);

    store.ReDim(1, 4, 0, 2);
    for (int r = 3; r <= 4; ++r) store.SetValue(r, 0, QStringLiteral("%1").arg(r * 10));
    EXPECT_EQ(shown(), (QStringList{"10", "20", "30", "40", ""}));
    store.ReDim(1, 1, 0, 2);
    EXPECT_EQ(shown(), (QStringList{"10", ""}));
}

TEST_F(GridViewTest, SecondSplitSharesTheGridAndHidesItsOwnColumns)
{
    TableGridView split;
    split.setController(&grid);
    split.setSplitColumnHidden(0, true);
    EXPECT_TRUE(split.isColumnHidden(0));
    EXPECT_FALSE(view.isColumnHidden(0));
    grid.moveTo(2, 2);
    EXPECT_EQ(split.currentIndex().row(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

}  // namespace

// A column whose design width is narrower than its caption is widened to show
// the whole caption; a wide column keeps its width.
TEST(GridViewCaptions, NoColumnIsNarrowerThanItsCaption)
{
    testsupport::FakePorts ports;
    RowStore store;
    store.ReDim(1, 1, 0, 1);
    TableGridModel model;
    model.setColumns({GridColumn::Of(0, QStringLiteral("Connector 1"), true, false, 150),
                      GridColumn::Of(1, QStringLiteral("A"), true, false, 3000)});
    model.setStore(&store);
    GridController grid{&model};
    TableGridView view;
    view.setController(&grid);
    view.show();
    QCoreApplication::processEvents();
    const int captionWidth = view.fontMetrics().horizontalAdvance(QStringLiteral("Connector 1"));
    EXPECT_GE(view.columnWidth(0), captionWidth);
    EXPECT_EQ(view.columnWidth(1), int(3000 / view.twipsPerPixelX() + 0.5));
}

// Shift+click on a row selector selects every row from the last selector
// clicked to this one; a plain click starts again.
TEST(GridViewRowSelectors, ShiftClickExtendsTheSelection)
{
    testsupport::FakePorts ports;
    RowStore store;
    store.ReDim(1, 6, 0, 0);
    for (int r = 1; r <= 6; ++r) store.SetValue(r, 0, QString::number(r));
    TableGridModel model;
    model.setColumns({GridColumn::Of(0, QStringLiteral("N"), true, false, 900)});
    model.setStore(&store);
    GridController grid{&model};
    TableGridView view;
    view.setController(&grid);
    view.resize(300, 300);
    view.show();
    QCoreApplication::processEvents();
    auto click = [&](int bookmark, Qt::KeyboardModifiers mods) {
        QHeaderView* h = view.verticalHeader();
        const QPoint at(h->width() / 2, h->sectionViewportPosition(bookmark - 1) + h->sectionSize(bookmark - 1) / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
        QCoreApplication::processEvents();
        QList<int> sel = grid.selectedBookmarks();
        std::sort(sel.begin(), sel.end());
        return sel;
    };
    EXPECT_EQ(click(2, Qt::NoModifier), (QList<int>{2}));
    EXPECT_EQ(click(4, Qt::ShiftModifier), (QList<int>{2, 3, 4}));
    EXPECT_EQ(click(1, Qt::ShiftModifier), (QList<int>{1, 2}));
    EXPECT_EQ(click(6, Qt::ControlModifier), (QList<int>{1, 2, 6}));
    EXPECT_EQ(click(5, Qt::NoModifier), (QList<int>{5}));
}

namespace {
// A child of the grid that runs act when it is destroyed: after the grid's
// own destructor, while the widget parts destroy their children.
struct DestroyedLast : QWidget {
    using QWidget::QWidget;
    std::function<void()> act;
    ~DestroyedLast() override
    {
        if (act) act();
    }
};
}  // namespace

// A grid going away hears no more of the focus: a focus change while its
// children go (the open cell list losing the keys at Exit) no longer reaches
// the half-destroyed grid.
TEST_F(GridViewTest, AGridGoingAwayHearsNoMoreOfTheFocus)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* view = new TableGridView(&window);
    view->setController(&grid);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QCoreApplication::processEvents();
    int heard = 0;
    view->lostFocus = [&heard] { ++heard; };
    auto* child = new DestroyedLast(view);
    child->act = [other] { emit qApp->focusChanged(nullptr, other); };
    delete view;
    EXPECT_EQ(heard, 0);
}
