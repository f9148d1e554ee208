// The copies kept in the backup folders: a copy, or a move, keeps the file's
// bytes and its modification time, under its own name or the free name it
// takes beside an older backup.
#include "programfile/BackupCopy.h"
#include "support/filetimes.h"
#include "support/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ReadAll;

void WriteAll(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(testsupport::WriteAll(path, bytes)); }

struct PlaceCase {
    const char* name;
    bool move;
    bool olderBackup;  // a backup of the name is in the folder already
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class BackupPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BackupPlace, KeepsTheBytesAndTheModificationTime)
{
    const PlaceCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("PROG.tav");
    const QString folder = dir.filePath("Backups/DOS");
    const QByteArray bytes(70000, 'x');
    WriteAll(source, bytes);
    // 2 March 2001, a moment no copy made now has.
    const testsupport::FileTime made{983500000LL, 123456789L};
    ASSERT_TRUE(testsupport::SetModifiedAt(source, made));
    if (c.olderBackup) {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteAll(QDir(folder).filePath("prog.TAV"), "older");
    }

    const backupcopy::Placed placed = backupcopy::Place(source, folder, c.move);
    ASSERT_TRUE(placed.ok()) << placed.error.toStdString();
    EXPECT_FALSE(placed.sourceKept);
    EXPECT_EQ(QFileInfo(placed.path).fileName(), c.olderBackup ? "PROG (2).tav" : "PROG.tav");
    EXPECT_EQ(ReadAll(placed.path), bytes);
    EXPECT_EQ(testsupport::ModifiedAt(placed.path), made);
    EXPECT_EQ(QFile::exists(source), !c.move);
    if (!c.move) {
        EXPECT_EQ(testsupport::ModifiedAt(source), made);
    }
    if (c.olderBackup) {
        EXPECT_EQ(ReadAll(QDir(folder).filePath("prog.TAV")), QByteArray("older"));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, BackupPlace,
                         ::testing::Values(PlaceCase{"Moved", true, false}, PlaceCase{"Copied", false, false},
                                           PlaceCase{"MovedBesideAnOlderBackup", true, true},
                                           PlaceCase{"CopiedBesideAnOlderBackup", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
