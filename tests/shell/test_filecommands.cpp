// The file commands as a user meets them: New from a template, Save, Save As,
// Close, Open, the command-line open, the save question and the lock file.
#include "mainwindow_fixture.h"
#include "programfile/RecordStream.h"
#include "shell/frmFileInUse.h"
#include "shell/modNetlistTabs.h"
#include "support/filetimes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace shelltest;

namespace {

class FileCommands : public MainWindowTest {};

TEST_F(FileCommands, NewSaveCloseReopenQuit)
{
    auto& g = modGlobals::g();
    NewProgram("Harness.tvf");
    EXPECT_TRUE(Exists("Programs/Harness.tvf"));
    EXPECT_TRUE(Exists("Programs/Harness.lck"));
    EXPECT_EQ(g.LockedFilePath, path("Programs/Harness.tvf"));
    EXPECT_EQ(main->windowTitle(), QString("Velkora TAVO 6.0 - Harness.tvf"));
    EXPECT_TRUE(tools->Enabled("ID_Close"));
    EXPECT_FALSE(tools->Enabled("ID_Save"));

    EditMessage("FIRST MESSAGE");
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    main->MainToolbars_ToolClick("ID_Save");
    EXPECT_FALSE(g.DataChanged);
    EXPECT_FALSE(tools->Enabled("ID_Save"));

    main->MainToolbars_ToolClick("ID_Close");
    EXPECT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(Exists("Programs/Harness.lck"));
    EXPECT_FALSE(tools->Enabled("ID_Close"));
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();

    main->CommandLine = "  " + path("Programs/Harness.tvf") + " ";
    main->Timer2_Timer();
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(Exists("Programs/Harness.lck"));
    EXPECT_EQ(Messages(), QStringList{"FIRST MESSAGE"});
    EXPECT_EQ(modGlobals::StatusPanelText(2), path("Programs/Harness.tvf"));

    EXPECT_FALSE(main->MDIForm_QueryUnload());
    main->MDIForm_Unload();
    EXPECT_FALSE(Exists("Programs/Harness.lck"));
}

TEST_F(FileCommands, TheSaveQuestionAndItsAnswers)
{
    struct Case {
        const char* name;
        ports::Answer answer;
        int result;
        bool written;
    };
    const Case cases[] = {{"Yes saves", ports::Answer::Yes, 6, true},
                          {"No", ports::Answer::No, 7, false},
                          {"Cancel", ports::Answer::Cancel, 2, false}};
    NewProgram("Q.tvf");
    for (const Case& c : cases) {
        EditMessage(c.name);
        const QByteArray before = ReadFile(path("Programs/Q.tvf"));
        prompts().shown.clear();
        prompts().answers.enqueue(c.answer);
        bool saveAs = false;
        EXPECT_EQ(main->QuerySaveChanges(true, saveAs, false), c.result) << c.name;
        ASSERT_EQ(prompts().shown.size(), 1) << c.name;
        EXPECT_EQ(prompts().shown[0].text, QString("Save Changes to ''Q'' ?"));
        EXPECT_EQ(prompts().shown[0].buttons, ports::Buttons::YesNoCancel);
        EXPECT_EQ(ReadFile(path("Programs/Q.tvf")) != before, c.written) << c.name;
    }
    // Nothing changed: nothing asked; no program: 0.
    modGlobals::SetDataChanged(false);
    bool saveAs = false;
    prompts().shown.clear();
    EXPECT_EQ(main->QuerySaveChanges(true, saveAs, false), 7);
    EXPECT_TRUE(prompts().shown.isEmpty());
    main->MainToolbars_ToolClick("ID_Close");
    EXPECT_EQ(main->QuerySaveChanges(true, saveAs, false), 0);
}

TEST_F(FileCommands, AFailedWriteAnswersCancelAndKeepsTheProgram)
{
    auto& g = modGlobals::g();
    NewProgram("W.tvf");
    EditMessage("UNSAVED");
    shell::fileOps().WriteProgramFile = [](QString&) { return 7; };
    prompts().answers.enqueue(ports::Answer::Yes);
    main->MainToolbars_ToolClick("ID_Close");
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    EXPECT_TRUE(Exists("Programs/W.lck"));
    EXPECT_EQ(Messages(), QStringList{"UNSAVED"});
}

TEST_F(FileCommands, SaveAsCancelledOrRefusedKeepsEveryEdit)
{
    auto& g = modGlobals::g();
    NewProgram("A.tvf");
    EditMessage("KEEP ME");
    WriteFile(path("Programs/Exists.tvf"), "old");
    QDir(dir_.path()).mkpath("Programs/with.dot");
    struct Case {
        const char* name;
        QString chosen;
        QList<ports::Answer> answers;
    };
    const Case cases[] = {{"Cancel in the dialog", QString(), {}},
                          {"overwrite refused", path("Programs/Exists.tvf"), {ports::Answer::Cancel}},
                          {"no extension in a dotted folder", path("Programs/with.dot/name"), {}}};
    for (const Case& c : cases) {
        prompts().fileNames.enqueue(c.chosen);
        for (ports::Answer a : c.answers) prompts().answers.enqueue(a);
        EXPECT_EQ(main->SaveAsCommand(false), 2) << c.name;
        EXPECT_EQ(Messages(), QStringList{"KEEP ME"}) << c.name;
        EXPECT_TRUE(g.DataChanged) << c.name;
        EXPECT_EQ(g.ProgramFilePath, path("Programs/A.tvf")) << c.name;
        EXPECT_EQ(g.LockedFilePath, path("Programs/A.tvf")) << c.name;
        EXPECT_TRUE(Exists("Programs/A.lck")) << c.name;
    }
    EXPECT_EQ(ReadFile(path("Programs/Exists.tvf")), QByteArray("old"));
    EXPECT_FALSE(Exists("Programs/with.dot/name"));
}

TEST_F(FileCommands, SaveAsWithAFailingWriteKeepsEveryEditNameAndLock)
{
    auto& g = modGlobals::g();
    NewProgram("B.tvf");
    EditMessage("STILL HERE");
    prompts().fileNames.enqueue(path("Programs/missing/folder/New.tvf"));
    EXPECT_EQ(main->SaveAsCommand(false), 2);
    EXPECT_TRUE(prompts().lastTitle().contains("Abort File Write")) << prompts().lastText().toStdString();
    EXPECT_EQ(Messages(), QStringList{"STILL HERE"});
    EXPECT_EQ(g.ProgramFilePath, path("Programs/B.tvf"));
    EXPECT_EQ(g.LockedFilePath, path("Programs/B.tvf"));
    EXPECT_TRUE(Exists("Programs/B.lck"));
    EXPECT_TRUE(tools->Enabled("ID_Save"));
    EXPECT_TRUE(g.ProgramOpen);
}

TEST_F(FileCommands, SaveAsMovesTheLockAndReadsTheProgramBack)
{
    auto& g = modGlobals::g();
    NewProgram("C.tvf");
    EditMessage("CARRIED");
    prompts().fileNames.enqueue(path("Programs/D.zev"));
    EXPECT_EQ(main->SaveAsCommand(false), 6);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/D.zev"));
    EXPECT_FALSE(Exists("Programs/C.lck"));
    EXPECT_TRUE(Exists("Programs/D.lck"));
    EXPECT_EQ(Messages(), QStringList{"CARRIED"});
    EXPECT_FALSE(g.DataChanged);
    EXPECT_TRUE(tools->Enabled("ID_ZEVTestCompile"));
    EXPECT_FALSE(tools->Enabled("ID_Compile"));

    // Back to ".tvf" from a ZEV program: the loss of ZEV data is asked first.
    prompts().fileNames.enqueue(path("Programs/E.tvf"));
    prompts().answers.enqueue(ports::Answer::Cancel);
    EXPECT_EQ(main->SaveAsCommand(false), 2);
    EXPECT_EQ(prompts().lastTitle(), QString("ZEV Data Will Be Lost - Continue Save?"));
    EXPECT_FALSE(Exists("Programs/E.tvf"));
}

TEST_F(FileCommands, SaveAsTemplateReleasesTheLockAndWritesNone)
{
    auto& g = modGlobals::g();
    NewProgram("T.tvf");
    prompts().fileNames.enqueue(path("Templates/Mine.tvt"));
    EXPECT_EQ(main->SaveAsCommand(true), 6);
    EXPECT_EQ(prompts().fileDialogs.last().title, QString("Save As Template"));
    EXPECT_EQ(prompts().fileDialogs.last().directory, path("Templates"));
    EXPECT_TRUE(Exists("Templates/Mine.tvt"));
    EXPECT_FALSE(Exists("Programs/T.lck"));
    EXPECT_FALSE(Exists("Templates/Mine.lck"));
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

// A template is written as ".tvt" only: a ".zev" or ".tvf" typed in the
// template dialog would become a program in the templates folder that New
// never lists, open there without a lock. It is refused before anything is
// written; the program stays open under its name and lock, with its edit.
TEST_F(FileCommands, SaveAsTemplateUnderAProgramExtensionIsRefused)
{
    auto& g = modGlobals::g();
    NewProgram("Kept.tvf");
    EditMessage("MINE");
    for (const char* name : {"Templates/Mine.zev", "Templates/Mine.tvf"}) {
        SCOPED_TRACE(name);
        prompts().shown.clear();
        prompts().fileNames.enqueue(path(name));
        main->MainToolbars_ToolClick("ID_SaveAsTemplate");
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_TRUE(prompts().lastText().startsWith("Invalid file extention - ."));
        EXPECT_TRUE(prompts().lastText().endsWith("A template is saved as .tvt."));
        EXPECT_FALSE(Exists(name));
        EXPECT_TRUE(g.ProgramOpen);
        EXPECT_EQ(g.ProgramFilePath, path("Programs/Kept.tvf"));
        EXPECT_EQ(g.LockedFilePath, path("Programs/Kept.tvf"));
        EXPECT_TRUE(Exists("Programs/Kept.lck"));
        EXPECT_EQ(Messages(), QStringList{"MINE"});
        EXPECT_TRUE(tools->Enabled("ID_Save"));
    }
}

TEST_F(FileCommands, NewWithAMissingTemplateLeavesTheProgramAlone)
{
    auto& g = modGlobals::g();
    NewProgram("Keep.tvf");
    EditMessage("MINE");
    prompts().answers.enqueue(ports::Answer::No);  // the save question
    prompts().fileNames.enqueue(path("Templates/gone.tvt"));
    const int dialogs = int(prompts().fileDialogs.size());
    main->MainToolbars_ToolClick("ID_New");
    EXPECT_EQ(prompts().lastText(), path("Templates/gone.tvt") + " not found");
    EXPECT_EQ(prompts().lastTitle(), QString("Abort Operation"));
    EXPECT_EQ(prompts().fileDialogs.size(), dialogs + 1);  // no name dialog
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Keep.tvf"));
    EXPECT_EQ(Messages(), QStringList{"MINE"});
    EXPECT_TRUE(Exists("Programs/Keep.lck"));
}

TEST_F(FileCommands, NewWithTheNameDialogCancelledClosesTheNewProgram)
{
    auto& g = modGlobals::g();
    prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
    prompts().fileNames.enqueue(QString());
    main->MainToolbars_ToolClick("ID_New");
    EXPECT_EQ(prompts().fileDialogs.last().title, QString("Save As"));
    EXPECT_TRUE(prompts().fileDialogs.last().fileName.isEmpty());
    EXPECT_FALSE(g.ProgramOpen);
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
    EXPECT_FALSE(tools->Enabled("ID_Close"));
}

TEST_F(FileCommands, OpenOfALockedProgram)
{
    auto& g = modGlobals::g();
    NewProgram("Mine.tvf");
    NewProgram("Theirs.tvf");  // leaves Mine.tvf on disk
    main->MainToolbars_ToolClick("ID_Close");
    NewProgram("Mine2.tvf");
    const QByteArray foreign = "\"OTHER-PC\"\r\n\"01/02/26 3:04:05 PM\"\r\n";
    WriteFile(path("Programs/Theirs.lck"), foreign);

    // Cancel: the program open so far and both locks stay as they were.
    int asked = 0;
    shell::fileOps().FileInUse = [&](const QString&) {
        ++asked;
        return true;
    };
    prompts().fileNames.enqueue(path("Programs/Theirs.tvf"));
    main->MainToolbars_ToolClick("ID_Open");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Mine2.tvf"));
    EXPECT_EQ(g.LockedFilePath, path("Programs/Mine2.tvf"));
    EXPECT_TRUE(Exists("Programs/Mine2.lck"));
    EXPECT_EQ(ReadFile(path("Programs/Theirs.lck")), foreign);

    // Open Anyway: our old lock goes, the found one is replaced by ours.
    shell::fileOps().FileInUse = [&](const QString&) {
        ++asked;
        return false;
    };
    prompts().fileNames.enqueue(path("Programs/Theirs.tvf"));
    main->MainToolbars_ToolClick("ID_Open");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Theirs.tvf"));
    EXPECT_FALSE(Exists("Programs/Mine2.lck"));
    EXPECT_NE(ReadFile(path("Programs/Theirs.lck")), foreign);

    // Reopening the program we hold asks nothing and keeps our lock.
    prompts().fileNames.enqueue(path("Programs/Theirs.tvf"));
    main->MainToolbars_ToolClick("ID_Open");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Exists("Programs/Theirs.lck"));
    EXPECT_EQ(g.LockedFilePath, path("Programs/Theirs.tvf"));
}

// The conversion notice answered "Convert Now".
class ConvertingPort : public shell::NetlistTabsPort {
public:
    bool ShowOldZEVNotice() override
    {
        ++notices;
        return true;
    }
    int notices = 0;
};

TEST_F(FileCommands, AnOlderTemplateIsConvertedToZevWithoutAskingForAName)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Programs/Old.tvt"));
    auto port = std::make_shared<ConvertingPort>();
    programfile::installShell(port);

