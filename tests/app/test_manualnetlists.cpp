// The manual netlists' window keeps every manual netlist the sequence names:
// neither retyping its last row's name, nor Clear Table, nor a Delete of
// several rows, nor unticking the tab in the file settings takes it away;
// Rename stays the way to rename one. No netlist takes a manual netlist's
// name, by New or by Rename. The tab's fixture window shows MAIN's rows and
// never changes them. Beside the manual netlists' tab, Delete Netlist offers
// the netlist on screen. A netlist's ZEV records follow every rename of it
// and leave with it, a manual netlist's as a tab's. The manual netlists'
// window shows every row of a program read, as soon as it is on screen.
#include "app_fixture.h"
#include "core/MainWindowCore.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "editors/frame/modFormSupport.h"
#include "editors/tables/frmCodeTable.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/CCodeTable.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/CPinTable.h"
#include "platform/ToolIds.h"
#include "platform/grid/TableGridView.h"
#include "platform/settingsstore.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmDeleteNetlist.h"
#include "shell/frmRenameNetlist.h"
#include "shell/modNetlistTabs.h"
#include "shell/frmTabBar.h"
#include "support/netlists.h"
#include "support/qtprinters.h"
#include "zev/ZevLists.h"
#include "compile/frmCompiler.h"
#include "compilefeed/modCompile.h"
#include "platform/grid/RowClipboardText.h"
#include "editors/frame/frmFindReplace.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace shelltest;

namespace {

class ManualNetlists : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }
    // File > Settings, "Allow Manual Netlist Tab", OK: the manual netlists'
    // tab with its window, which has the focus.
    TableEditorTemplate* MakeManualNetlists()
    {
        WhenShown<frmSettings>([](frmSettings& d) {
            d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        if (!manual) return nullptr;
        code = manual->CodeTable.get();
        return dynamic_cast<TableEditorTemplate*>(code->TableForm.get());
    }
    QStringList Names() const
    {
        QStringList out;
        for (int r = 1; r <= code->RowCount(); ++r) out << legacy::ToText(code->gridarray.Value(r, 0));
        return out;
    }
    static QString GuardText(const QString& name)
    {
        return "All occurrences of '" + name + "' in the Sequence Table must be \r\nremoved before deleting '" + name +
               "'.";
    }
    CTable* code = nullptr;
};

}  // namespace

TEST_F(ManualNetlists, TheSequenceKeepsEveryManualNetlistItNames)
{
    auto& g = modGlobals::g();
    NewProgram("Manual.tvf");
    showMainWindow();
    TableEditorTemplate* w = MakeManualNetlists();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    showMainWindow();  // active again after the dialog
    testsupport::SetRows(*code, {{"A", "NET"}, {"B", "NET"}, {"B", "RESM"}});
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", "A"}, {2, "TEST", "B"}});
    w->Refresh();
    w->TDBGrid1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->grid().bookmark(), 1);
    ASSERT_EQ(w->grid().col(), 0);

    // The only row of A retyped: refused, the cell keeps what was typed
    // until Escape gives the row back.
    prompts().shown.clear();
    Type("C");
    Press(Qt::Key_Tab);
    EXPECT_EQ(prompts().lastText(), GuardText("A"));
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(w->grid().text(), "C");
    Press(Qt::Key_Escape);
    EXPECT_EQ(w->grid().text(), "A");
    Press(Qt::Key_Tab);
    EXPECT_EQ(w->grid().col(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "B"}));

    // One of two rows of B may take another name.
    ASSERT_EQ(w->grid().bookmark(), 2);
    Press(Qt::Key_Left);
    ASSERT_EQ(w->grid().col(), 0);
    prompts().shown.clear();
    Type("D");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    Press(Qt::Key_Up);
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // Clear Table: refused before its question.
    prompts().shown.clear();
    trigger("ID_ClearTable");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), GuardText("A"));
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // A Delete of several rows checks each: the last row of B goes with them.
    ClickRowSelector(w, 2);
    ClickRowSelector(w, 3, Qt::ControlModifier);
    ASSERT_EQ(w->grid().selectedBookmarks(), (QList<int>{2, 3}));
    prompts().shown.clear();
    trigger("ID_DeleteLine");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), GuardText("B"));
    EXPECT_EQ(Names(), (QStringList{"A", "D", "B"}));

    // With the sequence naming none of them, Clear asks and empties the table.
    testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", "MAIN"}});
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_ClearTable");
    EXPECT_EQ(prompts().lastText(), "Clear MANUAL NETLISTS Table?");
    EXPECT_TRUE(Names().isEmpty());
}

namespace {

// The same with the main window's frame: its tab bar and workspace.
class ManualNetlistTab : public apptest::InMainWindowFrame<ManualNetlists> {
protected:
    QStringList Tabs() const
    {
        QStringList out;
        TabStrip* tabs = MainWorkspace::Of(*main)->TabBar->Tabs;
        for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
        return out;
    }
    // The netlist-name dialog answered: typed over, the fixture choice
    // "Unique to Tab" or left, Enter.
    static void AnswerName(const char* typed, bool unique = false)
    {
        WhenShown<frmRenameNetlist>([typed, unique](frmRenameNetlist& d) {
            if (unique) QTest::mouseClick(d.optUnique, Qt::LeftButton, {}, QPoint(6, d.optUnique->height() / 2));
            d.txtNetlist->setFocus();
            d.txtNetlist->selectAll();
            QTest::keyClicks(d.txtNetlist, typed);
            QTest::keyClick(d.txtNetlist, Qt::Key_Return);
        });
    }
    static QStringList Column(const CTable& t, int col)
    {
        QStringList out;
        for (int r = 1; r <= t.RowCount(); ++r) out << legacy::ToText(t.gridarray.Value(r, col));
        return out;
    }
    static frmFixtureTable* FixtureWindow(const QString& netlist)
    {
        CNetList* n = modNetlists::GetNetlist(netlist);
        return n ? dynamic_cast<frmFixtureTable*>(n->FixtureTable->TableForm.get()) : nullptr;
    }
    // A new program at file with its manual netlists made, the main window
    // given back by the desktop once the settings dialog is gone: the code
    // window and the fixture window of the manual netlists.
    std::pair<TableEditorTemplate*, frmFixtureTable*> ManualNetlistWindows(const QString& file)
    {
        NewProgram(file);
        showMainWindow();
        TableEditorTemplate* codeWindow = MakeManualNetlists();
        showMainWindow();
        return {codeWindow, FixtureWindow(modNetlists::ManualName)};
    }
    // The layout of the linked fixture: MAIN's rows under "MAIN", read-only,
    // no line buttons.
    static void ExpectLinkedLayout(frmFixtureTable* f)
    {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CurrentLayout(), frmFixtureTable::Layout::Linked);
        EXPECT_EQ(f->gridModel().store(), &modGlobals::g().MainNetlist->FixtureTable->gridarray);
        EXPECT_EQ(f->Split0Caption()->text(), "MAIN");
        EXPECT_FALSE(f->Split1Pane()->isVisibleTo(f));
        EXPECT_TRUE(f->ReadOnly());
        for (QPushButton* b : {f->cmdAdd, f->cmdInsert, f->cmdDelete, f->cmdNextIO, f->cmdNextPin, f->cmdNewPin,
                               f->cmdAutoGen, f->cmdFind})
            EXPECT_FALSE(b->isVisibleTo(f)) << b->objectName().toStdString();
    }
    // The manual netlists' tab clicked: it is the current netlist, and its
    // fixture window is on screen in the linked layout.
    void ChooseTheLinkedTab(const CNetList* manual)
    {
        ClickTab(modNetlists::ManualName);
        ASSERT_EQ(modGlobals::g().CurrentNetlist, manual);
        frmFixtureTable* f = FixtureWindow(modNetlists::ManualName);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->IsVisible());
        ExpectLinkedLayout(f);
    }
    // Any dialog that comes up is answered with Enter and noted.
    void WatchDialogs()
    {
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || !d->isVisible()) continue;
                dialogs << d->windowTitle();
                QTest::keyClick(d, Qt::Key_Return);
                if (d->isVisible()) d->reject();
            }
        });
        timer->start();
    }
    // The typed keys go to the cell in edit, else to the grid.
    static void Keys(frmFixtureTable* f, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
    {
        for (const auto& [k, mods] : keys) {
            QWidget* editor = f->TDBGrid1->cellEditor();
            QTest::keyClick(editor ? editor : static_cast<QWidget*>(f->TDBGrid1), k, mods);
            QApplication::processEvents();
        }
    }
    QStringList dialogs;
};

