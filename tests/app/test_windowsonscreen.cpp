// What the user sees of the windows in the workspace: the row Find found,
// the new row Add makes, the windows Window > Cascade arranges, the button
// rows of narrow table windows, and windows put back at places saved on a
// larger screen.
#include "app_fixture.h"
#include "support/pinnedfont.h"
#include "app/Composition.h"
#include "editors/frame/RegisterTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/NamedTableWindow.h"
#include "model/CWireTable.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "platform/settingsstore.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"
#include "shell/modToolStates.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QLayout>
#include <QStatusBar>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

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

// After Tile Vertically every window is as high as the workspace; Cascade
// then lays them one title bar apart, each inside the workspace, with the
// size it had before the tile: a window taller or wider than the room left
// below and right of its place is shrunk to that room instead of going back
// to the top left.
TEST_F(WindowsOnScreen, CascadeAfterTileShrinksWhatDoesNotFit)
{
    NewProgram("Cascade.tvf");
    main->resize(1200, 850);
    showMainWindow();
    const char* tools[] = {"ID_Connectors", "ID_Wires", "ID_Pins", "ID_Splices", "ID_Components", "ID_Groups"};
    for (const char* tool : tools) trigger(tool);
    QMdiArea* area = main->MDIArea();
    const QRect workspace = area->viewport()->rect();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : area->subWindowList())
        if (s->isVisible()) windows << s;
    ASSERT_EQ(windows.size(), int(std::size(tools)));
    QList<QSize> untiledSizes;
    for (QMdiSubWindow* s : windows) untiledSizes << s->size();

    trigger("ID_TileVertically");
    QList<int> tiledWidths;
    for (QMdiSubWindow* s : windows) {
        ASSERT_EQ(s->height(), workspace.height());
        tiledWidths << s->width();
    }
    trigger("ID_Cascade");

    QList<QPoint> places;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!s->isVisible()) continue;
        EXPECT_TRUE(workspace.contains(s->geometry())) << s->windowTitle().toStdString();
        places << s->pos();
    }
    ASSERT_EQ(places.size(), windows.size());
    EXPECT_EQ(places.first(), QPoint(0, 0));
    for (int i = 1; i < places.size(); ++i) {
        // One below and right of the other, each title bar in sight.
        EXPECT_GT(places[i].x(), places[i - 1].x()) << i;
        EXPECT_GT(places[i].y(), places[i - 1].y()) << i;
    }
    // Each window has the size it had before the tile, where it fits: the
    // narrow tiles are gone.
    for (int i = 0; i < windows.size(); ++i) {
        const QSize room(workspace.width() - windows[i]->x(), workspace.height() - windows[i]->y());
        EXPECT_EQ(windows[i]->size(), untiledSizes[i].boundedTo(room)) << i;
        if (untiledSizes[i].width() <= room.width()) {
            EXPECT_NE(windows[i]->width(), tiledWidths[i]) << i;
        }
    }
}

