// Window layout in the settings store, the table-defaults file and the key
// handling of the window through its real grid widget.
#include "editors/frame/modFormSupport.h"
#include "frametestsupport.h"
#include "platform/grid/TableGridView.h"
#include "platform/savefile.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

using frametest::AddMessage;
using frametest::FrameTest;

// Opens, moves and closes one message table window and compares its frame with what the settings
// store and the defaults file hold, then types into its grid. Show reads the stored place, or
// fills it from a defaults file when the store has none; Unload writes the place back. Stored
// values are in twips, while the frame's geometry is in pixels. WindowKeysTest adds two rows and
// sends key events to the grid widget or to the open cell editor, then reads the result from the
// table.
const QString App = "TAVO 6.0";
const QString Section = "Messages";

class FormSupportTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A place stored by an earlier test would win over the defaults file, which is read when
        // the section is empty.
        settingsstore::DeleteSetting(App, Section);
        // The user's file is read before the shipped one, so a leftover would hide what
        // writeShipped writes.
        QFile::remove(modFormSupport::UserDefaultsPath());
        ASSERT_TRUE(share.isValid());
        modFormSupport::SetShareFolder(share.path());
        // The defaults are fractions of the main window's size, so it needs a size before a table
        // window is opened.
        mainWindow.resize(900, 600);
        mainWindow.show();
    }
    void TearDown() override
    {
        if (w->IsLoaded()) w->Unload();
        // The folder is deleted with the fixture, so its path must not stay behind in
        // modFormSupport.
        modFormSupport::SetShareFolder(QString());
        FrameTest::TearDown();
    }
    void writeShipped(const QString& text)
    {
        // ASSERT_TRUE returns from this helper alone, not from the test. The file is closed, and
        // so fully written, when f goes out of scope.
        QFile f(share.path() + "/TAVO.DEF");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
    double setting(const QString& key) { return settingsstore::GetSetting(App, Section, key).toDouble(); }

    QTemporaryDir share;
    frametest::FakeMainWindow mainWindow;
};

QString fifteenLines(const QString& line9)
{
    QStringList lines;
    for (int id = 1; id <= 15; ++id) lines << (id == 9 ? line9 : "0.01,0.01,0.3,0.3");
    return lines.join('\n') + '\n';
}

TEST_F(FormSupportTest, FirstOpenPlacesTheWindowFromTheShippedDefaults)
{
    writeShipped(fifteenLines("0.1,0.2,0.5,0.25"));
    w->Show();
    ASSERT_TRUE(ports.prompts->shown.isEmpty());
    const double W = modFormSupport::MainWidthTwips(), H = modFormSupport::MainHeightTwips();
    EXPECT_NEAR(setting("Form Left"), 0.1 * W, 1);
    EXPECT_NEAR(setting("Form Top"), 0.2 * H, 1);
    EXPECT_NEAR(setting("Form Width"), 0.5 * W, 1);
    EXPECT_NEAR(setting("Form Height"), 0.25 * H, 1);
    QWidget* frame = w->frameWidget();
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(frame), nullptr) << "shown in the workspace";
    // The frame sits on whole pixels, so it may be off by up to one pixel's worth of twips, 15 at
    // 96 dots per inch; 20 allows for that.
    EXPECT_NEAR(frame->x() * modFormSupport::TwipsPerPixelX(), 0.1 * W, 20);
    EXPECT_NEAR(frame->width() * modFormSupport::TwipsPerPixelX(), 0.5 * W, 20);
}

TEST_F(FormSupportTest, DefaultsFileThatCannotBeReadShowsItsMessageButAMissingOneDoesNot)
{
    w->Show();
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << "no file anywhere: built-in places";
    w->Unload();
    // Deleted after Unload, which stores the place again; with that place in the store the bad
    // file would not be read.
    settingsstore::DeleteSetting(App, Section);
    writeShipped("0.1,0.2,zero,0.25\n");
    w->Show();
    ASSERT_EQ(ports.prompts->shown.size(), 1);
    EXPECT_EQ(ports.prompts->lastText(), "Error reading Table Default File TAVO.DEF");
    EXPECT_EQ(ports.prompts->lastTitle(), "Abort Default Save");
}

