// Only what the program file can hold gets into a table: a text of at most
// 32,767 bytes and only of the characters the file has (Windows-1252), a
// number its field takes, at most 32,767 rows in one table. Each way in
// (typing into a cell or a dialog box, pasting text or rows, copying a table
// in from another program file) refuses anything more with the beep or the
// message it gives a refused key, cell or row, and what it takes comes back
// from the saved program unchanged; a Save never writes a text changed.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CConnectorTable.h"
#include "model/CParamList.h"
#include "model/CPinTable.h"
#include "model/CWireTable.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "programfile/modNetlists.h"
#include "platform/legacy.h"
#include "editors/frame/frmFindReplace.h"
#include "import/dlgEditProgramLabel.h"
#include "settings/frmProperties.h"
#include "shell/dlgNameToolbar.h"
#include "shell/frmRenameNetlist.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/grid/TableGridView.h"
#include "support/netlists.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kLongest = QString(32767, QLatin1Char('A'));
const QString kTooLong = QString(32768, QLatin1Char('A'));
const QString kTextTooLong = QStringLiteral("Entered data exceeds Maximum allowed Length of 32767 char!");
const QString kTableTooLong = QStringLiteral("Entered data exceeds Maximum allowed Length!");

class StorableValues : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        NewProgram("Big.tvf");
        showMainWindow();
    }

    TableEditorTemplate* Open(const char* tool, qint16 table)
    {
        trigger(tool);
        auto* w = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->GetTable(table)->TableForm.get());
        EXPECT_NE(w, nullptr);
        if (w) {
            w->TDBGrid1->setFocus();
            QApplication::processEvents();
        }
        return w;
    }
    QWidget* KeyTarget(TableEditorTemplate* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        return editor ? editor : static_cast<QWidget*>(w->TDBGrid1);
    }
    void Type(TableEditorTemplate* w, const char* text)
    {
        QTest::keyClicks(KeyTarget(w), text);
        QApplication::processEvents();
    }
    void Key(TableEditorTemplate* w, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(KeyTarget(w), key, mods);
        QApplication::processEvents();
    }
    // Paste is enabled by a copy: a click on row 1's selector and Copy.
    void EnablePaste(TableEditorTemplate* w)
    {
        QHeaderView* h = w->TDBGrid1->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(4, h->sectionViewportPosition(0) + 4),
                          QApplication::doubleClickInterval() + 10);
        QApplication::processEvents();
        ASSERT_EQ(w->grid().selectedBookmarks(), QList<int>{1});
        trigger("ID_Copy");
    }
    // A new message row whose number is typed and whose text is pasted from
    // the clipboard into its cell; Tab then leaves the cell.
    void TypeMessage(TableEditorTemplate* w, const char* number, const QString& text)
    {
        EnablePaste(w);
        Key(w, Qt::Key_End, Qt::ControlModifier);
        Type(w, number);
        Key(w, Qt::Key_Tab);
        ports_->clipboard->text = text;
        trigger("ID_Paste");
        Key(w, Qt::Key_Tab);
    }
    // Rows on the add-new row: a click on row 1's selector and Copy, back to
    // the add-new row with Ctrl+End, then the clipboard holds the rows.
    void PasteRows(TableEditorTemplate* w, const QString& rows)
    {
        EnablePaste(w);
        Key(w, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(w->grid().isAddNewRow());
        ports_->clipboard->text = rows;
        trigger("ID_Paste");
    }
    static QString RowText(qint16 table, const QStringList& values)
    {
        QStringList data{rowclipboard::Marker, QString::number(table), QString::number(values.size())};
        return rowclipboard::ToClipboardText(data + values + QStringList{QString(), QString()});
    }
    // n connectors named C1, C2 ... (as a program read from a file holds them).
    static void Connectors(int n)
    {
        CConnectorTable& t = *modGlobals::g().MainNetlist->ConnectorTable;
        t.ReDimGrid(qint16(n), t.gridColumns);
        for (int r = 1; r <= n; ++r) {
            t.gridarray.SetValue(r, CConnectorTable::colConnector, QStringLiteral("C%1").arg(r));
            t.gridarray.SetValue(r, CConnectorTable::colNumPins, 1);
        }
        modGlobals::SetDataChanged(true);
    }
    static int ConnectorRows() { return modGlobals::g().MainNetlist->ConnectorTable->gridarray.RowCount(); }

    // Characters as a keyboard gives them, whatever its layout: each key
    // carries its character as text, to the widget with the focus.
    static void Keys(const QString& text, QWidget* box = nullptr)
    {
        for (char32_t u : text.toUcs4()) {
            QWidget* target = box ? box : QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            const QString ch = QString::fromUcs4(&u, 1);
            const int code = ch.size() == 1 && ch[0].isLetter() ? ch[0].toUpper().unicode() : int(u);
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(code), ch, Qt::NoModifier);
            QApplication::processEvents();
        }
    }
    int Beeps() const { return ports_->beeper->beeps; }
    // The focus put into a box of a dialog on screen, as a click gives it.
    static void FocusBox(QWidget* box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // A new row typed on the add-new row of window w: its cells' keys, Tab
    // between them, Down to store it.
    void TypeRow(TableEditorTemplate* w, const QStringList& cells)
    {
        Key(w, Qt::Key_End, Qt::ControlModifier);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) Key(w, Qt::Key_Tab);
            Keys(cells[i]);
        }
        Key(w, Qt::Key_Down);
    }
    // File > Properties, act in the dialog (it is on screen).
    void InProperties(const std::function<void(frmProperties&)>& act)
    {
        bool acted = false;
        WhenShown<frmProperties>([&](frmProperties& d) {
            acted = true;
            act(d);
        });
        trigger("ID_Properties");
        EXPECT_TRUE(acted);
    }
    // Edit > New Netlist Tab, the name typed key by key (the fixture MAIN's
    // when asked), Enter.
    void NewNetlistTab(const QString& typed, bool mainsFixture = false)
    {
        WhenShown<frmRenameNetlist>([typed, mainsFixture](frmRenameNetlist& d) {
            if (mainsFixture) QTest::mouseClick(static_cast<QWidget*>(d.optMain), Qt::LeftButton);
            FocusBox(d.txtNetlist);
            d.txtNetlist->selectAll();
            Keys(typed, d.txtNetlist);
            QTest::keyClick(d.txtNetlist, Qt::Key_Return);
        });
        trigger("ID_NewNetlistTab");
    }
    static QString Param(const char* name)
    {
        return legacy::ToText(modGlobals::g().ParamList->Val(QString::fromLatin1(name)));
    }
    static QStringList Column(qint16 table, int col)
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->GetTable(table)->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) out << legacy::ToText(rows.Value(r, col));
        return out;
    }
    // Every cell of every table of every netlist, as text.
    static QStringList Tables()
    {
        QStringList out;
        for (CNetList* n : modGlobals::g().NetlistCollection.Items())
            for (int id = tblGroups; id <= tblCode; ++id)
                if (const CTable* t = n ? n->GetTable(qint16(id)) : nullptr) {
                    const RowStore& rows = t->gridarray;
                    for (int r = 1; r <= rows.RowCount(); ++r)
                        for (int c = 0; c < rows.ColumnCount(); ++c)
                            out << QStringLiteral("%1 %2 %3:%4 %5")
                                       .arg(n->NetlistName()).arg(id).arg(r).arg(c).arg(legacy::ToText(rows.Value(r, c)));
                }
        return out;
    }
    // The texts a table window of MAIN shows in row 1.
    QStringList Shown(const char* tool, qint16 table, QList<int> cols)
    {
        auto* w = dynamic_cast<TableEditorTemplate*>(modGlobals::g().MainNetlist->GetTable(table)->TableForm.get());
        if (!w || !w->isVisible()) w = Open(tool, table);
        QStringList out;
        if (!w) return out;
        for (int c : cols) out << w->gridModel().index(0, c).data().toString();
        return out;
    }
    static QStringList Netlists()
    {
        QStringList out;
        const RowStore& rows = modGlobals::g().MainNetlist->gridarray;
        for (int r = 1; r <= rows.RowCount(); ++r) out << legacy::ToText(rows.Value(r, 1));
        return out;
    }
};

}  // namespace

