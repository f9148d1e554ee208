// A command that ends the edit of a cell where the cursor stands (Save, Save
// As, Insert Line, Delete Line, Replace, a click on a row selector, with or
// without Ctrl or Shift) checks the cell as leaving it does, then the row: a
// refusal keeps the user in the cell, with what was typed and the check's
// message, and the command stops. A cell so stored is held and shown as Tab
// stores it, and a row being typed is a change Save is offered for.
#include "app_fixture.h"
#include "core/SettingsServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFindReplace.h"
#include "editors/tables/ReservedConnector.h"
#include "editors/tables/frmFixtureTable.h"
#include "model/CMessageTable.h"
#include "model/CParamList.h"
#include "platform/grid/TableGridView.h"
#include "programfile/modNetlists.h"
#include "settings/frmSettings.h"
#include "shell/MainWorkspace.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

enum class Window {
    SequenceNetlist,
    SequenceLine,
    SequenceMessage,
    SequencePattern,
    ManualNetlists,
    ManualNetlistNamedBySequence,
    Connectors,
    Fixture
};
// The row selector paths: a click on row 2's selector, plain, with Ctrl, with
// Shift.
enum class Path { Save, SaveAs, InsertLine, DeleteLine, Replace, RowSelector, CtrlRowSelector, ShiftRowSelector };

// What is typed over the cell of row 1 in a window, and what leaving the
// cell says to it.
struct Typing {
    int col;
    QString stored;      // the cell's text before
    QString typed;
    QString refusal;     // the check's message or question
    QString leftInCell;  // the cell's text after the refusal
};

