// A table window stands under its own netlist's tab. Find Next run with
// another netlist's tab chosen and no table window active searches MAIN's
// tables, as ever; the window of the match comes with MAIN's tab chosen, as a
// click on that tab chooses it (the other tab's windows hidden). MAIN's
// program-wide windows (the messages, say) stand under any tab.
#include "app_fixture.h"
#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CMessageTable.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "programfile/modNetlists.h"
#include "support/netlists.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class WindowTabs : public apptest::InMainWindowFrame<> {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        InMainWindowFrame::TearDown();
    }
    TabStrip* Tabs() const { return MainWorkspace::Of(*main)->TabBar->Tabs; }
    QString ChosenTab() const { return Tabs()->tabText(Tabs()->currentIndex()); }
    static bool OnScreen(CTable& t) { return t.TableForm && t.TableForm->IsVisible(); }
    // Ctrl+H, the text typed into the Find box, Find Next clicked.
    void FindNext(const QString& text)
    {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QApplication::processEvents();
        d->txtFind->selectAll();
        QTest::keyClicks(d->txtFind, text);
        // The dialog's timer turns Find Next on for a text.
        for (int i = 0; i < 3000 && !d->cmdFindNext->isEnabled(); ++i) QTest::qWait(10);
        ASSERT_TRUE(d->cmdFindNext->isEnabled());
        QTest::mouseClick(d->cmdFindNext, Qt::LeftButton);
        QApplication::processEvents();
    }
    // MAIN and NET2 both hold wire W1; NET2's Pins window was on screen when
    // its tab was left, and NET2's tab is chosen again.
    CNetList* TwoNetlistsWithW1()
    {
        NewProgram("Tabs.tvf");
        showMainWindow();
        auto& g = modGlobals::g();
        testsupport::SetRows(*g.MainNetlist->WireTable, {{"W1", 0, 0, 1, 0}});
        testsupport::SetRows(*g.MainNetlist->MessageTable, {{1, "W7", 0, 0}});
        QString name = QStringLiteral("NET2");
        modNetlistTabs::AddNetlist(name);
        CNetList* net2 = modNetlists::GetNetlist(name);
        if (!net2) return nullptr;
        testsupport::SetRows(*net2->WireTable, {{"W1", 0, 0, 1, net2->netlistIndex()}});
        trigger("ID_Pins");
        EXPECT_TRUE(OnScreen(*net2->PinTable));
        ClickTab("MAIN");
        EXPECT_FALSE(OnScreen(*net2->PinTable));
        ClickTab("NET2");
        EXPECT_TRUE(OnScreen(*net2->PinTable));
        // Its window closed: none is active.
        trigger("ID_HideAllTables");
        EXPECT_EQ(editors::ActiveTableWindow(), nullptr);
        return net2;
    }
};

}  // namespace

TEST_F(WindowTabs, TheWindowFindShowsComesWithItsOwnNetlistsTab)
{
    CNetList* net2 = TwoNetlistsWithW1();
    ASSERT_NE(net2, nullptr);
    auto& g = modGlobals::g();
    ASSERT_EQ(ChosenTab(), "NET2");
    ASSERT_EQ(g.CurrentNetlist, net2);

    FindNext("W1");
    CWireTable& mainWires = *g.MainNetlist->WireTable;
    ASSERT_TRUE(OnScreen(mainWires)) << prompts().lastText().toStdString();
    // The search ran through MAIN's tables: its wire W1 is the one found,
    // under MAIN's tab, and no window of NET2 stands beside it.
    EXPECT_EQ(ChosenTab(), "MAIN");
    EXPECT_EQ(g.CurrentNetlist, g.MainNetlist);
    EXPECT_FALSE(OnScreen(*net2->WireTable));
    EXPECT_FALSE(OnScreen(*net2->PinTable));
    auto* found = dynamic_cast<TableEditorTemplate*>(mainWires.TableForm.get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->grid().bookmark(), 1);
    EXPECT_EQ(found->grid().text(), "W1");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
}

TEST_F(WindowTabs, AProgramWideWindowFindShowsStandsUnderTheTabChosen)
{
    CNetList* net2 = TwoNetlistsWithW1();
    ASSERT_NE(net2, nullptr);
    auto& g = modGlobals::g();

    FindNext("W7");
    CMessageTable& messages = *g.MainNetlist->MessageTable;
    ASSERT_TRUE(OnScreen(messages)) << prompts().lastText().toStdString();
    EXPECT_EQ(ChosenTab(), "NET2");
    EXPECT_EQ(g.CurrentNetlist, net2);
}
