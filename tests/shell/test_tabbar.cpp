// The netlist tab bar and the workspace around it: scroll range, toolbar
// copy, splitter, tab choice, popup menu, the toolbar's place, the docked
// sequence window and the document opener.
#include "tabs_fixture.h"
#include "platform/toolbars/ToolDefs.h"

#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace shelltest;

namespace {

// Checks how the tab strip, its scroll bar and the netlist toolbar are laid out and kept in step
// with the current netlist. Two pure rules, the scroll range and the toolbar copy, are tested on
// plain values. The other tests show a real main window, resize the bar, and then drive it by
// mouse, by keyboard, by its handlers or by tool commands. Widths matter throughout: a narrow bar
// forces scrolling and a very wide one removes it. Tab positions count from 0 with MAIN first,
// while the scroll bar's values count from 1.
TEST(TabBarRules, ScrollRange)
{
    struct Case {
        const char* name;
        int tabs, first, last;
        int maximum, largeChange;
    };
    // The maximum is the number of tabs less the number shown, plus one; the page is the number
    // shown. With 10 tabs and 0 to 3 in view this gives 10 - 4 + 1 = 7 and a page of 4. A last
    // position of -1 would mean that none are shown; it counts as one, so 5 tabs give 5 - 1 + 1 =
    // 5.
    const Case cases[] = {
        {"10 tabs, 4 fit", 10, 0, 3, 7, 4},
        {"scrolled to the end", 10, 6, 9, 7, 4},
        {"all fit", 5, 0, 4, 1, 5},
        {"one tab", 1, 0, 0, 1, 1},
        {"strip narrower than a tab pages by one", 5, 0, -1, 5, 1},
    };
    for (const Case& c : cases) {
        const frmTabBar::ScrollRange r = frmTabBar::ScrollRangeFor(c.tabs, c.first, c.last);
        EXPECT_EQ(r.maximum, c.maximum) << c.name;
        EXPECT_EQ(r.largeChange, c.largeChange) << c.name;
    }
}

TEST(TabBarRules, ToolbarCopyCollapsesSeparators)
{
    const QString S = toolbars::kSeparator;
    struct Case {
        const char* name;
        QStringList source, copy;
    };
    // A separator is copied only after a tool, which removes leading and repeated ones. One at the
    // end stays, as it does follow a tool.
    const Case cases[] = {
        {"separators in a row give one", {"A", S, S, "B", S}, {"A", S, "B", S}},
        {"a leading separator is dropped", {S, "A", "B"}, {"A", "B"}},
        {"only separators", {S, S}, {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(frmTabBar::CopyToolbarTools(c.source), c.copy) << c.name;
}

class TabBar : public TabsTest {
protected:
    // The main window is really shown because Qt reports a child as visible only when its parents
    // are. Handling the pending events lets the layout settle before a test measures anything.
    void SetUp() override
    {
        TabsTest::SetUp();
        main->resize(900, 600);
        main->show();
        QCoreApplication::processEvents();
    }
    QToolBar* MainNetlistBar() const { return main->toolbar("Netlist"); }
    // The netlist must exist, as GetNetlist gives null for an unknown name. The result is a bare
    // pointer: the table keeps the window, so it must not be used after the netlist is deleted.
    ITableWindow* Window(const QString& netlist, qint16 table) const
    {
        return modNetlists::GetNetlist(netlist)->GetTable(table)->TableForm.get();
    }
};

TEST_F(TabBar, TabsThatDoNotFitScrollAndTheLastComeIntoView)
{
    Add({"NETLIST_ONE", "NETLIST_TWO", "NETLIST_THREE", "NETLIST_FOUR", "NETLIST_FIVE", "NETLIST_SIX",
         "NETLIST_SEVEN", "NETLIST_EIGHT", "NETLIST_NINE"});
    bar->resize(500, bar->height());
    // Lays the bar out for the new width at once, so the checks below need not wait for events.
    bar->Resize();
    ASSERT_TRUE(bar->ScrollBarShown());
    EXPECT_TRUE(bar->scrScrollTabs->isVisible());
    EXPECT_TRUE(bar->Splitter->isVisible());
    EXPECT_EQ(bar->TabsViewport->width(), 400);  // 0.8 of the bar
    // With MAIN there are ten tabs, so the last is at position 9. It was added last and is
    // current, which is why the strip has scrolled to it.
    EXPECT_EQ(bar->LastShownTab(), 9);
    // The scroll bar must agree with the rule applied to the tabs really in view, whatever their
    // widths are in the font used.
    const auto r = frmTabBar::ScrollRangeFor(10, bar->FirstShownTab(), bar->LastShownTab());
    EXPECT_EQ(bar->scrScrollTabs->maximum(), r.maximum);
    EXPECT_EQ(bar->scrScrollTabs->pageStep(), r.largeChange);
    EXPECT_EQ(bar->scrScrollTabs->value(), bar->scrScrollTabs->maximum());

    // Value 1 stands for the tab at position 0, so this scrolls back to MAIN.
    bar->scrScrollTabs->setValue(1);
    EXPECT_EQ(bar->FirstShownTab(), 0);
    EXPECT_LT(bar->LastShownTab(), 9);

    // Wide enough for every tab: no scroll bar, the strip spans the bar.
    bar->resize(3000, bar->height());
    bar->Resize();
    EXPECT_FALSE(bar->ScrollBarShown());
    EXPECT_FALSE(bar->scrScrollTabs->isVisible());
    EXPECT_EQ(bar->scrScrollTabs->maximum(), 1);
    EXPECT_EQ(bar->TabsViewport->width(), 3000);
}

TEST_F(TabBar, TabsAddedAsOneRunEndAsTabsAddedOneByOne)
{
    bar->resize(500, bar->height());
    const std::initializer_list<const char*> names = {"NETLIST_ONE", "NETLIST_TWO",   "NETLIST_THREE",
                                                      "NETLIST_FOUR", "NETLIST_FIVE", "NETLIST_SIX",
                                                      "MANUAL NETLISTS", "NETLIST_EIGHT", "NETLIST_NINE"};
    // What the bar shows after the netlists came one by one ...
    auto colour = [&](int tab) {
        const QColor c = bar->Tabs->tabTextColor(tab);
        return c.isValid() ? c.name() : QString("default");
    };
    // Gathers everything that can be seen as one list of texts, so that two states compare in a
    // single check. Positions 7 to 9 are MANUAL NETLISTS and the two tabs after it, where a colour
    // set on the wrong tab would show.
    auto layout = [&] {
        return QStringList{QString::number(bar->Tabs->count()), QString::number(bar->Tabs->currentIndex()),
                           QString::number(bar->FirstShownTab()), QString::number(bar->LastShownTab()),
                           QString::number(bar->scrScrollTabs->value()), QString::number(bar->scrScrollTabs->maximum()),
                           QString::number(bar->ScrollBarShown()), QString::number(bar->Tabs->isVisible()),
                           colour(7), colour(8), colour(9), Current()};
    };
    Add(names);
    const QStringList oneByOne = layout();
    // Entry 6 tells whether the scroll bar is shown. Without scrolling the comparison would prove
    // little, so the test stops if it is "0".
    ASSERT_EQ(oneByOne[6], "1");

    // ... it shows after the same netlists came as one run, as a file's list
    // comes; runs may nest.
    for (int i = int(names.size()); i >= 1; --i) modNetlistTabs::DeleteNetList(bar->Tabs->tabText(i));
    ASSERT_EQ(bar->Tabs->count(), 1);
    // The wide bar takes the scroll bar away, so its return must come from the run that follows.
    bar->resize(3000, bar->height());
    bar->Resize();
    programfile::shell().BeginAddingNetlists();
    programfile::shell().BeginAddingNetlists();
    bar->resize(500, bar->height());
    Add(names);
    programfile::shell().EndAddingNetlists();
    // The inner end leaves the outer run open, so the bar must not have been laid out for its new
    // width yet. Only the outermost end does that.
    EXPECT_FALSE(bar->ScrollBarShown());
    programfile::shell().EndAddingNetlists();
    EXPECT_EQ(layout(), oneByOne);
}

TEST_F(TabBar, SplitterDragSetsTheRatioAndKeepsBothSidesAtZeroOrMore)
{
    Add({"NETLIST_ONE", "NETLIST_TWO", "NETLIST_THREE", "NETLIST_FOUR", "NETLIST_FIVE", "NETLIST_SIX"});
    bar->resize(400, bar->height());
    bar->Resize();
    ASSERT_TRUE(bar->ScrollBarShown());
    // The mouse position is given relative to the splitter, and the splitter's middle follows it.
    // Adding half its width puts the left edge at exactly 200, which is 0.5 of the 400-pixel bar.
    const int half = bar->Splitter->width() / 2;

    bar->Splitter_MouseDown();
    EXPECT_EQ(bar->Splitter->palette().color(QPalette::Window), QColor(128, 128, 128));
    bar->Splitter_MouseMove(200 - bar->Splitter->x() + half);
    bar->Splitter_MouseUp();
    EXPECT_EQ(bar->Splitter->x(), 200);
    EXPECT_DOUBLE_EQ(bar->SplitRatio(), 0.5);
    EXPECT_EQ(bar->TabsViewport->width(), 200);

    bar->Splitter_MouseDown();
    // Far past the right end the splitter stops inside the bar, so the scroll bar's width cannot
    // become negative.
    bar->Splitter_MouseMove(5000);
    EXPECT_GE(bar->scrScrollTabs->width(), 0);
    EXPECT_LE(bar->Splitter->x() + bar->Splitter->width(), 400);
    // The button is still down, so this continues the same drag. At the far left the strip shrinks
    // to nothing and the ratio to 0.
    bar->Splitter_MouseMove(-5000);
    bar->Splitter_MouseUp();
    EXPECT_EQ(bar->TabsViewport->width(), 0);
    EXPECT_DOUBLE_EQ(bar->SplitRatio(), 0.0);
}

TEST_F(TabBar, ChoosingATabSelectsItsNetlist)
{
    Add({"NL_A", "NL_B"});
    // NL_B is current after Add, so a click on position 1, after MAIN, has to change the
    // selection.
    QTest::mouseClick(bar->Tabs, Qt::LeftButton, {}, bar->Tabs->tabRect(1).center());
    EXPECT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), QString("NL_A"));
    EXPECT_EQ(bar->Tabs->currentIndex(), 1);

    // A right click opens the netlist popup menu and selects nothing.
    QTest::mouseClick(bar->Tabs, Qt::RightButton, {}, bar->Tabs->tabRect(2).center());
    EXPECT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), QString("NL_A"));
    EXPECT_TRUE(main->mnupopNetlist->isVisible());
    // The menu is closed first; otherwise the check after the left button would see the one opened
    // by the right button.
    main->mnupopNetlist->hide();
    bar->Tabs_MouseUp(Qt::LeftButton, QPoint(10, 10));
    EXPECT_FALSE(main->mnupopNetlist->isVisible());
}