TEST_F(FormSupportTest, LayoutRoundTripsAndKeepsTheNormalPlaceOfAMaximisedWindow)
{
    w->Show();
    QWidget* frame = w->frameWidget();
    frame->setGeometry(30, 40, 500, 300);
    w->Unload();
    const double left = setting("Form Left");
    EXPECT_NEAR(left, 30 * modFormSupport::TwipsPerPixelX(), 1);
    EXPECT_EQ(settingsstore::GetSetting(App, Section, "Window State"), "0");
    EXPECT_FALSE(settingsstore::HasSetting(App, Section, "DBGrid Column2 Width")) << "narrow hidden column";
    EXPECT_TRUE(settingsstore::HasSetting(App, Section, "DBGrid Column1 Width"));

    settingsstore::SaveSetting(App, Section, "DBGrid Column0 Width", "100");
    w->Show();
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(w->gridModel().column(0).width, 250) << "a stored width below 250 comes back as 250";
    frame->showMaximized();
    w->Unload();
    EXPECT_EQ(settingsstore::GetSetting(App, Section, "Window State"), "2");
    // The maximised frame has another left edge; the store keeps the 30 pixels from before, so the
    // window can go back there.
    EXPECT_DOUBLE_EQ(setting("Form Left"), left);
    w->Show();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(FormSupportTest, SavedDefaultsAreReadBackFromTheUserFileFirst)
{
    writeShipped(fifteenLines("0.9,0.9,0.05,0.05"));
    w->Show();
    w->frameWidget()->setGeometry(90, 60, 450, 300);
    ASSERT_TRUE(modFormSupport::SaveTableDefaults());
    QFile f(modFormSupport::UserDefaultsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 15);
    // With the section empty, the values checked below can come from nowhere but
    // LoadTableDefaults.
    settingsstore::DeleteSetting(App, Section);
    ASSERT_TRUE(modFormSupport::LoadTableDefaults());
    EXPECT_NEAR(setting("Form Left"), 90 * modFormSupport::TwipsPerPixelX(), 2);
    EXPECT_NEAR(setting("Form Width"), 450 * modFormSupport::TwipsPerPixelX(), 2);
}

TEST_F(FormSupportTest, DefaultsThatCannotBeWrittenWholeKeepTheSavedFile)
{
    w->Show();
    ASSERT_TRUE(modFormSupport::SaveTableDefaults());
    const auto read = [] {
        QFile f(modFormSupport::UserDefaultsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = read();
    // Another place than the saved one; if it were the same, a save that went through would write
    // equal bytes and go unnoticed.
    w->frameWidget()->setGeometry(10, 20, 300, 200);
    for (int failing : {1, 2}) {  // the write, the commit
        SCOPED_TRACE(failing);
        ports.prompts->shown.clear();
        savefile::testing::FailOperation(failing);
        EXPECT_FALSE(modFormSupport::SaveTableDefaults());
        // 0 switches the failure off again; the setting is not part of the fixture and would
        // otherwise reach later saves.
        savefile::testing::FailOperation(0);
        EXPECT_EQ(ports.prompts->lastText(), "Error writing Table Default File TAVO.DEF");
        EXPECT_EQ(read(), saved);
    }
}

TEST_F(FormSupportTest, UnloadTableFormsClosesTheWindowAndKeepsItsTable)
{
    AddMessage(*table, 10, "START");
    w->Show();
    EXPECT_TRUE(w->IsLoaded());
    modFormSupport::CloseProgramWindows();
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(table->gridarray.RowCount(), 1);
    EXPECT_EQ(mainWindow.windowTitle(), "Velkora " + ports::applicationTitle());
}

// Keys through the real grid widget.
class WindowKeysTest : public FormSupportTest {
protected:
    void SetUp() override
    {
        FormSupportTest::SetUp();
        AddMessage(*table, 10, "START");
        AddMessage(*table, 11, "END");
        w->Show();
        QApplication::setActiveWindow(&mainWindow);
        view = w->TDBGrid1;
        ASSERT_NE(view, nullptr);
        w->grid().moveTo(1, 0);
    }
    // Asked for anew on every call, since an editor comes and goes with its edit; null when no
    // cell is open.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(view->cellEditor()); }
    TableGridView* view = nullptr;
};

TEST_F(WindowKeysTest, RefusedCellKeepsItsEditorAndEscapeDiscards)
{
    QTest::keyClick(view, Qt::Key_Backspace);
    // 11 is the number of row 2, so row 1 may not take it.
    QTest::keyClicks(view, "11");
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_NE(editor(), nullptr) << "the duplicate number keeps the editor open";
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(ports.prompts->shown.size(), 1);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(table->gridarray.Value(1, 0).toInt(), 10);
    EXPECT_FALSE(modGlobals::g().EditInProgress);
}

TEST_F(WindowKeysTest, TypedKeysGoThroughTheColumnRulesAndEnterMovesLikeTab)
{
    QTest::keyClicks(view, "x5");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "5") << "a letter is refused in the Number column";
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(w->grid().col(), 1);
    QTest::keyClicks(view, "A B~C");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "A B~C");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(w->grid().bookmark(), 2) << "Tab passes the hidden columns to the next row";
    EXPECT_EQ(w->grid().col(), 0);
    EXPECT_EQ(table->gridarray.Value(1, 1).toString(), "A B~C");
    EXPECT_EQ(table->gridarray.Value(1, 0).toString(), "5");
}

TEST_F(WindowKeysTest, CtrlEndMovesToTheAddNewRow)
{
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(w->grid().isAddNewRow());
    // View rows count from 0 and bookmarks from 1, so index 2 is the row below the two messages.
    EXPECT_EQ(view->currentIndex().row(), 2);
}

}  // namespace

