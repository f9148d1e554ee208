// The checked commit every file writer uses: a file is replaced only when
// every byte reached the disk, and the old one stays byte for byte otherwise.
#include "platform/savefile.h"
#include "support/smallfs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