    prompts().fileNames.enqueue(path("Programs/Old.tvt"));
    main->MainToolbars_ToolClick("ID_Open");
    EXPECT_EQ(port->notices, 1);
    // Only the Open dialog was shown: the converted program was saved under
    // the same name as ".zev" and opened from there.
    ASSERT_EQ(prompts().fileDialogs.size(), 1);
    EXPECT_EQ(prompts().fileDialogs[0].title, QString("Open"));
    EXPECT_TRUE(Exists("Programs/Old.zev"));
    EXPECT_TRUE(Exists("Backups/Old.tvt"));
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.zev"));
    EXPECT_FALSE(g.ConvertOldZEVFile);
    EXPECT_EQ(g.MainNetlist->SequenceTable->gridarray.Value(1, 1).toString(), QString("PBEGIN"));
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();
}

// The copy of the file as it was, put into the backup folder before it is
// converted, keeps an older backup of its name: it takes a free name, which
// the user is told, whether the file is opened by File > Open or from the
// command line. The copy keeps the file's modification time. A copy that
// cannot be made is named; the file stays where it was.
TEST_F(FileCommands, TheBackupOfAConvertedFileKeepsAnOlderBackupOfItsName)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Programs/Old.tvt"));
    const QByteArray older = ReadFile(path("Programs/Old.tvt"));
    // 2 March 2001, a moment no copy made now has.
    const testsupport::FileTime made{983500000LL, 123456789L};
    ASSERT_TRUE(testsupport::SetModifiedAt(path("Programs/Old.tvt"), made));
    programfile::installShell(std::make_shared<ConvertingPort>());

    // The first backup takes the file's own name and says nothing.
    prompts().fileNames.enqueue(path("Programs/Old.tvt"));
    main->MainToolbars_ToolClick("ID_Open");
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.zev"));
    EXPECT_EQ(ReadFile(path("Backups/Old.tvt")), older);
    EXPECT_EQ(testsupport::ModifiedAt(path("Backups/Old.tvt")), made);
    EXPECT_TRUE(prompts().shown.isEmpty()) << prompts().lastText().toStdString();

    const std::pair<const char*, std::function<void()>> roads[] = {
        {"File > Open",
         [this] {
             prompts().fileNames.enqueue(path("Programs/Old.tvt"));
             main->MainToolbars_ToolClick("ID_Open");
         }},
        {"the command line",
         [this] {
             main->CommandLine = path("Programs/Old.tvt");
             main->Timer2_Timer();
         }},
    };
    int number = 2;
    for (const auto& [name, open] : roads) {
        SCOPED_TRACE(name);
        main->MainToolbars_ToolClick("ID_Close");
        ASSERT_FALSE(g.ProgramOpen);
        ASSERT_TRUE(QFile::remove(path("Programs/Old.zev")));
        prompts().shown.clear();
        open();
        ASSERT_TRUE(g.ProgramOpen);
        EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.zev"));
        const QString backup = QString("Old (%1).tvt").arg(number++);
        EXPECT_EQ(ReadFile(path("Backups/" + backup)), older);
        EXPECT_EQ(testsupport::ModifiedAt(path("Backups/" + backup)), made);
        EXPECT_EQ(ReadFile(path("Backups/Old.tvt")), older);
        ASSERT_EQ(prompts().shown.size(), 1);
        EXPECT_EQ(prompts().lastText(), "Old.tvt was copied to the backup folder " + path("Backups") + " as " + backup);
    }
    EXPECT_EQ(QDir(path("Backups")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Old (2).tvt", "Old (3).tvt", "Old.tvt"}));

    // No backup folder can be made: the user is told, and the older file
    // stays beside the ".zev" written.
    main->MainToolbars_ToolClick("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    ASSERT_TRUE(QFile::remove(path("Programs/Old.zev")));
    ASSERT_TRUE(QDir(path("Backups")).removeRecursively());
    WriteFile(path("Backups"), "a file, not a folder");
    prompts().shown.clear();
    prompts().fileNames.enqueue(path("Programs/Old.tvt"));
    main->MainToolbars_ToolClick("ID_Open");
    ASSERT_EQ(prompts().shown.size(), 1);
    EXPECT_TRUE(prompts().lastText().startsWith("Old.tvt could not be copied to the backup folder " + path("Backups")))
        << prompts().lastText().toStdString();
    EXPECT_TRUE(prompts().lastText().endsWith("; it stays where it is"));
    ASSERT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.zev"));
    EXPECT_EQ(ReadFile(path("Programs/Old.tvt")), older);
}

// The converted file is named without asking; when another instance holds
// that program, the user is told who holds it and nothing of theirs is
// written over or unlocked. The older file stays open as it was.
TEST_F(FileCommands, AnOlderTemplateIsNotConvertedOverAProgramAnotherInstanceHolds)
{
    auto& g = modGlobals::g();
    WriteOlderProgram(path("Programs/Old.tvt"));
    const QByteArray theirs = "their saved work";
    const QByteArray foreign = "\"OTHER-PC\"\r\n\"01/02/26 3:04:05 PM\"\r\n";
    WriteFile(path("Programs/Old.zev"), theirs);
    WriteFile(path("Programs/Old.lck"), foreign);
    auto port = std::make_shared<ConvertingPort>();
    programfile::installShell(port);

    QString shownName;
    auto* timer = new QTimer(main.get());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&shownName, timer] {
        auto* d = qobject_cast<frmFileInUse*>(QApplication::activeModalWidget());
        if (!d) return;
        timer->stop();
        timer->deleteLater();
        shownName = d->lblFilename->text();
        d->cmdCancel->click();
    });
    timer->start();
    prompts().fileNames.enqueue(path("Programs/Old.tvt"));
    main->MainToolbars_ToolClick("ID_Open");

    EXPECT_EQ(shownName, "Old.zev is locked for editing.");
    EXPECT_EQ(ReadFile(path("Programs/Old.zev")), theirs);
    EXPECT_EQ(ReadFile(path("Programs/Old.lck")), foreign);
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_EQ(g.ProgramFilePath, path("Programs/Old.tvt"));
    EXPECT_FALSE(g.ConvertOldZEVFile);
    main->MDIForm_Unload();
    EXPECT_EQ(ReadFile(path("Programs/Old.lck")), foreign);
}

TEST_F(FileCommands, AFailedReadDeletesTheLockWrittenForIt)
{
    auto& g = modGlobals::g();
    WriteFile(path("Programs/Broken.tvf"), "this is not a program file");
    prompts().fileNames.enqueue(path("Programs/Broken.tvf"));
    main->MainToolbars_ToolClick("ID_Open");
    EXPECT_FALSE(g.ProgramOpen);
    EXPECT_FALSE(Exists("Programs/Broken.lck"));
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

// Another instance holds the program the user names in Save As (its lock
// file is there and not ours): the dialog tells who holds it and since when,
// offers no way to write over it, and nothing is written; the program open
// here keeps its name, lock and edits. The other instance's lock outlives
// this instance's exit.
TEST_F(FileCommands, SaveAsOntoAProgramAnotherInstanceHolds)
{
    auto& g = modGlobals::g();
    NewProgram("Mine.tvf");
    EditMessage("MINE");
    const QByteArray theirs = "their saved work";
    const QByteArray foreign = "\"OTHER-PC\"\r\n\"01/02/26 3:04:05 PM\"\r\n";
    WriteFile(path("Programs/Theirs.tvf"), theirs);
    WriteFile(path("Programs/Theirs.lck"), foreign);

    // What the file-in-use dialog shows once it is on screen; then Cancel.
    QStringList shown;
    auto answerCancel = [this, &shown] {
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&shown, timer] {
            auto* d = qobject_cast<frmFileInUse*>(QApplication::activeModalWidget());
            if (!d) return;
            timer->stop();
            timer->deleteLater();
            shown << d->windowTitle() << d->lblFilename->text() << d->lblUser->text() << d->lblDate->text()
                  << d->lblMsg->text() << (d->cmdOpen->isVisible() ? "Open Anyway offered" : "no Open Anyway");
            d->cmdCancel->click();
        });
        timer->start();
    };

    const struct {
        const char* name;
        const char* chosen;
        const char* lockedName;  // the name line's file
    } refused[] = {{"the held program", "Programs/Theirs.tvf", "Theirs.tvf"},
                   {"another kind of file sharing its lock", "Programs/Theirs.zev", "Theirs.zev"}};
    for (const auto& c : refused) {
        shown.clear();
        prompts().shown.clear();
        prompts().fileNames.enqueue(path(c.chosen));
        answerCancel();
        EXPECT_EQ(main->SaveAsCommand(false), 2) << c.name;
        EXPECT_EQ(shown, (QStringList{"File In Use", QString(c.lockedName) + " is locked for editing.",
                                      "   User: OTHER-PC", "   On: 1/2/26 3:04:05 PM",
                                      "Select 'Cancel' then save under another name.", "no Open Anyway"}))
            << c.name;
        EXPECT_TRUE(prompts().shown.isEmpty()) << c.name << ": " << prompts().lastText().toStdString();
        EXPECT_EQ(ReadFile(path("Programs/Theirs.tvf")), theirs) << c.name;
        EXPECT_FALSE(Exists("Programs/Theirs.zev")) << c.name;
        EXPECT_EQ(ReadFile(path("Programs/Theirs.lck")), foreign) << c.name;
        EXPECT_EQ(g.ProgramFilePath, path("Programs/Mine.tvf")) << c.name;
        EXPECT_EQ(g.LockedFilePath, path("Programs/Mine.tvf")) << c.name;
        EXPECT_TRUE(Exists("Programs/Mine.lck")) << c.name;
        EXPECT_EQ(Messages(), QStringList{"MINE"}) << c.name;
        EXPECT_TRUE(g.DataChanged) << c.name;
    }

    // A name whose lock is our own, and a template (templates carry no lock),
    // are saved as before.
    prompts().fileNames.enqueue(path("Programs/Mine.zev"));
    EXPECT_EQ(main->SaveAsCommand(false), 6);
    EXPECT_EQ(g.LockedFilePath, path("Programs/Mine.zev"));
    prompts().fileNames.enqueue(path("Programs/Theirs.tvt"));
    EXPECT_EQ(main->SaveAsCommand(true), 6);
    EXPECT_TRUE(Exists("Programs/Theirs.tvt"));
    EXPECT_EQ(ReadFile(path("Programs/Theirs.lck")), foreign);

    // A new program named after the held one is not written either; the
    // advice says what Cancel does on this path: the new program goes.
    prompts().fileNames.enqueue(path("Templates/tavo_def.tvt"));
    prompts().fileNames.enqueue(path("Programs/Theirs.tvf"));
    shown.clear();
    answerCancel();
    main->MainToolbars_ToolClick("ID_New");
    EXPECT_EQ(shown.value(1), "Theirs.tvf is locked for editing.");
    EXPECT_EQ(shown.value(4), "Select 'Cancel' to close the new program without saving it,\r\n"
                              "then choose File > New again and save it under another name.");
    EXPECT_EQ(shown.value(5), "no Open Anyway");
    EXPECT_FALSE(g.ProgramOpen);
    EXPECT_EQ(ReadFile(path("Programs/Theirs.tvf")), theirs);

    EXPECT_FALSE(main->MDIForm_QueryUnload());
    main->MDIForm_Unload();
    EXPECT_EQ(ReadFile(path("Programs/Theirs.lck")), foreign);
    EXPECT_EQ(ReadFile(path("Programs/Theirs.tvf")), theirs);
}

