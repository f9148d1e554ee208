// Only what the program file can hold gets into a table: a text of at most
// 32,767 bytes, a number its field takes, at most 32,767 rows in one table.
// Each way in (typing into a cell, pasting rows from the clipboard's row
// text, copying a table in from another program file) refuses anything more
// with the message it gives a refused cell or row, and what it takes comes
// back from the saved program unchanged.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmImportDetail.h"
#include "model/CConnectorTable.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/grid/TableGridView.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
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
    void SaveCloseReopen()
    {
        auto& g = modGlobals::g();
        const QString file = g.ProgramFilePath;
        trigger("ID_Save");
        ASSERT_FALSE(g.DataChanged) << prompts().lastText().toStdString();
        trigger("ID_Close");
        ASSERT_FALSE(g.ProgramOpen);
        main->CommandLine = file;
        main->Timer2_Timer();
        ASSERT_TRUE(g.ProgramOpen);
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
