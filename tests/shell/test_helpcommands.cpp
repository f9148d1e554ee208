// The commands that start the label application, open the help documents
// and ask before the fixture table is generated again: their messages in
// order, the program started (by path, with its argument list) and the
// documents handed to the opener.
#include "core/AutoGenCommand.h"
#include "core/MainWindowCore.h"
#include "model/CConnectorTable.h"
#include "model/CFixtureTable.h"
#include "model/modDeviceFiles.h"
#include "platform/ToolIds.h"
#include "shell/HelpCommands.h"
#include "shell/MainWorkspace.h"
#include "shell_support.h"

#include <QUrl>

namespace {

using shelltest::ShellTest;
using shelltest::WriteFile;

// Runs the help commands by their tool ids and checks what they leave behind: the prompts shown,
// the programs started and the documents opened. The fixture replaces the starter and the opener
// with lambdas that record their arguments and return a settable result, so the tests launch
// nothing real. The auto-generate question is driven through the object that
// core::autoGenCommand() returns instead of a tool id. The settings under this key and the files
// in the program folder outlive a test, so the fixture takes them away again.
const QString kSection = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TW.exe";

class HelpCommands : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::RegisterHelpCommands();
        // Both lambdas capture this, so TearDown has to take them out before the fixture is
        // destroyed; a later call would write into a dead object.
        shell::installProgramStarter([this](const QString& program, const QStringList& args) {
            started << program;
            arguments << args;
            return starts;
        });
        shell::installDocumentOpener([this](const QUrl& u) {
            opened << u;
            return opens;
        });
        // Deleted before the test as well as after it, because an aborted run can leave the key
        // behind and the label test starts from a missing setting.
        settingsstore::DeleteSetting("TAVO 6.0", kSection);
    }
    void TearDown() override
    {
        shell::installProgramStarter(nullptr);
        shell::installDocumentOpener(nullptr);
        settingsstore::DeleteSetting("TAVO 6.0", kSection);
        core::installAutoGenCommand(nullptr);
        // Only what this test made goes: the tests of this file run side by
        // side in processes of their own and share the program folder, which
        // stays.
        for (const QString& f : made) QFile::remove(f);
        ShellTest::TearDown();
    }

    // A file in the program folder for the length of the test.
    QString ProgramFile(const QString& name)
    {
        const QString folder = modFileManagement::ProgramFolder();
        QDir().mkpath(folder);
        const QString f = folder + "/" + name;
        WriteFile(f, "x");
        // The recorded path is what TearDown removes; a file put into the shared folder without
        // this helper would stay there.
        made << f;
        return f;
    }
    QStringList Titles() const
    {
        // The titles keep the order in which the prompts came up, so one comparison checks both
        // which prompts appeared and their sequence.
        QStringList out;
        for (const auto& m : ports_->prompts->shown) out << m.title;
        return out;
    }

    QStringList started;
    QList<QStringList> arguments;
    // This and opens are the answers of the fake starter and opener; a test sets one to false to
    // play a launch that fails.
    bool starts = true;
    QList<QUrl> opened;
    bool opens = true;
    QStringList made;
};

