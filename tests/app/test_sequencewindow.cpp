// The docked sequence window as a user meets it: the keys typed land where
// the window puts the cursor, Tab reaches the parameter of each command that
// takes one, Window > Default leaves the docked window in its pane, and the
// Sequence and Command Descriptions tools read what is on screen.
#include "app_fixture.h"
#include "support/qtprinters.h"
#include "editors/frame/modFormSupport.h"
#include "compile/frmCompiler.h"
#include "editors/tables/frmSequenceTable.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace shelltest;

namespace {

class SequenceWindow : public apptest::AppTest {
protected:
    frmSequenceTable* window() const
    {
        CNetList* n = modGlobals::g().MainNetlist;
        return n ? dynamic_cast<frmSequenceTable*>(n->SequenceTable->TableForm.get()) : nullptr;
    }
    // The main window with its workspace on screen and the sequence window
    // shown through its tool.
    frmSequenceTable* ShowSequence()
    {
        shell::InstallMainWindowFrame(*main);
        showMainWindow();
        trigger("ID_Sequence");
        return window();
    }
    // Keys as the user types them, to whatever has the focus.
    void Type(const QString& keys)
    {
        for (QChar k : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, k.toLatin1());
            QApplication::processEvents();
        }
    }
    void Press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
    // The text of the open cell editor (empty without one).
    QString EditorText(frmSequenceTable* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) return cb->currentText();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) return le->text();
        return QString();
    }
};

}  // namespace

// Whenever the window is shown, the first key typed starts a command: on
// opening, after it was hidden and shown again, and after the program was
// closed and opened again.
TEST_F(SequenceWindow, TypingStartsACommandWheneverTheWindowIsShown)
{
    NewProgram("Typed.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    auto typeALine = [&](const char* step, const char* keys, const char* command) {
        EXPECT_EQ(w->grid().col(), 1) << step;
        Type(QString::fromLatin1(keys));
        EXPECT_EQ(EditorText(w), QString::fromLatin1(command)) << step;
        Press(Qt::Key_Tab);
    };
    typeALine("opened", "BEEP", "BEEP");
    EXPECT_EQ(SequenceLines(), QStringList{"1 BEEP"});

    trigger("ID_Sequence");  // hidden
    ASSERT_FALSE(w->IsVisible());
    trigger("ID_Sequence");  // shown again
    ASSERT_TRUE(w->IsVisible());
    typeALine("shown again", "END", "END");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEP", "2 END"}));

    prompts().answers.enqueue(ports::Answer::Yes);  // saved
    trigger("ID_Close");
    ASSERT_FALSE(modGlobals::g().ProgramOpen);
    main->CommandLine = path("Programs/Typed.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    trigger("ID_Sequence");
    w = window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsVisible());
    // On the first line: what is typed replaces its command.
    EXPECT_EQ(w->grid().bookmark(), 1);
    typeALine("reopened", "BEEPOFF", "BEEPOFF");
    EXPECT_EQ(SequenceLines(), (QStringList{"1 BEEPOFF", "2 END"}));
}

// Tab after a command reaches its parameter exactly when the command takes
// one, whatever the line before held; a command without one moves on to the
// next line.
TEST_F(SequenceWindow, TabReachesTheParameterOfEachCommandThatTakesOne)
{
    NewProgram("Params.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* command;
        const char* parameter;  // null: the command takes none
    };
    const Step steps[] = {{"BEEP", nullptr}, {"GOTO", "1"}, {"BEEP", nullptr}, {"BEEPOFF", nullptr},
                          {"GOTO", "2"},     {"END", nullptr}};
    QStringList expected;
    for (const Step& s : steps) {
        const int line = int(expected.size()) + 1;
        ASSERT_TRUE(w->grid().isAddNewRow()) << s.command;
        Type(QString::fromLatin1(s.command));
        Press(Qt::Key_Tab);
        if (s.parameter) {
            EXPECT_EQ(w->grid().col(), 2) << s.command << " on line " << line;
            EXPECT_EQ(w->grid().bookmark(), line) << s.command;
            // Leaving the parameter empty is refused: the command needs it.
            prompts().shown.clear();
            Press(Qt::Key_Tab);
            EXPECT_EQ(prompts().lastText(), "Enter a Numeric Value From 1 to 1024") << s.command;
            EXPECT_EQ(w->grid().col(), 2) << s.command;
            Type(QString::fromLatin1(s.parameter));
            Press(Qt::Key_Tab);
            expected << QStringLiteral("%1 %2 %3").arg(line).arg(QLatin1String(s.command), QLatin1String(s.parameter));
        } else {
            expected << QStringLiteral("%1 %2").arg(line).arg(QLatin1String(s.command));
        }
        EXPECT_EQ(w->grid().bookmark(), line + 1) << "after " << s.command;
        EXPECT_EQ(w->grid().col(), 1) << "after " << s.command;
        EXPECT_EQ(SequenceLines(), expected);
    }
}

