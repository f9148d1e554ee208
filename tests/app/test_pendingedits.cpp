// Rows being typed when the user runs a command that discards or saves the
// tables, or changes the netlist tab: the commands that discard ask about
// each such row, one question per window, in every netlist; Save ends the row
// as leaving it does; a tab change asks as leaving the grid does. Afterwards
// the edit state and its tools are right on every tab.
#include "app_fixture.h"
#include "core/MainWindowCore.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CPinTable.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "shell/MainWorkspace.h"
#include "shell/TabStrip.h"
#include "shell/frmRenameNetlist.h"
#include "shell/frmTabBar.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kLost = QStringLiteral("New data will be lost.");
const QString kEditing = QStringLiteral("Editing in Process");

class PendingEdits : public apptest::AppTest {
protected:
    void SetUp() override
    {
        shell::installTabStrip(nullptr);
        AppTest::SetUp();
        shell::InstallMainWindowFrame(*main);
        OpenProgram("Typed.tvf");
    }
    void TearDown() override
    {
        AppTest::TearDown();
        shell::installTabStrip(nullptr);
    }

    // A new program with the netlists MAIN and N1, N1 current, on screen.
    void OpenProgram(const QString& name)
    {
        NewProgram(name);
        QString n1 = QStringLiteral("N1");
        modNetlists::AddNetlist(n1);
        showMainWindow();
        ClickTab("N1");
        ASSERT_EQ(Current(), "N1");
    }

    QString Current() const
    {
        const CNetList* n = modGlobals::g().CurrentNetlist;
        return n ? n->NetlistName() : QString();
    }
    TabStrip* Tabs() const { return MainWorkspace::Of(*main)->TabBar->Tabs; }
    QString ChosenTab() const { return Tabs()->tabText(Tabs()->currentIndex()); }