class EndingEdits : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        NewProgram("Edits.tvf");
        shell::InstallMainWindowFrame(*main);
        showMainWindow();
    }
    void TearDown() override
    {
        delete frmFindReplace::instance();
        AppTest::TearDown();
        core::installSettingsServices(nullptr);
    }

    static Typing TypingFor(Window w)
    {
        const QString reserved = editors::ReservedConnectorText;
        switch (w) {
        case Window::SequenceNetlist: return {2, "MAIN", "XYZ", "Enter Valid Netlist name", "XYZ"};
        case Window::SequenceLine: return {2, "1", "5000", "Enter a Numeric Value From 1 to 1024", "5000"};
        case Window::SequenceMessage: return {2, "1", "500", "Enter a Numeric Value From 0 to 127", "500"};
        case Window::SequencePattern: return {2, "MAIN", "PATTERN2", "Pattern number must be 1.", "PATTERN2"};
        case Window::ManualNetlists: return {0, "A", "MAIN", "Only Unique Names Are Allowed", "MAIN"};
        case Window::ManualNetlistNamedBySequence:
            return {0, "A", "D",
                    "All occurrences of 'A' in the Sequence Table must be \r\nremoved before deleting 'A'.", "D"};
        case Window::Connectors: return {0, "J1", "0", reserved, ""};
        case Window::Fixture:
            return {1, "J1", "0",
                    "Do you want to add this test point as the\r\nOne Common for All Switches (with the Pin named "
                    "\"COM\")?",
                    ""};
        }
        return {};
    }

    // The window with three stored rows, shown, the cursor clicked onto
    // row 1's cell; the program saved as it is.
    TableEditorTemplate* Open(Window which)
    {
        auto& g = modGlobals::g();
        CNetList* m = g.MainNetlist;
        TableEditorTemplate* w = nullptr;
        switch (which) {
        case Window::SequenceNetlist:
        case Window::SequenceLine:
        case Window::SequenceMessage:
        case Window::SequencePattern: {
            const char* command = which == Window::SequenceLine      ? "GOTO"
                                  : which == Window::SequenceMessage ? "PMESSAGE"
                                  : which == Window::SequencePattern ? "AUTO"
                                                                     : "TEST";
            testsupport::SetRows(*m->SequenceTable,
                                 {{1, command, TypingFor(which).stored}, {2, "BEEP", ""}, {3, "END", ""}});
            trigger("ID_Sequence");
            w = Form(*m->SequenceTable);
            break;
        }
        case Window::ManualNetlists:
        case Window::ManualNetlistNamedBySequence: {
            CTable* code = MakeManualNetlists();
            if (!code) return nullptr;
            testsupport::SetRows(*code, {{"A", "NET"}, {"B", "NET"}, {"C", "NET"}});
            // The sequence names A, whose only row is row 1.
            if (which == Window::ManualNetlistNamedBySequence)
                testsupport::SetRows(*m->SequenceTable, {{1, "TEST", "A"}, {2, "END", ""}});
            w = Form(*code);
            break;
        }
        case Window::Connectors:
            g.ParamList->SetVal("Switches", 1);
            testsupport::SetRows(*m->ConnectorTable, {{"J1", 12}, {"J2", 5}, {"J3", 5}});
            trigger("ID_Connectors");
            w = Form(*m->ConnectorTable);
            break;
        case Window::Fixture:
            g.ParamList->SetVal("Switches", 1);
            g.ParamList->SetVal("SwitchType", 1);
            testsupport::SetRows(*m->ConnectorTable, {{"J1", 3}});
            testsupport::SetRows(*m->PinTable, {{"J1", "1"}, {"J1", "2"}, {"J1", "3"}});
            testsupport::SetRows(*m->FixtureTable, {{"0-000", "J1", "1"}, {"0-001", "J1", "2"}, {"0-002", "J1", "3"}});
            trigger("ID_Fixture");
            w = Form(*m->FixtureTable);
            break;
        }
        if (!w) return nullptr;
        w->Refresh();
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        saved = Saved();
        EXPECT_FALSE(saved.isEmpty());
        ClickCell(w, 1, TypingFor(which).col);
        EXPECT_EQ(w->grid().text(), TypingFor(which).stored);
        prompts().shown.clear();
        prompts().fileDialogs.clear();
        return w;
    }
    static CTable* TableOf(Window which)
    {
        CNetList* m = modGlobals::g().MainNetlist;
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        switch (which) {
        case Window::ManualNetlists:
        case Window::ManualNetlistNamedBySequence: return manual ? manual->CodeTable.get() : nullptr;
        case Window::Connectors: return m->ConnectorTable.get();
        case Window::Fixture: return m->FixtureTable.get();
        default: return m->SequenceTable.get();
        }
    }
    static TableEditorTemplate* Form(CTable& t) { return dynamic_cast<TableEditorTemplate*>(t.TableForm.get()); }

    // File > Settings, "Allow Manual Netlist Tab", OK: the manual netlists'
    // tab and its table.
    CTable* MakeManualNetlists()
    {
        WhenShown<frmSettings>([](frmSettings& d) {
            d.chkManualNet->setChecked(true);
            d.cmdOK->click();
        });
        trigger("ID_Settings");
        showMainWindow();
        CNetList* manual = modNetlists::GetNetlist(modNetlists::ManualName);
        return manual ? manual->CodeTable.get() : nullptr;
    }

    void ClickCell(TableEditorTemplate* w, int bookmark, int col)
    {
        TableGridView* v = w->TDBGrid1;
        const QRect r = v->visualRect(v->model()->index(bookmark - 1, col));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center(), QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
    }
    // Whether the cell's editor is open over the cell.
    static bool EditorOn(TableEditorTemplate* w, int bookmark, int col)
    {
        return w->TDBGrid1->cellEditor() && w->TDBGrid1->currentIndex() == w->gridModel().index(bookmark - 1, col);
    }

    // Ctrl+H, the texts typed into the dialog, a click on Replace.
    void Replace(const QString& find, const QString& with)
    {
        Press(Qt::Key_H, Qt::ControlModifier);
        frmFindReplace* d = frmFindReplace::instance();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        d->txtFind->setFocus();
        d->txtFind->selectAll();
        QTest::keyClicks(d->txtFind, find);
        d->txtReplace->setFocus();
        QTest::keyClicks(d->txtReplace, with);
        d->Timer1_Timer();
        ASSERT_TRUE(d->cmdReplace->isEnabled());
        QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
        QApplication::processEvents();
    }

    QByteArray Saved() const
    {
        QFile f(path("Programs/Edits.tvf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QList<QStringList> Rows(const CTable& t)
    {
        QList<QStringList> out;
        const RowStore& rows = t.gridarray;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            QStringList row;
            for (int c = 0; c < rows.ColumnCount(); ++c) row << legacy::ToText(rows.Value(r, c));
            out << row;
        }
        return out;
    }
    QStringList Shown()
    {
        QStringList out;
        for (const ports::Message& m : prompts().shown) out << m.text;
        return out;
    }

    QByteArray saved;
};

struct Case {
    Window window;
    Path path;
};

const char* NameOf(Window w)
{
    switch (w) {
    case Window::SequenceNetlist: return "SequenceNetlist";
    case Window::SequenceLine: return "SequenceLine";
    case Window::SequenceMessage: return "SequenceMessage";
    case Window::SequencePattern: return "SequencePattern";
    case Window::ManualNetlists: return "ManualNetlists";
    case Window::ManualNetlistNamedBySequence: return "ManualNetlistNamedBySequence";
    case Window::Connectors: return "Connectors";
    case Window::Fixture: return "Fixture";
    }
    return "";
}

const char* NameOf(Path p)
{
    switch (p) {
    case Path::Save: return "Save";
    case Path::SaveAs: return "SaveAs";
    case Path::InsertLine: return "InsertLine";
    case Path::DeleteLine: return "DeleteLine";
    case Path::Replace: return "Replace";
    case Path::RowSelector: return "RowSelector";
    case Path::CtrlRowSelector: return "CtrlRowSelector";
    case Path::ShiftRowSelector: return "ShiftRowSelector";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) { *os << NameOf(c.window) << " " << NameOf(c.path); }

class CellCheckOnEveryPath : public EndingEdits, public ::testing::WithParamInterface<Case> {};

}  // namespace

// The cell typed over (or replaced) is refused exactly as leaving it would
// refuse it, once and before anything is stored: the rows, the saved file and
// the cursor stay as they were, and the command goes no further (a row
// selector clicked selects nothing).
TEST_P(CellCheckOnEveryPath, RefusesWhatLeavingTheCellRefuses)
{
    const Case c = GetParam();
    const Typing t = TypingFor(c.window);
    TableEditorTemplate* w = Open(c.window);
    ASSERT_NE(w, nullptr);
    const CTable& table = *w->ParentTable();
    const QList<QStringList> before = Rows(table);
    ASSERT_EQ(before.size(), 3);

    QStringList expected{t.refusal};
    // The check's question is answered No.
    if (c.window == Window::Fixture) prompts().answers.enqueue(ports::Answer::No);
    switch (c.path) {
    case Path::Replace:
        Replace(t.stored, t.typed);
        break;
    case Path::DeleteLine:
        // Two other rows chosen, the cursor back on the cell by the keys;
        // the command's question goes first.
        ClickRowSelector(w, 2);
        ClickRowSelector(w, 3, Qt::ControlModifier);
        ASSERT_EQ(w->grid().selectedBookmarks(), (QList<int>{2, 3}));
        while (w->grid().bookmark() > 1) Press(Qt::Key_Up);
        while (w->grid().col() < t.col) Press(Qt::Key_Right);
        ASSERT_EQ(w->grid().col(), t.col);
        Type(t.typed);
        expected.prepend(w->descriptor().deleteRowsQuestion);
        prompts().answers.prepend(ports::Answer::OK);
        trigger("ID_DeleteLine");
        break;
    case Path::SaveAs:
        Type(t.typed);
        prompts().fileNames.enqueue(path("Programs/Other.tvf"));
        trigger("ID_SaveAs");
        break;
    case Path::Save:
        Type(t.typed);
        trigger("ID_Save");
        break;
    case Path::InsertLine:
        Type(t.typed);
        trigger("ID_InsertLine");
        break;
    case Path::RowSelector:
    case Path::CtrlRowSelector:
    case Path::ShiftRowSelector:
        Type(t.typed);
        ClickRowSelector(w, 2,
                         c.path == Path::CtrlRowSelector    ? Qt::ControlModifier
                         : c.path == Path::ShiftRowSelector ? Qt::ShiftModifier
                                                            : Qt::NoModifier);
        break;
    }
    EXPECT_EQ(Shown(), expected);
    // The same program, its window still open.
    ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/Edits.tvf"));
    CTable* now = TableOf(c.window);
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(Form(*now), w);
    EXPECT_EQ(Rows(table), before);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->grid().col(), t.col);
    EXPECT_EQ(w->grid().text(), t.leftInCell);
    if (c.path == Path::RowSelector || c.path == Path::CtrlRowSelector || c.path == Path::ShiftRowSelector) {
        // The click selected nothing; the cell is still open where it is
        // shown, and the keys go on typing into it.
        EXPECT_TRUE(w->grid().selectedBookmarks().isEmpty());
        EXPECT_TRUE(EditorOn(w, 1, t.col));
        Type("Q");
        EXPECT_EQ(w->grid().text(), t.leftInCell + "Q");
    }
    EXPECT_EQ(Saved(), saved) << "nothing saved";
    EXPECT_TRUE(prompts().fileDialogs.isEmpty());
    EXPECT_FALSE(QFile::exists(path("Programs/Other.tvf")));
}

