// Rows cut or copied in a table window and pasted again come back with every
// column the window shows.
#include "app_fixture.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "model/CColorTable.h"
#include "model/CConnectorTable.h"

#include <QApplication>

using namespace shelltest;

namespace {

struct RowCase {
    const char* name;
    const char* tool;
    std::function<CTable&(CNetList&)> table;
    QVariantList row;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowClipboard : public apptest::AppTest, public ::testing::WithParamInterface<RowCase> {
protected:
    // The row of bookmark b as the window shows it, column by visible column.
    static QStringList ShownRow(TableEditorTemplate& w, int b)
    {
        QStringList out;
        const TableGridModel& m = w.gridModel();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.column(c).visible) out << m.index(b - 1, c).data(Qt::DisplayRole).toString();
        return out;
    }
};

}  // namespace

TEST_P(RowClipboard, CutThenPasteGivesBackEveryColumnShown)
{
    const RowCase& c = GetParam();
    auto& g = modGlobals::g();
    NewProgram("Rows.tvf");
    showMainWindow();
    for (const char* colour : {"RED", "GREEN"}) g.MainNetlist->ColorTable->AddNewColor(colour);
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}, {"J2", 2, 0, "", "", ""}});
    CTable& table = c.table(*g.MainNetlist);
    if (&table != g.MainNetlist->ConnectorTable.get()) testsupport::SetRows(table, {c.row});
    trigger(c.tool);
    auto* w = dynamic_cast<TableEditorTemplate*>(table.TableForm.get());
    ASSERT_NE(w, nullptr);
    const QStringList before = ShownRow(*w, 1);

    for (const char* command : {"ID_Cut", "ID_Copy"}) {
        ClickRowSelector(w, 1);
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{1}) << command;
        trigger(command);
        if (QLatin1String(command) == QLatin1String("ID_Copy")) {
            // The copy goes in place of the row, which is removed first.
            prompts().answers.enqueue(ports::Answer::Yes);
            ClickRowSelector(w, 1);
            trigger("ID_DeleteLine");
        }
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow()) << command;
        prompts().shown.clear();
        trigger("ID_Paste");
        EXPECT_TRUE(prompts().shown.isEmpty()) << command << ": " << prompts().lastText().toStdString();
        ASSERT_GE(table.RowCount(), 1) << command;
        EXPECT_EQ(ShownRow(*w, table.RowCount()), before) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RowClipboard,
    ::testing::Values(
        RowCase{"Groups", "ID_Groups", [](CNetList& n) -> CTable& { return *n.GroupTable; },
                {"G1", "J1", "1", "RED", "GREEN"}}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });
