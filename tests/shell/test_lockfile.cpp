// The lock file beside an open program and the file-in-use dialog.
#include "shell_support.h"
#include "platform/savefile.h"
#include "shell/LockFile.h"
#include "shell/frmFileInUse.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

// Drives the lock functions and the file-in-use dialog over real files. A lock is a .lck file
// beside the program, with the computer name and the date as two quoted lines. LockedFilePath in
// the global state names the program that this instance holds; the tests set it after
// CreateLockFile, and DeleteLockFile removes a lock only if both that path and the file's content
// show it to be ours. The dialog displays the fields of a lock found beside a program, and its
// Open Anyway gives up the lock held so far.
class LockFile : public ShellTest {};

TEST_F(LockFile, ContentBytesWithThePinnedLocale)
{
    // A fixed locale keeps the expected bytes independent of the settings of the machine that runs
    // the test.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* name;
        QString computer;
        QDateTime when;
        QByteArray bytes;
    };
    // For example, 21:07:02 on 4 March 2005 becomes 03/04/05 9:07:02 PM: month and day are padded
    // to two digits, the hour is not, and hour 0 is written as 12 AM.
    const Case cases[] = {
        {"morning", "BENCH-PC", QDateTime(QDate(2026, 12, 11), QTime(5, 43, 7)),
         "\"BENCH-PC\"\r\n\"12/11/26 5:43:07 AM\"\r\n"},
        {"afternoon, two-digit hour", "PC-12", QDateTime(QDate(2005, 3, 4), QTime(21, 7, 2)),
         "\"PC-12\"\r\n\"03/04/05 9:07:02 PM\"\r\n"},
        {"midnight and noon are 12", "A", QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0)),
         "\"A\"\r\n\"01/02/01 12:00:00 AM\"\r\n"},
        {"no computer name", "", QDateTime(QDate(2026, 7, 1), QTime(12, 30, 0)), "\"\"\r\n\"07/01/26 12:30:00 PM\"\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(modGlobals::LockFileContent(c.computer, c.when, us), c.bytes) << c.name;
}

TEST_F(LockFile, NameDropsTheLastExtension)
{
    EXPECT_EQ(modGlobals::LockFileName("/data/Harness1.tvf"), QString("/data/Harness1.lck"));
    // Programs that differ only in their extension share one lock file.
    EXPECT_EQ(modGlobals::LockFileName("/data/Plant.tvt"), modGlobals::LockFileName("/data/Plant.tvf"));
    EXPECT_EQ(modGlobals::LockFileName("/data/NODOT"), QString("/data/NODOT.lck"));
}

TEST_F(LockFile, ComputerNameFitsFifteenCharacters)
{
    EXPECT_LE(modGlobals::ComputerName().size(), 15);
}

TEST_F(LockFile, CreateThenDeleteOnlyOurOwn)
{
    auto& g = modGlobals::g();
    const QString prog = path("P.tvf");
    modGlobals::CreateLockFile(prog);
    g.LockedFilePath = prog;
    const QByteArray bytes = ReadFile(path("P.lck"));
    EXPECT_TRUE(bytes.startsWith('"'));
    EXPECT_TRUE(bytes.endsWith("\"\r\n"));
    EXPECT_TRUE(modGlobals::OwnsLockFile(prog));

    // A lock of another program is not ours: left alone.
    WriteFile(path("Other.lck"), "\"X\"\r\n\"01/01/26 1:00:00 AM\"\r\n");
    // The path given differs from LockedFilePath, so neither the file nor the record of our own
    // lock may change.
    modGlobals::DeleteLockFile(path("Other.tvf"));
    EXPECT_TRUE(QFileInfo::exists(path("Other.lck")));
    EXPECT_EQ(g.LockedFilePath, prog);

    modGlobals::DeleteLockFile(prog);
    EXPECT_FALSE(QFileInfo::exists(path("P.lck")));
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

TEST_F(LockFile, ALockTakenOverByAnotherInstanceIsNotDeleted)
{
    auto& g = modGlobals::g();
    const QString prog = path("P.tvf");
    modGlobals::CreateLockFile(prog);
    g.LockedFilePath = prog;
    // The name stays the same and only the content changes, so ownership cannot be decided from
    // the recorded path alone.
    WriteFile(path("P.lck"), "\"OTHER-PC\"\r\n\"01/01/26 1:00:00 AM\"\r\n");  // "Open Anyway" elsewhere
    EXPECT_FALSE(modGlobals::OwnsLockFile(prog));
    modGlobals::DeleteLockFile(prog);
    EXPECT_TRUE(QFileInfo::exists(path("P.lck")));
    // The record is cleared although the file stays: the lock now belongs to the other instance,
    // and there is nothing left for this one to release.
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

TEST_F(LockFile, AMissingFileCountsAsDeleted)
{
    auto& g = modGlobals::g();
    // The path is recorded without a lock being created, so the deletion finds no file and still
    // has to clear the record.
    g.LockedFilePath = path("Gone.tvf");
    modGlobals::DeleteLockFile(g.LockedFilePath);
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

TEST_F(LockFile, ALockThatCannotBeWrittenIsReported)
{
    EXPECT_THROW(modGlobals::CreateLockFile(path("no/such/folder/P.tvf")), modGlobals::LockFileError);
}

TEST_F(LockFile, ALockThatCannotBeWrittenWholeIsReportedAndNotLeft)
{
    for (int failing : {1, 2}) {  // the write, the commit
        SCOPED_TRACE(failing);
        // The argument picks the operation that fails, 1 for the write and 2 for the commit. The 0
        // below switches the failure off again, so that it does not reach later file operations.
        savefile::testing::FailOperation(failing);
        EXPECT_THROW(modGlobals::CreateLockFile(path("P.tvf")), modGlobals::LockFileError);
        savefile::testing::FailOperation(0);
        // A partial file left here would make the program look locked although the caller was told
        // that locking failed.
        EXPECT_FALSE(QFileInfo::exists(path("P.lck")));
    }
}

TEST_F(LockFile, ReadingBackTheFields)
{
    WriteFile(path("R.lck"), "\"PC-12\"\r\n\"03/04/05 9:07:02 AM\"\r\n");
    const auto info = modGlobals::ReadLockFile(path("R.tvf"));
    EXPECT_TRUE(info.readable);
    EXPECT_EQ(info.user, QString("PC-12"));
    EXPECT_EQ(info.date, QString("03/04/05 9:07:02 AM"));

    // The date line is missing, so the lock does not count as readable. A missing file gives the
    // same result and no exception.
    WriteFile(path("Short.lck"), "\"ONLY-ONE\"\r\n");
    EXPECT_FALSE(modGlobals::ReadLockFile(path("Short.tvf")).readable);
    EXPECT_FALSE(modGlobals::ReadLockFile(path("Missing.tvf")).readable);
}

class FileInUse : public ShellTest {};

TEST_F(FileInUse, ShowsWhoHoldsTheProgram)
{
    WriteFile(path("CABLE1.lck"), "\"PC-12\"\r\n\"03/04/05 9:07:02 AM\"\r\n");
    // The dialog gets the path of the program, not of the lock; CABLE1.TVF leads to CABLE1.lck.
    frmFileInUse dlg(path("CABLE1.TVF"));
    EXPECT_EQ(dlg.windowTitle(), QString("File In Use"));
    EXPECT_EQ(dlg.lblFilename->text(), QString("CABLE1.TVF is locked for editing."));
    EXPECT_EQ(dlg.lblUser->text(), QString("   User: PC-12"));
    // The stored 03/04/05 is shown as 3/4/05, without the leading zeros.
    EXPECT_EQ(dlg.lblDate->text(), QString("   On: 3/4/05 9:07:02 AM"));
    EXPECT_TRUE(dlg.lblMsg->text().startsWith("Select 'Cancel' then open at a later date.\r\n\r\n"));
}

TEST_F(FileInUse, AnUnreadableLockShowsUnknownAndBothButtons)
{
    // An empty file exists but holds neither field. The dialog must still open and offer both
    // choices.
    WriteFile(path("Bad.lck"), "");
    frmFileInUse dlg(path("Bad.tvf"));
    EXPECT_EQ(dlg.lblUser->text(), QString("   User: unknown"));
    EXPECT_EQ(dlg.lblDate->text(), QString("   On: unknown"));
    EXPECT_TRUE(dlg.cmdOpen->isEnabled());
    EXPECT_TRUE(dlg.cmdCancel->isEnabled());
}

// A long program name, or a damaged lock naming a long user, is broken into
// lines: the dialog opens no wider than a 1024x768 screen, its buttons in it.
TEST_F(FileInUse, LongTextsKeepTheButtonsOnAScreen)
{
    const QString name = "Door harness programs of the northern assembly plant, line 4, model year 2027, "
                         "released for production";
    // These 309 characters contain no blank, so breaking at words alone could not narrow the
    // label.
    const QByteArray user = "OTHER-PC-" + QByteArray(300, 'X');
    WriteFile(path(name + ".lck"), "\"" + user + "\"\r\n\"01/02/26 3:04:05 PM\"\r\n");
    frmFileInUse dlg(path(name + ".tvf"));
    // The label texts are compared whole: the breaking into lines must not add characters to them.
    EXPECT_EQ(dlg.lblFilename->text(), name + ".tvf is locked for editing.");
    EXPECT_EQ(dlg.lblUser->text(), "   User: " + QString::fromLatin1(user));
    // Both hints are checked, since the first guides the size at which the dialog opens and the
    // second limits how far it can be narrowed.
    EXPECT_LT(dlg.sizeHint().width(), 1024);
    EXPECT_LT(dlg.minimumSizeHint().width(), 1024);
}

TEST_F(FileInUse, AnswersCancelUnlessOpenAnyway)
{
    WriteFile(path("L.lck"), "\"PC\"\r\n\"01/01/26 1:00:00 AM\"\r\n");
    struct Case {
        const char* name;
        std::function<void(frmFileInUse*)> act;
        bool cancelled;
    };
    const Case cases[] = {
        {"Cancel button", [](frmFileInUse* d) { d->cmdCancel->click(); }, true},
        {"window frame", [](frmFileInUse* d) { d->close(); }, true},
        {"Escape", [](frmFileInUse* d) { d->reject(); }, true},
        {"Open Anyway", [](frmFileInUse* d) { d->cmdOpen->click(); }, false},
    };
    for (const Case& c : cases) {
        frmFileInUse dlg(path("L.tvf"));
        // exec() blocks until the dialog ends, so the action is queued beforehand and runs inside
        // the dialog's own event loop. The captured references stay valid because exec() returns
        // within the same loop pass.
        QTimer::singleShot(0, &dlg, [&] { c.act(&dlg); });
        dlg.exec();
        EXPECT_EQ(dlg.Cancelled(), c.cancelled) << c.name;
    }
    // Neither answer touches the found lock itself.
    EXPECT_TRUE(QFileInfo::exists(path("L.lck")));
}

TEST_F(FileInUse, OpenAnywayReleasesOnlyOurOldLock)
{
    auto& g = modGlobals::g();
    const QString mine = path("Mine.tvf");
    modGlobals::CreateLockFile(mine);
    g.LockedFilePath = mine;
    WriteFile(path("Theirs.lck"), "\"PC\"\r\n\"01/01/26 1:00:00 AM\"\r\n");
    frmFileInUse dlg(path("Theirs.tvf"));
    // The handler is called directly, without exec(). Our lock on Mine.tvf goes and its record is
    // cleared, while the lock found beside Theirs.tvf stays.
    dlg.cmdOpen_Click();
    EXPECT_FALSE(QFileInfo::exists(path("Mine.lck")));
    EXPECT_TRUE(QFileInfo::exists(path("Theirs.lck")));
    EXPECT_TRUE(g.LockedFilePath.isEmpty());
}

TEST(FileInUseDate, Reformatting)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Month and day lose a leading zero and dots become slashes, so 12.11.26 turns into 12/11/26.
    // The time keeps its form, 12-hour or 24-hour, and a text that is no date comes back
    // unchanged.
    const Case cases[] = {{"03/04/05 9:07:02 AM", "3/4/05 9:07:02 AM"},
                          {"12/11/26 5:43:07 PM", "12/11/26 5:43:07 PM"},
                          {"12.11.26 17:43:07", "12/11/26 17:43:07"},
                          {"not a date", "not a date"}};
    for (const Case& c : cases) EXPECT_EQ(frmFileInUse::ReformatDate(c.in), QString(c.out)) << c.in;
}

}  // namespace
