// Find Next of the Find and Replace dialog that finds nothing: it says so and
// leaves every window as it was. The row being typed stays as typed, where
// it was (it used to be stored on the way, "05" typed into a number becoming
// 5, and the cursor went to row 1), and no other window's cursor moves (the
// docked sequence's went to its first line), by every road to the search.
#include "app_fixture.h"
#include "core/MainWindowCore.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFindReplace.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "support/netlists.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// A row typed over in a window (its cells typed, Tab between them) on the
// tab given; or, with nothing typed there, a sequence line its check refused
// left in edit behind the window.
struct Fruitless {
    const char* name;
    const char* tab;
    const char* tool;
    qint16 table;
    std::vector<QVariantList> rows;
    int viewRow;  // the row clicked (from 0; the rows' count: the new-row line)
    std::vector<const char*> typed;
};

struct Road {
    const char* name;
    // Runs Find Next once, the dialog holding the keys; the window w active.
    std::function<void(apptest::AppTest&, frmFindReplace&, TableEditorTemplate&)> run;
};

void PrintTo(const Fruitless& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class FruitlessSearch : public apptest::InMainWindowFrame<>,
                        public ::testing::WithParamInterface<std::tuple<Fruitless, Road>> {
public:
    using AppTest::Press;

protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        InMainWindowFrame::TearDown();
    }
    static TableEditorTemplate* WindowOf(qint16 table)
    {
        CTable* t = modGlobals::g().MainNetlist->GetTable(table);
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    static void ClickCell(TableEditorTemplate* w, int row, int col)
    {
        TableGridView* v = w->TDBGrid1;
        ASSERT_NE(v, nullptr);
        const QRect cell = v->visualRect(v->model()->index(row, col));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // What a cell of w shows: the cell being typed, its editor's text.
    static QString ShownIn(TableEditorTemplate& w, int row, int col)
    {
        const GridController& g = w.grid();
        if (g.editActive() && g.bookmark() == row && g.col() == col) return g.text();
        return w.gridModel().cellText(row, col);
    }
    // The texts of a table's rows over its first two columns.
    static QStringList Stored(qint16 table)
    {
        return testsupport::JoinedRows(modGlobals::g().MainNetlist->GetTable(table)->gridarray, 2);
    }
};

}  // namespace

TEST_P(FruitlessSearch, SaysSoAndLeavesEveryWindowAsItWas)
{
    const auto& [c, road] = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Fruitless.tvf");
    QString n1 = QStringLiteral("N1");
    modNetlists::AddNetlist(n1);
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "BEEP", ""}, {2, "BEEP", ""}, {3, "END", ""}});
    CTable& table = *g.MainNetlist->GetTable(c.table);
    testsupport::SetRowsOf(table, c.rows);
    showMainWindow();
    ClickTab(c.tab);
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), c.tab);

    // The docked sequence, its cursor on its second line, and the window.
    trigger("ID_Sequence");
    TableEditorTemplate* sequence = WindowOf(tblSequence);
    ASSERT_NE(sequence, nullptr);
    trigger(c.tool);
    TableEditorTemplate* w = WindowOf(c.table);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    ClickCell(sequence, 1, 1);
    ASSERT_EQ(sequence->grid().bookmark(), 2);
    const bool sequenceTyped = c.typed.empty();
    if (sequenceTyped) {
        // A line typed on the sequence's new line, its number refused.
        ClickCell(sequence, 3, 1);
        Type("GOTO");
        Press(Qt::Key_Tab);
        Type("5000");
        Press(Qt::Key_Tab);
        ASSERT_EQ(prompts().lastText(), "Enter a Numeric Value From 1 to 1024");
        ASSERT_TRUE(sequence->grid().rowDirty());
    }
    const int sequenceRow = sequence->grid().bookmark();
    const int sequenceCol = sequence->grid().col();

    ClickCell(w, c.viewRow, 0);
    ASSERT_EQ(core::ActiveChildWidget(), w);
    for (size_t i = 0; i < c.typed.size(); ++i) {
        if (i > 0) Press(Qt::Key_Tab);
        Type(QString::fromLatin1(c.typed[i]));
    }
    const int row = w->grid().bookmark();
    const int col = w->grid().col();
    ASSERT_EQ(row, c.viewRow + 1);
    ASSERT_EQ(w->EditPending(), !sequenceTyped);
    for (size_t i = 0; i < c.typed.size(); ++i)
        ASSERT_EQ(ShownIn(*w, row, int(i)), QString::fromLatin1(c.typed[i])) << "column " << i;
    const QStringList stored = Stored(c.table);
    const QStringList lines = Stored(tblSequence);

    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->txtFind->setText(QStringLiteral("NOWHERE"));
    d->Timer1_Timer();
    prompts().shown.clear();
    road.run(*this, *d, *w);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    QStringList said;
    for (const ports::Message& m : prompts().shown) said << m.text;
    EXPECT_EQ(said, QStringList{"Search text not found"});
    EXPECT_EQ(Stored(c.table), stored) << "the row being typed was stored";
    EXPECT_EQ(Stored(tblSequence), lines);
    EXPECT_EQ(w->grid().bookmark(), row);
    EXPECT_EQ(w->grid().col(), col);
    for (size_t i = 0; i < c.typed.size(); ++i)
        EXPECT_EQ(ShownIn(*w, row, int(i)), QString::fromLatin1(c.typed[i])) << "column " << i;
    EXPECT_EQ(w->EditPending(), !sequenceTyped);
    EXPECT_EQ(sequence->grid().bookmark(), sequenceRow) << "the docked sequence's cursor moved";
    EXPECT_EQ(sequence->grid().col(), sequenceCol);
    EXPECT_EQ(sequence->grid().rowDirty(), sequenceTyped);
    if (sequenceTyped) {
        EXPECT_EQ(sequence->gridModel().cellText(sequenceRow, 2), "5000");
    }
}