TEST_F(TabBar, ChoosingTheCurrentManualTabShowsItsWindowsAgain)
{
    Add({"NL_A", "MANUAL NETLISTS"});
    ASSERT_EQ(modGlobals::g().CurrentNetlist->netlistType, 1);
    // The windows are hidden without leaving the netlist, so its tab is still the current one.
    Window("MANUAL NETLISTS", tblFixture)->Hide();
    Window("MANUAL NETLISTS", tblCode)->Hide();
    auto* code = dynamic_cast<NullTableWindow*>(Window("MANUAL NETLISTS", tblCode));
    // The focus counter exists only on the test's own window type, so another type ends the test
    // here.
    ASSERT_NE(code, nullptr);
    const int focus = code->focusCount;

    // The handler is called directly because a tab bar sends no change signal when the current tab
    // is chosen again.
    bar->Tabs_Click(2);
    EXPECT_TRUE(Window("MANUAL NETLISTS", tblFixture)->IsVisible());
    EXPECT_TRUE(code->IsVisible());
    EXPECT_GT(code->focusCount, focus);
    EXPECT_EQ(bar->Tabs->tabTextColor(2), QColor(0, 0, 255));

    bar->Tabs_Click(1);
    EXPECT_EQ(bar->Tabs->tabTextColor(1), QColor(0, 0, 0));
}