// Cascade after a tile gives the windows the places and sizes a first
// cascade gives them, at both screen sizes: seven windows tiled side by side
// at 1024 wide are each little wider than their Add button, and cascaded
// again they are as wide as before.
TEST_F(WindowsOnScreen, CascadeAfterTileGivesWhatAFirstCascadeGives)
{
    NewProgram("Again.tvf");
    const char* tools[] = {"ID_Connectors", "ID_Wires", "ID_Pins", "ID_Splices",
                           "ID_Components", "ID_Groups", "ID_Fixture"};
    for (const QSize screen : {QSize(1600, 1000), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        main->resize(screen);
        showMainWindow();
        for (const char* tool : tools) trigger(tool);
        QMdiArea* area = main->MDIArea();
        auto places = [&] {
            QList<QRect> out;
            for (QMdiSubWindow* s : area->subWindowList())
                if (s->isVisible()) out << s->geometry();
            return out;
        };
        trigger("ID_Cascade");
        const QList<QRect> first = places();
        ASSERT_EQ(first.size(), int(std::size(tools)));
        for (const char* tile : {"ID_TileVertically", "ID_TileHorizontally"}) {
            SCOPED_TRACE(tile);
            trigger(tile);
            ASSERT_NE(places(), first);
            trigger("ID_Cascade");
            EXPECT_EQ(places(), first);
        }
    }
}

// A window put back at the place saved on a larger screen lies inside the
// workspace: moved in, and shrunk to the workspace where it is larger.
TEST_F(WindowsOnScreen, AWindowRestoredFromASavedPlaceLiesInsideTheWorkspace)
{
    NewProgram("Places.tvf");
    main->resize(1024, 740);
    showMainWindow();
    const double tx = modFormSupport::TwipsPerPixelX();
    const double ty = modFormSupport::TwipsPerPixelY();
    const struct {
        const char* tool;
        qint16 table;
        const char* section;
        QRect saved;  // pixels
    } cases[] = {
        {"ID_Wires", tblWire, "Wires", {900, 500, 500, 300}},                 // off the right and the bottom
        {"ID_Pins", tblPin, "Pins", {-200, -100, 400, 300}},                  // off the left and the top
        {"ID_Splices", tblSplice, "Splices", {100, 50, 1500, 900}},           // larger than the workspace
        {"ID_Components", tblComponent, "Components", {100, 60, 400, 250}},  // inside: stays as saved
    };
    for (const auto& c : cases) {
        const std::pair<const char*, double> values[] = {{"Window State", 0},
                                                         {"Form Left", c.saved.x() * tx},
                                                         {"Form Top", c.saved.y() * ty},
                                                         {"Form Width", c.saved.width() * tx},
                                                         {"Form Height", c.saved.height() * ty}};
        for (const auto& [key, value] : values)
            settingsstore::SaveSetting(modFormSupport::AppName(), c.section, key, QString::number(value));
        trigger(c.tool);
        TableEditorTemplate* w = Window(c.table);
        ASSERT_NE(w, nullptr) << c.section;
        QWidget* frame = w->frameWidget();
        const QRect placed = frame->geometry();
        // The workspace as the window found it: the status bar's height
        // follows the font of the texts it shows.
        const QRect workspace = main->MDIArea()->viewport()->rect();
        EXPECT_TRUE(workspace.contains(placed)) << c.section << " at " << placed.x() << "," << placed.y() << " "
                                                << placed.width() << "x" << placed.height();
        EXPECT_EQ(placed.size(), c.saved.size().boundedTo(workspace.size())) << c.section;
        if (workspace.contains(c.saved)) {
            EXPECT_EQ(placed, c.saved) << c.section;
        }
    }
}

namespace {

// The window's shown buttons.
QList<QPushButton*> Buttons(TableEditorTemplate* w)
{
    QList<QPushButton*> buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w)) buttons << b;
    return buttons;
}

int GridTop(TableEditorTemplate* w) { return w->TDBGrid1->mapTo(w, QPoint(0, 0)).y(); }

// Every shown button of the window lies wholly inside the window, wide enough
// for each line of its caption, apart from the others and above the grid,
// and the grid follows right below the buttons. Returns what is wrong (""
// when nothing).
std::string ButtonRowFaults(TableEditorTemplate* w)
{
    std::string faults;
    const QString name = w->descriptor().caption;
    const QList<QPushButton*> buttons = Buttons(w);
    // What the window's frame shows of it.
    const QRect inside = w->visibleRegion().boundingRect();
    const int gridTop = GridTop(w);
    int lowest = 0;
    for (QPushButton* b : buttons) lowest = std::max(lowest, b->mapTo(w, QPoint(0, 0)).y() + b->height());
    // (a split grid sits under its caption bar)
    if (gridTop - lowest > 2 * w->fontMetrics().height() + 12)
        faults += (name + ": the grid starts " + QString::number(gridTop - lowest) + " pixels below the buttons; ")
                      .toStdString();
    for (QPushButton* b : buttons) {
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        const QString caption = b->text().replace("\n", " ");
        if (!inside.contains(r)) faults += (name + ": \"" + caption + "\" cut by the window; ").toStdString();
        for (const QString& line : b->text().split('\n'))
            if (b->fontMetrics().horizontalAdvance(line) > b->contentsRect().width())
                faults += (name + ": \"" + caption + "\" caption cut; ").toStdString();
        if (r.bottom() >= gridTop) faults += (name + ": \"" + caption + "\" over the grid; ").toStdString();
        for (QPushButton* other : buttons) {
            if (other == b) continue;
            const QRect o(other->mapTo(w, QPoint(0, 0)), other->size());
            if (r.intersects(o) && b < other)
                faults += (name + ": \"" + caption + "\" overlaps \"" + other->text().replace("\n", " ") + "\"; ")
                              .toStdString();
        }
    }
    return faults;
}

}  // namespace