// With the setting that lifts the length of texts, a message text typed (here
// pasted into the cell) is still held to what a program file holds.
TEST_F(StorableValues, TypingATextLongerThanTheFileHoldsIsRefused)
{
    auto& g = modGlobals::g();
    g.ParamList->SetVal("SwitchType", 3);
    EditMessage("FIRST");
    TableEditorTemplate* w = Open("ID_Messages", tblMessage);
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    TypeMessage(w, "10", kTooLong);
    ASSERT_EQ(prompts().shown.size(), 1) << prompts().lastText().toStdString();
    EXPECT_EQ(prompts().lastText(), kTextTooLong);
    EXPECT_EQ(prompts().lastTitle(), "TAVO Error - 10");
    EXPECT_EQ(w->grid().col(), 1);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    EXPECT_EQ(Messages(), QStringList{"FIRST"});

    Key(w, Qt::Key_Escape);
    TypeMessage(w, "10", kLongest);
    EXPECT_EQ(Messages(), (QStringList{"FIRST", kLongest}));
    SaveCloseReopen();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", kLongest}));
}

// Rows pasted from the clipboard's row text: a value beyond what the file
// holds refuses its row as a failed row check does (the row waits in the
// grid), and the rows before it are pasted.
TEST_F(StorableValues, PastingARowWithATextLongerThanTheFileHoldsIsRefused)
{
    auto& g = modGlobals::g();
    g.ParamList->SetVal("SwitchType", 3);
    EditMessage("FIRST");
    TableEditorTemplate* w = Open("ID_Messages", tblMessage);
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    PasteRows(w, RowText(tblMessage, {"11", kLongest, "12", kTooLong}));
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), kTextTooLong);
    EXPECT_TRUE(g.EditInProgress);
    EXPECT_EQ(w->grid().bookmark(), 3);
    w->SendEscape();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", kLongest}));
    SaveCloseReopen();
    EXPECT_EQ(Messages(), (QStringList{"FIRST", kLongest}));
}