TEST_F(TabBar, TheNetlistToolbarBelowTheTabsSharesTheMainWindowsTools)
{
    bar->SetNetlistTlbrBelow(true);
    EXPECT_TRUE(MainNetlistBar()->isHidden());
    // While the tools are below the tabs, the main window's toolbar menu must not offer the hidden
    // bar for showing.
    EXPECT_FALSE(MainNetlistBar()->toggleViewAction()->isVisible());
    EXPECT_TRUE(bar->NetlistToolbar->isVisible());
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 1);
    // The lists hold pointers, so equality means that both bars carry the very same actions, with
    // one state for each. Separators are left out because the copy collapses them.
    QList<QAction*> tabActions;
    for (QAction* a : bar->NetlistToolbar->actions())
        if (!a->isSeparator()) tabActions << a;
    QList<QAction*> mainActions;
    for (QAction* a : MainNetlistBar()->actions())
        if (!a->isSeparator()) mainActions << a;
    EXPECT_EQ(tabActions, mainActions);

    // A click there is the main window's click.
    modGlobals::g().CurrentNetlist->ConnectorTable->TableForm->Hide();
    auto* button = qobject_cast<QToolButton*>(bar->NetlistToolbar->widgetForAction(tools->Tool("ID_Connectors")));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(modGlobals::g().CurrentNetlist->ConnectorTable->TableForm->IsVisible());

    // Back into the main window: shown as it was remembered.
    bar->SetNetlistTlbrBelow(false);
    EXPECT_FALSE(bar->NetlistToolbar->isVisible());
    EXPECT_FALSE(MainNetlistBar()->isHidden());
    EXPECT_TRUE(MainNetlistBar()->toggleViewAction()->isVisible());
}