namespace {

const std::vector<QVariantList> kColours{{1, "RED", 0, 0, 1}, {2, "BLU", 0, 0, 2}};
const std::vector<QVariantList> kMessages{{1, "HELLO"}, {2, "BYE"}};

const Fruitless kCases[] = {
    {"WireColors", "MAIN", "ID_Colors", tblColor, kColours, 1, {"05", "GRN"}},
    {"WireColorsUnderAnotherTab", "N1", "ID_Colors", tblColor, kColours, 1, {"05", "GRN"}},
    {"NewWireColor", "MAIN", "ID_Colors", tblColor, kColours, 2, {"07", "GRN"}},
    {"Messages", "MAIN", "ID_Messages", tblMessage, kMessages, 1, {"05", "GRN"}},
    {"MessagesUnderAnotherTab", "N1", "ID_Messages", tblMessage, kMessages, 1, {"05", "GRN"}},
    {"NumberOnly", "MAIN", "ID_Messages", tblMessage, kMessages, 0, {"05"}},
    {"SequenceLineInEditBehind", "MAIN", "ID_Colors", tblColor, kColours, 0, {}},
};

const Road kRoads[] = {
    {"FindNextClicked",
     [](apptest::AppTest&, frmFindReplace& d, TableEditorTemplate&) {
         QTest::mouseClick(d.cmdFindNext, Qt::LeftButton);
     }},
    {"F3InTheDialog",
     [](apptest::AppTest&, frmFindReplace& d, TableEditorTemplate&) { QTest::keyClick(d.txtFind, Qt::Key_F3); }},
    {"AltNInTheDialog",
     [](apptest::AppTest&, frmFindReplace& d, TableEditorTemplate&) {
         QTest::keyClick(d.txtFind, Qt::Key_N, Qt::AltModifier);
     }},
    {"F3InTheCell",
     [](apptest::AppTest& t, frmFindReplace&, TableEditorTemplate& w) {
         QApplication::setActiveWindow(w.window());
         QApplication::processEvents();
         ASSERT_TRUE(w.TDBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                     QApplication::focusWidget() == w.TDBGrid1);
         static_cast<FruitlessSearch&>(t).Press(Qt::Key_F3);
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Rows, FruitlessSearch, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kRoads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

namespace {

class FruitlessSearchAfterHideAll : public apptest::InMainWindowFrame<>,
                                    public ::testing::WithParamInterface<Road> {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        InMainWindowFrame::TearDown();
    }
};

}  // namespace

// With every table window hidden (Hide All, and the docked sequence by its
// tool) Find Next searches MAIN's tables
// from the first; finding nothing, it leaves each window's cursor where the
// user left it (every one used to go to row 1), the docked sequence's too.
TEST_P(FruitlessSearchAfterHideAll, LeavesEveryCursorWhereItWas)
{
    auto& g = modGlobals::g();
    NewProgram("HiddenAll.tvf");
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "BEEP", ""}, {2, "BEEP", ""}, {3, "END", ""}});
    testsupport::SetRows(*g.MainNetlist->ColorTable, {{1, "RED", 0, 0, 1}, {2, "BLU", 0, 0, 2}});
    testsupport::SetRows(*g.MainNetlist->MessageTable, {{1, "HELLO"}, {2, "BYE"}});
    showMainWindow();
    trigger("ID_Sequence");
    std::vector<std::pair<TableEditorTemplate*, int>> windows;  // each with the column clicked
    for (const auto& [tool, table, col] : {std::tuple{"ID_Colors", tblColor, 1}, {"ID_Messages", tblMessage, 1},
                                           {"ID_Sequence", tblSequence, 1}}) {
        if (table != tblSequence) trigger(tool);
        CTable* t = g.MainNetlist->GetTable(table);
        auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
        ASSERT_NE(w, nullptr) << tool;
        w->Refresh();
        TableGridView* v = w->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, col)).center());
        QApplication::processEvents();
        ASSERT_EQ(w->grid().bookmark(), 2) << tool;
        windows.emplace_back(w, w->grid().col());
    }
    // The table windows hidden, and the docked sequence by its tool.
    trigger("ID_HideAllTables");
    trigger("ID_Sequence");
    for (const auto& [w, col] : windows) ASSERT_FALSE(w->IsVisible()) << w->objectName().toStdString();
    ASSERT_EQ(editors::ActiveTableWindow(), nullptr);

    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::ShowFindReplace(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->txtFind->setText(QStringLiteral("NOWHERE"));
    d->Timer1_Timer();
    prompts().shown.clear();
    GetParam().run(*this, *d, *windows.front().first);
    QApplication::processEvents();
    QStringList said;
    for (const ports::Message& m : prompts().shown) said << m.text;
    EXPECT_EQ(said, QStringList{"Search text not found"});
    for (const auto& [w, col] : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->grid().bookmark(), 2);
        EXPECT_EQ(w->grid().col(), col);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FruitlessSearchAfterHideAll, ::testing::Values(kRoads[0], kRoads[1], kRoads[2]),
                         [](const auto& info) { return std::string(info.param.name); });