TEST_F(ManualNetlistTab, TheFixtureWindowShowsMainsRowsAndNeverChangesThem)
{
    auto& g = modGlobals::g();
    NewProgram("Linked.tvf");
    showMainWindow();
    CNetList* m = g.MainNetlist;
    testsupport::SetRows(*m->ConnectorTable, {{"J1", 2}});
    testsupport::SetRows(*m->PinTable, {{"J1", "1"}, {"J1", "2"}});
    trigger(toolid::ID_Fixture);
    auto* mainWindow = FixtureWindow("MAIN");
    ASSERT_NE(mainWindow, nullptr);
    prompts().answers.enqueue(ports::Answer::OK);
    QTest::keyClick(mainWindow->TDBGrid1, Qt::Key_F8);
    QApplication::processEvents();
    const QStringList points{"0-000", "0-001"};
    ASSERT_EQ(Column(*m->FixtureTable, 0), points);

    ASSERT_NE(MakeManualNetlists(), nullptr);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_EQ(g.CurrentNetlist, manual);
    frmFixtureTable* f = FixtureWindow(modNetlists::ManualName);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->IsVisible());
    ExpectLinkedLayout(f);

    // Brought forward and typed over: nothing is edited, nothing asked.
    WatchDialogs();
    f->SetFocus();
    QApplication::processEvents();
    const QModelIndex cell = f->TDBGrid1->model()->index(1, CFixtureTable::colTestPoint);
    QTest::mouseClick(f->TDBGrid1->viewport(), Qt::LeftButton, {}, f->TDBGrid1->visualRect(cell).center());
    QApplication::processEvents();
    ASSERT_EQ(f->grid().bookmark(), 2);
    prompts().shown.clear();
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    Keys(f, {{Qt::Key_0, none}, {Qt::Key_Minus, none}, {Qt::Key_0, none}, {Qt::Key_5, none}, {Qt::Key_0, none},
             {Qt::Key_Tab, none}, {Qt::Key_Up, none}});
    // No key writes MAIN's rows either: F5 to F8 and the Ctrl line keys.
    Keys(f, {{Qt::Key_F5, none}, {Qt::Key_F6, none}, {Qt::Key_F7, none}, {Qt::Key_F8, none},
             {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier},
             {Qt::Key_Delete, Qt::ControlModifier}});
    for (const char* tool : {"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_ClearTable"})
        EXPECT_FALSE(tools->Enabled(tool)) << tool;
    // Nor do the members the edit commands call: paste of MAIN's own rows,
    // and Replace.
    ASSERT_TRUE(mainWindow->grid().moveTo(1, 0));
    g.CopyData = {"$CopyData", QString::number(f->TableIndex()), "3", "9-009", "J9", "9", "", ""};
    f->PasteLines();
    f->grid().moveTo(1, CFixtureTable::colTestPoint);
    f->ReplaceSelText("7-077");
    QApplication::processEvents();
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    EXPECT_EQ(Column(*m->FixtureTable, 0), points);
    EXPECT_EQ(Column(*m->FixtureTable, 1), (QStringList{"J1", "J1"}));
    EXPECT_EQ(manual->ConnectorTable->RowCount(), 0);
    EXPECT_EQ(manual->FixtureTable->RowCount(), 0);
    EXPECT_EQ(f->gridModel().cellText(2, 0), "0-001");

}

TEST_F(ManualNetlistTab, ASavedManualNetlistTabOpensWithItsFixtureLinkedToMain)
{
    auto& g = modGlobals::g();
    NewProgram("Saved.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->FixtureTable, {{"0-000", "J1", "1"}, {"0-001", "J1", "2"}});
    ASSERT_NE(MakeManualNetlists(), nullptr);
    trigger("ID_Save");
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);

    // The file links the tab's fixture to MAIN's; the tab's fixture window,
    // loaded while the file was read, takes the linked layout when the tab
    // is chosen.
    prompts().fileNames.enqueue(path("Programs/Saved.tvf"));
    trigger("ID_Open");
    ASSERT_TRUE(g.ProgramOpen);
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->FixtureTable->gridMain);
    // (The link reads back as one empty row of the tab's own table.)
    EXPECT_TRUE(Column(*manual->FixtureTable, 0).join("").isEmpty());
    EXPECT_EQ(Column(*g.MainNetlist->FixtureTable, 0), (QStringList{"0-000", "0-001"}));
    showMainWindow();
    ASSERT_NO_FATAL_FAILURE(ChooseTheLinkedTab(manual));
}