TEST_F(TabBar, TheFirstAssignmentAlwaysActsAndARepeatDoesNothing)
{
    // A fresh bar starts with the toolbar in the main window (False).
    auto fresh = std::make_unique<frmTabBar>(main.get());
    MainNetlistBar()->hide();
    fresh->SetNetlistToolbarVisible(true);
    fresh->SetTabsVisible(true);
    // Hidden again, because the two calls above may have shown it. The bar found visible below is
    // then the work of the first assignment.
    MainNetlistBar()->hide();
    fresh->SetNetlistTlbrBelow(false);
    EXPECT_FALSE(MainNetlistBar()->isHidden());
    MainNetlistBar()->hide();
    // The value is the same as before, so the toolbar hidden by hand must stay hidden.
    fresh->SetNetlistTlbrBelow(false);
    EXPECT_TRUE(MainNetlistBar()->isHidden());
}

TEST_F(TabBar, MovingTheToolbarBelowWhileNoProgramIsOpenShowsNoToolbar)
{
    main->MainToolbars_ToolClick("ID_Close");
    ASSERT_FALSE(bar->TabsVisible());
    // The tool is switched off so that a move which switched it on again would be seen.
    tools->SetState("ID_NetlistToolbar", 0);
    bar->SetNetlistTlbrBelow(true);
    EXPECT_TRUE(MainNetlistBar()->isHidden());
    EXPECT_FALSE(bar->NetlistToolbar->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(tools->State("ID_NetlistToolbar"), 0);
    // The tools are copied even though nothing is shown, so the bar is ready when a program is
    // opened.
    EXPECT_FALSE(bar->NetlistToolbar->actions().isEmpty());
}

TEST_F(TabBar, TheSequenceWindowDocksAtTheLeftOfTheWorkspace)
{
    MainWorkspace* w = MainWorkspace::Of(*main);
    auto* sequence = new QWidget;
    sequence->setMinimumWidth(200);
    sequence->hide();
    w->DockSequenceWindow(sequence);
    EXPECT_FALSE(w->SequencePane->isVisible());
    // The pane has no show call of its own here; it has to follow the window docked in it.
    sequence->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->SequencePane->isVisible());
    // The bar and the pane have different parents, so both edges are converted to the main
    // window's coordinates before they are compared.
    const QPoint barLeft = bar->mapTo(main.get(), QPoint(0, 0));
    const QPoint paneRight = w->SequencePane->mapTo(main.get(), QPoint(w->SequencePane->width(), 0));
    EXPECT_GE(barLeft.x(), paneRight.x());
    EXPECT_GE(barLeft.x(), 0);
    EXPECT_GE(w->mdiArea->mapTo(main.get(), QPoint(0, 0)).x(), paneRight.x());
    sequence->hide();
    EXPECT_FALSE(w->SequencePane->isVisible());
}