    TableEditorTemplate* Window(const char* netlist, qint16 table) const
    {
        CNetList* n = modNetlists::GetNetlist(netlist);
        CTable* t = n ? n->GetTable(table) : nullptr;
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    const RowStore& Rows(const char* netlist, qint16 table) const
    {
        return modNetlists::GetNetlist(netlist)->GetTable(table)->gridarray;
    }
    QStringList Column(const char* netlist, qint16 table, int col) const
    {
        QStringList out;
        const RowStore& rows = Rows(netlist, table);
        for (int r = 1; r <= rows.RowCount(); ++r) out << rows.Value(r, col).toString();
        return out;
    }

    // The window shown through its tool, its grid focused as a click on it
    // focuses it.
    TableEditorTemplate* Open(const char* tool, const char* netlist, qint16 table)
    {
        trigger(tool);
        TableEditorTemplate* w = Window(netlist, table);
        EXPECT_NE(w, nullptr) << tool;
        if (!w || !w->TDBGrid1) return w;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        return w;
    }
    QWidget* KeyTarget(TableEditorTemplate* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) editor = cb->lineEdit();
        return editor ? editor : static_cast<QWidget*>(w->TDBGrid1);
    }
    void Type(TableEditorTemplate* w, const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(KeyTarget(w), *k);
            QApplication::processEvents();
        }
    }
    void Key(TableEditorTemplate* w, Qt::Key key)
    {
        QTest::keyClick(KeyTarget(w), key);
        QApplication::processEvents();
    }
    // Ctrl+H in w's grid: the Find and Replace dialog comes up holding the
    // keys, as a desktop gives them to it.
    frmFindReplace* FindAndReplaceFrom(TableEditorTemplate* w)
    {
        QTest::keyClick(KeyTarget(w), Qt::Key_H, Qt::ControlModifier);
        QApplication::processEvents();
        frmFindReplace* d = frmFindReplace::instance();
        if (!d) return nullptr;
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        return d;
    }
    // Find Next clicked for text, the prompts cleared first.
    void FindNext(frmFindReplace* d, const QString& text)
    {
        d->txtFind->setText(text);
        d->Timer1_Timer();
        prompts().shown.clear();
        QTest::mouseClick(d->cmdFindNext, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new row (Ctrl+End) with the cells typed, Tab between them.
    void TypeRow(TableEditorTemplate* w, std::initializer_list<const char*> cells)
    {
        QTest::keyClick(KeyTarget(w), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        bool first = true;
        for (const char* cell : cells) {
            if (!first) Key(w, Qt::Key_Tab);
            first = false;
            Type(w, cell);
        }
    }

    // Every tab shows the state of no edit: Abort Edit off, Compile on.
    void ExpectNoEditOnEveryTab()
    {
        for (const char* tab : {"MAIN", "N1"}) {
            ClickTab(tab);
            EXPECT_EQ(Current(), tab);
            EXPECT_FALSE(modGlobals::g().EditInProgress) << tab;
            EXPECT_FALSE(tools->Enabled("ID_AbortEdit")) << tab;
            EXPECT_TRUE(tools->Enabled("ID_Compile")) << tab;
        }
    }

    // The name the user gives in the new tab's name dialog once it comes.
    static void NameTheNewTab(const char* name)
    {
        WhenShown<frmRenameNetlist>([name](frmRenameNetlist& d) {
            d.txtNetlist->setFocus();
            d.txtNetlist->selectAll();
            QTest::keyClicks(d.txtNetlist, name);
            QTest::keyClick(d.txtNetlist, Qt::Key_Return);
        });
    }
    QStringList Shown()
    {
        QStringList out;
        for (const ports::Message& m : prompts().shown) out << m.text;
        return out;
    }
};

// Two rows being typed, in two netlists: a refused message number in MAIN's
// messages window (a refused value asks nothing when the grid is left, so its
// row stays) and a connector row in N1.
class DiscardingCommands : public PendingEdits, public ::testing::WithParamInterface<const char*> {
protected:
    void TypeTwoRows()
    {
        TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
        TypeRow(messages, {"10", "FIRST"});
        Key(messages, Qt::Key_Down);
        TypeRow(messages, {"10"});
        Key(messages, Qt::Key_Tab);
        ASSERT_EQ(Column("MAIN", tblMessage, 1), QStringList{"FIRST"});
        ASSERT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");

        TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
        TypeRow(connectors, {"J1", "12"});
        ASSERT_TRUE(messages->grid().rowDirty());
        ASSERT_TRUE(connectors->grid().rowDirty());
        ASSERT_TRUE(modGlobals::g().EditInProgress);
        prompts().shown.clear();
        prompts().fileDialogs.clear();
    }
};

}  // namespace

// Close, New, Open and Exit ask about each row being typed before anything
// else, and give the rows up only when they go on: Cancel at a row's
// question, at the save question or in the file dialog stops the command
// with both rows as they were; going on, the rows are given up before the
// program is saved.
TEST_P(DiscardingCommands, AskAboutEachRowBeingTypedFirst)
{
    const QLatin1String command(GetParam());
    const bool choosesAFile = command == QLatin1String("ID_New") || command == QLatin1String("ID_Open");
    auto& g = modGlobals::g();
    TypeTwoRows();
    TableEditorTemplate* messages = Window("MAIN", tblMessage);
    TableEditorTemplate* connectors = Window("N1", tblConnector);
    auto run = [&](std::initializer_list<ports::Answer> answers) {
        prompts().shown.clear();
        prompts().fileDialogs.clear();
        for (ports::Answer a : answers) prompts().answers.enqueue(a);
        trigger(command);
    };
    auto expectRowsKept = [&](const char* step) {
        EXPECT_TRUE(g.ProgramOpen) << step;
        EXPECT_TRUE(main->isVisible()) << step;
        EXPECT_TRUE(messages->grid().rowDirty()) << step;
        EXPECT_TRUE(connectors->grid().rowDirty()) << step;
        EXPECT_EQ(connectors->grid().text(), "12") << step;
        EXPECT_TRUE(g.EditInProgress) << step;
        EXPECT_TRUE(g.DataChanged) << step;
    };

    run({ports::Answer::Cancel});
    ASSERT_EQ(Shown(), QStringList{kLost}) << command.data();
    EXPECT_EQ(prompts().shown[0].title, kEditing);
    EXPECT_TRUE(prompts().fileDialogs.isEmpty()) << command.data();
    expectRowsKept("Cancel to the first row");

    run({ports::Answer::OK, ports::Answer::Cancel});
    EXPECT_EQ(Shown(), (QStringList{kLost, kLost}));
    expectRowsKept("OK to the first row, Cancel to the second");

    run({ports::Answer::OK, ports::Answer::OK, ports::Answer::Cancel});
    ASSERT_EQ(Shown().size(), 3) << command.data() << ": " << Shown().join(" | ").toStdString();
    EXPECT_EQ(Shown().mid(0, 2), (QStringList{kLost, kLost}));
    EXPECT_TRUE(Shown()[2].startsWith("Save Changes to")) << Shown()[2].toStdString();
    EXPECT_TRUE(prompts().fileDialogs.isEmpty());
    expectRowsKept("the save question cancelled");

    if (choosesAFile) {
        prompts().fileNames.enqueue(QString());
        run({ports::Answer::OK, ports::Answer::OK, ports::Answer::No});
        EXPECT_EQ(Shown().size(), 3);
        EXPECT_EQ(prompts().fileDialogs.size(), 1);
        expectRowsKept("not saved, the file dialog cancelled");
        prompts().fileNames.enqueue(QString());
    }

    // Saved: the rows are given up before the program is written.
    run({ports::Answer::OK, ports::Answer::OK, ports::Answer::Yes});
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_FALSE(g.DataChanged);
    if (command == QLatin1String("ID_Exit")) {
        EXPECT_FALSE(main->isVisible());
        return;
    }
    if (command == QLatin1String("ID_Close")) {
        ASSERT_FALSE(g.ProgramOpen);
        main->CommandLine = path("Programs/Typed.tvf");
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
    } else {
        EXPECT_FALSE(messages->grid().rowDirty());
        EXPECT_FALSE(connectors->grid().rowDirty());
    }
    EXPECT_EQ(Column("MAIN", tblMessage, 1), QStringList{"FIRST"});
    EXPECT_EQ(Rows("N1", tblConnector).RowCount(), 0);
    ExpectNoEditOnEveryTab();
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, DiscardingCommands,
                         ::testing::Values("ID_Close", "ID_New", "ID_Open", "ID_Exit"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

// Edit > New Netlist Tab asks about the row being typed first and gives it up
// only once the new tab is named: Cancel in the name dialog makes no tab and
// leaves the row as it was typed, to be stored as leaving it stores it.
TEST_F(PendingEdits, NewNetlistTabCancelledInItsNameDialogKeepsTheRow)
{
    auto& g = modGlobals::g();
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TypeRow(messages, {"10", "FIRST"});
    ASSERT_TRUE(messages->grid().rowDirty());
    const int tabs = Tabs()->count();

    WhenShown<frmRenameNetlist>([](frmRenameNetlist& d) {
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton, {}, d.cmdCancel->rect().center());
    });
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_NewNetlistTab");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(Tabs()->count(), tabs);
    EXPECT_EQ(Current(), "N1");
    EXPECT_TRUE(messages->grid().rowDirty());
    EXPECT_EQ(messages->grid().text(), "FIRST");
    EXPECT_TRUE(g.EditInProgress);
    Key(messages, Qt::Key_Down);
    EXPECT_EQ(Column("MAIN", tblMessage, 1), QStringList{"FIRST"});
    EXPECT_FALSE(g.EditInProgress);

    // Named, the tab is made and the row given up.
    TypeRow(messages, {"11", "SECOND"});
    ASSERT_TRUE(messages->grid().rowDirty());
    NameTheNewTab("NX");
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_NewNetlistTab");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(Current(), "NX");
    EXPECT_FALSE(messages->grid().rowDirty());
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_EQ(Column("MAIN", tblMessage, 1), QStringList{"FIRST"});
}

namespace {

class SavingCommands : public PendingEdits, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs the command; Save As is given the program's own name.
    void Save(const char* command)
    {
        if (QLatin1String(command) == QLatin1String("ID_SaveAs")) {
            prompts().fileNames.enqueue(path("Programs/Typed.tvf"));
            prompts().answers.enqueue(ports::Answer::OK);  // File Exists, Overwrite?
        }
        trigger(command);
    }
    QByteArray Saved() const
    {
        QFile f(path("Programs/Typed.tvf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// Save and Save As store the row being typed through its checks and save it;
// a row the checks refuse keeps the user in it with the refusal's message,
// and nothing is saved.
TEST_P(SavingCommands, StoreTheRowBeingTypedOrSaveNothing)
{
    const char* command = GetParam();
    auto& g = modGlobals::g();
    TableEditorTemplate* w = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(w, {"J1", "12"});
    ASSERT_TRUE(g.EditInProgress);
    prompts().shown.clear();
    Save(command);
    EXPECT_FALSE(Shown().contains("Value already Exists! Enter a unique value."));
    EXPECT_FALSE(g.DataChanged) << command;
    EXPECT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
    const QByteArray first = Saved();

    // A valid row stored, then a duplicate name being typed.
    ClickTab("N1");
    w = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(w, {"J2", "5"});
    Key(w, Qt::Key_Down);
    TypeRow(w, {"J1"});
    ASSERT_TRUE(g.DataChanged);
    prompts().shown.clear();
    prompts().fileDialogs.clear();
    trigger(command);
    EXPECT_EQ(Shown(), QStringList{"Value already Exists! Enter a unique value."}) << command;
    EXPECT_TRUE(prompts().fileDialogs.isEmpty());
    EXPECT_EQ(Saved(), first) << "nothing saved";
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_TRUE(w->grid().rowDirty());
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(w->grid().text(), "J1");

    // Given up, the rest is saved; both rows come back from the file.
    Key(w, Qt::Key_Escape);
    prompts().shown.clear();
    Save(command);
    EXPECT_FALSE(g.DataChanged);
    prompts().answers.enqueue(ports::Answer::No);
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    main->CommandLine = path("Programs/Typed.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(Column("N1", tblConnector, 0), (QStringList{"J1", "J2"}));
    EXPECT_EQ(Column("N1", tblConnector, 1), (QStringList{"12", "5"}));
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, SavingCommands, ::testing::Values("ID_Save", "ID_SaveAs"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

// A change of netlist tab asks as leaving the grid does: Cancel stays on the
// tab with the row, OK gives the row up before the windows are hidden, and no
// tab is left with an edit under way.
TEST_F(PendingEdits, ATabChangeAsksAboutTheRowBeingTyped)
{
    auto& g = modGlobals::g();
    TableEditorTemplate* w = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(w, {"J1", "12"});
    ASSERT_TRUE(g.EditInProgress);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    ClickTab("MAIN");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(Current(), "N1");
    EXPECT_EQ(ChosenTab(), "N1");
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(w->grid().rowDirty());
    EXPECT_EQ(w->grid().text(), "12");
    EXPECT_TRUE(tools->Enabled("ID_AbortEdit"));

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    ClickTab("MAIN");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(Current(), "MAIN");
    EXPECT_EQ(ChosenTab(), "MAIN");
    EXPECT_FALSE(w->grid().rowDirty());
    EXPECT_EQ(Rows("N1", tblConnector).RowCount(), 0);
    prompts().shown.clear();
    ExpectNoEditOnEveryTab();
    EXPECT_TRUE(prompts().shown.isEmpty());
}

// Hide All ends the row being typed first, as leaving its grid does: Cancel
// hides nothing and leaves the user in the row; OK gives the row up before the
// windows hide, and View All later asks nothing.
TEST_F(PendingEdits, HideAllEndsTheRowBeingTypedFirst)
{
    auto& g = modGlobals::g();
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(connectors, {"J1", "12"});
    Key(connectors, Qt::Key_Down);
    ASSERT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
    TableEditorTemplate* wires = Open("ID_Wires", "N1", tblWire);
    TypeRow(wires, {"W9"});
    Key(wires, Qt::Key_Tab);
    ASSERT_TRUE(g.EditInProgress);
    ASSERT_TRUE(wires->grid().rowDirty());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_HideAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_TRUE(wires->IsVisible());
    EXPECT_TRUE(connectors->IsVisible());
    EXPECT_TRUE(wires->grid().rowDirty());
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_EQ(core::ActiveChildWidget(), wires);
    EXPECT_TRUE(wires->TDBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == wires->TDBGrid1);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_HideAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_FALSE(wires->IsVisible());
    EXPECT_FALSE(connectors->IsVisible());
    EXPECT_FALSE(wires->grid().rowDirty());
    EXPECT_EQ(Rows("N1", tblWire).RowCount(), 0);

    prompts().shown.clear();
    trigger("ID_ViewAllTables");
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(connectors->IsVisible());
    EXPECT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
    ExpectNoEditOnEveryTab();
}

namespace {

// Where the row being typed is when View All is clicked.
class ViewAllWithARow : public PendingEdits, public ::testing::WithParamInterface<const char*> {
protected:
    // N1's wires window, or the docked sequence window, with a row being
    // typed in it; N1's connectors stored but their window not shown.
    TableEditorTemplate* TypeARow()
    {
        CTable* connectors = modNetlists::GetNetlist("N1")->GetTable(tblConnector);
        connectors->ReDimGrid(1, connectors->gridColumns);
        connectors->gridarray.SetValue(1, 0, "J1");
        connectors->gridarray.SetValue(1, 1, 12);
        TableEditorTemplate* w = nullptr;
        if (QString(GetParam()) == "Wires") {
            w = Open("ID_Wires", "N1", tblWire);
            TypeRow(w, {"W9"});
            Key(w, Qt::Key_Tab);
        } else if (QString(GetParam()) == "MessagesOfMain") {
            // N1's wires shown with a wire stored, then MAIN's messages (on
            // screen over them while N1 is current) with a message typed.
            TableEditorTemplate* wires = Open("ID_Wires", "N1", tblWire);
            TypeRow(wires, {"X1"});
            Key(wires, Qt::Key_Down);
            EXPECT_EQ(Column("N1", tblWire, 0), QStringList{"X1"});
            w = Open("ID_Messages", "MAIN", tblMessage);
            TypeRow(w, {"7", "HELLO"});
        } else {
            w = Open("ID_Sequence", "MAIN", tblSequence);
            Type(w, "BEEP");
        }
        EXPECT_TRUE(w->EditPending());
        EXPECT_TRUE(modGlobals::g().EditInProgress);
        return w;
    }
};

}  // namespace

// The windows View All shows take the focus: a row being typed is ended
// first, as leaving its grid does. Cancel shows nothing and leaves the user
// in the row; OK gives the row up, then the windows show, asked once.
TEST_P(ViewAllWithARow, EndsTheRowBeingTypedFirst)
{
    TableEditorTemplate* typing = TypeARow();
    ASSERT_NE(typing, nullptr);
    TableEditorTemplate* connectors = Window("N1", tblConnector);
    ASSERT_NE(connectors, nullptr);
    ASSERT_FALSE(connectors->IsVisible());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_ViewAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_FALSE(connectors->IsVisible());
    EXPECT_TRUE(typing->EditPending());
    EXPECT_EQ(core::ActiveChildWidget(), typing);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    EXPECT_TRUE(typing->TDBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == typing->TDBGrid1);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_ViewAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_TRUE(connectors->IsVisible());
    EXPECT_FALSE(typing->EditPending());
    EXPECT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
    ExpectNoEditOnEveryTab();
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, ViewAllWithARow, ::testing::Values("Wires", "Sequence", "MessagesOfMain"));

namespace {

// The tool of another table window clicked while a row is being typed.
class ShowingAnotherWindow : public PendingEdits, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// The window a tool shows takes the focus: the row being typed is ended
// first, as leaving its grid does. Cancel shows nothing and leaves the user
// in the row; OK gives the row up, then the window shows, asked once. The
// tool of the row's own window asks nothing.
TEST_P(ShowingAnotherWindow, EndsTheRowBeingTypedFirst)
{
    auto& g = modGlobals::g();
    const char* tool = GetParam();
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(connectors, {"J1"});
    ASSERT_TRUE(connectors->grid().rowDirty());
    ITableWindow* other = QLatin1String(tool) == QLatin1String("ID_Messages")
                              ? modNetlists::GetNetlist("MAIN")->GetTable(tblMessage)->TableForm.get()
                              : modNetlists::GetNetlist("N1")->GetTable(tblWire)->TableForm.get();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->IsVisible());

    prompts().shown.clear();
    trigger("ID_Connectors");
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(connectors->grid().rowDirty());

    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger(tool);
    EXPECT_EQ(Shown(), QStringList{kLost}) << tool;
    EXPECT_FALSE(other->IsVisible()) << tool;
    EXPECT_EQ(core::ActiveChildWidget(), connectors);
    EXPECT_TRUE(connectors->grid().rowDirty());
    EXPECT_EQ(connectors->grid().text(), "J1");
    EXPECT_TRUE(g.EditInProgress);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger(tool);
    EXPECT_EQ(Shown(), QStringList{kLost}) << tool;
    EXPECT_TRUE(other->IsVisible()) << tool;
    EXPECT_FALSE(connectors->grid().rowDirty());
    EXPECT_EQ(Rows("N1", tblConnector).RowCount(), 0);
    EXPECT_FALSE(g.EditInProgress);
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, ShowingAnotherWindow, ::testing::Values("ID_Wires", "ID_Messages"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

// Find Next of the Find and Replace dialog that finds the text in another
// window ends the row being typed first, as leaving its grid does: Cancel
// keeps the user in the row and the search stops there; OK gives the row up
// before the other window comes forward with the match.
TEST_F(PendingEdits, FindAndReplaceEndsTheRowBeingTypedBeforeAnotherWindow)
{
    auto& g = modGlobals::g();
    TableEditorTemplate* wires = Open("ID_Wires", "N1", tblWire);
    TypeRow(wires, {"W1"});
    Key(wires, Qt::Key_Down);
    TypeRow(wires, {"W7"});
    Key(wires, Qt::Key_Down);
    ASSERT_EQ(Column("N1", tblWire, 0), (QStringList{"W1", "W7"}));
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(connectors, {"J1", "12"});
    ASSERT_TRUE(connectors->grid().rowDirty());

    // Ctrl+H where the row is typed; the text sought, then F3.
    QTest::keyClick(KeyTarget(connectors), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "W7");
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    QTest::keyClick(d->txtFind, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(core::ActiveChildWidget(), connectors);
    EXPECT_TRUE(connectors->grid().rowDirty());
    EXPECT_EQ(connectors->grid().text(), "12");
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_EQ(wires->grid().bookmark(), 3);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    QTest::keyClick(d->txtFind, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(core::ActiveChildWidget(), wires);
    EXPECT_EQ(wires->grid().bookmark(), 2);
    EXPECT_FALSE(connectors->grid().rowDirty());
    EXPECT_EQ(Rows("N1", tblConnector).RowCount(), 0);

    // Nothing is asked later, over the other window.
    prompts().shown.clear();
    connectors->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    ExpectNoEditOnEveryTab();
}

// Find Next judges a cell by what it shows: a message number typed over
// another in a window left open behind the active one shows the typed
// number, and the search passes over the number stored under it.
TEST_F(PendingEdits, FindNextPassesOverTheValueUnderACellBeingTyped)
{
    ClickTab("MAIN");
    RowStore& rows = modNetlists::GetNetlist("MAIN")->MessageTable->gridarray;
    rows.ReDim(1, 1, 0, 3);
    rows.SetValue(1, 0, 77);
    rows.SetValue(1, 1, "Insert harness");
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    messages->grid().refresh();
    TableEditorTemplate* colours = Open("ID_Colors", "MAIN", tblColor);
    ASSERT_EQ(core::ActiveChildWidget(), colours);
    // The number typed over the stored one, its cell still open, in the
    // window behind the active one.
    ASSERT_TRUE(messages->grid().moveTo(1, 0));
    messages->grid().setText("5000");
    ASSERT_TRUE(messages->grid().editActive());
    ASSERT_EQ(core::ActiveChildWidget(), colours);

    QTest::keyClick(colours->TDBGrid1, Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "77");
    d->Timer1_Timer();
    prompts().shown.clear();
    QTest::mouseClick(d->cmdFindNext, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{"Search text not found"});
    EXPECT_NE(core::ActiveChildWidget(), messages);
    EXPECT_EQ(messages->grid().text(), "5000");
}

// A colour typed into a wire being typed, the cell still open, and Find Next
// finding the text in another window: leaving the colour cell refuses
// nothing, so the search asks about the row as for any other cell before the
// other window comes forward (the colour written back after the keys held the
// row for unrefused, and the match came forward with the row left in edit
// behind it, unasked).
TEST_F(PendingEdits, FindNextFromAColourCellAsksAboutTheRowBeforeAnotherWindow)
{
    auto& g = modGlobals::g();
    ClickTab("MAIN");
    testsupport::SetRows(*g.MainNetlist->ColorTable, {{1, "RED", 0, 0}, {2, "BLU", 0, 0}});
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TypeRow(messages, {"1", "HELLO"});
    Key(messages, Qt::Key_Down);
    ASSERT_EQ(Column("MAIN", tblMessage, 1), QStringList{"HELLO"});
    TableEditorTemplate* wires = Open("ID_Wires", "MAIN", tblWire);
    QTest::keyClick(KeyTarget(wires), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "HELLO");

    for (const ports::Answer answer : {ports::Answer::Cancel, ports::Answer::OK}) {
        SCOPED_TRACE(answer == ports::Answer::OK ? "OK" : "Cancel");
        QApplication::setActiveWindow(main.get());
        wires->SetFocus();
        QApplication::processEvents();
        prompts().shown.clear();
        TypeRow(wires, {"W9", "RED"});
        ASSERT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
        ASSERT_TRUE(wires->EditPending());
        prompts().answers.enqueue(answer);
        QTest::keyClick(d->txtFind, Qt::Key_F3);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        EXPECT_EQ(Shown(), QStringList{kLost});
        EXPECT_EQ(Column("MAIN", tblWire, 0), QStringList{});
        EXPECT_FALSE(g.CheckFailed);
        if (answer == ports::Answer::Cancel) {
            EXPECT_EQ(core::ActiveChildWidget(), wires);
            EXPECT_TRUE(wires->EditPending());
            EXPECT_TRUE(g.EditInProgress);
            EXPECT_EQ(wires->gridModel().cellText(wires->grid().bookmark(), 1), "RED");
            EXPECT_EQ(wires->gridModel().cellText(wires->grid().bookmark(), 0), "W9");
            EXPECT_EQ(messages->grid().bookmark(), 2) << "the match is not shown";
            Key(wires, Qt::Key_Escape);
            Key(wires, Qt::Key_Escape);
            ASSERT_FALSE(wires->EditPending());
        } else {
            EXPECT_EQ(core::ActiveChildWidget(), messages);
            EXPECT_EQ(messages->grid().bookmark(), 1);
            EXPECT_FALSE(wires->EditPending());
            EXPECT_FALSE(g.EditInProgress);
        }
    }
}

// Find Next and Replace of the Find and Replace dialog, with a value being
// typed that its column refuses: the search leaves the cell as the keys do,
// so the refusal is said, the user stays in the row and no other window
// comes forward with a match. Replace writes into that cell first, as keys
// would: a number cell refuses the letter, and keeps what was typed.
TEST_F(PendingEdits, FindAndReplaceStopsAtARefusalOfTheCellBeingTyped)
{
    ClickTab("MAIN");
    TableEditorTemplate* wires = Open("ID_Wires", "MAIN", tblWire);
    TypeRow(wires, {"W7"});
    Key(wires, Qt::Key_Down);
    ASSERT_EQ(Column("MAIN", tblWire, 0), QStringList{"W7"});
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TypeRow(messages, {"5000"});
    ASSERT_TRUE(messages->grid().rowDirty());
    ASSERT_EQ(messages->grid().text(), "5000");

    QTest::keyClick(KeyTarget(messages), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFind, "W7");
    QTest::keyClicks(d->txtReplace, "W8");
    d->Timer1_Timer();
    for (const auto& [button, said] :
         {std::pair{d->cmdFindNext, QStringLiteral("Number must be Less Than or Equal To 1023!")},
          std::pair{d->cmdReplace, QStringLiteral("Entered data holds \"W\", which can not be entered here!")}}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isEnabled());
        prompts().shown.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Shown(), QStringList{said});
        EXPECT_EQ(core::ActiveChildWidget(), messages);
        EXPECT_TRUE(messages->grid().rowDirty());
        EXPECT_EQ(messages->grid().text(), "5000");
        EXPECT_EQ(wires->grid().bookmark(), 2);
        EXPECT_EQ(Column("MAIN", tblWire, 0), QStringList{"W7"});
    }
}

// Find Next of the Find and Replace dialog that finds nothing while a row is
// being typed: when the user comes back to the main window (a click on it),
// the keys come back to the row, nothing is asked, and a tool clicked there
// asks about the row once.
TEST_F(PendingEdits, FindNextFindingNothingLeavesTheKeysInTheRowBeingTyped)
{
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(connectors, {"J1"});
    ASSERT_NE(connectors->TDBGrid1->cellEditor(), nullptr);
    frmFindReplace* d = FindAndReplaceFrom(connectors);
    ASSERT_NE(d, nullptr);
    FindNext(d, QStringLiteral("NOWHERE"));
    EXPECT_EQ(Shown(), QStringList{"Search text not found"});
    ASSERT_TRUE(connectors->grid().rowDirty());

    prompts().shown.clear();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys && (keys == connectors->TDBGrid1 || connectors->TDBGrid1->isAncestorOf(keys)));
    EXPECT_TRUE(connectors->grid().rowDirty());

    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_ViewAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_TRUE(connectors->grid().rowDirty());
    EXPECT_EQ(core::ActiveChildWidget(), connectors);
}

namespace {

// A command line being typed in the docked sequence window while a table
// window is the active one.
class SequenceRowInEdit : public PendingEdits {
protected:
    TableEditorTemplate* Sequence() const { return Window("MAIN", tblSequence); }
    // The sequence shown, Connectors open on MAIN, "GOTO 5000" typed on the
    // sequence's add-new row and refused (a refused value asks nothing when
    // the grid is left); a click into Connectors makes it the active window
    // with the sequence row still in edit.
    TableEditorTemplate* TypeSequenceRowAndActivateConnectors()
    {
        ClickTab("MAIN");
        TableEditorTemplate* connectors = Open("ID_Connectors", "MAIN", tblConnector);
        trigger("ID_Sequence");
        TableEditorTemplate* sequence = Sequence();
        EXPECT_NE(sequence, nullptr);
        if (!sequence) return connectors;
        rowsBefore_ = Rows("MAIN", tblSequence).RowCount();
        sequence->TDBGrid1->setFocus();
        QApplication::processEvents();
        Type(sequence, "GOTO");
        Key(sequence, Qt::Key_Tab);
        Type(sequence, "5000");
        Key(sequence, Qt::Key_Tab);
        EXPECT_EQ(prompts().lastText(), "Enter a Numeric Value From 1 to 1024");
        EXPECT_TRUE(sequence->grid().rowDirty());
        EXPECT_TRUE(modGlobals::g().EditInProgress);
        prompts().shown.clear();
        QWidget* cells = connectors->TDBGrid1->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(cells->width() / 2, 4));
        QApplication::processEvents();
        EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
        EXPECT_EQ(core::ActiveChildWidget(), connectors);
        EXPECT_TRUE(sequence->grid().rowDirty());
        EXPECT_TRUE(sequence->EditPending());
        EXPECT_FALSE(tools->Enabled("ID_Compile"));
        return connectors;
    }
    void ExpectSequenceRowDropped()
    {
        TableEditorTemplate* sequence = Sequence();
        EXPECT_FALSE(sequence->grid().rowDirty());
        EXPECT_FALSE(sequence->EditPending());
        EXPECT_EQ(Rows("MAIN", tblSequence).RowCount(), rowsBefore_);
            EXPECT_FALSE(modGlobals::g().EditInProgress);
        EXPECT_TRUE(tools->Enabled("ID_Compile"));
        EXPECT_FALSE(tools->Enabled("ID_AbortEdit"));
    }
    int rowsBefore_ = 0;
};

class SequenceRowDroppedBy : public SequenceRowInEdit, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// Abort Edit, or Escape in the active table window, drops the sequence row in
// edit; until then Compile stays off.
TEST_P(SequenceRowDroppedBy, WhereverTheRowIs)
{
    TableEditorTemplate* connectors = TypeSequenceRowAndActivateConnectors();
    ASSERT_TRUE(Sequence()->grid().rowDirty());
    if (QLatin1String(GetParam()) == QLatin1String("AbortEdit")) {
        trigger("ID_AbortEdit");
    } else {
        Key(connectors, Qt::Key_Escape);
    }
    ExpectSequenceRowDropped();
    EXPECT_TRUE(prompts().shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, SequenceRowDroppedBy, ::testing::Values("AbortEdit", "Escape"));

namespace {
// The keys come back to the main window by a click on it (false) or by the
// dialog closed with Cancel (true).
class KeysBackFromTheSearch : public SequenceRowInEdit, public ::testing::WithParamInterface<bool> {};
}  // namespace

// Find Next of the Find and Replace dialog from Connectors, a connector being
// typed there, passes the refused sequence line (its refusal puts the main
// window's keys in the sequence while the dialog holds them) and finds its
// text in Connectors again, storing the connector as it leaves the row.
// When the keys come back to Connectors, the status bar counts Connectors'
// rows, not the sequence's.
TEST_P(KeysBackFromTheSearch, TheStatusBarCountsTheWindowTheKeysComeBackTo)
{
    ClickTab("MAIN");
    TableEditorTemplate* connectors = Open("ID_Connectors", "MAIN", tblConnector);
    TypeRow(connectors, {"J1", "12"});
    Key(connectors, Qt::Key_Down);
    ASSERT_EQ(Column("MAIN", tblConnector, 0), (QStringList{"J1"})) << Shown().join(" | ").toStdString();
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "BEEP", ""}, {2, "END", ""}});
    trigger("ID_Sequence");
    TableEditorTemplate* sequence = Sequence();
    ASSERT_NE(sequence, nullptr);
    sequence->TDBGrid1->setFocus();
    QApplication::processEvents();
    // (Put in as Replace puts it: the keys take no "+" there.)
    ASSERT_TRUE(sequence->EnterCellText(QStringLiteral("+7"), true));
    Key(sequence, Qt::Key_Tab);
    ASSERT_EQ(prompts().lastText(), "\"+7\" is not in the command list.");
    ASSERT_TRUE(sequence->grid().rowDirty());
    prompts().shown.clear();
    QWidget* cells = connectors->TDBGrid1->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    ASSERT_EQ(core::ActiveChildWidget(), connectors) << Shown().join(" | ").toStdString();
    // (The line tools are off while the sequence line is in edit: Ctrl+End
    // goes to the last cell of the new-row line.)
    QTest::keyClick(KeyTarget(connectors), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    connectors->grid().setCol(CConnectorTable::colConnector);
    Type(connectors, "J2");
    Key(connectors, Qt::Key_Tab);
    Type(connectors, "12");
    ASSERT_TRUE(connectors->grid().rowDirty());
    ASSERT_TRUE(sequence->grid().rowDirty());
    frmFindReplace* d = FindAndReplaceFrom(connectors);
    ASSERT_NE(d, nullptr);
    FindNext(d, QStringLiteral("J1"));
    ASSERT_EQ(Column("MAIN", tblConnector, 0), (QStringList{"J1", "J2"})) << Shown().join(" | ").toStdString();
    ASSERT_EQ(connectors->grid().bookmark(), 1);

    if (GetParam())
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton, {}, d->cmdCancel->rect().center());
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    ASSERT_EQ(core::ActiveChildWidget(), connectors);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && (keys == connectors->TDBGrid1 || connectors->TDBGrid1->isAncestorOf(keys)));
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Connectors: 2 Records") << Shown().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, KeysBackFromTheSearch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "DialogClosed" : "MainWindowClicked");
                         });

// Edit > New Netlist Tab ends the sequence row being typed first, as a tab
// switch does: Cancel makes no netlist and keeps the row; OK drops it and
// makes the new tab current with its tab tools on.
TEST_F(SequenceRowInEdit, NewNetlistTabEndsItFirst)
{
    trigger("ID_Sequence");
    TableEditorTemplate* sequence = Sequence();
    ASSERT_NE(sequence, nullptr);
    rowsBefore_ = Rows("MAIN", tblSequence).RowCount();
    sequence->TDBGrid1->setFocus();
    QApplication::processEvents();
    Type(sequence, "END");
    ASSERT_TRUE(sequence->grid().rowDirty());

    // The name is given when the name dialog comes, whichever command
    // brings it.
    NameTheNewTab("NX");
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_NewNetlistTab");
    ASSERT_EQ(Shown(), QStringList{kLost});
    ASSERT_EQ(Current(), "N1");
    EXPECT_TRUE(sequence->grid().rowDirty());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_NewNetlistTab");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(Current(), "NX");
    EXPECT_EQ(ChosenTab(), "NX");
    ExpectSequenceRowDropped();
    EXPECT_TRUE(tools->Enabled("ID_DeleteNetlistTab"));
    EXPECT_TRUE(tools->Enabled("ID_RenameNetlistTab"));
}
// A row being typed in the docked sequence window is ended the same way
// before a table window's tool shows its window.
TEST_F(PendingEdits, ShowingAWindowEndsTheSequenceRowFirst)
{
    TableEditorTemplate* sequence = Open("ID_Sequence", "MAIN", tblSequence);
    Type(sequence, "BEEP");
    ASSERT_TRUE(sequence->EditPending());
    ITableWindow* wires = modNetlists::GetNetlist("N1")->GetTable(tblWire)->TableForm.get();
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_Wires");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_TRUE(sequence->EditPending());
    EXPECT_FALSE(wires->IsVisible());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_Wires");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_FALSE(sequence->EditPending());
    EXPECT_TRUE(wires->IsVisible());
    EXPECT_TRUE(SequenceLines().isEmpty());
}
// Show Sequence while a fixture row whose test point was refused is being
// typed: the docked window comes up and leaves the keys in the row, asking
// nothing.
TEST_F(PendingEdits, ShowingTheSequenceLeavesTheKeysInARefusedRow)
{
    ClickTab("MAIN");
    TableEditorTemplate* fixture = Open("ID_Fixture", "MAIN", tblFixture);
    TypeRow(fixture, {"12.510"});
    Key(fixture, Qt::Key_Tab);
    ASSERT_EQ(prompts().lastText(), "Invalid Test Pin Format or Value!");
    ASSERT_TRUE(fixture->EditPending());
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_Sequence");
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(Window("MAIN", tblSequence)->IsVisible());
    EXPECT_TRUE(fixture->EditPending());
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys && (keys == fixture->TDBGrid1 || fixture->TDBGrid1->isAncestorOf(keys)));
}
// Find Next of a table's Find dialog leaves the row being typed through its
// checks: a refusal is said once and keeps the user in the row; the next
// Find Next, the row given up, finds the text.
TEST_F(PendingEdits, FindNextSaysARefusalOfTheRowBeingTypedOnce)
{
    TableEditorTemplate* w = Open("ID_Wires", "N1", tblWire);
    TypeRow(w, {"W1"});
    Key(w, Qt::Key_Down);
    TypeRow(w, {"W2"});
    Key(w, Qt::Key_Down);
    TypeRow(w, {"W1"});
    ASSERT_TRUE(w->grid().rowDirty());
    trigger("ID_Find");
    frmFind* d = frmFind::instance();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtFindWhat, "W2");
    prompts().shown.clear();
    QTest::keyClick(d->txtFindWhat, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{"Value already Exists! Enter a unique value."});
    EXPECT_TRUE(w->grid().rowDirty());
    EXPECT_EQ(w->grid().bookmark(), 3);
    EXPECT_EQ(w->grid().text(), "W1");

    Key(w, Qt::Key_Escape);
    ASSERT_FALSE(w->grid().rowDirty());
    prompts().shown.clear();
    QTest::keyClick(d->txtFindWhat, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(prompts().shown.isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(w->grid().bookmark(), 2);
    EXPECT_EQ(Column("N1", tblWire, 0), (QStringList{"W1", "W2"}));
}

// Hide All on another tab, with a message being typed in MAIN's messages
// window (on screen over that tab's windows): the row is ended first, Cancel
// hides nothing; OK gives it up, hides the tab's windows and leaves MAIN's
// messages window on screen with the keys and its tools.
TEST_F(PendingEdits, HideAllOnAnotherTabKeepsWhatStaysOnScreenWhole)
{
    auto& g = modGlobals::g();
    TableEditorTemplate* wires = Open("ID_Wires", "N1", tblWire);
    TypeRow(wires, {"X1"});
    Key(wires, Qt::Key_Down);
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TypeRow(messages, {"7", "HELLO"});
    ASSERT_TRUE(messages->EditPending());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    trigger("ID_HideAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_TRUE(wires->IsVisible());
    EXPECT_TRUE(messages->EditPending());
    EXPECT_EQ(messages->grid().text(), "HELLO");
    EXPECT_EQ(core::ActiveChildWidget(), messages);

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_HideAllTables");
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_FALSE(wires->IsVisible());
    EXPECT_TRUE(messages->IsVisible());
    EXPECT_FALSE(messages->EditPending());
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_EQ(core::ActiveChildWidget(), messages);
    for (const char* id : {"ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_TileHorizontally", "ID_Cascade"})
        EXPECT_TRUE(tools->Enabled(id)) << id;
    EXPECT_EQ(modGlobals::StatusPanelText(3), "Messages: 0 Records");

    // The keys are the messages window's: a message typed is stored.
    TypeRow(messages, {"8", "BYE"});
    Key(messages, Qt::Key_Down);
    EXPECT_EQ(Column("MAIN", tblMessage, 1), QStringList{"BYE"});
}

// A Find dialog goes with its window when Hide All hides it: a Find Next
// that could not show what it found is never left on screen.
TEST_F(PendingEdits, FindGoesWithTheWindowHideAllHides)
{
    TableEditorTemplate* wires = Open("ID_Wires", "N1", tblWire);
    TypeRow(wires, {"W1"});
    Key(wires, Qt::Key_Down);
    trigger("ID_Find");
    ASSERT_NE(frmFind::instance(), nullptr);
    ASSERT_TRUE(frmFind::instance()->isVisible());
    trigger("ID_HideAllTables");
    EXPECT_FALSE(wires->IsVisible());
    EXPECT_TRUE(frmFind::instance() == nullptr || !frmFind::instance()->isVisible());

    // Shown again, the window's Find finds what it holds.
    trigger("ID_ViewAllTables");
    ASSERT_TRUE(wires->IsVisible());
    wires->TDBGrid1->setFocus();
    QApplication::processEvents();
    trigger("ID_Find");
    frmFind* d = frmFind::instance();
    ASSERT_NE(d, nullptr);
    d->txtFindWhat->setText("W1");
    prompts().shown.clear();
    QTest::keyClick(d->txtFindWhat, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(wires->grid().bookmark(), 1);
}

// A click into another window's cell while a row is being typed asks once,
// from the window whose row it is: Cancel takes the user back into the row
// and the question does not come again (the other window, which holds no
// row of its own, asks nothing as the keys leave it).
TEST_F(PendingEdits, AClickIntoAnotherWindowAsksOnceAndCancelKeepsTheRow)
{
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    TypeRow(connectors, {"J1"});
    ASSERT_TRUE(connectors->EditPending());

    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    prompts().defaultAnswer = ports::Answer::Cancel;
    TableGridView* v = messages->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{kLost});
    EXPECT_EQ(core::ActiveChildWidget(), connectors);
    EXPECT_TRUE(connectors->EditPending());
    EXPECT_EQ(connectors->grid().text(), "J1");
    EXPECT_FALSE(messages->EditPending());
}

// A connector no table holds, still being typed in the pins window, and the
// keys leaving it answered Cancel: they come back to the cell as it was
// typed. The pins window rereads its rows as the keys come in; the open cell
// goes and opens again, the cursor where it was, without being stored
// (before, its editor passed the keys on as a Tab: the cell was checked and
// Add New Connector offered, the name given there replacing the one typed).
TEST_F(PendingEdits, CancelGivesTheKeysBackToTheCellBeingTypedUnstored)
{
    struct Road {
        const char* name;
        std::function<void(TableEditorTemplate* other)> leave;
    };
    const Road roads[] = {
        {"a click into another window's cell",
         [](TableEditorTemplate* other) {
             TableGridView* v = other->TDBGrid1;
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
         }},
        {"a click on another tab", [this](TableEditorTemplate*) { ClickTab("MAIN"); }},
        {"Ctrl+Tab", [this](TableEditorTemplate*) { Press(Qt::Key_Tab, Qt::ControlModifier); }},
    };
    TableEditorTemplate* messages = Open("ID_Messages", "MAIN", tblMessage);
    TableEditorTemplate* pins = Open("ID_Pins", "N1", tblPin);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        pins->SetFocus();
        QApplication::processEvents();
        TypeRow(pins, {"RED"});
        ASSERT_NE(pins->TDBGrid1->cellEditor(), nullptr);
        ASSERT_TRUE(pins->EditPending());

        // Any dialog that comes is noted, and closed as the user closes it.
        QStringList dialogs;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&dialogs] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << d->windowTitle();
                d->reject();
            }
        });
        watch.start();
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::Cancel);
        prompts().defaultAnswer = ports::Answer::Cancel;
        road.leave(messages);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        watch.stop();

        EXPECT_EQ(dialogs, QStringList());
        EXPECT_EQ(Shown(), QStringList{kLost});
        EXPECT_EQ(core::ActiveChildWidget(), pins);
        EXPECT_TRUE(pins->EditPending());
        EXPECT_EQ(pins->grid().col(), CPinTable::colConnector);
        EXPECT_EQ(pins->grid().text(), "RED");
        QWidget* editor = pins->TDBGrid1->cellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(Rows("N1", tblConnector).RowCount(), 0);

        // Typing goes on in the cell.
        Type(pins, "2");
        EXPECT_EQ(pins->grid().text(), "RED2");

        prompts().defaultAnswer = ports::Answer::OK;
        Key(pins, Qt::Key_Escape);
        Key(pins, Qt::Key_Escape);
        ASSERT_FALSE(pins->EditPending());
    }
}

// A click on another window's button while a row is being typed: the keys
// leaving the row ask once; Cancel keeps the user in the row and the button
// does nothing (it would start a row of its own beside the one kept); OK
// gives the row up and the button acts.
TEST_F(PendingEdits, AClickOnAnotherWindowsButtonActsOnlyPastTheRowBeingTyped)
{
    TableEditorTemplate* pins = Open("ID_Pins", "N1", tblPin);
    TableEditorTemplate* connectors = Open("ID_Connectors", "N1", tblConnector);
    auto* samePin = pins->findChild<QPushButton*>("cmdSamePin");
    ASSERT_NE(samePin, nullptr);
    for (const ports::Answer answer : {ports::Answer::Cancel, ports::Answer::OK}) {
        SCOPED_TRACE(answer == ports::Answer::OK ? "OK" : "Cancel");
        TypeRow(connectors, {"J1"});
        ASSERT_TRUE(connectors->EditPending());
        prompts().shown.clear();
        prompts().answers.enqueue(answer);
        // A second question (that of a row the button started) gives up.
        prompts().defaultAnswer = ports::Answer::OK;
        QTest::mouseClick(samePin, Qt::LeftButton, {}, samePin->rect().center());
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        EXPECT_EQ(Shown(), QStringList{kLost});
        const bool kept = answer == ports::Answer::Cancel;
        EXPECT_EQ(connectors->EditPending(), kept);
        EXPECT_EQ(pins->EditPending(), !kept);
        EXPECT_EQ(core::ActiveChildWidget(), kept ? connectors : pins);
        if (kept) {
            EXPECT_EQ(connectors->grid().text(), "J1");
        }
    }
}

// A tab click hides the windows of the tab left: the keys leave them too,
// for a window of the tab chosen (typing then goes where the user sees it),
// wherever in the window they were (its grid, one of its buttons).
TEST_F(PendingEdits, KeysLeaveTheWindowsATabChangeHides)
{
    for (const char* where : {"TDBGrid1", "cmdAdd"}) {
        SCOPED_TRACE(where);
        ClickTab("MAIN");
        TableEditorTemplate* pins = Open("ID_Pins", "MAIN", tblPin);
        ASSERT_TRUE(pins->isVisible());
        if (QLatin1String(where) == QLatin1String("cmdAdd")) {
            auto* add = pins->findChild<QPushButton*>(where);
            ASSERT_NE(add, nullptr);
            QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
            QApplication::processEvents();
            Key(pins, Qt::Key_Escape);
        }
        ASSERT_TRUE(pins->isAncestorOf(QApplication::focusWidget()));
        ClickTab("N1");
        ASSERT_FALSE(pins->isVisible());
        QWidget* keys = QApplication::focusWidget();
        EXPECT_TRUE(!keys || keys->isVisible()) << keys->metaObject()->className() << " " << keys->objectName().toStdString();
        AppTest::Type("12");
        EXPECT_FALSE(pins->EditPending());
    }
}

namespace {

// Two rows being typed in two windows on screen, the refused check behind
// them cleared: a message number refused in MAIN's messages window (the keys
// leave a refused row unasked), then a connector stored in N1 and another
// being typed there. Each window now asks about its own row as the keys
// leave it.
class TwoRowsOnScreen : public PendingEdits, public ::testing::WithParamInterface<const char*> {
protected:
    void TypeTwoRows()
    {
        messages = Open("ID_Messages", "MAIN", tblMessage);
        TypeRow(messages, {"10", "FIRST"});
        Key(messages, Qt::Key_Down);
        TypeRow(messages, {"10"});
        Key(messages, Qt::Key_Tab);
        ASSERT_EQ(prompts().lastText(), "Value already Exists! Enter a unique value.");

        connectors = Open("ID_Connectors", "N1", tblConnector);
        TypeConnector("J1", "12");
        Key(connectors, Qt::Key_Down);
        ASSERT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
        TypeConnector("J2", "4");
        ASSERT_FALSE(modGlobals::g().CheckFailed);
        ASSERT_TRUE(messages->EditPending());
        ASSERT_TRUE(connectors->EditPending());
        ASSERT_TRUE(connectors->isAncestorOf(QApplication::focusWidget()));
        prompts().shown.clear();
    }
    // A new connector row, its name in the first column.
    void TypeConnector(const char* name, const char* pins)
    {
        QTest::keyClick(KeyTarget(connectors), Qt::Key_End, Qt::ControlModifier);
        Key(connectors, Qt::Key_Home);
        Type(connectors, name);
        Key(connectors, Qt::Key_Tab);
        Type(connectors, pins);
    }
    TableEditorTemplate* messages = nullptr;
    TableEditorTemplate* connectors = nullptr;
};

}  // namespace

// The user, typing a connector, clicks into the messages window, closes it by
// its close box, or runs a command that asks about the rows being typed (one
// bringing another window forward, one discarding the tables) or stores them.
// One message comes: Cancel keeps the user in the row it is about (a refusal
// too), the keys go there, and the window they leave keeps its own row in
// edit unasked (asking, its Cancel would take the keys back, and the two
// windows would pass the question between them without end).
TEST_P(TwoRowsOnScreen, CancelToTheQuestionAsksNoMore)
{
    const QLatin1String road(GetParam());
    TypeTwoRows();
    prompts().defaultAnswer = ports::Answer::Cancel;
    TableEditorTemplate* asked = messages;
    QString message = kLost;
    if (road == QLatin1String("click")) {
        asked = connectors;
        TableGridView* v = messages->TDBGrid1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->currentIndex()).center());
    } else if (road == QLatin1String("close box")) {
        messages->parentWidget()->close();
    } else {
        if (road == QLatin1String("ID_Save")) message = "Value already Exists! Enter a unique value.";
        trigger(road);
    }
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(Shown(), QStringList{message});
    EXPECT_EQ(core::ActiveChildWidget(), asked);
    EXPECT_TRUE(asked->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(messages->isVisible());
    EXPECT_TRUE(messages->EditPending());
    EXPECT_TRUE(connectors->EditPending());
    EXPECT_EQ(connectors->grid().text(), "4");
    EXPECT_EQ(Column("MAIN", tblMessage, 1), QStringList{"FIRST"});
    EXPECT_EQ(Column("N1", tblConnector, 0), QStringList{"J1"});
    EXPECT_TRUE(modGlobals::g().ProgramOpen);
}

INSTANTIATE_TEST_SUITE_P(PendingEdits, TwoRowsOnScreen,
                         ::testing::Values("click", "close box", "ID_Wires", "ID_New", "ID_Save"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name.rfind("ID_", 0) == 0 ? name.substr(3) : name;
                         });
