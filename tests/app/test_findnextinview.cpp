// Find Next with no table window active searches MAIN's tables in the columns
// each window shows once the search shows it, and a window placed too narrow
// to show its first columns (tiled that small, or its place saved that small)
// comes up wide enough to show them: a match is always a cell the user sees.
#include "app_fixture.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/frame/modFormSupport.h"
#include "model/CConnectorTable.h"
#include "platform/settingsstore.h"
#include "support/netlists.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class FindNextInView : public apptest::AppTest {
protected:
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
    }
    // The grid cell of w at (bookmark, col) lies whole inside its rows' view.
    static bool Seen(TableEditorTemplate& w, int bookmark, int col)
    {
        TableGridView* v = w.TDBGrid1;
        const QRect cell = v->visualRect(v->model()->index(bookmark - 1, col));
        return w.frameWidget()->isVisible() && v->isVisible() && cell.isValid() &&
               v->viewport()->rect().contains(cell);
    }
    // A new program whose one connector holds "77" only in its pins column
    // (1), its window shown (null when it did not come up).
    TableEditorTemplate* ShowConnectorsHolding77(const QString& file)
    {
        NewProgram(file);
        showMainWindow();
        CConnectorTable& connectors = *modGlobals::g().MainNetlist->ConnectorTable;
        testsupport::SetRows(connectors, {{"ZC1", 77, 0, "", "", ""}});
        trigger("ID_Connectors");
        auto* w = dynamic_cast<TableEditorTemplate*>(connectors.TableForm.get());
        if (w) w->Refresh();
        return w;
    }
    // Ctrl+H in the main window, the text typed into Find What, then Find
    // Next clicked; false when the dialog did not come up ready.
    bool FindNext(const QString& text)
    {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        if (!d || !QTest::qWaitForWindowActive(d)) return false;
        d->txtFind->setText(text);
        d->Timer1_Timer();
        if (!d->cmdFindNext->isEnabled()) return false;
        QTest::mouseClick(d->cmdFindNext, Qt::LeftButton);
        QApplication::processEvents();
        return true;
    }
};

class FindNextInNarrowWindow : public FindNextInView, public ::testing::WithParamInterface<bool> {};

// The Connectors window came to be 55 pixels wide before it was hidden:
// tiled that small (false), or opened at a place saved that small (true).
TEST_P(FindNextInNarrowWindow, AMatchInAHiddenWindowIsACellTheUserSees)
{
    {
        const struct {
            bool saved;
        } c{GetParam()};
        if (c.saved)
            for (const auto& [key, pixels] : {std::pair{"Form Left", 20}, {"Form Top", 20}, {"Form Width", 55},
                                              {"Form Height", 300}})
                settingsstore::SaveSetting(modFormSupport::AppName(), QStringLiteral("Connectors"),
                                           QString::fromLatin1(key),
                                           QString::number(pixels * modFormSupport::TwipsPerPixelX()));
        // "77" is out of view in a narrow window.
        TableEditorTemplate* w = ShowConnectorsHolding77(QStringLiteral("Narrow.tvf"));
        ASSERT_NE(w, nullptr);
        if (!c.saved) w->frameWidget()->resize(55, w->frameWidget()->height());
        QApplication::processEvents();
        trigger("ID_HideAllTables");
        ASSERT_FALSE(w->frameWidget()->isVisible());

        const qsizetype asked = prompts().shown.size();
        ASSERT_TRUE(FindNext(QStringLiteral("77")));

        // "77" is in the pins column only: once the window is shown, its
        // cell is in view, or it is not searched and the search says so.
        ASSERT_TRUE(w->frameWidget()->isVisible() || prompts().shown.size() > asked);
        if (prompts().shown.size() > asked) {
            EXPECT_EQ(prompts().lastText(), QStringLiteral("Search text not found"));
            trigger("ID_Connectors");
            ASSERT_TRUE(w->frameWidget()->isVisible());
            EXPECT_FALSE(Seen(*w, 1, CConnectorTable::colNumPins)) << "a cell in view was not searched";
        } else {
            EXPECT_EQ(w->grid().bookmark(), 1);
            EXPECT_EQ(w->grid().col(), int(CConnectorTable::colNumPins));
            EXPECT_TRUE(Seen(*w, 1, CConnectorTable::colNumPins)) << w->frameWidget()->width();
        }
        // The window comes up wide enough to show its first column whole.
        EXPECT_TRUE(Seen(*w, 1, CConnectorTable::colConnector)) << w->frameWidget()->width();
    }
}

