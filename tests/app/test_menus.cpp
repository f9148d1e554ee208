// The menus as the user reaches them: a menu opened by its access key while a
// row is being typed opens as on a click and leaves the row in edit; showing
// the docked sequence window leaves a row being typed in its table window; an
// Alt+letter no menu takes types nothing into the cell being typed; Cut, Copy
// and Paste reached by the menu's keys act on the text selected in the cell; no
// two items of one menu share an access key, so that the key of a creation
// never lands on a deletion; Window > Default acts on the tab on screen.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CNetList.h"
#include "platform/grid/TableGridView.h"
#include "platform/toolbars/ToolDefs.h"
#include "programfile/modNetlists.h"
#include "shell/MainWorkspace.h"
#include "shell/frmDeleteNetlist.h"
#include "shell/frmRenameNetlist.h"
#include "shell/modNetlistTabs.h"
#include "zevwindows/dlgEditFeatureCodes.h"
#include "zevwindows/dlgTestOrdering.h"

#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

const QString kLost = QStringLiteral("New data will be lost.");

class MenuKeys : public apptest::InMainWindowFrame<> {
protected:

    // A new program with the netlists MAIN and N2 on screen, tab tab chosen.
    void OpenProgram(const QString& name, const QString& tab)
    {
        NewProgram(name);
        QString n2 = QStringLiteral("N2");
        modNetlists::AddNetlist(n2);
        showMainWindow();
        ClickTab(tab);
        ASSERT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), tab);
    }
    static TableEditorTemplate* Window(const char* netlist, qint16 table)
    {
        CNetList* n = modNetlists::GetNetlist(netlist);
        CTable* t = n ? n->GetTable(table) : nullptr;
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    static QStringList Column(const char* netlist, qint16 table, int col)
    {
        QStringList out;
        const RowStore& rows = modNetlists::GetNetlist(netlist)->GetTable(table)->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) out << rows.Value(r, col).toString();
        return out;
    }
    // The window shown through its tool, a new row begun (Ctrl+End) and the
    // cells typed, Tab between them; the row is left in edit.
    TableEditorTemplate* TypeRowIn(const char* tool, const char* netlist, qint16 table,
                                   std::initializer_list<const char*> cells)
    {
        trigger(tool);
        TableEditorTemplate* w = Window(netlist, table);
        EXPECT_NE(w, nullptr) << tool;
        if (!w || !w->TDBGrid1) return nullptr;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        Press(Qt::Key_End, Qt::ControlModifier);
        bool first = true;
        for (const char* cell : cells) {
            if (!first) Press(Qt::Key_Tab);
            first = false;
            Type(QString::fromLatin1(cell));
        }
        EXPECT_TRUE(modGlobals::g().EditInProgress);
        return w;
    }
    static QString EditorText(TableEditorTemplate* w)
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) return cb->currentText();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) return le->text();
        return QString();
    }
    static bool KeysIn(TableEditorTemplate* w)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == w->TDBGrid1 || w->TDBGrid1->isAncestorOf(focus));
    }
    QStringList Shown()
    {
        QStringList out;
        for (const ports::Message& m : prompts().shown) out << m.text;
        return out;
    }
    // Escape until no menu is open and the menu bar has given the keys back.
    void CloseMenus()
    {
        for (int i = 0; i < 3; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!QApplication::activePopupWidget() && !qobject_cast<QMenuBar*>(focus)) return;
            Press(Qt::Key_Escape);
        }
    }
};

// Alt and a menu's letter while a row is being typed: the menu opens at once,
// as on a click, with no question about the row; Escape gives the keys back
// to the cell, whose typing goes on; File > Save reached by its keys stores
// the row through its checks.
class AccessKeyWhileTyping : public MenuKeys, public ::testing::WithParamInterface<std::pair<Qt::Key, const char*>> {
};