TEST_F(FileCommands, CancelledOpenKeepsTheCompiledProgram)
{
    NewProgram("K.tvf");
    WriteFile(path("Programs/K.bin"), "compiled");
    main->MainToolbars_ToolClick("ID_Open");  // no file chosen
    EXPECT_TRUE(Exists("Programs/K.bin"));
    EXPECT_TRUE(modGlobals::g().ProgramOpen);
}

TEST_F(FileCommands, CommandLineNamesAMissingFile)
{
    main->CommandLine = path("Programs/None.tvf");
    main->Timer2_Timer();
    EXPECT_EQ(prompts().lastText(), path("Programs/None.tvf") + " not found");
    EXPECT_FALSE(modGlobals::g().ProgramOpen);
    // A folder that does not exist: nothing at all.
    prompts().shown.clear();
    main->CommandLine = path("NoFolder/None.tvf");
    main->Timer2_Timer();
    EXPECT_TRUE(prompts().shown.isEmpty());
}

TEST_F(FileCommands, ExitCancelledKeepsEverything)
{
    auto& g = modGlobals::g();
    NewProgram("X.tvf");
    EditMessage("DIRTY");
    prompts().answers.enqueue(ports::Answer::Cancel);
    EXPECT_TRUE(main->MDIForm_QueryUnload());
    EXPECT_TRUE(g.ProgramOpen);
    EXPECT_TRUE(Exists("Programs/X.lck"));
    EXPECT_EQ(g.LockedFilePath, path("Programs/X.tvf"));
}

// The shut-down removes this instance's lock; files beside the program that
// it did not write (another instance's compiled program, a design file)
// stay.
TEST_F(FileCommands, ShutDownRemovesTheLockAndStoresSettings)
{
    NewProgram("S.tvf");
    WriteFile(path("Programs/S.bin"), "compiled");
    WriteFile(path("Programs/S.dgn"), "design");
    EXPECT_FALSE(main->MDIForm_QueryUnload());
    main->MDIForm_Unload();
    EXPECT_EQ(ReadFile(path("Programs/S.bin")), "compiled");
    EXPECT_EQ(ReadFile(path("Programs/S.dgn")), "design");
    EXPECT_FALSE(Exists("Programs/S.lck"));
    EXPECT_TRUE(Exists("Programs/S.tvf"));
    EXPECT_EQ(settingsstore::GetSetting("TAVO 6.0", "Toolbars", "TlbrTextState"), QString("2"));
    EXPECT_TRUE(settingsstore::HasSetting("TAVO 6.0", "Default Settings", "Main Form Left"));
    EXPECT_TRUE(QFileInfo::exists(settingsstore::settingsFolder() + "/TAVO.atb"));
    EXPECT_EQ(modGlobals::g().NetlistCollection.Count(), 0);
}

}  // namespace