INSTANTIATE_TEST_SUITE_P(Placed, FindNextInNarrowWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "SavedSmall" : "TiledSmall");
                         });

// A window on screen squeezed so small (tiled with many others) that its
// grid shows no cell, across (true) or down (false): Find Next searches none
// of its cells, and says so, rather than putting the cursor on a cell nobody
// sees.
class FindNextInSqueezedWindow : public FindNextInView, public ::testing::WithParamInterface<bool> {};

TEST_P(FindNextInSqueezedWindow, NoneOfItsCellsIsSearched)
{
    const bool across = GetParam();
    TableEditorTemplate* w = ShowConnectorsHolding77(QStringLiteral("Squeezed.tvf"));
    ASSERT_NE(w, nullptr);
    w->frameWidget()->resize(across ? 28 : 400, across ? 300 : 40);
    QApplication::processEvents();
    const QWidget* view = w->TDBGrid1->viewport();
    ASSERT_TRUE(view->width() <= 0 || view->height() <= 0) << view->width() << "x" << view->height();

    const qsizetype asked = prompts().shown.size();
    ASSERT_TRUE(FindNext(QStringLiteral("77")));
    ASSERT_GT(prompts().shown.size(), asked) << "the cursor went to row " << w->grid().bookmark() << ", column "
                                             << w->grid().col() << " without a word";
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Search text not found"));
}

INSTANTIATE_TEST_SUITE_P(Squeezed, FindNextInSqueezedWindow, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Across" : "Down");
                         });

// The switches setting changed while the Connectors window was not on
// screen, and nothing told the window: switches turned off after it was last
// shown with their column (ShownBefore), or a program read with switches on
// into a window never shown, made before the program's settings were read
// (NeverShown). Find Next with no window active searches the columns the
// window shows when it comes up: the switch count "7" is passed over in the
// first case and found, in view, in the second.
class FindNextAfterSwitchesChanged : public FindNextInView, public ::testing::WithParamInterface<bool> {};

TEST_P(FindNextAfterSwitchesChanged, TheColumnsSearchedAreThoseTheWindowComesUpWith)
{
    const bool shownBefore = GetParam();
    NewProgram(QStringLiteral("Switches.tvf"));
    showMainWindow();
    auto& g = modGlobals::g();
    g.ParamList->SetVal("Switches", 1);
    // "7" only in the switches column.
    testsupport::SetRows(*g.MainNetlist->ConnectorTable, {{"ZC1", 4, 7, "", "", ""}});
    if (!shownBefore) {
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        prompts().fileNames.enqueue(path("Programs/Switches.tvf"));
        prompts().fileNames.enqueue(path("Programs/Read.tvf"));
        main->MainToolbars_ToolClick("ID_New");
        ASSERT_EQ(g.ProgramFilePath, path("Programs/Read.tvf"));
        ASSERT_EQ(g.ParamList->Val(QStringLiteral("Switches")).toInt(), 1);
    }
    auto* w = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->ConnectorTable->TableForm.get());
    ASSERT_NE(w, nullptr);
    if (shownBefore) {
        trigger("ID_Connectors");
        w->Refresh();
        QApplication::processEvents();
        ASSERT_TRUE(w->gridModel().column(CConnectorTable::colNumSwitches).visible);
        trigger("ID_HideAllTables");
        g.ParamList->SetVal("Switches", 0);
    }
    ASSERT_EQ(w->IsLoaded(), shownBefore);
    ASSERT_FALSE(w->frameWidget()->isVisible());

    const qsizetype asked = prompts().shown.size();
    ASSERT_TRUE(FindNext(QStringLiteral("7")));
    if (shownBefore) {
        ASSERT_GT(prompts().shown.size(), asked)
            << "the search stopped on row " << w->grid().bookmark() << ", column " << w->grid().col();
        EXPECT_EQ(prompts().lastText(), QStringLiteral("Search text not found"));
        trigger("ID_Connectors");
        EXPECT_FALSE(w->gridModel().column(CConnectorTable::colNumSwitches).visible);
    } else {
        ASSERT_EQ(prompts().shown.size(), asked) << qPrintable(prompts().lastText());
        EXPECT_EQ(w->grid().bookmark(), 1);
        EXPECT_EQ(w->grid().col(), int(CConnectorTable::colNumSwitches));
        EXPECT_TRUE(Seen(*w, 1, CConnectorTable::colNumSwitches)) << w->frameWidget()->width();
    }
}