TEST_F(WindowKeysTest, KeysTypedFastReachTheGridWhileItsEditorIsOpen)
{
    // Typed quickly, keys (Shift among them, which a line editor passes on)
    // can reach the grid after its cell editor opened: they go to the editor
    // once and never bounce between the two.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(w->grid().isAddNewRow());
    // 10 and 11 are taken; 12 passes the check for duplicates.
    QTest::keyClicks(view, "12");
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(w->grid().col(), 1);
    QTest::keyClicks(view, "H");
    ASSERT_NE(editor(), nullptr);
    QTest::keyPress(view, Qt::Key_Shift);
    QTest::keyRelease(view, Qt::Key_Shift);
    QTest::keyClicks(view, "ELLO", Qt::ShiftModifier);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "HELLO");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(table->gridarray.RowCount(), 3);
    EXPECT_EQ(table->gridarray.Value(3, 1).toString(), "HELLO");
}

TEST_F(WindowKeysTest, AnotherWindowTakingTheFocusDoesNotEndTheEdit)
{
    QTest::keyClicks(view, "5");
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(modGlobals::g().EditInProgress);
    // A dialog of its own (as a message box is) takes the focus and gives it back.
    QWidget dialog;
    // Declared after its parent, so it is destroyed first and the parent does not delete an object
    // on the stack.
    QLineEdit field(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    field.setFocus();
    // Delivers the focus changes; without it the checks could run before the editor heard of them.
    QApplication::processEvents();
    dialog.hide();
    QApplication::setActiveWindow(&mainWindow);
    QApplication::processEvents();
    EXPECT_TRUE(ports.prompts->shown.isEmpty()) << ports.prompts->lastText().toStdString();
    EXPECT_TRUE(modGlobals::g().EditInProgress);
}
