// Replace of the Find and Replace dialog writes into the cell the user chose
// (a click on it), though the cell does not read the text sought: the
// replacement goes through the cell's check as typed text does, a refused one
// said and left in the cell, and a taken one stored before the search goes
// on. It used to change nothing and say nothing. Every kind of window: a
// netlist's table, MAIN's shared windows under another tab, the docked
// sequence; by the button and by its key.
#include "app_fixture.h"
#include "core/MainWindowCore.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CConnectorTable.h"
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

struct ChosenCell {
    const char* name;
    const char* tab;      // the tab chosen
    const char* tool;     // the window's tool
    const char* netlist;  // whose table the window shows
    qint16 table;
    int viewRow, col;  // the cell clicked (row from 0)
    const char* replacement;
    // What is said: a refusal, else the search going on finds nothing.
    const char* said;
    // The cell's store column as it then holds it.
    const char* stored;
};

struct ReplaceRoad {
    const char* name;
    std::function<void(frmFindReplace&)> run;
};

void PrintTo(const ChosenCell& c, std::ostream* os) { *os << c.name; }
void PrintTo(const ReplaceRoad& r, std::ostream* os) { *os << r.name; }

class ReplaceChosenCell : public apptest::InMainWindowFrame<>,
                          public ::testing::WithParamInterface<std::tuple<ChosenCell, ReplaceRoad>> {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        InMainWindowFrame::TearDown();
    }
};

}  // namespace

TEST_P(ReplaceChosenCell, WritesTheReplacementThroughTheCellsCheck)
{
    const auto& [c, road] = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Chosen.tvf");
    QString n1 = QStringLiteral("N1");
    modNetlists::AddNetlist(n1);
    CNetList* main = g.MainNetlist;
    CNetList* net = modNetlists::GetNetlist(n1);
    ASSERT_NE(net, nullptr);
    testsupport::SetRows(*main->SequenceTable, {{1, "CONTINUITY", "MAIN"}, {2, "BEEP", ""}, {3, "END", ""}});
    testsupport::SetRows(*main->ColorTable, {{1, "RED", 0, 0, 1}, {2, "BLU", 0, 0, 2}});
    testsupport::SetRows(*main->MessageTable, {{1, "HELLO"}, {2, "BYE"}});
    testsupport::SetRows(*net->ConnectorTable, {{"J1", 4, 0, 0, 0, ""}, {"J2", 4, 0, 0, 0, ""}});
    showMainWindow();
    ClickTab(c.tab);
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), c.tab);
    trigger(c.tool);
    CTable& table = *modNetlists::GetNetlist(c.netlist)->GetTable(c.table);
    auto* w = dynamic_cast<TableEditorTemplate*>(table.TableForm.get());
    ASSERT_NE(w, nullptr);
    w->Refresh();
    TableGridView* v = w->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(c.viewRow, c.col)).center());
    QApplication::processEvents();
    ASSERT_EQ(core::ActiveChildWidget(), w);
    ASSERT_EQ(w->grid().bookmark(), c.viewRow + 1);
    ASSERT_EQ(w->grid().col(), c.col);
    const int storeCol = w->gridModel().column(c.col).storeColumn;
    const QString before = legacy::ToText(table.gridarray.Value(c.viewRow + 1, storeCol));
    modGlobals::SetDataChanged(false);

    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->txtFind->setText(QStringLiteral("NOWHERE"));
    d->txtReplace->setText(QString::fromLatin1(c.replacement));
    d->Timer1_Timer();
    ASSERT_TRUE(d->cmdReplace->isEnabled());
    prompts().shown.clear();
    road.run(*d);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    QStringList said;
    for (const ports::Message& m : prompts().shown) said << m.text;
    EXPECT_EQ(said, QStringList{QString::fromLatin1(c.said)});
    EXPECT_EQ(legacy::ToText(table.gridarray.Value(c.viewRow + 1, storeCol)), c.stored);
    const bool taken = QLatin1String(c.stored) != before;
    EXPECT_EQ(g.DataChanged, taken);
    // Either way the user is still on the cell; refused, it shows the
    // replacement in edit.
    EXPECT_EQ(w->grid().bookmark(), c.viewRow + 1);
    EXPECT_EQ(w->grid().col(), c.col);
    EXPECT_EQ(w->EditPending(), !taken);
    if (!taken) {
        EXPECT_EQ(w->grid().text(), c.replacement);
    }
}

namespace {

const ChosenCell kCells[] = {
    {"ConnectorName", "N1", "ID_Connectors", "N1", tblConnector, 0, CConnectorTable::colConnector, "J9",
     "Search text not found", "J9"},
    {"ConnectorNameTwin", "N1", "ID_Connectors", "N1", tblConnector, 0, CConnectorTable::colConnector, "J2",
     "Value already Exists! Enter a unique value.", "J1"},
    {"WireColorUnderAnotherTab", "N1", "ID_Colors", "MAIN", tblColor, 0, 1, "GRN", "Search text not found", "GRN"},
    {"MessageUnderAnotherTab", "N1", "ID_Messages", "MAIN", tblMessage, 1, 1, "GOODBYE", "Search text not found",
     "GOODBYE"},
    {"MessageNumberRefused", "MAIN", "ID_Messages", "MAIN", tblMessage, 0, 0, "5000",
     "Number must be Less Than or Equal To 1023!", "1"},
    {"SequenceCommand", "MAIN", "ID_Sequence", "MAIN", tblSequence, 1, 1, "RESET", "Search text not found", "RESET"},
    {"SequenceCommandRefused", "MAIN", "ID_Sequence", "MAIN", tblSequence, 1, 1, "BYE",
     "\"BYE\" is not in the command list.", "BEEP"},
    {"SequenceParameter", "MAIN", "ID_Sequence", "MAIN", tblSequence, 0, 2, "N1", "Search text not found", "N1"},
};

const ReplaceRoad kReplaceRoads[] = {
    {"ReplaceClicked", [](frmFindReplace& d) { QTest::mouseClick(d.cmdReplace, Qt::LeftButton); }},
    {"AltR", [](frmFindReplace& d) { QTest::keyClick(d.txtFind, Qt::Key_R, Qt::AltModifier); }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cells, ReplaceChosenCell,
                         ::testing::Combine(::testing::ValuesIn(kCells), ::testing::ValuesIn(kReplaceRoads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