// A table holds no more rows than one record: a paste stops at the last row
// that fits, a typed row and an inserted row are refused.
TEST_F(StorableValues, NoWayInMakesATableLongerThanARecordHolds)
{
    Connectors(32766);
    TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    PasteRows(w, RowText(tblConnector, {"P1", "2", "", "", "", "", "P2", "2", "", "", "", ""}));
    EXPECT_EQ(prompts().lastText(), kTableTooLong);
    EXPECT_EQ(ConnectorRows(), 32767);
    EXPECT_FALSE(modGlobals::g().EditInProgress);

    prompts().shown.clear();
    Key(w, Qt::Key_End, Qt::ControlModifier);
    Type(w, "P3");
    Key(w, Qt::Key_Tab);
    Type(w, "2");
    Key(w, Qt::Key_Down);
    EXPECT_EQ(prompts().lastText(), kTableTooLong);
    EXPECT_EQ(prompts().lastTitle(), "TAVO Error - 10");
    EXPECT_EQ(ConnectorRows(), 32767);
    Key(w, Qt::Key_Escape);

    ASSERT_TRUE(w->grid().moveTo(1, 0));
    prompts().shown.clear();
    trigger("ID_InsertLine");
    EXPECT_EQ(prompts().lastText(), kTableTooLong);
    EXPECT_EQ(ConnectorRows(), 32767);
    EXPECT_FALSE(modGlobals::g().EditInProgress);

    SaveCloseReopen();
    ASSERT_EQ(ConnectorRows(), 32767);
    EXPECT_EQ(modGlobals::g().MainNetlist->ConnectorTable->gridarray.Value(32767, 0).toString(), "P1");
}

// Copy Table from Other File: another program holding a text longer than a
// program file holds cannot be read, and the table stays as it was; the
// longest text comes in and goes back out unchanged.
TEST_F(StorableValues, ImportingATextLongerThanTheFileHoldsIsRefused)
{
    auto& g = modGlobals::g();
    EditMessage(kLongest);
    trigger("ID_Save");
    const QByteArray longest = shelltest::ReadFile(path("Programs/Big.tvf"));
    QByteArray tooLong = longest;
    const QByteArray field = QByteArray("\xff\x7f", 2) + kLongest.toLatin1();
    ASSERT_EQ(tooLong.count(field), 1);
    tooLong.replace(field, QByteArray("\x00\x80", 2) + kTooLong.toLatin1());
    shelltest::WriteFile(path("Programs/Longest.tvf"), longest);
    shelltest::WriteFile(path("Programs/TooLong.tvf"), tooLong);

    const struct {
        const char* file;
        QString message;
        QStringList after;
    } cases[] = {
        {"Programs/TooLong.tvf", "File Read Error", {"MINE"}},
        {"Programs/Longest.tvf", "", {kLongest}},
    };
    NewProgram("Dest.tvf");
    // The setting that lifts the length of texts (a message longer than its
    // column takes is refused by its rule otherwise).
    g.ParamList->SetVal("SwitchType", 3);
    EditMessage("MINE");
    TableEditorTemplate* w = Open("ID_Messages", tblMessage);
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts().shown.clear();
        prompts().fileNames.enqueue(path(c.file));
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<frmImportDetail*>(QApplication::activeModalWidget())) d->OKButton->click();
        });
        trigger("ID_CopyTablefromOtherFile");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        } else {
            EXPECT_EQ(prompts().lastText(), c.message);
            EXPECT_EQ(prompts().lastTitle(), "Abort File Read");
        }
        EXPECT_EQ(Messages(), c.after);
    }
    SaveCloseReopen();
    EXPECT_EQ(Messages(), QStringList{kLongest});
    EXPECT_TRUE(g.ProgramOpen);
}