// Window > Default puts the table windows at their default places; the
// docked sequence window stays in its pane.
TEST_F(SequenceWindow, DefaultLeavesTheDockedWindowInItsPane)
{
    QFile::remove(modFormSupport::UserDefaultsPath());
    NewProgram("Pane.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    trigger("ID_Messages");
    MainWorkspace* workspace = MainWorkspace::Of(*main);
    ASSERT_NE(workspace, nullptr);
    const QRect placed = w->geometry();
    prompts().answers.enqueue(ports::Answer::OK);
    trigger("ID_SaveNewDefault");
    trigger("ID_Default");
    EXPECT_EQ(w->parentWidget(), workspace->SequencePane);
    EXPECT_TRUE(workspace->SequencePane->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), placed);
    EXPECT_EQ(tools->Caption("ID_Sequence"), "Hide Sequence");
    QFile::remove(modFormSupport::UserDefaultsPath());
}

// "ID_Sequence" is checked and reads "Hide Sequence" exactly while the window
// is shown ("Show Sequence" in the menu, "Sequence" on a toolbar otherwise);
// "Command Descriptions" is checked
// exactly while the detail view is on screen: after each switch, after Close
// and after the program is opened again.
TEST_F(SequenceWindow, TheToolsReadWhatIsOnScreen)
{
    NewProgram("Tools.tvf");
    ASSERT_NE(ShowSequence(), nullptr);
    auto expectTools = [&](const char* step, bool shown, bool details) {
        frmSequenceTable* w = window();
        const bool onScreen = w && w->IsVisible();
        EXPECT_EQ(onScreen, shown) << step;
        EXPECT_EQ(tools->State("ID_Sequence"), shown ? 1 : 0) << step;
        EXPECT_EQ(tools->Caption("ID_Sequence"), shown ? "Hide Sequence" : "Show Sequence") << step;
        // A toolbar shows the tool's own caption while the window is hidden.
        EXPECT_EQ(tools->Tool("ID_Sequence")->iconText(), shown ? "Hide Sequence" : "Sequence") << step;
        EXPECT_EQ(onScreen && w->DetailView(), details) << step;
        EXPECT_EQ(tools->State("ID_Descriptions"), details ? 1 : 0) << step;
        EXPECT_EQ(tools->Enabled("ID_Descriptions"), shown) << step;
    };
    expectTools("shown", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions", true, true);
    trigger("ID_Sequence");
    expectTools("hidden", false, false);
    trigger("ID_Sequence");
    expectTools("shown again", true, true);
    // Save As reads the program again: its sequence window is shown anew.
    prompts().fileNames.enqueue(path("Programs/Tools2.tvf"));
    trigger("ID_SaveAs");
    ASSERT_EQ(modGlobals::g().ProgramFilePath, path("Programs/Tools2.tvf"));
    expectTools("saved as", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions again", true, true);

    trigger("ID_Close");
    ASSERT_FALSE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(tools->State("ID_Sequence"), 0);
    EXPECT_EQ(tools->Caption("ID_Sequence"), "Show Sequence");
    EXPECT_EQ(tools->State("ID_Descriptions"), 0);

    main->CommandLine = path("Programs/Tools2.tvf");
    main->Timer2_Timer();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    expectTools("reopened", false, false);
    trigger("ID_Sequence");
    expectTools("shown after reopening", true, false);
    trigger("ID_Descriptions");
    expectTools("descriptions after reopening", true, true);
    trigger("ID_Descriptions");
    expectTools("short view", true, false);
}

// A placeholder the window takes for the ZEV test compile ("PATTERN1",
// "THIS") stops Compile, and the results name its line and say why.
TEST_F(SequenceWindow, CompileNamesALineWhosePlaceholderItCannotResolve)
{
    NewProgram("Pattern.tvf");
    frmSequenceTable* w = ShowSequence();
    ASSERT_NE(w, nullptr);
    const std::pair<const char*, const char*> lines[] = {{"TEST", "MAIN"}, {"TEST", "pattern1"}, {"END", nullptr}};
    for (const auto& [command, parameter] : lines) {
        Type(QString::fromLatin1(command));
        Press(Qt::Key_Tab);
        if (!parameter) continue;
        // The parameter cell offers "MAIN"; what is typed replaces it.
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        Type(QString::fromLatin1(parameter));
        Press(Qt::Key_Tab);
    }
    ASSERT_EQ(SequenceLines(), (QStringList{"1 TEST MAIN", "2 TEST pattern1", "3 END"}));
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();

    trigger("ID_Compile");
    frmCompiler* results = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmCompiler*>(top); f && f->isVisible()) results = f;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->txtCompilerStatus->toPlainText(),
              "Compilation aborted. All netlists referrenced \n"
              "in the Sequence Table are not present.\n"
              "Sequence line 2: TEST names \"pattern1\", which only the ZEV test compile replaces with a netlist, "
              "inside a PBEGIN .. PEND pattern block; Compile cannot resolve it.");
    EXPECT_FALSE(tools->Enabled("ID_Download"));
    results->close();
    QApplication::processEvents();
}