TEST_F(TabBar, AClickOnTheEmptyWorkspaceClosesTheFindWindow)
{
    QWidget find;
    // A plain widget with this object name serves as the find window, so the name is what the
    // workspace looks for.
    find.setObjectName("frmFind");
    find.show();
    // The click goes to the viewport, because that is the part of an MDI area that receives mouse
    // events.
    QTest::mouseClick(MainWorkspace::Of(*main)->mdiArea->viewport(), Qt::LeftButton);
    EXPECT_FALSE(find.isVisible());
}

TEST_F(TabBar, OpenDocumentReportsAMissingFileAndAFileNobodyOpens)
{
    const QString file = path("guide.pdf");
    WriteFile(file, "%PDF");
    bool opens = false;
    QList<QUrl> asked;
    // The opener holds references to this test's local variables, so it must be taken out again
    // before they go out of scope.
    shell::installDocumentOpener([&](const QUrl& u) {
        asked << u;
        return opens;
    });
    EXPECT_EQ(shell::OpenDocument(path("missing.pdf"), "Adobe Acrobat Reader"), 2);
    EXPECT_EQ(prompts().lastText(),
              QString("Adobe Acrobat Reader was not found.It is needed in order to view this selection."));
    EXPECT_EQ(prompts().lastTitle(), QString("TAVO 6.0"));
    // The file exists but the opener answered false, which gives a different result and message
    // from the missing file above.
    EXPECT_EQ(shell::OpenDocument(file, "Adobe Acrobat Reader"), 31);
    EXPECT_EQ(prompts().lastText(),
              QString("No association for file extension. Adobe Acrobat Reader is needed in order to view this selection."));
    prompts().shown.clear();
    opens = true;
    // Once the opener accepts the file, the call returns 33 and shows no message.
    EXPECT_EQ(shell::OpenDocument(file, "Adobe Acrobat Reader"), 33);
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_EQ(asked.last(), QUrl::fromLocalFile(file));
    shell::installDocumentOpener(nullptr);
}

}  // namespace