TEST_P(AccessKeyWhileTyping, OpensTheMenuAndLeavesTheRowInEdit)
{
    const auto [key, menuId] = GetParam();
    auto& g = modGlobals::g();
    OpenProgram("Keys.tvf", "MAIN");
    TableEditorTemplate* w = TypeRowIn("ID_Connectors", "MAIN", tblConnector, {"X1", "1"});
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();

    Press(key, Qt::AltModifier);
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_EQ(QApplication::activePopupWidget(), tools->Menu(QString::fromLatin1(menuId)));
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_EQ(EditorText(w), "1");

    CloseMenus();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(KeysIn(w));
    Type("2");
    EXPECT_EQ(EditorText(w), "12");
    EXPECT_EQ(Shown(), QStringList{});

    Press(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), tools->Menu("ID_mnuFile"));
    Press(Qt::Key_S);
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_FALSE(g.DataChanged);
    EXPECT_EQ(Column("MAIN", tblConnector, 0), QStringList{"X1"});
    EXPECT_EQ(Column("MAIN", tblConnector, 1), QStringList{"12"});
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, AccessKeyWhileTyping,
                         ::testing::Values(std::pair{Qt::Key_F, "ID_mnuFile"}, std::pair{Qt::Key_E, "ID_mnuEdit"},
                                           std::pair{Qt::Key_N, "ID_mnuNetlistTables"},
                                           std::pair{Qt::Key_S, "ID_mnuSequence"},
                                           std::pair{Qt::Key_W, "ID_mnuWindow"}, std::pair{Qt::Key_T, "ID_mnuTools"},
                                           std::pair{Qt::Key_H, "ID_mnuHelp"}),
                         [](const auto& info) { return std::string(info.param.second).substr(6); });

// Alt and a key that no menu takes, pressed while a cell is being typed (a
// text cell, a list cell), types nothing into the cell: no menu opens, the
// cell keeps the keys and its typing goes on where it was.
struct AltInCell {
    const char* name;
    const char* tool;
    qint16 table;
    // Typed into the first two cells of a new row.
    const char* first;
    const char* second;
};
void PrintTo(const AltInCell& c, std::ostream* os) { *os << c.name; }

class AltKeyInCell : public MenuKeys, public ::testing::WithParamInterface<AltInCell> {};