// The manual netlists a PID file brings into a program without them get
// their tab as the file settings make it: its fixture is MAIN's, on screen
// and in the file written.
TEST_F(ManualNetlistTab, APidFileMakesTheManualNetlistTabWithItsFixtureLinkedToMain)
{
    auto& g = modGlobals::g();
    NewProgram("FromPid.tvf");
    showMainWindow();
    testsupport::SetRows(*g.MainNetlist->FixtureTable, {{"0-000", "J1", "1"}, {"0-001", "J1", "2"}});
    WriteFile(path("Pid/manual.pid"), "[netlist]\nMANUAL NETLISTS\n[nets]\nN5 RESM 0-000 0-001\n");
    prompts().fileNames.enqueue(path("Pid/manual.pid"));
    trigger("ID_ImportPID");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->netlistType, 1);
    EXPECT_TRUE(manual->FixtureTable->gridMain);
    ASSERT_NO_FATAL_FAILURE(ChooseTheLinkedTab(manual));

    trigger("ID_Save");
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    prompts().fileNames.enqueue(path("Programs/FromPid.tvf"));
    trigger("ID_Open");
    ASSERT_TRUE(g.ProgramOpen);
    manual = modNetlists::GetNetlist(modNetlists::ManualName);
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->FixtureTable->gridMain);
    EXPECT_EQ(Column(*manual->CodeTable, 0), QStringList{"N5"});
}

// The tab of the manual netlists chosen again while a sequence line is being
// typed: it asks once; Cancel leaves the windows in their order and the user
// in the line, OK gives the line up and brings the code window forward.
TEST_F(ManualNetlistTab, ItsTabChosenAgainAsksAboutTheRowBeingTypedFirst)
{
    auto& g = modGlobals::g();
    const auto [codeWindow, fixture] = ManualNetlistWindows("Again.tvf");
    ASSERT_NE(codeWindow, nullptr);
    ASSERT_NE(fixture, nullptr);
    fixture->SetFocus();
    QApplication::processEvents();
    trigger(toolid::ID_Sequence);
    auto* sequence = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->SequenceTable->TableForm.get());
    ASSERT_NE(sequence, nullptr);
    sequence->TDBGrid1->setFocus();
    QApplication::processEvents();
    Type("GOTO");
    ASSERT_TRUE(sequence->EditPending());
    auto order = [this] {
        QStringList out;
        for (QMdiSubWindow* s : main->MDIArea()->subWindowList(QMdiArea::StackingOrder)) out << s->windowTitle();
        return out;
    };
    const QStringList before = order();
    ASSERT_EQ(before.value(before.size() - 1), fixture->windowTitle());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    ClickTab(modNetlists::ManualName);
    QStringList shown;
    for (const auto& m : prompts().shown) shown << m.text;
    EXPECT_EQ(shown, QStringList{"New data will be lost."});
    EXPECT_EQ(order(), before);
    EXPECT_TRUE(sequence->EditPending());
    EXPECT_TRUE(sequence->TDBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == sequence->TDBGrid1);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    ClickTab(modNetlists::ManualName);
    EXPECT_EQ(prompts().shown.size(), 1);
    EXPECT_FALSE(sequence->EditPending());
    EXPECT_EQ(order().value(before.size() - 1), codeWindow->windowTitle());
    EXPECT_EQ(core::ActiveChildWidget(), codeWindow);
}

// The same with the row being typed in the code window itself, the fixture
// window hidden: it would come over the code window and take the keys from
// the row, so the row is asked about before it comes.
TEST_F(ManualNetlistTab, ItsTabChosenAgainWhileItsOwnRowIsTypedAsksBeforeTheFixtureComes)
{
    const auto [codeWindow, fixture] = ManualNetlistWindows("Own.tvf");
    ASSERT_NE(codeWindow, nullptr);
    ASSERT_NE(fixture, nullptr);
    fixture->Hide();
    codeWindow->SetFocus();
    codeWindow->TDBGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_End, Qt::ControlModifier);
    Type("Q1");
    ASSERT_TRUE(codeWindow->EditPending());
    const bool fixtureShown = fixture->isVisible();

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    ClickTab(modNetlists::ManualName);
    EXPECT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(fixture->isVisible(), fixtureShown) << "no window comes after Cancel";
    EXPECT_TRUE(codeWindow->EditPending());
    EXPECT_EQ(core::ActiveChildWidget(), codeWindow);
}

// The tab's windows, loaded while the file was read, come up inside the
// workspace when the tab is first chosen, on a large screen and a small one,
// also when the file was read before the main window took its size on screen
// (a program named on the command line).
TEST_F(ManualNetlistTab, TheTabsWindowsOpenInsideTheWorkspace)
{
    auto& g = modGlobals::g();
    NewProgram("Room.tvf");
    ASSERT_NE(MakeManualNetlists(), nullptr);
    trigger("ID_Save");
    trigger("ID_Close");
    // Places saved on a larger screen.
    const double tx = modFormSupport::TwipsPerPixelX();
    const double ty = modFormSupport::TwipsPerPixelY();
    for (const char* section : {"Manual Netlists", "Fixture Connections"}) {
        const std::pair<const char*, double> values[] = {
            {"Window State", 0}, {"Form Left", 270 * tx}, {"Form Top", 700 * ty}, {"Form Width", 880 * tx},
            {"Form Height", 450 * ty}};
        for (const auto& [key, value] : values)
            settingsstore::SaveSetting(modFormSupport::AppName(), section, key, QString::number(value));
    }
    for (const QSize screen : {QSize(1600, 1000), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        main->hide();
        main->resize(2400, 1600);
        prompts().fileNames.enqueue(path("Programs/Room.tvf"));
        main->MainToolbars_ToolClick("ID_Open");
        ASSERT_TRUE(g.ProgramOpen);
        main->resize(screen);
        showMainWindow();
        ClickTab(modNetlists::ManualName);
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        ASSERT_EQ(g.CurrentNetlist, manual);
        const QRect room = main->MDIArea()->viewport()->rect();
        for (CTable* t : {static_cast<CTable*>(manual->FixtureTable.get()), static_cast<CTable*>(manual->CodeTable.get())}) {
            auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get());
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->IsVisible());
            const QRect placed = w->frameWidget()->geometry();
            EXPECT_TRUE(room.contains(placed)) << w->windowTitle().toStdString() << " at " << placed.x() << ","
                                               << placed.y() << " " << placed.width() << "x" << placed.height()
                                               << " in " << room.width() << "x" << room.height();
        }
        trigger("ID_Close");
    }
}

}  // namespace