// What the windows and dialogs take, typed key by key, comes back from the
// saved program as it was typed: every character of Windows-1252 beyond
// ASCII, in each place text is typed.
TEST_F(StorableValues, EveryValueTheWindowsTakeComesBackFromTheFile)
{
    const struct {
        const char* where;
        std::function<void()> type;
        std::function<QString()> stored;
        QString value;
    } cases[] = {
        {"connector name",
         [this] {
             TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
             TypeRow(w, {QStringLiteral("Ä€Ÿ1"), "2"});
         },
         [] { return Column(tblConnector, CConnectorTable::colConnector).value(0); }, QStringLiteral("Ä€Ÿ1")},
        {"message text",
         [this] {
             TableEditorTemplate* w = Open("ID_Messages", tblMessage);
             TypeRow(w, {"7", QStringLiteral("R=100€ ‰ ~ “end” ©")});
         },
         [this] { return Messages().value(0); }, QStringLiteral("R=100€ ‰ ~ “end” ©")},
        // A wire typed without colours: the file keeps "no colour" as 0, the
        // window shows "(none)" before and after.
        {"wire without colours",
         [this] {
             TableEditorTemplate* w = Open("ID_Wires", tblWire);
             TypeRow(w, {"W1"});
         },
         [this] { return Shown("ID_Wires", tblWire, {CWireTable::colWire, CWireTable::colBaseColor,
                                                     CWireTable::colStripeColor}).join(' '); },
         QStringLiteral("W1 (none) (none)")},
        {"netlist name", [this] { NewNetlistTab(QStringLiteral("NÆØ•")); }, [] { return Netlists().value(0); },
         QStringLiteral("NÆØ•")},
        {"property", [this] { InProperties([](frmProperties& d) {
             d.tabSetup->setCurrentIndex(1);
             FocusBox(d.txtAuthor);
             Keys(QStringLiteral("Zoë Œuvre—ß"), d.txtAuthor);
             d.cmdOK->click();
         }); }, [] { return Param("Author"); }, QStringLiteral("Zoë Œuvre—ß")},
        {"notes", [this] { InProperties([](frmProperties& d) {
             d.tabSetup->setCurrentIndex(1);
             FocusBox(d.txtNotes);
             Keys(QStringLiteral("Note … ¼ Šž"), d.txtNotes);
             d.cmdOK->click();
         }); }, [] { return Param("Notes"); }, QStringLiteral("Note … ¼ Šž")},
        // A netlist that uses MAIN's fixture has no fixture rows of its own.
        {"netlist on MAIN's fixture", [this] { NewNetlistTab(QStringLiteral("NF"), true); },
         [] {
             CNetList* n = modNetlists::GetNetlist(QStringLiteral("NF"));
             if (!n) return QStringLiteral("no netlist");
             return QStringLiteral("%1, %2 rows")
                 .arg(n->FixtureTable->gridMain ? "MAIN's" : "own")
                 .arg(n->FixtureTable->gridarray.RowCount());
         },
         QStringLiteral("MAIN's, 0 rows")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        c.type();
        EXPECT_EQ(c.stored(), c.value);
    }
    EXPECT_EQ(Beeps(), 0);
    // A Save leaves the tables in memory as they are.
    const QStringList before = Tables();
    trigger("ID_Save");
    ASSERT_FALSE(modGlobals::g().DataChanged) << prompts().lastText().toStdString();
    const QStringList after = Tables();
    QStringList changed;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i)) changed << before.value(i) + " -> " + after.value(i);
    EXPECT_TRUE(changed.isEmpty()) << changed.join("; ").toStdString();
    CloseReopen();
    for (const auto& c : cases) EXPECT_EQ(c.stored(), c.value) << c.where;
}

// A key whose character the program file cannot hold is refused with a beep
// wherever text is typed, as a netlist name refuses "!"; the rest is typed.
TEST_F(StorableValues, AKeyTheFileCannotHoldIsRefusedWhereverTextIsTyped)
{
    const struct {
        const char* where;
        std::function<void()> type;
        std::function<QString()> stored;
        QString value;
        int beeps;
    } cases[] = {
        {"connector name",
         [this] {
             TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
             TypeRow(w, {QStringLiteral("ЖA"), "2"});
             TypeRow(w, {QStringLiteral("Щ\U0001F600B"), "2"});
         },
         [] { return Column(tblConnector, CConnectorTable::colConnector).join(','); }, "A,B", 3},
        {"message text",
         [this] {
             TableEditorTemplate* w = Open("ID_Messages", tblMessage);
             TypeRow(w, {"7", QStringLiteral("R=100Ω 中 end")});
         },
         [this] { return Messages().join(','); }, "R=100  end", 2},
        {"netlist name", [this] { NewNetlistTab(QStringLiteral("NΩ")); }, [] { return Netlists().join(','); }, "N",
         1},
        {"property", [this] { InProperties([](frmProperties& d) {
             d.tabSetup->setCurrentIndex(1);
             FocusBox(d.txtCustomer);
             Keys(QStringLiteral("Бa"), d.txtCustomer);
             d.cmdOK->click();
         }); }, [] { return Param("Customer"); }, "a", 1},
        {"notes", [this] { InProperties([](frmProperties& d) {
             d.tabSetup->setCurrentIndex(1);
             FocusBox(d.txtNotes);
             Keys(QStringLiteral("x中y"), d.txtNotes);
             d.cmdOK->click();
         }); }, [] { return Param("Notes"); }, "xy", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int before = Beeps();
        c.type();
        EXPECT_EQ(c.stored(), c.value);
        EXPECT_EQ(Beeps() - before, c.beeps);
    }
    SaveCloseReopen();
    for (const auto& c : cases) EXPECT_EQ(c.stored(), c.value) << c.where;
}

// The last guard: a text holding a character the file cannot hold (here put
// straight into the table) is not written as "?": the Save fails naming the
// table, the netlist and the row, and the file on disk stays as it was.
TEST_F(StorableValues, ASaveNeverWritesATextChanged)
{
    auto& g = modGlobals::g();
    EditMessage("FIRST");
    trigger("ID_Save");
    const QByteArray before = shelltest::ReadFile(g.ProgramFilePath);
    EditMessage(QStringLiteral("R=100Ω"));
    prompts().shown.clear();
    trigger("ID_Save");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("WRITE FAILED AT: MESSAGE TABLES\n\nThe text \"R=100Ω\" (netlist \"MAIN\", row 2) "
                             "holds the character \"Ω\", which a program file cannot hold. Change it and save "
                             "again; the file was not written."));
    EXPECT_EQ(shelltest::ReadFile(g.ProgramFilePath), before);
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(tools->Enabled("ID_Save"));
}