INSTANTIATE_TEST_SUITE_P(Window, FindNextAfterSwitchesChanged, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "ShownBefore" : "NeverShown");
                         });

// The Connectors window minimized, by the user or by the default layout it
// comes up with: Find Next finds "77" in it (the active window, and a window
// the search brings forward) and shows the match, restoring the window, so
// the cell is one the user sees.
TEST_F(FindNextInView, AMatchInAMinimizedWindowIsShownRestored)
{
    NewProgram(QStringLiteral("Minimized.tvf"));
    showMainWindow();
    CConnectorTable& connectors = *modGlobals::g().MainNetlist->ConnectorTable;
    testsupport::SetRows(connectors, {{"ZC1", 4, 0, "", "", ""}, {"ZC2", 77, 0, "", "", ""}});
    trigger("ID_Connectors");
    auto* w = dynamic_cast<TableEditorTemplate*>(connectors.TableForm.get());
    ASSERT_NE(w, nullptr);
    w->Refresh();
    QApplication::processEvents();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "the active window minimized" : "brought forward minimized by its layout");
        w->grid().setBookmark(1);
        w->grid().setCol(0);
        if (active) {
            w->frameWidget()->showMinimized();
        } else {
            w->LayoutState = 1;
            trigger("ID_HideAllTables");
            ASSERT_FALSE(w->frameWidget()->isVisible());
        }
        QApplication::processEvents();
        const qsizetype asked = prompts().shown.size();
        ASSERT_TRUE(FindNext(QStringLiteral("77")));
        EXPECT_EQ(prompts().shown.size(), asked) << prompts().lastText().toStdString();
        EXPECT_EQ(w->grid().bookmark(), 2);
        EXPECT_EQ(w->grid().col(), int(CConnectorTable::colNumPins));
        EXPECT_FALSE(w->frameWidget()->isMinimized());
        EXPECT_TRUE(Seen(*w, 2, CConnectorTable::colNumPins));
        EXPECT_TRUE(frmFindReplace::IsSearchable(*w, 2, CConnectorTable::colNumPins));
        frmFindReplace::instance()->close();
        showMainWindow();
    }
}

// Find Next leaves the keys in its dialog, ready for the next search, and
// gives them to the match's grid for when the user comes back: the cell
// found is marked as the keys' cell meanwhile, as the user sees it (the same
// cell drawn without the mark once the cursor has moved on differs).
TEST_F(FindNextInView, TheMatchIsMarkedWhileTheDialogKeepsTheKeys)
{
    TableEditorTemplate* w = ShowConnectorsHolding77(QStringLiteral("Marked.tvf"));
    ASSERT_NE(w, nullptr);
    w->grid().setBookmark(1);
    w->grid().setCol(CConnectorTable::colConnector);
    QApplication::processEvents();
    ASSERT_TRUE(FindNext(QStringLiteral("77")));
    ASSERT_EQ(w->grid().col(), int(CConnectorTable::colNumPins));
    ASSERT_TRUE(frmFindReplace::instance()->isActiveWindow());
    ASSERT_FALSE(w->TDBGrid1->hasFocus());
    TableGridView* v = w->TDBGrid1;
    const QRect cell = v->visualRect(v->model()->index(0, CConnectorTable::colNumPins));
    ASSERT_TRUE(v->viewport()->rect().contains(cell));
    const QImage marked = v->viewport()->grab(cell).toImage();
    w->grid().setCol(CConnectorTable::colConnector);
    QApplication::processEvents();
    ASSERT_TRUE(frmFindReplace::instance()->isActiveWindow());
    EXPECT_NE(marked, v->viewport()->grab(cell).toImage()) << "the cell found looks as any other";
}

}  // namespace