namespace {

TEST_F(ManualNetlistTab, NoNetlistTakesTheNameOfAManualNetlist)
{
    NewProgram("Names.tvf");
    showMainWindow();
    ASSERT_NE(MakeManualNetlists(), nullptr);
    testsupport::SetRows(*code, {{"LOOM7", "NET"}});
    AnswerName("N1");
    trigger("ID_NewNetlistTab");
    const QStringList tabs{"MAIN", "MANUAL NETLISTS", "N1"};
    ASSERT_EQ(Tabs(), tabs);

    // New and Rename refuse it alike, in any case, and change nothing.
    for (const char* tool : {"ID_NewNetlistTab", "ID_RenameNetlistTab"}) {
        SCOPED_TRACE(tool);
        ClickTab("N1");
        prompts().shown.clear();
        AnswerName("loom7");
        trigger(tool);
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), "Only Unique Names Are Allowed");
        EXPECT_EQ(prompts().lastTitle(), "Duplicate Name");
        EXPECT_EQ(prompts().shown.last().icon, ports::Icon::Critical);
        EXPECT_EQ(Tabs(), tabs);
        EXPECT_NE(modNetlists::GetNetlist("N1"), nullptr);
        EXPECT_EQ(modNetlists::GetNetlist("LOOM7"), nullptr);
    }
}

TEST_F(ManualNetlistTab, DeleteNetlistOffersTheNetlistOnScreen)
{
    NewProgram("Delete.tvf");
    showMainWindow();
    ASSERT_NE(MakeManualNetlists(), nullptr);
    for (const char* name : {"N1", "N2", "N3"}) {
        AnswerName(name);
        trigger("ID_NewNetlistTab");
    }
    ASSERT_EQ(Tabs(), (QStringList{"MAIN", "MANUAL NETLISTS", "N1", "N2", "N3"}));
    // Each netlist chosen on its tab; Enter in the dialog deletes it, only it.
    struct Case {
        const char* tab;
        QStringList tabsAfter;
    };
    const Case cases[] = {{"N2", {"MAIN", "MANUAL NETLISTS", "N1", "N3"}},
                          {"N3", {"MAIN", "MANUAL NETLISTS", "N1"}},
                          {"N1", {"MAIN", "MANUAL NETLISTS"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ClickTab(c.tab);
        QString offered;
        WhenShown<frmDeleteNetlist>([&offered](frmDeleteNetlist& d) {
            offered = d.cmbNetlists->currentText();
            QTest::keyClick(d.cmbNetlists, Qt::Key_Return);
        });
        trigger("ID_DeleteNetlistTab");
        EXPECT_EQ(offered, c.tab);
        EXPECT_EQ(Tabs(), c.tabsAfter);
        EXPECT_EQ(modNetlists::GetNetlist(c.tab), nullptr);
    }
}

// The manual netlists' window shows every row of its table as soon as it is
// on screen, whichever way the program came: File > Open, the command line,
// the read after Save As. (The window comes with its tab while the file is
// read, before the rows.)
TEST_F(ManualNetlistTab, TheWindowShowsEveryRowOfAProgramRead)
{
    auto& g = modGlobals::g();
    NewProgram("Rows.tvf");
    showMainWindow();
    ASSERT_NE(MakeManualNetlists(), nullptr);
    testsupport::SetRows(*code,
                         {{"A", "NET", "1 2"}, {"A", "RESM", "3 4"}, {"B", "DIOM", "5 6"}, {"C", "UNET", "7 8"}});
    modGlobals::SetDataChanged(true);
    trigger("ID_Save");
    const QStringList commands{"NET", "RESM", "DIOM", "UNET"};
    // The commands of the rows the grid lays out, the add-new row left out.
    auto gridRows = [](TableEditorTemplate* w) {
        QStringList out;
        const int rows = w->TDBGrid1->verticalHeader()->count();
        for (int r = 0; r + 1 < rows; ++r) out << w->TDBGrid1->model()->index(r, 1).data().toString();
        return out;
    };
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"File > Open",
         [&] {
             trigger("ID_Close");
             prompts().fileNames.enqueue(path("Programs/Rows.tvf"));
             trigger("ID_Open");
         }},
        {"command line",
         [&] {
             trigger("ID_Close");
             main->CommandLine = path("Programs/Rows.tvf");
             main->Timer2_Timer();
         }},
        {"Save As",
         [&] {
             prompts().fileNames.enqueue(path("Programs/Rows2.tvf"));
             trigger("ID_SaveAs");
         }},
    };
    for (const auto& [name, open] : roads) {
        SCOPED_TRACE(name);
        open();
        ASSERT_TRUE(g.ProgramOpen);
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        ASSERT_NE(manual, nullptr);
        ASSERT_EQ(manual->CodeTable->RowCount(), 4);
        auto* w = dynamic_cast<TableEditorTemplate*>(manual->CodeTable->TableForm.get());
        ASSERT_NE(w, nullptr);
        // Painted where it is on screen already, it shows them all next.
        if (w->IsLoaded() && w->TDBGrid1->isVisible()) {
            w->TDBGrid1->grab();
            QApplication::processEvents();
            EXPECT_EQ(gridRows(w), commands);
        }
        ClickTab(modNetlists::ManualName);
        ASSERT_TRUE(w->IsVisible());
        EXPECT_EQ(gridRows(w), commands);
    }
}

TEST_F(ManualNetlistTab, UntickingTheTabKeepsTheManualNetlistsTheSequenceNames)
{
    auto& g = modGlobals::g();
    NewProgram("Untick.tvf");
    showMainWindow();
    ASSERT_NE(MakeManualNetlists(), nullptr);
    testsupport::SetRows(*code, {{"A", "NET"}, {"B", "NET"}, {"B", "RESM"}});
    const QString question = "This action will delete the MANUAL NETLISTS table. Are you sure?";
    struct Case {
        const char* sequenceNames;  // the parameter of the one sequence line
        QString message;
        bool kept;
    };
    const Case cases[] = {{"b", GuardText("B"), true}, {"MAIN", question, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequenceNames);
        testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", c.sequenceNames}});
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::OK);
        bool tickedAfterClick = false;
        WhenShown<frmSettings>([&tickedAfterClick](frmSettings& d) {
            QTest::mouseClick(d.chkManualNet, Qt::LeftButton, {}, d.chkManualNet->rect().center());
            tickedAfterClick = d.chkManualNet->isChecked();
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), c.message);
        EXPECT_EQ(prompts().lastTitle(), ports::applicationTitle());
        EXPECT_EQ(tickedAfterClick, c.kept);
        EXPECT_EQ(modNetlists::GetNetlist(modNetlists::ManualName) != nullptr, c.kept);
        EXPECT_EQ(Tabs().contains(modNetlists::ManualName), c.kept);
        EXPECT_EQ(legacy::TryCLng(g.ParamList->Val("ManualNet")).value_or(-1), c.kept ? 1 : 0);
    }
}

}  // namespace

