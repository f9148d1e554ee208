// The checked commit every file writer uses: a file is replaced only when
// every byte reached the disk, and the old one stays byte for byte otherwise.
#include "platform/savefile.h"
#include "support/smallfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Small writes that QSaveFile takes into its buffer and reports as written.
bool WriteInSmallPieces(QSaveFile& f, int total)
{
    const QByteArray piece(100, 'n');
    for (int done = 0; done < total; done += piece.size())
        if (!savefile::Write(f, piece)) return false;
    return true;
}

TEST(SaveFile, AFullDiskFailsTheCommitAndKeepsTheOldFile)
{
    testsupport::SmallFilesystem fs(64);
    if (!fs.Mounted()) GTEST_SKIP() << fs.Reason();
    const QString path = fs.Path("target.dat");
    const QByteArray old(3000, 'o');
    Put(path, old);

    // Each write fits QSaveFile's buffer, so only the flush at the commit meets the full disk.
    struct Case {
        const char* name;
        qint64 free;
        int bytes;
    };
    // The filler only grows: the cases go from more free space to less.
    for (const Case& c : {Case{"8 KB free for 12 KB", 8192, 12000}, Case{"no byte free", 0, 3000}}) {
        SCOPED_TRACE(c.name);
        fs.LeaveFree(c.free);
        {
            QSaveFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            EXPECT_FALSE(WriteInSmallPieces(f, c.bytes) && savefile::Commit(f));
        }
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(fs.Files(), QStringList{"target.dat"});  // no temporary file left behind
    }
}

TEST(SaveFile, AnInjectedFailureAtEachOperationKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("target.dat");
    const QByteArray old = "old contents";
    Put(path, old);
    // Operations: write, write, commit.
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        savefile::testing::FailOperation(failing);
        QSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const bool ok = savefile::Write(f, QByteArray("new ")) && savefile::Write(f, QByteArray("contents")) &&
                        savefile::Commit(f);
        EXPECT_FALSE(ok);
        EXPECT_EQ(savefile::testing::OperationCount(), failing);
        EXPECT_EQ(Read(path), old);
    }
    savefile::testing::FailOperation(0);
    QSaveFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(savefile::Write(f, QByteArray("new contents")) && savefile::Commit(f));
    EXPECT_EQ(Read(path), "new contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.dat"});
}

// The threads of the process.
int Threads()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// A file written through a StreamWriter holds every byte in the order
// written, whether the pieces are small or span many batches, with a thread
// to start the writing to the disk or without one. A write that fails is
// the last one made: the writes after it report the failure and write
// nothing. No thread outlives the writer's Finish.
TEST(SaveFile, AStreamWriterWritesEveryByteInOrderAndNoneAfterAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("target.bin");
    const QByteArray old = "the earlier file";
    struct Case {
        const char* name;
        qint64 piece;
        int pieces;
        bool refuseThreads;
        int failing;  // the write that fails (from 1), 0 none
    };
    const qint64 batch = savefile::StreamWriter::kBatch;
    const Case cases[] = {
        {"no piece", 100, 0, false, 0},
        {"small pieces", 100, 50, false, 0},
        {"pieces across many batches", batch / 3 + 5, 20, false, 0},
        {"pieces of a batch", batch, 5, false, 0},
        {"pieces across many batches, no thread to spare", batch / 3 + 5, 20, true, 0},
        {"the first write fails", batch / 3 + 5, 20, false, 1},
        {"a write after some batches fails", batch / 3 + 5, 20, false, 9},
        {"a write fails, no thread to spare", batch / 3 + 5, 20, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path, old);
        QByteArray expected;
        const int threads = Threads();
        savefile::testing::RefuseThreads(c.refuseThreads);
        savefile::testing::FailOperation(c.failing);
        {
            QSaveFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            savefile::StreamWriter w(f);
            savefile::testing::RefuseThreads(false);
            for (int i = 0; i < c.pieces; ++i) {
                const QByteArray piece(c.piece, char('a' + i % 26));
                const bool failed = c.failing != 0 && i + 1 >= c.failing;
                EXPECT_EQ(w.Write(piece.constData(), piece.size()), !failed) << "piece " << i;
                if (!failed) expected += piece;
            }
            w.Finish();
            EXPECT_EQ(Threads(), threads);
            if (c.failing == 0) {
                EXPECT_EQ(savefile::testing::OperationCount(), c.pieces);
                ASSERT_TRUE(savefile::Commit(f));
            } else {
                EXPECT_EQ(savefile::testing::OperationCount(), c.failing);
            }
        }
        savefile::testing::FailOperation(0);
        EXPECT_TRUE(Read(path) == (c.failing == 0 ? expected : old));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.bin"});
    }
}

// The descriptors the process holds open.
int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// A file removed is gone at once, whatever it is, and the descriptor that
// gives a regular file's storage back is closed, on a thread of its own or,
// where the system gives none, before Remove returns. What cannot be removed
// (a folder) stays, and says so; a link goes, not what it names.
TEST(SaveFile, RemoveTakesTheNameAtOnceAndGivesTheStorageBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("target.dat");
    Put(target, QByteArray(1 << 20, 'x'));
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool refuseThreads;
        bool removed;
    };
    const Case cases[] = {
        {"a file", [](const QString& p) { Put(p, QByteArray(1 << 20, 'o')); }, false, true},
        {"a file with no thread to spare", [](const QString& p) { Put(p, "old"); }, true, true},
        {"no file", [](const QString&) {}, false, true},
        {"a link to a file", [&](const QString& p) { ASSERT_TRUE(QFile::link(target, p)); }, false, true},
        {"a link to nothing", [&](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath("none"), p)); }, false, true},
        {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, false, true},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("Loom.bin");
        c.make(path);
        const int open = OpenDescriptors();
        savefile::testing::RefuseThreads(c.refuseThreads);
        EXPECT_EQ(savefile::Remove(path), c.removed);
        savefile::testing::RefuseThreads(false);
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st) == 0, !c.removed);
        if (c.refuseThreads) {
            EXPECT_EQ(OpenDescriptors(), open);
        }
        for (int wait = 0; OpenDescriptors() != open && wait < 500; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(OpenDescriptors(), open);
        EXPECT_EQ(Read(target).size(), 1 << 20);
        if (!c.removed) QDir().rmdir(path);
    }
}

}  // namespace