// Text pasted into a cell meets the typing rule of its column, by the cell
// editor's own paste key (the real clipboard) as by Edit > Paste: text typing
// would refuse (a blank, a tab, a line break, "~", a character the file
// cannot hold, more than the column takes) is not pasted, the message names
// what is refused, and the user stays in the cell with its text. Text typing
// takes is pasted; Save and reopen give back only that.
TEST_F(StorableValues, TextPastedIntoACellMeetsTheTypingRuleOfItsColumn)
{
    UseTheRealClipboard();
    const QString blank = "Entered data holds a blank, which can not be entered here!";
    const QString tab = "Entered data holds a tab, which can not be entered here!";
    const QString omega = QStringLiteral("Entered data holds \"\u03A9\", which can not be saved!");
    const struct {
        const char* road;  // "key": Ctrl+V in the cell editor; "menu": Edit > Paste
        qint16 table;
        QString pasted;
        QString refusal;  // empty: taken
    } cases[] = {
        {"key", tblConnector, "j 9", blank},
        {"key", tblConnector, "J\t1", tab},
        {"key", tblConnector, "K1\n", "Entered data holds a line feed, which can not be entered here!"},
        {"menu", tblConnector, "P\t7", tab},
        {"menu", tblConnector, "j9~", "Entered data holds \"~\", which can not be entered here!"},
        {"key", tblConnector, QStringLiteral("k\u03A95"), omega},
        {"key", tblConnector, "ABCDEFGHIJKLM", "Entered data exceeds Maximum allowed Length of 12 char!"},
        {"key", tblConnector, "J9", QString()},
        {"menu", tblConnector, "k5", QString()},
        {"key", tblMessage, "  hi\tx  ", tab},
        {"menu", tblMessage, QStringLiteral("a b~c \u03A9"), omega},
        {"key", tblMessage, "hi x", QString()},
        {"menu", tblMessage, "a b~c", QString()},
    };
    TableEditorTemplate* connectors = Open("ID_Connectors", tblConnector);
    ASSERT_NE(connectors, nullptr);
    TypeRow(connectors, {"C0", "1"});
    EditMessage("FIRST");
    int number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.road, c.pasted).toStdString());
        const bool message = c.table == tblMessage;
        TableEditorTemplate* w = message ? Open("ID_Messages", tblMessage) : Open("ID_Connectors", tblConnector);
        ASSERT_NE(w, nullptr);
        // Paste is on after a copy; the cell of a new row is typed into and
        // its text selected.
        EnablePaste(w);
        Key(w, Qt::Key_End, Qt::ControlModifier);
        if (message) {
            Keys(QString::number(++number));
            Key(w, Qt::Key_Tab);
        }
        Keys("x");
        Key(w, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c.pasted);
        prompts().shown.clear();
        if (QLatin1String(c.road) == "key") Key(w, Qt::Key_V, Qt::ControlModifier);
        else trigger("ID_Paste");
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(prompts().shown.size(), 1);
            EXPECT_EQ(prompts().lastText(), c.refusal);
            // In the cell, its text as it was.
            ASSERT_NE(w->TDBGrid1->cellEditor(), nullptr);
            EXPECT_EQ(w->grid().text(), "x");
            EXPECT_EQ(w->grid().col(), message ? 1 : 0);
            EXPECT_TRUE(modGlobals::g().EditInProgress);
            Key(w, Qt::Key_Escape);
            Key(w, Qt::Key_Escape);
            continue;
        }
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
        EXPECT_EQ(w->grid().text(), c.pasted);
        if (!message) {
            Key(w, Qt::Key_Tab);
            Keys("2");
        }
        Key(w, Qt::Key_Down);
    }
    const QStringList connectorNames{"C0", "J9", "k5"};
    const QStringList messages{"FIRST", "hi x", "a b~c"};
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), connectorNames);
    EXPECT_EQ(Messages(), messages);
    SaveCloseReopen();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), connectorNames);
    EXPECT_EQ(Messages(), messages);
}