// Tiled side by side at 1024 wide, each table window is narrower than its row
// of buttons: the buttons wrap onto further rows and the grid moves down.
TEST_F(WindowsOnScreen, NarrowWindowsWrapTheirButtonRows)
{
    NewProgram("Narrow.tvf");
    main->resize(1024, 740);
    showMainWindow();
    const struct {
        const char* tool;
        qint16 table;
    } windows[] = {{"ID_Groups", tblGroups}, {"ID_Wires", tblWire},       {"ID_Connectors", tblConnector},
                   {"ID_Pins", tblPin},      {"ID_Fixture", tblFixture},  {"ID_Components", tblComponent}};
    for (const auto& w : windows) trigger(w.tool);
    trigger("ID_TileVertically");
    for (const auto& w : windows) {
        TableEditorTemplate* t = Window(w.table);
        ASSERT_NE(t, nullptr) << w.tool;
        ASSERT_LT(t->frameWidget()->width(), 200) << w.tool;
        EXPECT_EQ(ButtonRowFaults(t), "") << w.tool;
    }
    // As wide as the workspace, each window has its buttons back on one row.
    const QRect workspace = main->MDIArea()->viewport()->rect();
    for (const auto& w : windows) {
        TableEditorTemplate* t = Window(w.table);
        t->frameWidget()->setGeometry(0, 0, workspace.width(), workspace.height());
        t->frameWidget()->raise();
        QApplication::processEvents();
        EXPECT_EQ(ButtonRowFaults(t), "") << w.tool;
        int top = -1;
        for (QPushButton* b : Buttons(t)) {
            const int y = b->mapTo(t, QPoint(0, 0)).y() + b->height() / 2;
            if (top < 0) top = y;
            EXPECT_NEAR(y, top, b->height() / 2) << w.tool << " " << b->text().toStdString();
        }
    }
}

// Tiled, eleven windows do not fit one above the other (or side by side) at
// 1024 by 768 with their buttons whole: the tiles then form several columns
// (or rows), each window showing its buttons whole, none over another. The
// buttons' captions are measured in a font of the test's own: in a wide
// enough one no tiling of 1024 by 768 holds them.
TEST_F(WindowsOnScreen, TilingManyWindowsKeepsEachTallAndWideEnoughForItsButtons)
{
    const testsupport::PinnedFont font;
    ASSERT_TRUE(font.Pinned()) << "fonts-liberation2 is needed: scripts/install-deps";
    NewProgram("Many.tvf");
    // Switch programming allowed: the switches window is one of them.
    modGlobals::g().ParamList->SetVal("Switches", qint16(1));
    modToolStates::SetToolStatesForFile();
    main->resize(1024, 740);
    showMainWindow();
    const struct {
        const char* tool;
        qint16 table;
    } windows[] = {{"ID_Connectors", tblConnector},     {"ID_Switches", tblSwitches}, {"ID_Wires", tblWire},
                   {"ID_Pins", tblPin},                 {"ID_Splices", tblSplice},    {"ID_Components", tblComponent},
                   {"ID_TestParameters", tblTestParameter}, {"ID_ReversiblePairs", tblReversible},
                   {"ID_Groups", tblGroups},            {"ID_Fixture", tblFixture},   {"ID_Colors", tblColor}};
    for (const auto& w : windows) trigger(w.tool);
    const QRect workspace = main->MDIArea()->viewport()->rect();
    for (const char* arrangement : {"ID_TileHorizontally", "ID_TileVertically"}) {
        trigger(arrangement);
        QList<QRect> tiles;
        for (const auto& w : windows) {
            TableEditorTemplate* t = Window(w.table);
            ASSERT_NE(t, nullptr) << w.tool;
            const QRect tile = t->frameWidget()->geometry();
            EXPECT_TRUE(workspace.contains(tile)) << arrangement << " " << w.tool;
            for (const QRect& other : tiles) EXPECT_FALSE(tile.intersects(other)) << arrangement << " " << w.tool;
            tiles << tile;
            EXPECT_EQ(ButtonRowFaults(t), "") << arrangement << " " << w.tool;
        }
    }
}

namespace {

// A table window with rows enough to scroll, and where its Add puts the new row.
struct AddCase {
    const char* tool;
    qint16 table;
    int rows;
    bool ownNetlist = false;  // a netlist's own fixture, shown beside MAIN's
};

void PrintTo(const AddCase& c, std::ostream* os)
{
    *os << c.tool << " of " << c.rows << " rows" << (c.ownNetlist ? " of another netlist" : "");
}

class AddBringsTheNewRowIntoView : public WindowsOnScreen, public ::testing::WithParamInterface<AddCase> {};

}  // namespace