namespace {

// A netlist's ZEV records (its assembly order, its station, description and
// part-of-MAIN mark, the feature codes that select it) follow it to a new
// name and leave with it, whichever way it is renamed or removed: a netlist
// tab renamed or deleted, and a manual netlist renamed, its only row's name
// typed over, its last row deleted, its rows given another manual netlist's
// name, the manual netlists' rows replaced by Import PID or Copy Table from
// Other File. Rows that leave the manual netlist in place change nothing;
// the file saved holds what the program holds.
class ZevRecordsOfANetlist;

struct ZevCase {
    const char* name;
    // The netlist the ZEV records are made for: N1 a tab; X1 a manual
    // netlist of one row, X2 one of two rows.
    const char* subject;
    std::function<void(ZevRecordsOfANetlist&)> act;
    enum { Kept, Renamed, Removed } outcome;
    const char* newName = "";
};

class ZevRecordsOfANetlist : public ManualNetlistTab, public ::testing::WithParamInterface<ZevCase> {
public:
    using ManualNetlistTab::AnswerName;
    using ManualNetlistTab::ClickTab;
    using ManualNetlistTab::trigger;
    using ManualNetlistTab::WhenShown;

    // The manual netlists' window on its tab, the focus in its grid on row
    // b, column 0.
    TableEditorTemplate* ManualWindowAt(int b)
    {
        ClickTab(modNetlists::ManualName);
        auto* w = dynamic_cast<TableEditorTemplate*>(code->TableForm.get());
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->grid().bookmark(), 1);
        for (int r = 1; r < b; ++r) Press(Qt::Key_Down);
        EXPECT_EQ(w->grid().bookmark(), b);
        EXPECT_EQ(w->grid().col(), 0);
        return w;
    }
    // The window's Rename, the new name typed in the name dialog.
    void RenameManual(int b, const char* name)
    {
        auto* w = dynamic_cast<frmCodeTable*>(ManualWindowAt(b));
        ASSERT_NE(w, nullptr);
        AnswerName(name);
        QTest::mouseClick(w->cmdRename, Qt::LeftButton, {}, w->cmdRename->rect().center());
        QApplication::processEvents();
    }
    // The name cell typed over; the row is stored by leaving it.
    void RetypeManual(int b, const char* name)
    {
        ASSERT_NE(ManualWindowAt(b), nullptr);
        Type(name);
        Press(Qt::Key_Tab);
        Press(b == 1 ? Qt::Key_Down : Qt::Key_Up);
    }
    // Ctrl+Delete, OK to the question.
    void DeleteManual(int b)
    {
        ASSERT_NE(ManualWindowAt(b), nullptr);
        prompts().answers.enqueue(ports::Answer::OK);
        Press(Qt::Key_Delete, Qt::ControlModifier);
    }
    // File > Import PID of a file holding pid.
    void ImportPid(const QByteArray& pid)
    {
        WriteFile(path("Pid/manual.pid"), pid);
        prompts().fileNames.enqueue(path("Pid/manual.pid"));
        trigger("ID_ImportPID");
    }
    // Edit > Copy Table from Other File in the manual netlists' window, from
    // another program whose manual netlists are rows.
    void CopyManualFromFile(std::initializer_list<QVariantList> rows)
    {
        const RowStore kept = code->gridarray;
        testsupport::SetRows(*code, rows);
        QString other = path("Programs/Other.tvf");
        ASSERT_EQ(modFileManagement::WriteProgramFile(other), 6);
        code->gridarray = kept;
        ASSERT_NE(ManualWindowAt(1), nullptr);
        WhenShown<frmImportDetail>([](frmImportDetail& d) {
            ASSERT_EQ(d.lstTab->count(), 1);
            d.OKButton->click();
        });
        prompts().fileNames.enqueue(other);
        trigger("ID_CopyTablefromOtherFile");
    }
    static QString Lists()
    {
        QStringList r;
        for (const CAssemblyRec& a : zev::AssemblyOrderList()) r << a.m_sNetlist + (a.m_bOrdered ? "+" : "-");
        for (const CNetlistInfo& i : zev::NetlistInfoList())
            r << QStringLiteral("%1@%2:%3:%4").arg(i.m_sNetlistName, i.m_sStationID, i.m_sPartID).arg(i.m_bPartOfMain);
        r << zev::FeatureCodeList();
        return r.join(" ");
    }
};

TEST_P(ZevRecordsOfANetlist, FollowItsNameAndLeaveWithIt)
{
    const ZevCase& c = GetParam();
    NewProgram("Car.zev");
    showMainWindow();
    ASSERT_NE(MakeManualNetlists(), nullptr);
    AnswerName("N1");
    trigger("ID_NewNetlistTab");
    ASSERT_EQ(Tabs(), (QStringList{"MAIN", "MANUAL NETLISTS", "N1"}));
    testsupport::SetRows(*code, {{"X1", "NET", "1 2"}, {"X2", "NET", "3 4"}, {"X2", "RESM", "5 6"}});
    code->TableForm->Refresh();
    // The subject's records, and those of another manual netlist.
    const QString s = c.subject;
    const QString other = s == "X2" ? "X1" : "X2";
    zev::AssemblyOrderList().Add(s, true);
    zev::AssemblyOrderList().Add(other, true);
    zev::NetlistInfoList().Add(s, "p1", "ST1", 0, true, true);
    zev::NetlistInfoList().Add(other, "p2", "ST1", 0, true, false);
    zev::FeatureCodeList() << "FC1,A1," + s + ",A2" << "FC2," + s << "FC3," + other;
    const QString before = Lists();
    ASSERT_EQ(before, QStringLiteral("%1+ %2+ %1@ST1:p1:1 %2@ST1:p2:0 FC1,A1,%1,A2 FC2,%1 FC3,%2").arg(s, other));
    prompts().shown.clear();
    showMainWindow();  // active again after the dialogs

    c.act(*this);

    // Only a removal tells of the feature codes.
    auto noticeShown = [this] {
        for (const ports::Message& m : prompts().shown)
            if (m.text.contains("feature codes")) return true;
        return false;
    };
    switch (c.outcome) {
    case ZevCase::Kept:
        EXPECT_EQ(Lists(), before);
        EXPECT_FALSE(noticeShown());
        break;
    case ZevCase::Renamed:
        EXPECT_EQ(Lists(), QString(before).replace(s, c.newName));
        EXPECT_FALSE(noticeShown());
        break;
    case ZevCase::Removed:
        EXPECT_EQ(Lists(), QStringLiteral("%1+ %1@ST1:p2:0 FC1,A1,A2 FC3,%1").arg(other));
        EXPECT_EQ(prompts().lastText(), "Netlist '" + s +
                                            "' has been taken out of the feature codes that selected it.\r\n"
                                            "Still selecting other netlists: FC1\r\n"
                                            "Removed, as they selected no other netlist: FC2");
        break;
    }
    EXPECT_TRUE(modGlobals::g().DataChanged);
    // The file holds what the program holds.
    const QString now = Lists();
    SaveCloseReopen();
    EXPECT_EQ(Lists(), now);
}