// Whatever road a text takes into a cell, the value stored meets the rule of
// its column: the Replace of the Find and Replace dialog and rows pasted from
// the clipboard's row text are checked where the value is stored, text
// dropped on the cell editor as the paste key puts it in. A refused value is
// named, the user stays in the row, and nothing is stored.
TEST_F(StorableValues, EveryRoadIntoACellMeetsTheRuleOfItsColumn)
{
    const QString blank = "Entered data holds a blank, which can not be entered here!";
    TableEditorTemplate* w = Open("ID_Connectors", tblConnector);
    ASSERT_NE(w, nullptr);
    TypeRow(w, {"J1", "2"});
    const QStringList stored{"J1"};

    // Replace "J1" with "J 1".
    TableGridView* v = w->TDBGrid1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center(),
                      QApplication::doubleClickInterval() + 10);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    frmFindReplace* d = frmFindReplace::instance();
    ASSERT_NE(d, nullptr);
    d->txtFind->setText("J1");
    d->txtReplace->setText("J 1");
    d->Timer1_Timer();
    prompts().shown.clear();
    QTest::mouseClick(d->cmdReplace, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().shown.first().text, blank);
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), stored);
    d->close();
    delete d;
    QApplication::processEvents();
    w->SendEscape();
    QApplication::setActiveWindow(main.get());
    w->SetFocus();
    QApplication::processEvents();

    // Rows pasted: the row holding a tab waits in the grid, named.
    prompts().shown.clear();
    PasteRows(w, RowText(tblConnector, {"J\t2", "2", "", "", "", ""}));
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "Entered data holds a tab, which can not be entered here!");
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    w->SendEscape();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), stored);

    // Text dropped on the cell editor of a new row.
    Key(w, Qt::Key_End, Qt::ControlModifier);
    Keys("x");
    QWidget* editor = w->TDBGrid1->cellEditor();
    ASSERT_NE(editor, nullptr);
    prompts().shown.clear();
    Drop(editor, "J 3");
    QApplication::processEvents();
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), blank);
    EXPECT_EQ(w->grid().text(), "x");
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_NE(w->TDBGrid1->cellEditor(), nullptr);
    Key(w, Qt::Key_Escape);
    Key(w, Qt::Key_Escape);

    SaveCloseReopen();
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), stored);
}

// The name boxes take pasted text by the rule of their keys. The New Netlist
// box refuses a pasted blank, "!" or double quote with a beep, as it refuses
// the keys, whether by the paste key, the context menu's Paste or a drop, and
// keeps its text; a name it takes is pasted. Every one-line box (the toolbar
// name, the program label, a property) refuses pasted text holding a tab or
// a line break, which no key types there.
TEST_F(StorableValues, TheNameBoxesTakePastedTextByTheRuleOfTheirKeys)
{
    const QStringList refused{"A B!\"", "my \"net\" 1", "N,1", "T\t1", "L1\n"};
    // New Netlist Tab: each refused text by each road, then "nEW1" pasted
    // (the box makes capitals when names are in capitals) and OK.
    modGlobals::g().ParamList->SetVal("UpperCase", 1);
    bool shown = false;
    WhenShown<frmRenameNetlist>([&](frmRenameNetlist& d) {
        shown = true;
        QLineEdit* box = d.txtNetlist;
        FocusBox(box);
        box->setText("NEW0");
        for (const QString& text : refused) {
            SCOPED_TRACE(text.toStdString());
            QApplication::clipboard()->setText(text);
            const int beeps = Beeps();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), "NEW0");
            Drop(box, text);
            EXPECT_EQ(box->text(), "NEW0");
            // The context menu's Paste: greyed, or refused when chosen.
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(box, &menuEvent);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->text().startsWith("&Paste") && a->isEnabled()) a->trigger();
            menu->close();
            QApplication::processEvents();
            EXPECT_EQ(box->text(), "NEW0");
            EXPECT_GE(Beeps() - beeps, 2);
        }
        QApplication::clipboard()->setText("nEW1");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "NEW1");
        QTest::keyClick(box, Qt::Key_Return);
    });
    trigger("ID_NewNetlistTab");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Netlists(), QStringList{"NEW1"});

    // The boxes without a rule of their own.
    dlgNameToolbar toolbar(QStringList{}, main.get());
    dlgEditProgramLabel label(main.get());
    const std::pair<QDialog*, QLineEdit*> boxes[] = {{&toolbar, toolbar.Text1}, {&label, label.txtPgmLabel}};
    for (const auto& [dialog, box] : boxes) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        FocusBox(box);
        for (const QString& text : {QStringLiteral("T\t1"), QStringLiteral("L1\n"), QStringLiteral("\x07")}) {
            QApplication::clipboard()->setText(text);
            const int beeps = Beeps();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), "");
            EXPECT_EQ(Beeps(), beeps + 1);
        }
        QApplication::clipboard()->setText("Name 1");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "Name 1");
        dialog->hide();
    }
}

