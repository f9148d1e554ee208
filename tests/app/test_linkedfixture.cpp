// A netlist whose fixture is linked to MAIN's shows MAIN's rows and has none
// of its own: the commands that copy or replace rows leave both alone.
#include "app_fixture.h"
#include "editors/frame/frmCopyDetail.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CFixtureTable.h"
#include "programfile/modNetlists.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

class LinkedFixture : public apptest::AppTest {
protected:
    // A program whose MAIN fixture has three rows and whose NETLIST1 fixture
    // is linked to MAIN's, saved and opened again.
    void SetUp() override
    {
        AppTest::SetUp();
        auto& g = modGlobals::g();
        NewProgram("Linked.tvf");
        testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"J1", 3, 0, "", "", ""}});
        testsupport::SetRows(*g.MainNetlist->FixtureTable,
                             {{"1-001", "J1", "1"}, {"1-002", "J1", "2"}, {"1-003", "J1", "3"}});
        QString name = QStringLiteral("NETLIST1");
        modNetlistTabs::AddNetlist(name);
        CNetList* n1 = modNetlists::GetNetlist(name);
        ASSERT_NE(n1, nullptr);
        n1->FixtureTable->gridMain = true;
        modGlobals::SetDataChanged(true);
        prompts().answers.enqueue(ports::Answer::Yes);
        trigger("ID_Close");
        ASSERT_FALSE(g.ProgramOpen);
        main->CommandLine = path("Programs/Linked.tvf");
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
        ASSERT_TRUE(modNetlists::GetNetlist(name)->FixtureTable->gridMain);
        ASSERT_EQ(MainFixture(), Rows());
        ASSERT_FALSE(g.DataChanged);
        showMainWindow();
        prompts().shown.clear();
    }
    static QStringList Rows() { return {"1-001 J1 1", "1-002 J1 2", "1-003 J1 3"}; }
    static QStringList MainFixture()
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->FixtureTable->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(legacy::ToText(rows.Value(r, 0)), legacy::ToText(rows.Value(r, 1)),
                                                  legacy::ToText(rows.Value(r, 2)));
        return out;
    }
};

}  // namespace

// Copy Table from Other Tab into MAIN's fixture from the linked one: refused
// as Copy Table from Other File refuses it; MAIN's rows stay.
TEST_F(LinkedFixture, CopyFromTheLinkedFixtureIsRefused)
{
    auto& g = modGlobals::g();
    trigger("ID_Fixture");
    QString listed;
    WhenShown<frmCopyDetail>([&listed](frmCopyDetail& d) {
        const QList<QListWidgetItem*> items = d.lstTab->findItems("NETLIST1", Qt::MatchExactly);
        if (items.size() != 1) {
            d.CancelButton->click();
            return;
        }
        d.lstTab->setCurrentItem(items[0]);
        listed = d.lstTab->currentItem()->text();
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        if (d.isVisible()) d.CancelButton->click();
    });
    trigger("ID_CopyTablefromOtherTab");
    EXPECT_EQ(listed, "NETLIST1");
    EXPECT_EQ(prompts().lastText(), "Table not found.");
    EXPECT_EQ(MainFixture(), Rows());
    EXPECT_FALSE(g.DataChanged);
    EXPECT_FALSE(tools->Enabled("ID_Save"));
}

// Find and Replace in the linked netlist's fixture window, which shows MAIN's
// rows read-only: Find Next finds the text shown; Replace says the table is
// read-only and changes nothing.
TEST_F(LinkedFixture, FindFindsAndReplaceIsRefusedInTheReadOnlyWindow)
{
    auto& g = modGlobals::g();
    QString name = QStringLiteral("NETLIST1");
    modNetlists::SelectNetlist(name);
    QApplication::processEvents();
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), "NETLIST1");
    trigger("ID_Fixture");
    auto* w = dynamic_cast<TableEditorTemplate*>(g.CurrentNetlist->FixtureTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ReadOnly());
    ASSERT_EQ(Shown(*g.CurrentNetlist->FixtureTable, CFixtureTable::colConnector), (QStringList{"J1", "J1", "J1"}));
    w->TDBGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    d->txtFind->setFocus();
    d->txtFind->clear();
    QTest::keyClicks(d->txtFind, "J1");
    d->txtReplace->setFocus();
    QTest::keyClicks(d->txtReplace, "J2");
    d->Timer1_Timer();

    QTest::mouseClick(d->cmdFindNext, Qt::LeftButton);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(w->grid().col(), int(CFixtureTable::colConnector));

    ASSERT_TRUE(d->cmdReplace->isEnabled());
    QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "The table is read-only: nothing is replaced.");
    EXPECT_EQ(MainFixture(), Rows());
    EXPECT_FALSE(g.DataChanged);
    EXPECT_FALSE(tools->Enabled("ID_Save"));
    d->close();
    QApplication::processEvents();
}