TEST_P(AltKeyInCell, TypesNothingIntoTheCell)
{
    const AltInCell c = GetParam();
    OpenProgram("Keys.tvf", "MAIN");
    TableEditorTemplate* w = TypeRowIn(c.tool, "MAIN", c.table, {c.first, c.second});
    ASSERT_NE(w, nullptr);
    const QString typed = EditorText(w);
    ASSERT_FALSE(typed.isEmpty());
    prompts().shown.clear();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Q, Qt::AltModifier},
                                                              {Qt::Key_J, Qt::AltModifier},
                                                              {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
                                                              {Qt::Key_5, Qt::AltModifier}};
    for (const auto& [key, mods] : keys) {
        SCOPED_TRACE(QKeySequence(key | mods).toString().toStdString());
        Press(key, mods);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(EditorText(w), typed);
        EXPECT_TRUE(KeysIn(w));
    }
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_TRUE(modGlobals::g().EditInProgress);
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, AltKeyInCell,
                         ::testing::Values(AltInCell{"TextCell", "ID_Connectors", tblConnector, "X1", "1"},
                                           AltInCell{"ListCell", "ID_Wires", tblWire, "W8", "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Part of the text of the cell being typed (a text cell, a list cell)
// selected by Shift+Left, then cut, pasted over and copied again by one road
// as a user takes it: from the Edit menu by Alt+E and the item's key, or by
// the arrows and Return, by a click on the toolbar button, or by the cell's
// own keys. Each acts on the selected text of the cell; the row stays in edit
// with the keys in its cell.
enum class ClipboardRoad { ItemKey, ArrowsAndReturn, ToolbarButton, CellKeys };
const char* const kClipboardRoads[] = {"ItemKey", "ArrowsAndReturn", "ToolbarButton", "CellKeys"};
void PrintTo(ClipboardRoad r, std::ostream* os) { *os << kClipboardRoads[int(r)]; }

class CellClipboard : public MenuKeys, public ::testing::WithParamInterface<std::tuple<AltInCell, ClipboardRoad>> {
protected:
    void Choose(const char* tool, ClipboardRoad road)
    {
        const QString id = QString::fromLatin1(tool);
        switch (road) {
        case ClipboardRoad::ItemKey:
        case ClipboardRoad::ArrowsAndReturn:
            Press(Qt::Key_E, Qt::AltModifier);
            ASSERT_EQ(QApplication::activePopupWidget(), tools->Menu("ID_mnuEdit"));
            if (road == ClipboardRoad::ItemKey) {
                Press(Qt::Key(QKeySequence::mnemonic(tools->Tool(id)->text())[0].key()));
            } else {
                // The menu opens on Cut, the first of Cut, Copy, Paste.
                for (const char* item : {"ID_Cut", "ID_Copy", "ID_Paste"}) {
                    if (id == QLatin1String(item)) break;
                    Press(Qt::Key_Down);
                }
                Press(Qt::Key_Return);
            }
            CloseMenus();
            return;
        case ClipboardRoad::ToolbarButton: {
            QToolBar* bar = main->toolbar("Main");
            ASSERT_NE(bar, nullptr);
            QWidget* button = bar->widgetForAction(tools->Tool(id));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible() && button->isEnabled()) << tool;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return;
        }
        case ClipboardRoad::CellKeys:
            Press(id == "ID_Cut" ? Qt::Key_X : id == "ID_Copy" ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier);
            return;
        }
    }
};

TEST_P(CellClipboard, ActsOnTheSelectedTextOfTheCell)
{
    const auto [cell, road] = GetParam();
    UseTheRealClipboard();
    OpenProgram("Clip.tvf", "MAIN");
    TableEditorTemplate* w = TypeRowIn(cell.tool, "MAIN", cell.table, {cell.first, cell.second});
    ASSERT_NE(w, nullptr);
    Type("7");
    const QString typed = EditorText(w);
    ASSERT_TRUE(typed.endsWith(QLatin1Char('7'))) << typed.toStdString();
    const QString head = typed.chopped(1);
    prompts().shown.clear();
    auto expectInEdit = [&](const char* step, const QString& text, const QString& clipboard) {
        SCOPED_TRACE(step);
        EXPECT_EQ(EditorText(w), text);
        EXPECT_EQ(QApplication::clipboard()->text(), clipboard);
        EXPECT_EQ(Shown(), QStringList{});
        EXPECT_TRUE(modGlobals::g().EditInProgress);
        EXPECT_TRUE(KeysIn(w));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };

    Press(Qt::Key_Left, Qt::ShiftModifier);
    Choose("ID_Cut", road);
    expectInEdit("Cut", head, "7");
    // The last character of what is left selected, and the 7 pasted over it.
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Choose("ID_Paste", road);
    expectInEdit("Paste", head.chopped(1) + "7", "7");
    // Another program's copy is replaced by the 7 selected and copied.
    QApplication::clipboard()->setText("9");
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Choose("ID_Copy", road);
    expectInEdit("Copy", head.chopped(1) + "7", "7");
}

INSTANTIATE_TEST_SUITE_P(
    MenuKeys, CellClipboard,
    ::testing::Combine(::testing::Values(AltInCell{"TextCell", "ID_Connectors", tblConnector, "X1", "12"},
                                         AltInCell{"ListCell", "ID_Wires", tblWire, "W8", "B"}),
                       ::testing::Values(ClipboardRoad::ItemKey, ClipboardRoad::ArrowsAndReturn,
                                         ClipboardRoad::ToolbarButton, ClipboardRoad::CellKeys)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + kClipboardRoads[int(std::get<1>(info.param))];
    });

// The docked sequence window shown while a row is being typed in a table
// window of another tab, by a click on the Sequence tool or from the Sequence
// menu by its keys: no question, the row stays in edit in its window with the
// keys, and Save stores it.
class SequenceWhileTyping : public MenuKeys, public ::testing::WithParamInterface<bool> {
protected:
    void ShowSequence(bool byKeys)
    {
        if (byKeys) {
            Press(Qt::Key_S, Qt::AltModifier);
            ASSERT_EQ(QApplication::activePopupWidget(), tools->Menu("ID_mnuSequence"));
            // The menu opens on its first item, the Sequence tool.
            Press(Qt::Key_Return);
            return;
        }
        QToolBar* bar = main->toolbar("Main");
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(tools->Tool("ID_Sequence"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_P(SequenceWhileTyping, LeavesTheRowInEditInItsWindow)
{
    auto& g = modGlobals::g();
    OpenProgram("Pane.zev", "N2");
    TableEditorTemplate* w = TypeRowIn("ID_Wires", "N2", tblWire, {"W8"});
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();

    ShowSequence(GetParam());
    auto* sequence =
        dynamic_cast<frmSequenceTable*>(modGlobals::g().MainNetlist->SequenceTable->TableForm.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->IsVisible());
    EXPECT_TRUE(MainWorkspace::Of(*main)->SequencePane->isVisible());
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_TRUE(KeysIn(w));
    Type("9");
    EXPECT_EQ(EditorText(w), "W89");

    trigger("ID_Save");
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_FALSE(g.DataChanged);
    EXPECT_EQ(Column("N2", tblWire, 0), QStringList{"W89"});
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, SequenceWhileTyping, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromTheMenuByKeys" : "ByAClickOnTheTool"; });

// The items of actions (and of their submenus) that share an access key, as
// "where: key: item | item".
void CollectSharedAccessKeys(const QString& where, const QList<QAction*>& actions, QStringList& shared, int depth = 0)
{
    QMap<QString, QStringList> byKey;
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (!key.isEmpty()) byKey[key.toString()] << a->text();
        if (a->menu() && depth < 8)
            CollectSharedAccessKeys(where + " > " + a->text(), a->menu()->actions(), shared, depth + 1);
    }
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it->size() > 1) shared << where + ": " + it.key() + ": " + it->join(" | ");
}

void CollectSharedAccessKeys(const QString& where, const QList<QMenu*>& menus, QStringList& shared)
{
    for (QMenu* m : menus) CollectSharedAccessKeys(where + " " + m->objectName() + " " + m->title(), m->actions(), shared);
}

// Every menu of the program: the menu bar, each menu of the tools (placed in
// the bar or not, the tab popup among them), the main window's own popups,
// its toolbar popup and the popups the ZEV dialogs build.
TEST_F(MenuKeys, NoTwoItemsOfAMenuShareAnAccessKey)
{
    OpenProgram("Menus.zev", "N2");
    QStringList shared;
    CollectSharedAccessKeys("menu bar", main->menuBar()->actions(), shared);
    for (const toolbars::MenuDef& m : toolbars::menuDefinitions()) {
        QMenu* menu = tools->Menu(m.id);
        ASSERT_NE(menu, nullptr) << m.id.data();
        CollectSharedAccessKeys("tools", {menu}, shared);
    }
    CollectSharedAccessKeys("main window", main->findChildren<QMenu*>(), shared);
    std::unique_ptr<QMenu> toolbarPopup(main->createPopupMenu());
    if (toolbarPopup) CollectSharedAccessKeys("toolbar popup", {toolbarPopup.get()}, shared);

    auto seen = std::make_shared<int>(0);
    WhenShown<dlgTestOrdering>([&shared, seen](dlgTestOrdering& d) {
        ++*seen;
        CollectSharedAccessKeys("Assembly Order", d.findChildren<QMenu*>(), shared);
        d.reject();
    });
    trigger("ID_AssemblyOrder");
    WhenShown<dlgEditFeatureCodes>([&shared, seen](dlgEditFeatureCodes& d) {
        ++*seen;
        CollectSharedAccessKeys("Feature Codes", d.findChildren<QMenu*>(), shared);
        d.reject();
    });
    trigger("ID_FeatureCodes");
    EXPECT_EQ(*seen, 2);
    EXPECT_EQ(shared, QStringList{});
}

// The Sequence menu's first item keeps its access key S while its caption
// follows the docked pane ("Show Sequence" / "Hide Sequence").
TEST_F(MenuKeys, TheSequenceItemKeepsItsAccessKeyShownOrHidden)
{
    OpenProgram("SeqKey.tvf", "N2");
    for (int click = 0; click < 3; ++click) {
        const QString caption = tools->Tool("ID_Sequence")->text();
        EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(Qt::ALT | Qt::Key_S)) << caption.toStdString();
        trigger("ID_Sequence");
    }
}

// Alt+E, N opens the new-netlist dialog at once, and Enter, Enter makes a
// netlist: no netlist is deleted. Alt+E and Delete's own key offer the
// deletion, which Cancel leaves undone.
TEST_F(MenuKeys, TheNewNetlistKeyNeverDeletesANetlist)
{
    OpenProgram("Tabs.tvf", "N2");
    auto newShown = std::make_shared<bool>(false);
    WhenShown<frmRenameNetlist>([newShown](frmRenameNetlist& d) {
        *newShown = true;
        EXPECT_EQ(d.windowTitle(), "New Netlist");
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && d.isAncestorOf(focus) ? focus : &d, Qt::Key_Return);
    });
    Press(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), tools->Menu("ID_mnuEdit"));
    Press(Qt::Key_N);
    EXPECT_TRUE(*newShown) << "N opens the new-netlist dialog";
    // The main window active again once the dialog has closed.
    showMainWindow();
    CloseMenus();
    Press(Qt::Key_Return);
    CloseMenus();
    EXPECT_NE(modNetlists::GetNetlist("N2"), nullptr);
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 3);

    auto deleteShown = std::make_shared<bool>(false);
    WhenShown<frmDeleteNetlist>([deleteShown](frmDeleteNetlist& d) {
        *deleteShown = true;
        d.cmdCancel->click();
    });
    Press(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), tools->Menu("ID_mnuEdit"));
    const QKeySequence deleteKey = QKeySequence::mnemonic(tools->Tool("ID_DeleteNetlistTab")->text());
    ASSERT_FALSE(deleteKey.isEmpty());
    Press(Qt::Key(deleteKey[0].key()));
    EXPECT_TRUE(*deleteShown) << "Delete's own key offers the deletion";
    CloseMenus();
    EXPECT_NE(modNetlists::GetNetlist("N2"), nullptr);
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 3);
}