// A netlist's name holds no "~": the sequence, which follows a rename, names
// netlists in a text column, and no text column takes "~". Rename Netlist Tab
// refuses it typed, pasted or dropped with a beep and keeps the name, so the
// netlist and the sequence line naming it keep "N1"; New Netlist Tab refuses
// it alike.
TEST_F(StorableValues, ANetlistNameHoldsNoTilde)
{
    NewNetlistTab(QStringLiteral("N1"));
    ASSERT_EQ(Netlists(), QStringList{"N1"});
    testsupport::SetRows(*modGlobals::g().MainNetlist->SequenceTable, {{1, "TEST", "N1"}});
    const auto refusesTilde = [this](frmRenameNetlist& d) {
        QLineEdit* box = d.txtNetlist;
        FocusBox(box);
        const QString before = box->text();
        for (const QString& text : {QStringLiteral("~"), QStringLiteral("N~2")}) {
            SCOPED_TRACE(text.toStdString());
            const int beeps = Beeps();
            QApplication::clipboard()->setText(text);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), before);
            Drop(box, text);
            EXPECT_EQ(box->text(), before);
            box->selectAll();
            Keys(text, box);
            EXPECT_EQ(box->text(), text.size() == 1 ? before : QStringLiteral("N2"));
            EXPECT_GE(Beeps() - beeps, 3);
            box->setText(before);
        }
        QTest::keyClick(box, Qt::Key_Return);
    };

    ASSERT_EQ(modGlobals::g().CurrentNetlist->NetlistName(), "N1");
    bool shown = false;
    WhenShown<frmRenameNetlist>([&](frmRenameNetlist& d) {
        shown = true;
        refusesTilde(d);
    });
    trigger("ID_RenameNetlistTab");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Netlists(), QStringList{"N1"});
    EXPECT_EQ(legacy::ToText(modGlobals::g().MainNetlist->SequenceTable->gridarray.Value(1, 2)), "N1");

    shown = false;
    WhenShown<frmRenameNetlist>([&](frmRenameNetlist& d) {
        shown = true;
        d.txtNetlist->setText("N3");
        refusesTilde(d);
    });
    trigger("ID_NewNetlistTab");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Netlists(), (QStringList{"N1", "N3"}));
}

// The compiler takes connector and wire names without regard to case: the
// windows refuse a second "J1" beside "j1" with their duplicate message, typed
// or pasted as rows.
TEST_F(StorableValues, NamesThatDifferOnlyInCaseAreOneName)
{
    const QString duplicate = QStringLiteral("Value already Exists! Enter a unique value.");
    TableEditorTemplate* connectors = Open("ID_Connectors", tblConnector);
    ASSERT_NE(connectors, nullptr);
    TypeRow(connectors, {"j1", "2"});
    prompts().shown.clear();
    Key(connectors, Qt::Key_End, Qt::ControlModifier);
    Keys("J1");
    Key(connectors, Qt::Key_Tab);
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), duplicate);
    EXPECT_EQ(prompts().lastTitle(), "TAVO Error - 11");
    Key(connectors, Qt::Key_Escape);
    Key(connectors, Qt::Key_Escape);
    EXPECT_EQ(Column(tblConnector, CConnectorTable::colConnector), QStringList{"j1"});

    CWireTable& wires = *modGlobals::g().MainNetlist->WireTable;
    wires.ReDimGrid(1, wires.gridColumns);
    wires.gridarray.SetValue(1, CWireTable::colWire, "W1");
    wires.gridarray.SetValue(1, CWireTable::colBaseColor, "RED");
    wires.gridarray.SetValue(1, CWireTable::colStripeColor, "(none)");
    TableEditorTemplate* w = Open("ID_Wires", tblWire);
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    PasteRows(w, RowText(tblWire, {"w1", "RED", "(none)"}));
    ASSERT_FALSE(prompts().shown.isEmpty());
    EXPECT_EQ(prompts().lastText(), duplicate);
    w->SendEscape();
    EXPECT_EQ(Column(tblWire, CWireTable::colWire), QStringList{"W1"});
}

