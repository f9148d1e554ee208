/*
 * Checks the path and file name helpers of modFileManagement by comparing their results with fixed
 * texts. The text rules run from tables of cases, so a new rule is usually one more row. Only the
 * current folder and deletion tests depend on the real file system, the latter inside a temporary
 * folder.
 */
#include "programfile/modFileManagement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modFileManagement;

namespace {

struct PathCase {
    const char* name;
    QString (*routine)(const QString&);
    const char* in;
    const char* out;
};

TEST(PathRoutines, TextRules)
{
    // Two rows pin surprising results. StripExtension cuts at the last dot of the whole path, so
    // "/data/v1.2/CABLE" loses "2/CABLE" as well. GetShortName looks at the first blank only: when
    // that leads the name, the later blank in " AB CD" does not cut either.
    const PathCase cases[] = {
        {"strip", StripExtension, "/data/cable1.tvf", "/data/cable1"},
        {"strip no extension", StripExtension, "CABLE1", "CABLE1"},
        {"strip dot in folder wins", StripExtension, "/data/v1.2/CABLE", "/data/v1"},
        {"strip backslash form", StripExtension, "C:\\DATA\\CABLE1.TVF", "C:\\DATA\\CABLE1"},
        {"extension", GetExtension, "CABLE1.TVF", "TVF"},
        {"extension without dot is whole text", GetExtension, "CABLE1", "CABLE1"},
        {"extension keeps case", GetExtension, "/x/cable.tvf", "tvf"},
        {"file name", GetFileName, "/data/Cable1.TVF", "Cable1.TVF"},
        {"file name backslash", GetFileName, "C:\\DATA\\CABLE1.TVF", "CABLE1.TVF"},
        {"file name after drive colon", GetFileName, "C:CABLE1.TVF", "CABLE1.TVF"},
        {"base name", GetBaseName, "/data/Cable1.TVF", "Cable1"},
        {"file path keeps case", GetFilePath, "/Data/Sub/cable1.tvf", "/Data/Sub"},
        {"file path of root", GetFilePath, "/cable1.tvf", "/"},
        {"short name cut at blank", GetShortName, "/data/MY CABLE TEST.TVF", "MY"},
        {"short name 16 characters", GetShortName, "/data/ABCDEFGHIJKLMNOPQRS.TVF", "ABCDEFGHIJKLMNOP"},
        {"short name: a leading blank does not cut", GetShortName, "/data/ AB CD.TVF", " AB CD"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.routine(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    // Positions count from 1, which leaves 0 free to mean no dot.
    EXPECT_EQ(FindLastDot("A.B.C"), 4);
    EXPECT_EQ(FindLastDot("ABC"), 0);
}

TEST(PathRoutines, FilePathOfBareNameIsCurrentFolder)
{
    EXPECT_EQ(GetFilePath("cable1.tvf"), QDir::currentPath());
}

TEST(PathRoutines, UntitledAndInvalidNames)
{
    struct Case {
        const char* path;
        bool untitled;
    };
    // Either the name NEW in any letter case or the extension tvt or ~pt is enough; NEWER shows
    // that the whole base name must match.
    const Case untitled[] = {
        {"/p/New.tvt", true}, {"/p/CABLE.TVT", true}, {"/p/NEW.TVF", true}, {"/p/new.zev", true},
        {"/p/NEWER.TVF", false}, {"/p/cable.~pt", true}, {"/p/cable.tvf", false},
    };
    for (const Case& c : untitled) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsUntitledProgram(c.path), c.untitled);
    }
    const QString dir = QStringLiteral("/home/user/Velkora Data/");
    // The folder has 24 characters and ".tvf" 4, so these paths are 242 and 243 long, either side
    // of the limit.
    EXPECT_FALSE(IsInvalidFileName(dir + QString(214, 'A') + ".tvf"));
    EXPECT_TRUE(IsInvalidFileName(dir + QString(215, 'A') + ".tvf"));
    // On this platform "/" in a label makes a sub-folder: the label dialog tests it.
    for (const char* bad : {"A?", "A*", "A\\B", "A:B", "A\"", "A<", "A>", "A|"}) {
        SCOPED_TRACE(bad);
        // The "C:" prefix takes the one colon allowed, so "A:B" is refused for its second.
        EXPECT_TRUE(IsInvalidFileName("C:" + dir + QString::fromLatin1(bad) + ".tvf"));
    }
    EXPECT_FALSE(IsInvalidFileName("C:/DATA/CABLE.tvf"));  // a drive colon at position 2
    EXPECT_TRUE(IsInvalidFileName("/home/a:b/CABLE.tvf"));
}

TEST(PathRoutines, DeleteFileIfExists)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.bin");
    EXPECT_FALSE(DeleteFileIfExists(file));
    QFile f(file);
    // Opening for writing creates the empty file that the next call deletes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(DeleteFileIfExists(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(DeleteFileIfExists(dir.path()));  // a folder is not a file
}

}  // namespace