// Add makes the new row, under the last one, the current row, in view and
// marked, whatever the window (the fixture window's hidden comparison split,
// scrolled with its grid, held the grid some rows short of the end).
TEST_P(AddBringsTheNewRowIntoView, ItsWindowScrollsToTheRowBeingTyped)
{
    const AddCase& c = GetParam();
    NewProgram("Add.tvf");
    CNetList* n = modGlobals::g().MainNetlist;
    if (c.ownNetlist) {
        QString name = QStringLiteral("N2");
        n = modNetlistTabs::AddNetlist(name);
        ASSERT_NE(n, nullptr);
        modNetlists::SelectNetlist(name);
    }
    CTable& t = *n->GetTable(c.table);
    t.ReDimGrid(qint16(c.rows), t.gridColumns);
    for (int r = 1; r <= c.rows; ++r) {
        const QString number = QString::number(r);
        const QStringList cells =
            c.table == tblWire  ? QStringList{"W" + number, "(none)", number}
            : c.table == tblPin ? QStringList{"J1", number, "W" + number}
                                : QStringList{QString("0-%1").arg(r - 1, 3, 10, QChar('0')), "J1", number};
        for (int col = 0; col < cells.size(); ++col) t.gridarray.SetValue(r, col, cells[col]);
    }
    main->resize(1000, 700);
    showMainWindow();
    trigger(c.tool);
    auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
    ASSERT_NE(w, nullptr);
    TableGridView* view = w->TDBGrid1;
    ASSERT_NE(view, nullptr);
    w->frameWidget()->resize(600, 400);
    QApplication::processEvents();
    if (c.ownNetlist) {
        // The grid narrower than its columns, above its scroll bar across,
        // shows fewer rows than MAIN's split beside it.
        auto* splits = w->findChild<QSplitter*>("Splits");
        ASSERT_NE(splits, nullptr);
        splits->setSizes({150, splits->width() - 150});
        QApplication::processEvents();
        ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    }
    ASSERT_TRUE(RowInView(view, 1));
    ASSERT_FALSE(RowInView(view, c.rows));

    auto* add = w->findChild<QPushButton*>("cmdAdd");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->grid().bookmark(), c.rows + 1);
    EXPECT_TRUE(RowInView(view, c.rows + 1)) << "the new row is out of view";
    EXPECT_EQ(MarkedRows(view), QList<int>{c.rows + 1});
    // The row being typed stays in view as its first cell is typed.
    QTest::keyClicks(view, c.table == tblFixture ? "0-999" : "J1");
    QApplication::processEvents();
    EXPECT_TRUE(RowInView(view, c.rows + 1)) << "the row being typed is out of view";
    if (!c.ownNetlist) return;
    // MAIN's split beside it shows the rows the grid shows, and scrolled by
    // the user's wheel it takes the grid along.
    auto* split = w->findChild<TableGridView*>("TDBGrid1Split1");
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(split->isVisible());
    EXPECT_EQ(split->rowAt(0), view->rowAt(0));
    QWheelEvent wheel(QPointF(5, 5), split->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * 3),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(split->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_LT(split->rowAt(0), c.rows - 20);
    EXPECT_EQ(view->rowAt(0), split->rowAt(0));
}

INSTANTIATE_TEST_SUITE_P(Windows, AddBringsTheNewRowIntoView,
                         ::testing::Values(AddCase{"ID_Wires", tblWire, 52}, AddCase{"ID_Pins", tblPin, 52},
                                           AddCase{"ID_Fixture", tblFixture, 52}, AddCase{"ID_Fixture", tblFixture, 151},
                                           AddCase{"ID_Wires", tblWire, 151},
                                           AddCase{"ID_Fixture", tblFixture, 52, true}));

namespace {

class MainWindowOnScreen : public apptest::InMainWindowFrame<> {};

}  // namespace

// The status bar names the program's whole path: a program deep in long
// folders does not make the main window wider than it is with a short one
// (on a 1024x768 screen its right edge and the end of its toolbar went past
// the screen).
TEST_F(MainWindowOnScreen, ALongProgramPathDoesNotWidenTheMainWindow)
{
    NewProgram("Short.tvf");
    showMainWindow();
    const int narrowest = main->minimumSizeHint().width();
    const QString folder = "Customer harness programs of the northern assembly plant/"
                           "Line 4 door harnesses for model year 2027/Released";
    ASSERT_TRUE(QDir().mkpath(path("Programs/" + folder)));
    NewProgram(folder + "/Door harness.tvf");
    auto* panel = main->findChild<QLabel*>("Panel2");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), path("Programs/" + folder + "/Door harness.tvf"));
    EXPECT_EQ(main->minimumSizeHint().width(), narrowest);
    EXPECT_LT(main->minimumSizeHint().width(), 1024);
    // The path's panel keeps its place beside the program's name.
    main->statusBar()->layout()->activate();
    auto* name = main->findChild<QLabel*>("Panel1");
    ASSERT_NE(name, nullptr);
    EXPECT_GT(panel->geometry().left(), name->geometry().right());
}