const ZevCase kZevCases[] = {
    {"TabRenamed", "N1",
     [](ZevRecordsOfANetlist& t) {
         t.ClickTab("N1");
         t.AnswerName("N9");
         t.trigger("ID_RenameNetlistTab");
     },
     ZevCase::Renamed, "N9"},
    {"TabDeleted", "N1",
     [](ZevRecordsOfANetlist& t) {
         t.ClickTab("N1");
         ZevRecordsOfANetlist::WhenShown<frmDeleteNetlist>(
             [](frmDeleteNetlist& d) { QTest::keyClick(d.cmbNetlists, Qt::Key_Return); });
         t.trigger("ID_DeleteNetlistTab");
     },
     ZevCase::Removed},
    {"ManualRenamed", "X1", [](ZevRecordsOfANetlist& t) { t.RenameManual(1, "X9"); }, ZevCase::Renamed, "X9"},
    {"ManualOnlyRowRetyped", "X1", [](ZevRecordsOfANetlist& t) { t.RetypeManual(1, "X9"); }, ZevCase::Renamed, "X9"},
    {"ManualLastRowDeleted", "X1", [](ZevRecordsOfANetlist& t) { t.DeleteManual(1); }, ZevCase::Removed},
    {"ManualRenamedToAnotherManualNetlist", "X1", [](ZevRecordsOfANetlist& t) { t.RenameManual(1, "X2"); },
     ZevCase::Removed},
    {"ManualOnlyRowRetypedToAnotherManualNetlist", "X1", [](ZevRecordsOfANetlist& t) { t.RetypeManual(1, "X2"); },
     ZevCase::Removed},
    {"ManualOneOfTwoRowsRetyped", "X2", [](ZevRecordsOfANetlist& t) { t.RetypeManual(2, "X9"); }, ZevCase::Kept},
    {"ManualOneOfTwoRowsDeleted", "X2", [](ZevRecordsOfANetlist& t) { t.DeleteManual(2); }, ZevCase::Kept},
    // The imports that replace the manual netlists' rows whole.
    {"ManualNetlistsImportedFromAPidFile", "X1",
     [](ZevRecordsOfANetlist& t) { t.ImportPid("[netlist]\nMANUAL NETLISTS\n[nets]\nX2 NET 3 4\nX2 RESM 5 6\n"); },
     ZevCase::Removed},
    {"ManualNetlistsImportedFromAPidFileKeepingIt", "X1",
     [](ZevRecordsOfANetlist& t) { t.ImportPid("[netlist]\nMANUAL NETLISTS\n[nets]\nX2 NET 3 4\nX1 DIOM 7 8\n"); },
     ZevCase::Kept},
    {"ManualNetlistsCopiedFromAnotherFile", "X1",
     [](ZevRecordsOfANetlist& t) { t.CopyManualFromFile({{"X2", "NET", "3 4"}, {"X2", "RESM", "5 6"}}); },
     ZevCase::Removed},
    {"ManualNetlistsCopiedFromAnotherFileKeepingIt", "X2",
     [](ZevRecordsOfANetlist& t) { t.CopyManualFromFile({{"X2", "NET", "3 4"}, {"X1", "RESM", "5 6"}}); },
     ZevCase::Kept},
    // Brought back in other letters: the same manual netlist, its records
    // under the letters it now has.
    {"ManualNetlistsImportedFromAPidFileInOtherLetters", "X1",
     [](ZevRecordsOfANetlist& t) { t.ImportPid("[netlist]\nMANUAL NETLISTS\n[nets]\nx1 NET 1 2\nX2 NET 3 4\n"); },
     ZevCase::Renamed, "x1"},
    {"ManualNetlistsCopiedFromAnotherFileInOtherLetters", "X1",
     [](ZevRecordsOfANetlist& t) { t.CopyManualFromFile({{"x1", "NET", "1 2"}, {"X2", "NET", "3 4"}}); },
     ZevCase::Renamed, "x1"},
    {"ManualOnlyRowRetypedInOtherLetters", "X1", [](ZevRecordsOfANetlist& t) { t.RetypeManual(1, "x1"); },
     ZevCase::Renamed, "x1"},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, ZevRecordsOfANetlist, ::testing::ValuesIn(kZevCases),
                         [](const ::testing::TestParamInfo<ZevCase>& info) { return std::string(info.param.name); });

// The names of the manual netlists, whatever road brings or changes them.
class ManualNetlistNames : public ZevRecordsOfANetlist {
protected:
    // The manual netlists XD, XA and XB of one row each and the netlist N1;
    // the sequence names XD and XB. The window on screen.
    void MakeProgram()
    {
        NewProgram("Names.tvf");
        showMainWindow();
        ASSERT_NE(MakeManualNetlists(), nullptr);
        AnswerName("N1");
        trigger("ID_NewNetlistTab");
        testsupport::SetRows(*code, {{"XD", "NET", "1 2"}, {"XA", "NET", "3"}, {"XB", "NET", "4"}});
        code->TableForm->Refresh();
        testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "CONTINUITY", "XD"}, {2, "TEST", "XB"}});
        showMainWindow();
        prompts().shown.clear();
    }
    QStringList SequenceParameters() const
    {
        return Column(*modGlobals::g().MainNetlist->SequenceTable, 2);
    }
    // The manual netlists' window, active, the focus in its grid on row b,
    // column 0, wherever it was before.
    TableEditorTemplate* WindowAt(int b)
    {
        showMainWindow();
        ClickTab(modNetlists::ManualName);
        auto* w = dynamic_cast<TableEditorTemplate*>(code->TableForm.get());
        if (!w) return nullptr;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < 10 && w->grid().bookmark() > b; ++i) Press(Qt::Key_Up);
        for (int i = 0; i < 10 && w->grid().bookmark() < b; ++i) Press(Qt::Key_Down);
        for (int i = 0; i < 10 && w->grid().col() > 0; ++i) Press(Qt::Key_Left);
        EXPECT_EQ(w->grid().bookmark(), b);
        EXPECT_EQ(w->grid().col(), 0);
        return w;
    }
    void Rename(int b, const char* name)
    {
        auto* w = dynamic_cast<frmCodeTable*>(WindowAt(b));
        ASSERT_NE(w, nullptr);
        AnswerName(name);
        QTest::mouseClick(w->cmdRename, Qt::LeftButton, {}, w->cmdRename->rect().center());
        QApplication::processEvents();
    }
    void Delete(int b)
    {
        ASSERT_NE(WindowAt(b), nullptr);
        prompts().answers.enqueue(ports::Answer::OK);
        Press(Qt::Key_Delete, Qt::ControlModifier);
    }
    void ExpectDuplicateName(const char* what)
    {
        ASSERT_EQ(prompts().shown.size(), 1) << what;
        EXPECT_EQ(prompts().lastText(), "Only Unique Names Are Allowed") << what;
        EXPECT_EQ(prompts().lastTitle(), "Duplicate Name") << what;
        prompts().shown.clear();
    }
};

}  // namespace

