// The table windows preview their keys whatever has the focus in them: with
// one of the window's buttons focused, F5 to F8 and Ctrl+End, Ctrl+Insert and
// Ctrl+Delete act as they do in the grid, while Enter and Space press the
// focused button.
#include "app_fixture.h"
#include "core/MainWindowCore.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/frmFind.h"
#include "editors/frame/frmFindReplace.h"
#include "model/CNetList.h"
#include "platform/grid/TableGridView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class WindowKeys : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        NewProgram("Keys.tvf");
        showMainWindow();
    }
    TableEditorTemplate* Window(qint16 table) const
    {
        CTable* t = modGlobals::g().MainNetlist->GetTable(table);
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    // The window shown through its tool, with one stored row typed in it.
    TableEditorTemplate* OpenWithRow(const char* tool, qint16 table, const char* first)
    {
        trigger(tool);
        TableEditorTemplate* w = Window(table);
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        w->TDBGrid1->setFocus();
        QApplication::processEvents();
        trigger("ID_AddLine");
        QTest::keyClicks(w->TDBGrid1, first);
        QApplication::processEvents();
        if (QWidget* editor = w->TDBGrid1->cellEditor()) QTest::keyClick(editor, Qt::Key_Tab);
        QTest::keyClicks(w->TDBGrid1->cellEditor() ? w->TDBGrid1->cellEditor() : w->TDBGrid1, "4");
        QApplication::processEvents();
        EXPECT_TRUE(w->grid().update());
        EXPECT_FALSE(modGlobals::g().EditInProgress);
        return w;
    }
    QPushButton* Button(TableEditorTemplate* w, const char* name) const
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        if (b) {
            b->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(b->hasFocus()) << name;
        }
        return b;
    }
    bool GridFocused(TableEditorTemplate* w) const
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w->TDBGrid1 || w->TDBGrid1->isAncestorOf(f));
    }
};

}  // namespace