TEST_F(HelpCommands, LabelApplicationMessagesInTheirOrder)
{
    // No setting: the access message alone.
    EXPECT_TRUE(commands::run(toolid::ID_Labels));
    EXPECT_EQ(Titles(), QStringList{"Unable To Access Tagwright Software"});
    EXPECT_EQ(prompts().shown[0].icon, ports::Icon::Critical);
    EXPECT_EQ(prompts().shown[0].text, "There was a problem accessing the Tagwright application.\r\n"
                                       "Please be sure that Tagwright was installed correctly.");

    // A folder without the program: the information first, then not found.
    prompts().shown.clear();
    // PATH names a folder, not the program itself. At this point the folder holds no such program,
    // so the look-up fails after the setting was found.
    settingsstore::SaveSetting("TAVO 6.0", kSection, "PATH", dir_.path());
    commands::run(toolid::ID_Labels);
    EXPECT_EQ(Titles(), (QStringList{"Create Labels", "Tagwright Software Not Found"}));
    EXPECT_EQ(prompts().shown[0].icon, ports::Icon::Information);
    EXPECT_TRUE(prompts().shown[0].text.startsWith("This application creates labels for Velkora Printers.\r\n"
                                                   "Print labels with the PLABEL Sequence Commands.\r\n\r\n"));
    EXPECT_EQ(prompts().shown[1].text, "The application to create labels CANNOT be found.\r\n"
                                       "Tagwright must be installed in order to create labels.\r\n\r\n"
                                       "Please re-install Tagwright to the proper location.\r\n"
                                       "(If Tagwright is currently installed, uninstall first.)");
    EXPECT_TRUE(started.isEmpty());

    // The program there (its name in another case, the folder with a blank):
    // started by its path with exactly "/LBL", after the information alone.
    prompts().shown.clear();
    QDir(dir_.path()).mkpath("Label Maker");
    // The start is expected with exactly this spelling, so the path handed to the starter must
    // carry the name as it stands on the disk, not as the settings key writes it.
    const QString program = dir_.filePath("Label Maker/TW.EXE");
    WriteFile(program, "x");
    settingsstore::SaveSetting("TAVO 6.0", kSection, "PATH", dir_.filePath("Label Maker"));
    commands::run(toolid::ID_Labels);
    EXPECT_EQ(Titles(), QStringList{"Create Labels"});
    EXPECT_EQ(started, QStringList{program});
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_EQ(arguments[0], QStringList{"/LBL"});

    // A program that does not start is reported, not passed over.
    prompts().shown.clear();
    // Only the starter's answer changes. The setting and the program stay from the step above, so
    // the information still comes first and the access message follows it.
    starts = false;
    commands::run(toolid::ID_Labels);
    EXPECT_EQ(Titles(), (QStringList{"Create Labels", "Unable To Access Tagwright Software"}));
}

TEST_F(HelpCommands, HelpFileMissingOrOpened)
{
    commands::run(toolid::ID_Help);
    // The size is asserted because shown[0] is read below.
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().lastText(), "TAVO Help File Not Found");
    EXPECT_EQ(prompts().shown[0].icon, ports::Icon::None);
    EXPECT_EQ(prompts().lastTitle(), ports::applicationTitle());
    EXPECT_TRUE(opened.isEmpty());

    prompts().shown.clear();
    const QString help = ProgramFile("TAVO60.CHM");
    commands::run(toolid::ID_Help);
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(help)});
}

TEST_F(HelpCommands, GuidesAreOpenedByTheirPaths)
{
    const struct {
        QLatin1StringView id;
        const char* file;
    } guides[] = {{toolid::ID_ZEVHelp, "zevguide.pdf"},
                  {toolid::ID_QuickStart, "Quick Start Guide.pdf"},
                  {toolid::ID_AnalyzerGuide, "Analyzer User Guide.pdf"}};
    // Each guide is tried twice, first without its file and then after ProgramFile has made it.
    // The first pass relies on the program folder not holding the guide already.
    for (const auto& g : guides) {
        SCOPED_TRACE(g.file);
        // Missing: the opener's own message, with the viewer's name.
        prompts().shown.clear();
        opened.clear();
        commands::run(QString(g.id));
        EXPECT_EQ(prompts().lastText(),
                  QString("Adobe Acrobat Reader was not found.It is needed in order to view this selection."));
        EXPECT_TRUE(opened.isEmpty());
        const QString f = ProgramFile(g.file);
        prompts().shown.clear();
        commands::run(QString(g.id));
        EXPECT_TRUE(prompts().shown.isEmpty());
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(f)});
    }
}

