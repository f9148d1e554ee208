// The Switches window's last row, refused by its check as the keys leave the
// grid for another window: the message is shown, the row stays in edit, and
// the window takes the keys back once the move under way has ended, never
// inside it (two windows would pass the keys to and fro without end).
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CParamList.h"
#include "platform/grid/TableGridView.h"
#include "shell/modToolStates.h"
#include "support/netlists.h"

#include <QTest>

namespace {

class SwitchesGridLeft : public apptest::InMainWindowFrame<> {
protected:
    void SetUp() override
    {
        InMainWindowFrame::SetUp();
        NewProgram("Switches.tvf");
        modGlobals::g().ParamList->SetVal("Switches", qint16(1));
        modToolStates::SetToolStatesForFile();
        CNetList& main = *modGlobals::g().MainNetlist;
        testsupport::SetRows(*main.ConnectorTable, {{"J1", 4, 2, 0, 0, ""}, {"J2", 4, 1, 0, 0, ""}});
        testsupport::SetRows(*main.SwitchesTable,
                             {{"J1", "DS1", "COM", 1, 0}, {"J1", "DS2", "COM", 2, 0}, {"J2", "DS1", "COM", 3, 0}});
        modGlobals::SetDataChanged(true);
        showMainWindow();
    }
    TableEditorTemplate* Open(const char* tool, qint16 table)
    {
        trigger(tool);
        return dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->GetTable(table)->TableForm.get());
    }
    static void ClickCell(TableEditorTemplate* w, int row, int col)
    {
        TableGridView* v = w->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, col)).center(),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
};

TEST_F(SwitchesGridLeft, ARefusedLastRowKeepsItsEditAndTakesTheKeysBackAfterTheMove)
{
    TableEditorTemplate* connectors = Open("ID_Connectors", tblConnector);
    TableEditorTemplate* switches = Open("ID_Switches", tblSwitches);
    ASSERT_NE(connectors, nullptr);
    ASSERT_NE(switches, nullptr);
    // The last row (J2's DS1) moved to J1, which has a DS1 already: the row
    // check refuses the row as the keys leave the grid.
    ClickCell(switches, 2, 0);
    Type("J1");
    ASSERT_TRUE(switches->EditPending());
    prompts().shown.clear();
    ClickCell(connectors, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(prompts().shown.size(), 1) << "the refusal is shown once";
    EXPECT_TRUE(switches->EditPending()) << "the refused row stays in edit";
    EXPECT_EQ(modGlobals::g().MainNetlist->SwitchesTable->gridarray.Value(3, 0).toString(), "J2")
        << "the refused row is not stored";
    EXPECT_TRUE(switches->isAncestorOf(QApplication::focusWidget()))
        << "the keys are back in the row";
}

}  // namespace