// The strip scrolled to its end shows fewer tabs there (long names) than at
// its start (short names): MAIN chosen after reading is in sight at the
// start, and stays there when the scroll bar's range narrows to the count
// shown at the start.
TEST_F(TabBar, MainChosenAfterReadingLongerNamesAtTheEndIsInSight)
{
    bar->resize(500, bar->height());
    programfile::shell().BeginAddingNetlists();
    // Twenty short names come first and six long ones last, so the number of tabs that fit depends
    // on where the strip is scrolled to.
    for (int i = 1; i <= 20; ++i) {
        QString name = QStringLiteral("N%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    for (int i = 1; i <= 6; ++i) {
        QString name = QStringLiteral("NETLIST_WITH_A_LONG_NAME_%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    programfile::shell().EndAddingNetlists();
    ASSERT_TRUE(bar->ScrollBarShown());
    // Measured while the last long tab is in view; the start of the strip must show more tabs than
    // this.
    const int shownAtTheEnd = bar->LastShownTab() - bar->FirstShownTab() + 1;
    Select("MAIN");
    ASSERT_EQ(bar->Tabs->currentIndex(), 0);
    EXPECT_EQ(bar->FirstShownTab(), 0);
    EXPECT_GT(bar->LastShownTab() + 1, shownAtTheEnd) << "more short tabs shown than long ones";
    EXPECT_EQ(bar->scrScrollTabs->value(), 1);
}

// With more netlists than the strip shows, the current tab is always in
// sight: after a program's netlists were read and MAIN chosen, a tab chosen
// from the keyboard, and New, Rename and Delete Netlist Tab.
TEST_F(TabBar, TheCurrentTabIsAlwaysInSight)
{
    // Checks that scrolling is needed at all, that the current tab lies within the shown
    // positions, and that the scroll bar stands at the first shown position plus one.
    auto inSight = [this](const char* step) {
        const int current = bar->Tabs->currentIndex();
        EXPECT_TRUE(bar->ScrollBarShown()) << step;
        EXPECT_GE(current, bar->FirstShownTab()) << step;
        EXPECT_LE(current, bar->LastShownTab()) << step;
        EXPECT_EQ(bar->scrScrollTabs->value(), bar->FirstShownTab() + 1) << step;
    };
    bar->resize(500, bar->height());
    // The netlists of a program as the reader adds them, then MAIN chosen.
    programfile::shell().BeginAddingNetlists();
    for (int i = 1; i <= 40; ++i) {
        // The number is padded to two digits, as in NETLIST_01, so all the names are equally long.
        QString name = QStringLiteral("NETLIST_%1").arg(i, 2, 10, QLatin1Char('0'));
        modNetlists::AddNetlist(name);
    }
    programfile::shell().EndAddingNetlists();
    Select("MAIN");
    ASSERT_EQ(bar->Tabs->currentIndex(), 0);
    inSight("MAIN after reading");
    EXPECT_EQ(bar->FirstShownTab(), 0);

    // Chosen from the keyboard, one tab after another and back.
    bar->Tabs->setFocus();
    // MAIN is at position 0, so 40 steps reach the last of the 41 tabs. Each key press must select
    // the netlist as well as move the tab.
    for (int i = 1; i <= 40; ++i) {
        QTest::keyClick(bar->Tabs, Qt::Key_Right);
        ASSERT_EQ(Current(), bar->Tabs->tabText(i));
        inSight(qPrintable(QStringLiteral("Right to %1").arg(i)));
    }
    for (int i = 39; i >= 0; --i) {
        QTest::keyClick(bar->Tabs, Qt::Key_Left);
        inSight(qPrintable(QStringLiteral("Left to %1").arg(i)));
    }

    // New: the new tab at the end is current and in sight.
    port->news.enqueue({"NL_NEW", true});
    main->MainToolbars_ToolClick("ID_NewNetlistTab");
    ASSERT_EQ(Current(), "NL_NEW");
    inSight("new");
    // Rename the current tab to the longest name: still whole in sight.
    port->renames.enqueue("NL_RENAMED_LONG_NAME");
    main->MainToolbars_ToolClick("ID_RenameNetlistTab");
    ASSERT_EQ(Current(), "NL_RENAMED_LONG_NAME");
    inSight("renamed");
    // Delete it: MAIN, now current, comes into sight.
    port->deletes.enqueue("NL_RENAMED_LONG_NAME");
    main->MainToolbars_ToolClick("ID_DeleteNetlistTab");
    ASSERT_EQ(Current(), "MAIN");
    inSight("deleted");
}