TEST_F(HelpCommands, NotesFolderAndWebSiteGoToTheOpener)
{
    commands::run(toolid::ID_ApplicationNotes);
    EXPECT_EQ(prompts().lastText(), "Path not found");
    EXPECT_TRUE(opened.isEmpty());
    // The throwaway file makes sure that the program folder exists and yields its absolute path;
    // TearDown removes the file.
    const QString notes = QFileInfo(ProgramFile("x")).absolutePath() + "/Application Notes";
    QDir().mkpath(notes);
    prompts().shown.clear();
    commands::run(toolid::ID_ApplicationNotes);
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(notes)});
    // The list of made paths is cleaned up with QFile::remove, which does not delete a folder, so
    // the test removes this one itself.
    QDir(notes).removeRecursively();

    opened.clear();
    commands::run(toolid::ID_WebSite);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(shell::MakerWebAddress))});
    EXPECT_TRUE(prompts().shown.isEmpty());
    opens = false;
    commands::run(toolid::ID_WebSite);
    // The expected text is built by OpenDocumentMessage itself, so this checks which code and
    // viewer name are passed, not the wording.
    EXPECT_EQ(prompts().lastText(), shell::OpenDocumentMessage(31, "Internet Explorer 5.0"));
}

TEST_F(HelpCommands, AutoGenAsksUnlessTheTutorialRuns)
{
    CNetList* main = AddNetlist("MAIN");
    auto* fixture = main->FixtureTable.get();
    // Puts a single row back with OLD in column 1 as a marker: OLD still there means the table was
    // kept, J1 means it was generated from the connector.
    const auto setRows = [&] {
        fixture->ReDimGrid(1, fixture->gridColumns);
        fixture->gridarray.SetValue(1, 0, "9-009");
        fixture->gridarray.SetValue(1, 1, "OLD");
        fixture->gridarray.SetValue(1, 2, "1");
    };
    // One connector of two pins.
    main->ConnectorTable->ReDimGrid(1, main->ConnectorTable->gridColumns);
    main->ConnectorTable->gridarray.SetValue(1, 0, "J1");
    // The pin count of 2 has to agree with the two rows that the loop below writes to the pin
    // table.
    main->ConnectorTable->gridarray.SetValue(1, 1, 2);
    main->PinTable->ReDimGrid(2, main->PinTable->gridColumns);
    for (int r = 1; r <= 2; ++r) {
        main->PinTable->gridarray.SetValue(r, 0, "J1");
        main->PinTable->gridarray.SetValue(r, 1, QString::number(r));
    }
    modGlobals::g().ParamList->SetVal("AutoStartTestPoint", "0-000");
    ASSERT_NE(core::autoGenCommand(), nullptr);

    setRows();
    // The answer is queued before the click, since the question is asked and answered inside that
    // call.
    prompts().answers.enqueue(ports::Answer::Cancel);
    core::autoGenCommand()->mnuAutoGen_Click();
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_EQ(prompts().shown[0].text, "***WARNING*** - The contents of the Fixture Table Will Be Lost!\r\n"
                                       "Auto Generate the Fixture Table?");
    EXPECT_EQ(prompts().shown[0].buttons, ports::Buttons::OKCancel);
    EXPECT_EQ(prompts().shown[0].icon, ports::Icon::None);
    EXPECT_EQ(fixture->gridarray.Value(1, 1).toString(), "OLD");

    prompts().answers.enqueue(ports::Answer::OK);
    core::autoGenCommand()->mnuAutoGen_Click();
    EXPECT_NE(fixture->gridarray.Value(1, 1).toString(), "OLD");
    EXPECT_EQ(fixture->gridarray.Value(1, 1).toString(), "J1");

    setRows();
    prompts().shown.clear();
    // No answer is queued for this round: with the flag set the table goes from OLD to J1 without
    // a prompt.
    core::state().TutorialActive = true;
    core::autoGenCommand()->mnuAutoGen_Click();
    EXPECT_TRUE(prompts().shown.isEmpty());
    EXPECT_EQ(fixture->gridarray.Value(1, 1).toString(), "J1");
}

}  // namespace