TEST_F(WindowKeys, LineAndFunctionKeysActWhileAButtonHasTheFocus)
{
    TableEditorTemplate* w = OpenWithRow("ID_Connectors", tblConnector, "J1");
    ASSERT_NE(w, nullptr);
    const struct {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* newRowText;  // the text of the add-new row the key leads to
    } cases[] = {
        {"cmdFind", Qt::Key_F5, Qt::NoModifier, "J2"},      // Next
        {"cmdDelete", Qt::Key_F5, Qt::ShiftModifier, "J2"},  // Shift+F5 as F5
        {"cmdFind", Qt::Key_End, Qt::ControlModifier, ""},  // Add
        {"cmdInsert", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::keyClick(Button(w, c.button), c.key, c.mods);
        QApplication::processEvents();
        EXPECT_TRUE(w->grid().isAddNewRow());
        EXPECT_EQ(w->gridModel().cellText(w->grid().bookmark(), 0), c.newRowText);
        EXPECT_TRUE(GridFocused(w));
        w->SendEscape();
        QApplication::processEvents();
        ASSERT_FALSE(modGlobals::g().EditInProgress);
    }

    // Ctrl+Delete deletes the current row after its question.
    ASSERT_TRUE(w->grid().moveTo(1, 0));
    w->TDBGrid1_GotFocus();
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::OK);
    QTest::keyClick(Button(w, "cmdNext"), Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(modGlobals::g().MainNetlist->ConnectorTable->gridarray.RowCount(), 0);

    // Enter and Space press the focused button.
    QTest::keyClick(Button(w, "cmdAdd"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->grid().isAddNewRow());
    EXPECT_TRUE(GridFocused(w));
    QTest::keyClick(Button(w, "cmdFind"), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_NE(frmFind::instance(), nullptr);
    EXPECT_TRUE(frmFind::instance()->isVisible());
    frmFind::instance()->close();
}

TEST_F(WindowKeys, F8OnAButtonOfTheFixtureWindowAsksToGenerate)
{
    trigger("ID_Fixture");
    TableEditorTemplate* w = Window(tblFixture);
    ASSERT_NE(w, nullptr);
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    QTest::keyClick(Button(w, "cmdNextPin"), Qt::Key_F8);
    QApplication::processEvents();
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_TRUE(prompts().lastText().startsWith("***WARNING*** - The contents of the Fixture Table Will Be Lost!"));
}

// Closing a find dialog hands the keys back to the table window's grid: the
// first Down after it moves the cursor, however the dialog was closed and
// wherever the focus was in the window when it opened.
TEST_F(WindowKeys, TheFirstKeyAfterAFindDialogClosesReachesTheGrid)
{
    TableEditorTemplate* w = OpenWithRow("ID_Connectors", tblConnector, "J1");
    ASSERT_NE(w, nullptr);
    for (const char* name : {"J2", "J3"}) {
        trigger("ID_AddLine");
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QApplication::processEvents();
        ASSERT_TRUE(w->grid().update());
    }
    ASSERT_EQ(modGlobals::g().MainNetlist->ConnectorTable->gridarray.RowCount(), 3);

    enum How { CloseButton, EscapeKey, CloseBox };
    const struct {
        const char* name;
        bool replaceDialog;  // else the Find dialog of the window
        How how;
        bool search;  // for J2 first
    } cases[] = {
        {"Find, Close", false, CloseButton, true},
        {"Find, Escape", false, EscapeKey, true},
        {"Find, close box", false, CloseBox, true},
        {"Find, Close without a search", false, CloseButton, false},
        {"Find and Replace, Cancel", true, CloseButton, false},
        {"Find and Replace, Escape", true, EscapeKey, false},
        {"Find and Replace, Cancel after a search", true, CloseButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w->grid().moveTo(1, 0));
        QDialog* dialog = nullptr;
        QLineEdit* findWhat = nullptr;
        QPushButton* close = nullptr;
        // The dialog opened from the window's Find button, which keeps the
        // focus in the window.
        QPushButton* find = Button(w, "cmdFind");
        ASSERT_NE(find, nullptr);
        if (c.replaceDialog) {
            QTest::keyClick(find, Qt::Key_H, Qt::ControlModifier);
            frmFindReplace* d = frmFindReplace::instance();
            ASSERT_NE(d, nullptr);
            dialog = d;
            findWhat = d->txtFind;
            close = d->cmdCancel;
        } else {
            QTest::mouseClick(find, Qt::LeftButton);
            frmFind* d = frmFind::instance();
            ASSERT_NE(d, nullptr);
            dialog = d;
            findWhat = d->txtFindWhat;
            close = d->cmdClose;
        }
        QApplication::processEvents();
        ASSERT_TRUE(dialog->isVisible());
        QApplication::setActiveWindow(dialog);
        findWhat->setFocus();
        if (c.search) {
            findWhat->setText("J2");
            QTest::keyClick(findWhat, c.replaceDialog ? Qt::Key_F3 : Qt::Key_Return);
            QApplication::processEvents();
        }
        const int found = w->grid().bookmark();
        ASSERT_EQ(found, c.search ? 2 : 1);

        switch (c.how) {
        case CloseButton: QTest::mouseClick(close, Qt::LeftButton); break;
        case EscapeKey: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
        case CloseBox: dialog->close(); break;
        }
        QApplication::processEvents();
        ASSERT_TRUE(c.replaceDialog ? !frmFindReplace::instance() || !frmFindReplace::instance()->isVisible()
                                    : !frmFind::instance() || !frmFind::instance()->isVisible());
        // The window manager gives the main window the focus again.
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(w->grid().bookmark(), found + 1);
        EXPECT_TRUE(GridFocused(w));
    }
}

// A click into a row of another table window's grid selects that row for the
// line keys and buttons: Ctrl+Delete asks to delete it.
TEST_F(WindowKeys, AClickIntoAnotherWindowsGridSelectsTheRowForDelete)
{
    TableEditorTemplate* connectors = OpenWithRow("ID_Connectors", tblConnector, "J1");
    ASSERT_NE(connectors, nullptr);
    trigger("ID_Wires");
    TableEditorTemplate* wires = Window(tblWire);
    ASSERT_NE(wires, nullptr);
    wires->TDBGrid1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(core::ActiveChildWidget(), wires);

    TableGridView* view = connectors->TDBGrid1;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(core::ActiveChildWidget(), connectors);
    EXPECT_TRUE(connectors->GridFocused());
    prompts().shown.clear();
    prompts().answers.enqueue(ports::Answer::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompts().lastText(), "Delete Connector Record?");
}

// Ctrl+Ins while a cell is being typed does what Edit > Insert Line does: the
// row typed is stored through its cell checks, and a new row opens above it.
TEST_F(WindowKeys, CtrlInsWhileACellIsTypedDoesWhatInsertLineDoes)
{
    TableEditorTemplate* w = OpenWithRow("ID_Connectors", tblConnector, "J1");
    ASSERT_NE(w, nullptr);
    trigger("ID_AddLine");
    QTest::keyClicks(QApplication::focusWidget(), "J2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    QApplication::processEvents();
    ASSERT_TRUE(w->grid().update());
    CTable& table = *modGlobals::g().MainNetlist->ConnectorTable;
    ASSERT_EQ(table.gridarray.RowCount(), 2);

    const struct {
        const char* name;
        const char* typed;
        std::function<void()> insert;
    } cases[] = {
        {"Edit > Insert Line", "JA", [this] { trigger("ID_InsertLine"); }},
        {"Ctrl+Ins", "JB", [this] { Press(Qt::Key_Insert, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first cell of the second row typed over, its editor still open.
        ASSERT_TRUE(w->grid().moveTo(2, 0));
        w->TDBGrid1->setFocus();
        w->TDBGrid1_GotFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        QApplication::processEvents();
        ASSERT_TRUE(modGlobals::g().EditInProgress);
        ASSERT_NE(w->TDBGrid1->cellEditor(), nullptr);

        c.insert();
        // The row typed was stored, and a new row is open above it.
        EXPECT_EQ(table.gridarray.RowCount(), 3);
        EXPECT_EQ(w->grid().bookmark(), 2);
        EXPECT_EQ(table.gridarray.Value(3, 0).toString(), c.typed);
        EXPECT_EQ(table.gridarray.Value(2, 0).toString(), "");
        // Escape gives the new row up.
        w->SendEscape();
        QApplication::processEvents();
        ASSERT_EQ(table.gridarray.RowCount(), 2);
        ASSERT_FALSE(modGlobals::g().EditInProgress);
    }
}