// A Pins row typed with the connector in other letters is a row of that
// connector: J3's pin count holds for it, and its pin left unconnected in a
// row of J3 is found.
TEST_F(StorableValues, APinTypedWithTheConnectorInOtherLettersIsThatConnectorsPin)
{
    CNetList& main = *modGlobals::g().MainNetlist;
    testsupport::SetRows(*main.ConnectorTable, {{"J3", 2, 0}});
    testsupport::SetRows(*main.PinTable, {{"J3", "1", "(none)"}, {"J3", "2", "(none)"}});
    TableEditorTemplate* pins = Open("ID_Pins", tblPin);
    ASSERT_NE(pins, nullptr);
    const struct {
        const char* pin;
        const char* message;
    } cases[] = {
        {"3", "This Pin Exceeds the Maximum Number of Pins defined for this Connector !"},
        {"2", "Connector/Pin is Unconnected Elsewhere!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pin);
        prompts().shown.clear();
        Key(pins, Qt::Key_End, Qt::ControlModifier);
        Keys("j3");
        Key(pins, Qt::Key_Tab);
        EXPECT_TRUE(prompts().shown.isEmpty()) << "j3 is J3: no Add New Connector";
        Keys(c.pin);
        Key(pins, Qt::Key_Tab);
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), c.message);
        Key(pins, Qt::Key_Escape);
        Key(pins, Qt::Key_Escape);
    }
    EXPECT_EQ(Column(tblPin, CPinTable::colPin), (QStringList{"1", "2"}));
}

// The mouse brings in no character the file cannot hold, as the paste key
// does not: the context menu offers Paste greyed, and a drop of such text is
// refused with a beep; text the file holds comes in as before.
TEST_F(StorableValues, TheMouseBringsInNoTextTheFileCannotHold)
{
    const struct {
        QString text;
        bool taken;
    } cases[] = {{QStringLiteral("ЖA"), false}, {QStringLiteral("Zoë"), true}};
    InProperties([&](frmProperties& d) {
        d.tabSetup->setCurrentIndex(1);
        // The line box, and the notes box (its mouse events reach its viewport).
        const std::pair<QWidget*, std::function<QString()>> boxes[] = {
            {d.txtAuthor, [&d] { return d.txtAuthor->text(); }},
            {d.txtNotes->viewport(), [&d] { return d.txtNotes->toPlainText(); }},
        };
        for (const auto& [target, text] : boxes) {
            for (const auto& c : cases) {
                SCOPED_TRACE(target->metaObject()->className() + (" " + c.text).toStdString());
                FocusBox(target == d.txtAuthor ? target : d.txtNotes);
                QApplication::clipboard()->setText(c.text);
                const auto [menu, paste] = ContextMenuPaste(target);
                ASSERT_NE(menu, nullptr);
                ASSERT_NE(paste, nullptr);
                EXPECT_EQ(paste->isEnabled(), c.taken);
                menu->close();
                QApplication::processEvents();

                const QString before = text();
                const int beeps = Beeps();
                Drop(target, c.text);
                EXPECT_EQ(text().contains(c.text), c.taken) << text().toStdString();
                if (!c.taken) {
                    EXPECT_EQ(text(), before);
                }
                EXPECT_EQ(Beeps(), beeps + (c.taken ? 0 : 1));
            }
        }
        d.cmdCancel->click();
    });
}

// File > Properties refuses Notes longer than a program file holds, naming
// the limit, and the program saves as before; the longest Notes are taken
// and come back.
TEST_F(StorableValues, NotesLongerThanTheFileHoldsAreRefusedByTheDialog)
{
    auto& g = modGlobals::g();
    const struct {
        QString notes;
        QString message;
    } cases[] = {
        {kTooLong, "Notes can hold at most 32767 characters (now 32768)."},
        {kLongest, ""},
    };
    for (const auto& c : cases) {
        prompts().shown.clear();
        bool stayed = false;
        InProperties([&](frmProperties& d) {
            d.tabSetup->setCurrentIndex(1);
            FocusBox(d.txtNotes);
            QApplication::clipboard()->setText(c.notes);
            QTest::keyClick(d.txtNotes, Qt::Key_V, Qt::ControlModifier);
            d.cmdOK->click();
            stayed = d.isVisible();
            if (stayed) d.cmdCancel->click();
        });
        EXPECT_EQ(stayed, !c.message.isEmpty());
        EXPECT_EQ(prompts().lastText(), c.message);
    }
    EXPECT_EQ(Param("Notes"), kLongest);
    SaveCloseReopen();
    EXPECT_EQ(Param("Notes"), kLongest);
    EXPECT_TRUE(g.ProgramOpen);
}

// Save As under a name the program is not saved under is refused before
// anything is written: no file, no lock, the program open under its old name.
TEST_F(StorableValues, SaveAsUnderAnExtensionTheProgramIsNotSavedUnderIsRefused)
{
    auto& g = modGlobals::g();
    EditMessage("KEEP");
    const QString old = g.ProgramFilePath;
    prompts().shown.clear();
    prompts().fileNames.enqueue(path("Programs/p4.txt"));
    trigger("ID_SaveAs");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_TRUE(prompts().lastText().startsWith("Invalid file extention - .TXT"));
    EXPECT_FALSE(Exists("Programs/p4.txt"));
    EXPECT_FALSE(Exists("Programs/p4.lck"));
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, old);
    EXPECT_EQ(Messages(), QStringList{"KEEP"});
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    trigger("ID_Save");
    EXPECT_FALSE(g.DataChanged);
}