// The fixture's question answered Yes: the row becomes the common and Save
// goes on and saves it.
TEST_F(EndingEdits, TheCommonAcceptedOnSaveIsSaved)
{
    const Typing t = TypingFor(Window::Fixture);
    TableEditorTemplate* w = Open(Window::Fixture);
    ASSERT_NE(w, nullptr);
    prompts().answers.enqueue(ports::Answer::Yes);
    Type(t.typed);
    trigger("ID_Save");
    EXPECT_EQ(Shown(), QStringList{t.refusal});
    EXPECT_EQ(Rows(*w->ParentTable()).first().mid(0, 3), (QStringList{"0-000", "0", "COM"}));
    EXPECT_NE(Saved(), saved);
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

namespace {

std::vector<Case> AllCases()
{
    std::vector<Case> out;
    // Every path in the sequence (its own Delete takes the line being typed
    // away, nothing is stored), the manual netlists, the connectors and the
    // fixture; the sequence's other parameter checks through Save and Insert.
    for (Path p : {Path::Save, Path::SaveAs, Path::InsertLine, Path::Replace, Path::RowSelector, Path::CtrlRowSelector,
                   Path::ShiftRowSelector})
        out.push_back({Window::SequenceNetlist, p});
    for (Window w : {Window::SequenceLine, Window::SequenceMessage, Window::SequencePattern})
        out.push_back({w, Path::Save});
    out.push_back({Window::SequenceLine, Path::InsertLine});
    for (Window w : {Window::ManualNetlists, Window::ManualNetlistNamedBySequence, Window::Connectors, Window::Fixture})
        for (Path p : {Path::Save, Path::SaveAs, Path::InsertLine, Path::DeleteLine, Path::Replace, Path::RowSelector,
                       Path::CtrlRowSelector, Path::ShiftRowSelector})
            out.push_back({w, p});
    return out;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EndingEdits, CellCheckOnEveryPath, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             return std::string(NameOf(info.param.window)) + "_" + NameOf(info.param.path);
                         });

namespace {

class StoredAsTabStoresIt : public EndingEdits, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A number typed over a message's number (or put there by Replace) is held as
// the number the column stores and shown as the column shows it, no editor
// left over the cell, whichever command ends the edit: Tab out of the row,
// Save, Replace.
TEST_P(StoredAsTabStoresIt, ANumberEndsInTheStoreAndOnScreenAsTabLeavesIt)
{
    const QString how = QLatin1String(GetParam());
    CMessageTable& messages = *modGlobals::g().MainNetlist->MessageTable;
    testsupport::SetRows(messages, {{10, "HELLO"}, {20, "10"}, {30, "AGAIN"}});
    modGlobals::SetDataChanged(true);  // rows not saved yet
    trigger("ID_Messages");
    TableEditorTemplate* w = Form(messages);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    ClickCell(w, 1, 0);
    ASSERT_EQ(w->grid().text(), "10");
    if (how == "Replace") {
        Replace("10", "15");
    } else {
        Type("15");
        if (how == "Tab") {
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab);
            ASSERT_EQ(w->grid().bookmark(), 2);
        } else {
            trigger("ID_" + how.toLatin1());
        }
    }
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    const QVariant stored = messages.gridarray.Value(1, 0);
    EXPECT_EQ(stored.typeId(), QMetaType::Int) << stored.typeName();
    EXPECT_EQ(stored.toInt(), 15);
    EXPECT_FALSE(EditorOn(w, 1, 0));
    EXPECT_EQ(w->gridModel().index(0, 0).data().toString(), "15");
    if (how == "Save") {
        EXPECT_FALSE(Saved().isEmpty());
        EXPECT_EQ(w->grid().bookmark(), 1);
        EXPECT_EQ(w->grid().col(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EndingEdits, StoredAsTabStoresIt, ::testing::Values("Tab", "Save", "Replace"),
                         [](const auto& info) { return std::string(info.param); });

namespace {

struct RowBeingTyped {
    const char* tool;
    qint16 table;
    int bookmark;  // 0: a new row (Ctrl+End)
    int col;
    const char* keys;
};

void PrintTo(const RowBeingTyped& r, std::ostream* os) { *os << r.tool; }

class SaveOffered : public EndingEdits, public ::testing::WithParamInterface<RowBeingTyped> {};

}  // namespace

// The first key typed into a row is a change: Save is offered and saves the
// row; a row given up with Escape leaves Save off again.
TEST_P(SaveOffered, ForARowBeingTyped)
{
    const RowBeingTyped& r = GetParam();
    auto& g = modGlobals::g();
    CTable& table = *g.MainNetlist->GetTable(r.table);
    if (r.table == tblMessage) testsupport::SetRows(table, {{10, "HELLO"}});
    const int rows = table.RowCount();
    ASSERT_FALSE(g.DataChanged);
    ASSERT_FALSE(tools->Enabled("ID_Save"));
    trigger(r.tool);
    TableEditorTemplate* w = Form(table);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    auto typeRow = [&] {
        if (r.bookmark == 0) {
            w->TDBGrid1->setFocus();
            Press(Qt::Key_End, Qt::ControlModifier);
        } else {
            ClickCell(w, r.bookmark, r.col);
        }
        Type(QLatin1String(r.keys));
    };

    typeRow();
    ASSERT_TRUE(g.EditInProgress);
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    trigger("ID_Save");
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
    const int row = r.bookmark == 0 ? rows + 1 : r.bookmark;
    ASSERT_EQ(table.RowCount(), std::max(rows, row));
    EXPECT_EQ(legacy::ToText(table.gridarray.Value(row, r.col)), QLatin1String(r.keys));
    EXPECT_FALSE(Saved().isEmpty());
    EXPECT_FALSE(g.DataChanged);
    EXPECT_FALSE(tools->Enabled("ID_Save"));

    // Typed and given up: nothing changed, Save off again.
    typeRow();
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(g.EditInProgress);
    EXPECT_FALSE(tools->Enabled("ID_Save"));
    EXPECT_EQ(table.RowCount(), std::max(rows, row));
}

INSTANTIATE_TEST_SUITE_P(EndingEdits, SaveOffered,
                         ::testing::Values(RowBeingTyped{"ID_Sequence", tblSequence, 0, 1, "BEEP"},
                                           RowBeingTyped{"ID_Messages", tblMessage, 1, 1, "BYE"}),
                         [](const auto& info) { return std::string(info.param.tool).substr(3); });

namespace {

class TableReadingCommands : public EndingEdits {
protected:
    // Every modal dialog a command shows is closed at once; its class is
    // noted.
    void CloseDialogsShown()
    {
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        timer->start();
    }
    QStringList dialogs;
};

class TableReadingCommand : public TableReadingCommands, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A command that reads or replaces the tables (printing, copying a table in,
// importing, the settings that lay the windows out again) first stores the
// row being typed through the checks leaving its cell runs: a refused cell
// keeps the user in it with the check's message, and the command does not
// run; an accepted one is stored before the command reads the tables.
TEST_P(TableReadingCommand, StoresTheRowBeingTypedFirst)
{
    const Typing t = TypingFor(Window::Connectors);
    TableEditorTemplate* w = Open(Window::Connectors);
    ASSERT_NE(w, nullptr);
    const CTable& table = *w->ParentTable();
    const QList<QStringList> before = Rows(table);
    CloseDialogsShown();

    Type(t.typed);
    trigger(GetParam());
    EXPECT_EQ(Shown(), QStringList{t.refusal});
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    EXPECT_TRUE(prompts().fileDialogs.isEmpty());
    EXPECT_EQ(Rows(table), before);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->grid().col(), t.col);

    // An accepted name is stored first.
    prompts().shown.clear();
    Type("J9");
    trigger(GetParam());
    EXPECT_EQ(legacy::ToText(table.gridarray.Value(1, 0)), "J9");
    EXPECT_FALSE(w->grid().rowDirty());
}

INSTANTIATE_TEST_SUITE_P(EndingEdits, TableReadingCommand,
                         ::testing::Values("ID_Print", "ID_PrintFromToolbar", "ID_CopyTablefromOtherTab",
                                           "ID_CopyTablefromOtherFile", "ID_ImportPID", "ID_Settings"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

// Renaming or deleting a netlist changes the tables too: a refused row being
// typed in one of its windows stops either before its dialog opens.
TEST_F(TableReadingCommands, NetlistRenameAndDeleteStoreTheRowBeingTypedFirst)
{
    auto& g = modGlobals::g();
    g.ParamList->SetVal("Switches", 1);
    QString n1 = QStringLiteral("N1");
    modNetlistTabs::AddNetlist(n1);
    ClickTab("N1");
    ASSERT_EQ(g.CurrentNetlist->NetlistName(), "N1");
    testsupport::SetRows(*g.CurrentNetlist->ConnectorTable, {{"J1", 12}});
    trigger("ID_Connectors");
    TableEditorTemplate* w = Form(*g.CurrentNetlist->ConnectorTable);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    CloseDialogsShown();
    for (const char* tool : {"ID_RenameNetlistTab", "ID_DeleteNetlistTab"}) {
        SCOPED_TRACE(tool);
        prompts().shown.clear();
        ClickCell(w, 1, 0);
        Type("0");
        trigger(tool);
        EXPECT_EQ(Shown(), QStringList{editors::ReservedConnectorText});
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
        ASSERT_NE(modNetlists::GetNetlist("N1"), nullptr);
        EXPECT_EQ(legacy::ToText(g.CurrentNetlist->ConnectorTable->gridarray.Value(1, 0)), "J1");
        w->SendEscape();
        QApplication::processEvents();
    }
}

namespace {

struct FixtureCell {
    int col;
    const char* typed;  // refused by the cell's check
};

class FixtureCellRefused : public EndingEdits, public ::testing::WithParamInterface<FixtureCell> {
protected:
    // The fixture window with the parameter's value typed into its cell of
    // row 1 and Tab pressed (OK to any question), or the command given run:
    // the window, or null; before takes the rows as they were.
    TableEditorTemplate* TypeRefusedCell(QList<QStringList>& before, const char* command = nullptr)
    {
        const FixtureCell c = GetParam();
        TableEditorTemplate* w = Open(Window::Fixture);
        if (!w) return nullptr;
        before = Rows(*w->ParentTable());
        while (w->grid().col() > c.col) Press(Qt::Key_Left);
        while (w->grid().col() < c.col) Press(Qt::Key_Right);
        EXPECT_EQ(w->grid().col(), c.col);
        prompts().shown.clear();
        prompts().answers.enqueue(ports::Answer::OK);  // the default of any question
        Type(c.typed);
        if (command) trigger(command);
        else Press(Qt::Key_Tab);
        return w;
    }

    // The current cell of w shows text: in its editor when one is open.
    static void ExpectShown(TableEditorTemplate& w, const QString& text)
    {
        QWidget* editor = w.TDBGrid1->cellEditor();
        const QString shown = editor ? qobject_cast<QLineEdit*>(editor)->text()
                                     : w.TDBGrid1->currentIndex().data(Qt::DisplayRole).toString();
        EXPECT_EQ(shown, text) << (editor ? "editor" : "cell");
    }
};

}  // namespace

// A fixture cell its check refuses (a test point or a connector and pin that
// another row holds) shows the check's own message, nothing before it, and
// keeps the user in the cell with what was typed.
TEST_P(FixtureCellRefused, ShowsTheChecksMessageAndStaysInTheCell)
{
    const FixtureCell c = GetParam();
    QList<QStringList> before;
    TableEditorTemplate* w = TypeRefusedCell(before);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Shown().size(), 1) << Shown().join(" | ").toStdString();
    EXPECT_NE(Shown()[0], "New data will be lost.");
    EXPECT_EQ(Rows(*w->ParentTable()), before);
    EXPECT_EQ(w->grid().bookmark(), 1);
    EXPECT_EQ(w->grid().col(), c.col);
    EXPECT_EQ(w->grid().text(), c.typed);
    // What was typed is what the cell shows.
    ExpectShown(*w, c.typed);
}

// A command that stores the row being typed (Save, Rename Netlist Tab,
// Import PID...) refuses the cell as Tab does: the check's message once, and
// the cell keeps what was typed.
TEST_P(FixtureCellRefused, AStoringCommandKeepsWhatWasTyped)
{
    const FixtureCell c = GetParam();
    QList<QStringList> before;
    TableEditorTemplate* w = TypeRefusedCell(before, "ID_Save");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Shown().size(), 1) << Shown().join(" | ").toStdString();
    EXPECT_EQ(Rows(*w->ParentTable()), before);
    EXPECT_TRUE(w->EditPending());
    EXPECT_EQ(w->grid().col(), c.col);
    EXPECT_EQ(w->grid().text(), c.typed);
    ExpectShown(*w, c.typed);
}

// A new fixture row whose row check a storing command refuses (no connector
// yet) shows the check's message only, and stays in edit with what was typed:
// the check reads the rows again before its message, and that was taken for
// the keys leaving the row ("New data will be lost.", whose OK dropped it).
TEST_F(EndingEdits, ANewFixtureRowARowCheckRefusesKeepsWhatWasTyped)
{
    TableEditorTemplate* w = Open(Window::Fixture);
    ASSERT_NE(w, nullptr);
    const QList<QStringList> before = Rows(*w->ParentTable());
    Press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    Type("0-009");
    prompts().shown.clear();
    trigger("ID_Save");
    EXPECT_EQ(Shown(), QStringList{"Valid value must be entered!"});
    EXPECT_EQ(Rows(*w->ParentTable()), before);
    EXPECT_TRUE(w->EditPending());
    EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), "0-009");
}

// The refused row is still a row in edit: Compile stays off, and Abort Edit
// is there to drop it, as Escape would; the rows stay as they were and
// Compile comes back.
TEST_P(FixtureCellRefused, AbortEditDropsTheRefusedRow)
{
    QList<QStringList> before;
    TableEditorTemplate* w = TypeRefusedCell(before);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Shown().size(), 1) << Shown().join(" | ").toStdString();
    EXPECT_FALSE(tools->Tool("ID_Compile")->isEnabled());
    // The window's own buttons say the same: none works on a row in edit.
    auto* fixture = dynamic_cast<frmFixtureTable*>(w);
    ASSERT_NE(fixture, nullptr);
    const QList<QPushButton*> buttons{fixture->cmdAdd, fixture->cmdInsert, fixture->cmdDelete, fixture->cmdNextIO,
                                      fixture->cmdNextPin, fixture->cmdFind};
    for (QPushButton* b : buttons) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    prompts().shown.clear();
    trigger("ID_AbortEdit");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_FALSE(w->EditPending());
    EXPECT_EQ(Rows(*w->ParentTable()), before);
    EXPECT_FALSE(tools->Tool("ID_AbortEdit")->isEnabled());
    EXPECT_TRUE(tools->Tool("ID_Compile")->isEnabled());
    for (QPushButton* b : buttons) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EndingEdits, FixtureCellRefused,
                         ::testing::Values(FixtureCell{0, "0-001"}, FixtureCell{2, "2"}),
                         [](const auto& info) { return info.param.col == 0 ? "TestPoint" : "Pin"; });

// A cell left open in the pins of each of two tabs: choosing the other tab
// takes the focus to its pins, once. (Each pin grid getting the focus rereads
// every pin grid; the reread opened the other grid's cell again and gave it
// the focus, from one grid to the other without end, until the program ran
// out of stack.)
TEST_F(EndingEdits, ChoosingATabWithACellOpenInThePinsOfEachGoesToItsPins)
{
    auto& g = modGlobals::g();
    auto pinsOf = [](CNetList* n) { return dynamic_cast<TableEditorTemplate*>(n->PinTable->TableForm.get()); };
    testsupport::SetRows(*g.MainNetlist->PinTable, {{"J1", "1", "(none)"}});
    trigger("ID_Pins");
    TableEditorTemplate* mainPins = pinsOf(g.MainNetlist);
    ASSERT_NE(mainPins, nullptr);
    // F2 opens the cell clicked.
    ClickCell(mainPins, 1, 0);
    Press(Qt::Key_F2);
    ASSERT_TRUE(EditorOn(mainPins, 1, 0));
    QString name = "OTHER";
    CNetList* other = modNetlistTabs::AddNetlist(name);
    ASSERT_NE(other, nullptr);
    testsupport::SetRows(*other->PinTable, {{"J2", "1", "(none)"}});
    trigger("ID_Pins");
    TableEditorTemplate* otherPins = pinsOf(other);
    ASSERT_NE(otherPins, nullptr);
    ClickCell(otherPins, 1, 0);
    Press(Qt::Key_F2);
    ASSERT_TRUE(EditorOn(otherPins, 1, 0));

    for (const QString tab : {"MAIN", "OTHER", "MAIN"}) {
        SCOPED_TRACE(tab.toStdString());
        ClickTab(tab);
        TableEditorTemplate* shown = tab == "MAIN" ? mainPins : otherPins;
        ASSERT_EQ(g.CurrentNetlist, tab == "MAIN" ? g.MainNetlist : other);
        EXPECT_TRUE(shown->IsVisible());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == shown->TDBGrid1 || shown->TDBGrid1->isAncestorOf(focus)));
    }
}

