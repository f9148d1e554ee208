// The fixture connections window through the real main window: opened from
// its tool, F8 asks the main window's question and generates the rows from
// the connectors and pins on OK, Cancel leaves them; the Help commands reach
// their handlers.
#include "app_fixture.h"
#include "app/Composition.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "platform/ToolIds.h"

#include <QAction>
#include <QApplication>

using namespace shelltest;

namespace {

class FixtureEndToEnd : public apptest::AppTest {
protected:
    static QStringList Column(const CTable& t, int col)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << t.gridarray.Value(r, col).toString();
        return out;
    }
};

TEST_F(FixtureEndToEnd, AutoGenKeyAsksAndGeneratesTheRowsOnOK)
{
    auto& g = modGlobals::g();
    NewProgram("Fixture.tvf");
    CNetList* m = g.MainNetlist;
    // A connector of three pins, and one old fixture row.
    m->ConnectorTable->ReDimGrid(1, m->ConnectorTable->gridColumns);
    m->ConnectorTable->gridarray.SetValue(1, 0, "J1");
    m->ConnectorTable->gridarray.SetValue(1, 1, 3);
    m->PinTable->ReDimGrid(3, m->PinTable->gridColumns);
    for (int r = 1; r <= 3; ++r) {
        m->PinTable->gridarray.SetValue(r, 0, "J1");
        m->PinTable->gridarray.SetValue(r, 1, QString::number(r));
    }
    m->FixtureTable->ReDimGrid(1, m->FixtureTable->gridColumns);
    for (int c = 0; c < 3; ++c) m->FixtureTable->gridarray.SetValue(1, c, QStringList{"9-009", "OLD", "1"}[c]);
    g.ParamList->SetVal("AutoStartTestPoint", "1-000");

    trigger(toolid::ID_Fixture);
    auto* w = dynamic_cast<frmFixtureTable*>(m->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    EXPECT_EQ(w->CurrentLayout(), frmFixtureTable::Layout::Main);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    w->SendKeys(vbkeys::F8);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "***WARNING*** - The contents of the Fixture Table Will Be Lost!\r\n"
                                    "Auto Generate the Fixture Table?");
    EXPECT_EQ(prompts().lastTitle(), ports::applicationTitle());
    EXPECT_EQ(Column(*m->FixtureTable, 1), QStringList{"OLD"});

    prompts().answers.enqueue(ports::Answer::OK);
    w->SendKeys(vbkeys::F8);
    EXPECT_EQ(Column(*m->FixtureTable, 0), (QStringList{"1-000", "1-001", "1-002"}));
    EXPECT_EQ(Column(*m->FixtureTable, 1), (QStringList{"J1", "J1", "J1"}));
    EXPECT_EQ(Column(*m->FixtureTable, 2), (QStringList{"1", "2", "3"}));
    // The window shows the new rows.
    EXPECT_EQ(w->gridModel().storeRows(), 3);
    EXPECT_EQ(w->gridModel().cellText(3, 0), "1-002");
    EXPECT_TRUE(g.DataChanged);
}

TEST_F(FixtureEndToEnd, HelpWithoutTheHelpFileSaysSo)
{
    NewProgram("Help.tvf");
    prompts().shown.clear();
    trigger(toolid::ID_Help);
    EXPECT_EQ(prompts().lastText(), "TAVO Help File Not Found");
}

}  // namespace