// Window > Default on a tab other than MAIN puts the windows of that tab
// where it puts them on MAIN: the netlist's own window and MAIN's window of a
// table only MAIN holds, each dragged half out of the workspace first.
TEST_F(MenuKeys, WindowDefaultActsOnTheTabOnScreen)
{
    QFile::remove(modFormSupport::UserDefaultsPath());
    OpenProgram("Places.tvf", "MAIN");
    const struct {
        const char* tool;
        const char* netlist;  // whose window the tool shows on N2
        qint16 table;
    } windows[] = {{"ID_Wires", "N2", tblWire}, {"ID_Colors", "MAIN", tblColor}};
    QMdiArea* area = main->MDIArea();
    auto dragHalfOut = [&](TableEditorTemplate* w) {
        QWidget* frame = w->frameWidget();
        frame->move(area->viewport()->width() - frame->width() / 2, frame->y());
        QApplication::processEvents();
    };
    QList<QRect> onMain;
    for (const auto& w : windows) {
        trigger(w.tool);
        TableEditorTemplate* shown = Window("MAIN", w.table);
        ASSERT_NE(shown, nullptr) << w.tool;
        dragHalfOut(shown);
    }
    trigger("ID_Default");
    for (const auto& w : windows) onMain << Window("MAIN", w.table)->frameWidget()->geometry();

    ClickTab("N2");
    for (const auto& w : windows) {
        trigger(w.tool);
        TableEditorTemplate* shown = Window(w.netlist, w.table);
        ASSERT_NE(shown, nullptr) << w.tool;
        ASSERT_TRUE(shown->IsVisible()) << w.tool;
        dragHalfOut(shown);
    }
    trigger("ID_Default");
    for (int i = 0; i < int(std::size(windows)); ++i) {
        const QRect placed = Window(windows[i].netlist, windows[i].table)->frameWidget()->geometry();
        EXPECT_EQ(placed, onMain[i]) << windows[i].tool;
        EXPECT_TRUE(area->viewport()->rect().contains(placed)) << windows[i].tool;
    }
    QFile::remove(modFormSupport::UserDefaultsPath());
}

}  // namespace