// A manual netlist's name in other letters is that manual netlist's name: a
// new row, a retyped row, a pasted row or Rename giving it in other letters
// is refused as taken (before, "xd" beside XD was taken, and a later Rename
// of the "xd" rows rewrote XD's sequence line while XD's rows kept their
// name; "xb" as XA's new name merged XA into XB unseen).
TEST_F(ManualNetlistNames, ANameInOtherLettersIsTakenOnEveryRoad)
{
    MakeProgram();
    const QStringList names{"XD", "XA", "XB"};
    const QStringList sequence{"XD", "XB"};

    // Rename.
    Rename(2, "xb");
    ExpectDuplicateName("renamed");
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(SequenceParameters(), sequence);

    // The only row of XA retyped as another's name in other letters.
    TableEditorTemplate* w = WindowAt(2);
    ASSERT_NE(w, nullptr);
    Type("xb");
    Press(Qt::Key_Tab);
    ExpectDuplicateName("retyped");
    EXPECT_EQ(w->grid().col(), 0);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Names(), names);

    // A new row typed.
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    Type("xd");
    Press(Qt::Key_Tab);
    ExpectDuplicateName("new row");
    EXPECT_EQ(w->grid().col(), 0);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Names(), names);

    // A row another instance copied, on the clipboard, naming a manual
    // netlist in other letters, then a netlist: refused as typed, the row
    // left to correct.
    UseTheRealClipboard();
    for (const char* pasted : {"xa", "n1"}) {
        SCOPED_TRACE(pasted);
        ClickRowSelector(w, 1);
        trigger("ID_Copy");
        QApplication::clipboard()->setText(
            rowclipboard::ToClipboardText({"$CopyData", "15", "4", pasted, "NET", "5", "", "", ""}));
        w->TDBGrid1->setFocus();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        trigger("ID_Paste");
        ExpectDuplicateName(pasted);
        EXPECT_EQ(w->grid().col(), 0);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        EXPECT_EQ(Names(), names);
    }
    EXPECT_EQ(modNetlists::GetNetlist("N1")->netlistType, 0);
}

// A program read with one manual netlist in two spellings (an older file):
// its Rename renames every row of it and the sequence line naming it, and the
// compile finds what the sequence names, by one comparison.
TEST_F(ManualNetlistNames, RenameSequenceAndCompileCompareNamesAlike)
{
    MakeProgram();
    testsupport::SetRows(*code, {{"XD", "NET", "1 2"}, {"xd", "RESM", "3"}, {"XB", "NET", "4"}});
    code->TableForm->Refresh();
    Rename(2, "XE");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Names(), (QStringList{"XE", "XE", "XB"}));
    EXPECT_EQ(SequenceParameters(), (QStringList{"XE", "XB"}));
    EXPECT_TRUE(modCompile::CheckSequenceNetlists());

    // Deleting the "xd" row of XD (one of its two rows) is no deletion of a
    // manual netlist the sequence names.
    testsupport::SetRows(*code, {{"XD", "NET", "1 2"}, {"xd", "RESM", "3"}, {"XB", "NET", "4"}});
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "CONTINUITY", "XD"}});
    code->TableForm->Refresh();
    prompts().shown.clear();
    Delete(2);
    EXPECT_EQ(Names(), (QStringList{"XD", "XB"}));
    // Its last row is.
    prompts().shown.clear();
    Delete(1);
    EXPECT_EQ(prompts().lastText(), GuardText("XD"));
    EXPECT_EQ(Names(), (QStringList{"XD", "XB"}));
}

