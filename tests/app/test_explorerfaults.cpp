// Faults the command explorer found, each as the user meets it.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "shell/ShellUi.h"
#include "shell/dlgCustomizeToolbars.h"

#include <QMenuBar>
#include <QTest>

namespace {

class ExplorerFaults : public apptest::AppTest {
protected:
    TableEditorTemplate* Window(qint16 table) const
    {
        CTable* t = modGlobals::g().CurrentNetlist->GetTable(table);
        return t ? dynamic_cast<TableEditorTemplate*>(t->TableForm.get()) : nullptr;
    }
    // A new program's fixture window, shown and holding the keys (null when
    // it did not open).
    TableEditorTemplate* OpenFixture()
    {
        NewProgram("Refused.tvf");
        showMainWindow();
        trigger("ID_Fixture");
        TableEditorTemplate* fixture = Window(tblFixture);
        if (!fixture) return nullptr;
        fixture->SetFocus();
        QApplication::processEvents();
        return fixture;
    }
};

}  // namespace

// A row being typed in one table window, another table window's tool, and
// Cancel to "New data will be lost.": the command ends with the user still in
// the row being typed; the focus does not go back and forth between the two
// windows, each pass asking again, until the stack runs out.
TEST_F(ExplorerFaults, CancelKeepsTheRowBeingTypedWhenAnotherWindowIsShown)
{
    NewProgram("Focus.tvf");
    showMainWindow();
    trigger("ID_Messages");
    TableEditorTemplate* messages = Window(tblMessage);
    ASSERT_NE(messages, nullptr);
    messages->SetFocus();
    QApplication::processEvents();
    Type("10");
    ASSERT_TRUE(modGlobals::g().EditInProgress);

    prompts().shown.clear();
    prompts().defaultAnswer = ports::Answer::Cancel;
    trigger("ID_Connectors");
    EXPECT_LE(prompts().shown.size(), 2);
    EXPECT_TRUE(modGlobals::g().EditInProgress);
    EXPECT_EQ(messages->grid().text(), "10");
}

// Configure Toolbars left with Esc keeps its dialog for the next time; when
// the main window goes (Exit), the dialog goes first, while the main window
// it tells about its end is still whole.
TEST_F(ExplorerFaults, TheToolbarDialogGoesBeforeTheMainWindowComesApart)
{
    showMainWindow();
    WhenShown<dlgCustomizeToolbars>([](dlgCustomizeToolbars& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    trigger("ID_ConfigureToolbars");
    dlgCustomizeToolbars* d = dlgCustomizeToolbars::instanceOf(main.get());
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->isVisible());
    bool mainWhole = false;
    QObject::connect(d, &QObject::destroyed, [&] { mainWhole = shell::ui().MainToolbars != nullptr; });
    main.reset();
    EXPECT_TRUE(mainWhole);
}

// A cell the check refuses keeps its text in the row: the row is still in
// edit, and Compile stays off until it is dropped.
TEST_F(ExplorerFaults, CompileStaysOffWhileARefusedCellKeepsItsText)
{
    TableEditorTemplate* fixture = OpenFixture();
    ASSERT_NE(fixture, nullptr);
    prompts().defaultAnswer = ports::Answer::Cancel;
    Type("W9");
    Press(Qt::Key_Tab);
    ASSERT_TRUE(fixture->EditPending());
    EXPECT_FALSE(tools->Enabled("ID_Compile"));

    // Dropped with Escape, the row gives Compile back.
    prompts().defaultAnswer = ports::Answer::OK;
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    ASSERT_FALSE(fixture->EditPending());
    EXPECT_TRUE(tools->Enabled("ID_Compile"));
}

// Text typed as a test point that reads as none, refused when a command that
// reads the tables stores the row: the check names the wrong format and the
// cell keeps what was typed (it used to be emptied first and then refused as
// a missing value).
TEST_F(ExplorerFaults, AFixtureRowRefusedByAStoringCommandKeepsItsText)
{
    TableEditorTemplate* fixture = OpenFixture();
    ASSERT_NE(fixture, nullptr);
    Type("RED");
    ASSERT_EQ(fixture->grid().text(), "RED");
    prompts().shown.clear();
    trigger("ID_Print");
    QStringList shown;
    for (const auto& m : prompts().shown) shown << m.text;
    EXPECT_EQ(shown, QStringList{"Invalid Test Pin Format or Value!"});
    EXPECT_TRUE(fixture->EditPending());
    EXPECT_EQ(fixture->grid().text(), "RED");
}

// The fixture window goes (the program closed) while a cell editor is open
// in it: its widgets go after it and lay the editor out once more, and the
// cells no longer ask the window that is gone for their colour.
TEST_F(ExplorerFaults, TheFixtureWindowGoesWithItsCellEditorOpen)
{
    NewProgram("Fixture.tvf");
    showMainWindow();
    trigger("ID_Fixture");
    TableEditorTemplate* w = Window(tblFixture);
    ASSERT_NE(w, nullptr);
    w->SetFocus();
    QApplication::processEvents();
    Press(Qt::Key_F2);
    ASSERT_NE(w->TDBGrid1->cellEditor(), nullptr);
    ASSERT_FALSE(w->EditPending());
    trigger("ID_Close");
    EXPECT_FALSE(modGlobals::g().ProgramOpen);
}

// Configure Toolbars is a dialog of its own: opened while a row is being
// typed, with the keys in the row or in the menu bar (Alt), it asks nothing
// about the row (an OK would have dropped it), and the keys come back to the
// row when it closes.
TEST_F(ExplorerFaults, ConfigureToolbarsLeavesARowBeingTypedAsItWas)
{
    for (const bool menuBar : {false, true}) {
        SCOPED_TRACE(menuBar ? "keys in the menu bar" : "keys in the row");
        TableEditorTemplate* messages = nullptr;
        NewProgram("Toolbars.tvf");
        showMainWindow();
        trigger("ID_Messages");
        messages = Window(tblMessage);
        ASSERT_NE(messages, nullptr);
        messages->SetFocus();
        QApplication::processEvents();
        Type("10");
        ASSERT_TRUE(messages->EditPending());
        if (menuBar) main->menuBar()->setFocus(Qt::ShortcutFocusReason);
        QApplication::processEvents();

        prompts().shown.clear();
        // An OK to a question about the row would drop it.
        prompts().defaultAnswer = ports::Answer::OK;
        WhenShown<dlgCustomizeToolbars>([](dlgCustomizeToolbars& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        trigger("ID_ConfigureToolbars");
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
        EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().shown.value(0).text.toStdString();
        EXPECT_TRUE(messages->EditPending());
        EXPECT_EQ(messages->grid().text(), "10");
        EXPECT_TRUE(main->focusWidget() && messages->isAncestorOf(main->focusWidget()));
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}