// A sequence line names a manual netlist only spelt as its rows spell it
// ("xd" is no name of the manual netlist XD), a netlist tab whatever its
// letters: the Sequence window refuses the line typed, the compile names it
// at its row, and a PID file's line is kept and named among the netlists the
// program does not hold, all by one check.
TEST_F(ManualNetlistNames, ASequenceLineNamesAManualNetlistOnlyAsItsRowsSpellIt)
{
    const struct {
        const char* parameter;
        bool names;
    } cases[] = {{"XD", true}, {"xd", false}, {"Xd", false}, {"XA", true}, {"n1", true}, {"N1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        MakeProgram();
        auto& g = modGlobals::g();
        const QString parameter = QString::fromLatin1(c.parameter);

        // Typed as a new line of the Sequence window.
        trigger(toolid::ID_Sequence);
        auto* sequence = dynamic_cast<TableEditorTemplate*>(g.MainNetlist->SequenceTable->TableForm.get());
        ASSERT_NE(sequence, nullptr);
        sequence->TDBGrid1->setFocus();
        QApplication::processEvents();
        Press(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(sequence->grid().isAddNewRow());
        Type("TEST");
        Press(Qt::Key_Tab);
        ASSERT_EQ(sequence->grid().col(), 2);
        if (auto* editor = qobject_cast<QLineEdit*>(sequence->TDBGrid1->cellEditor())) editor->selectAll();
        prompts().shown.clear();
        Type(parameter);
        Press(Qt::Key_Tab);
        EXPECT_EQ(prompts().TextsListedOut(),
                  c.names ? QStringList() : QStringList{"Enter Valid Netlist name"});
        if (c.names) {
            EXPECT_EQ(SequenceParameters(), (QStringList{"XD", "XB", parameter}));
        } else {
            EXPECT_EQ(sequence->grid().col(), 2);
            Press(Qt::Key_Escape);
            Press(Qt::Key_Escape);
            EXPECT_EQ(SequenceParameters(), (QStringList{"XD", "XB"}));
        }

        // Read by the compile.
        testsupport::SetRows(*g.MainNetlist->SequenceTable, {{1, "TEST", parameter}, {2, "END", ""}});
        prompts().shown.clear();
        trigger("ID_Compile");
        frmCompiler* results = CompilerResults();
        ASSERT_NE(results, nullptr);
        const QString refused =
            QStringLiteral("the parameter \"%1\" of TEST is refused: Enter Valid Netlist name").arg(parameter);
        EXPECT_EQ(results->txtCompilerStatus->toPlainText().contains(refused), !c.names)
            << results->txtCompilerStatus->toPlainText().toStdString();
        results->close();
        QApplication::processEvents();

        // Brought by a PID file.
        prompts().shown.clear();
        ImportPid("[sequence]\n1 TEST " + QByteArray(c.parameter) + "\n2 END\n");
        EXPECT_EQ(prompts().TextsListedOut(),
                  c.names ? QStringList()
                          : QStringList{"The sequence of the PID file names netlists that this program does not "
                                        "hold (their lines are kept):\r\n   " +
                                        parameter});
        EXPECT_EQ(SequenceLines(), (QStringList{"1 TEST " + parameter, "2 END"}));
        prompts().answers.enqueue(ports::Answer::No);
        trigger("ID_Close");
    }
}

// What the Manual Netlists window refuses, every road refuses: a PID nets
// section or a copy from another file that would leave out a manual netlist
// the sequence names changes nothing, and says why.
TEST_F(ManualNetlistNames, NoRoadTakesAManualNetlistTheSequenceNames)
{
    MakeProgram();
    const QStringList names{"XD", "XA", "XB"};
    ImportPid("[netlist]\nMANUAL NETLISTS\n[nets]\nXA NET 3\nXB NET 4\n");
    EXPECT_EQ(prompts().TextsListedOut().first(),
              "Line 3 of the PID file (section [nets]) is not imported: the section leaves out the manual netlist "
              "\"XD\", and the sequence still names \"XD\". None of its lines is imported.");
    EXPECT_EQ(Names(), names);

    prompts().shown.clear();
    CopyManualFromFile({{"XA", "NET", "3"}, {"XB", "NET", "4"}});
    EXPECT_EQ(prompts().lastText(), GuardText("XD"));
    EXPECT_EQ(Names(), names);
}

namespace {

// The Command cell of the manual netlists' window.
class ManualNetlistCommands : public ManualNetlistNames {
protected:
    // The line box of the cell editor open in w (an editable list's own).
    static QLineEdit* Editor(TableEditorTemplate* w)
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* list = qobject_cast<QComboBox*>(editor)) return list->lineEdit();
        return qobject_cast<QLineEdit*>(editor);
    }
    QStringList Commands() const { return Column(*code, CCodeTable::colCommand); }
    // A click on the cell (row from 0) as the user makes it.
    static void ClickCell(TableEditorTemplate* w, int row, int col)
    {
        TableGridView* v = w->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, col)).center(),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    void ExpectRefused(const char* road, const QString& command)
    {
        ASSERT_FALSE(prompts().shown.isEmpty()) << road;
        EXPECT_EQ(prompts().shown.first().text, "\"" + command + "\" is not a manual netlist command.") << road;
        prompts().shown.clear();
    }
};

}  // namespace

// The Command cell takes what its list offers and nothing else, as the
// Sequence window's command cell does: typing completes and a key no command
// continues is refused with a beep; "NM" put in by Ctrl+V, Replace, rows
// pasted or Copy Table from Other File is refused by name, and no row holds
// it (before, each stored it, and the compile said nothing of it).
TEST_F(ManualNetlistCommands, TheCommandCellTakesOnlyACommandOfItsListOnEveryRoad)
{
    MakeProgram();
    const QStringList names{"XD", "XA", "XB"};
    UseTheRealClipboard();

    // Typed: "P" completes to PCAP, "M" is refused with a beep, "O" makes POL.
    TableEditorTemplate* w = WindowAt(1);
    ASSERT_NE(w, nullptr);
    Press(Qt::Key_Tab);
    ASSERT_EQ(w->grid().col(), CCodeTable::colCommand);
    const int beeps = ports_->beeper->beeps;
    Type("P");
    ASSERT_NE(Editor(w), nullptr);
    EXPECT_EQ(Editor(w)->text(), "PCAP");
    Type("M");
    EXPECT_EQ(Editor(w)->text(), "PCAP");
    EXPECT_EQ(ports_->beeper->beeps, beeps + 1);
    Type("O");
    EXPECT_EQ(Editor(w)->text(), "POL");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Down);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(Commands(), (QStringList{"POL", "NET", "NET"}));

    // Ctrl+V in the cell editor.
    w = WindowAt(1);
    Press(Qt::Key_Tab);
    Type("D");
    QLineEdit* box = Editor(w);
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QApplication::clipboard()->setText("NM");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(Editor(w)->text(), "NM");
    prompts().shown.clear();
    Press(Qt::Key_Tab);
    ExpectRefused("Ctrl+V", "NM");
    EXPECT_EQ(w->grid().col(), CCodeTable::colCommand);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Commands(), (QStringList{"POL", "NET", "NET"}));

    // Replace, the cell clicked after the Escape that ended the paste.
    ClickCell(w, 0, CCodeTable::colCommand);
    ASSERT_EQ(w->grid().bookmark(), 1);
    ASSERT_EQ(w->grid().col(), CCodeTable::colCommand);
    Press(Qt::Key_H, Qt::ControlModifier);
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "POL");
    QTest::keyClicks(d->txtReplace, "NM");
    d->Timer1_Timer();
    prompts().shown.clear();
    QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
    QApplication::processEvents();
    ExpectRefused("Replace", "NM");
    d->close();
    QApplication::processEvents();
    showMainWindow();
    ClickCell(w, 0, CCodeTable::colCommand);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Commands(), (QStringList{"POL", "NET", "NET"}));

    // A row another instance copied, on the clipboard.
    ClickRowSelector(w, 1);
    trigger("ID_Copy");
    QApplication::clipboard()->setText(
        rowclipboard::ToClipboardText({"$CopyData", "15", "4", "XA", "NM", "5", "", "", ""}));
    w->TDBGrid1->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    prompts().shown.clear();
    trigger("ID_Paste");
    ExpectRefused("rows pasted", "NM");
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(Commands(), (QStringList{"POL", "NET", "NET"}));

    // Copy Table from Other File: the row is refused by name, the others
    // copied in.
    ASSERT_NE(WindowAt(1), nullptr);
    prompts().shown.clear();
    CopyManualFromFile({{"XD", "NET", "1 2"}, {"XA", "NM", "3"}, {"XB", "RESM", "4"}});
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().TextsListedOut().first(), "Row 2 is not copied: \"NM\" is not a manual netlist command.");
    EXPECT_EQ(Names(), (QStringList{"XD", "XB"}));
    EXPECT_EQ(Commands(), (QStringList{"NET", "RESM"}));
}
