// The archive layer: members unpacked whole into the caller's folder, hostile
// entries refusing the archive before anything is written, damaged members
// named, files found ignoring case.
#include "platform/archive/ZipArchive.h"
#include "support/zipbuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::WriteZip;
using testsupport::ZipEntry;

namespace {

class ZipArchiveTest : public ::testing::Test {
protected:
    // root/in: the archive's folder; root/out/work: the folder unpacked into.
    QTemporaryDir root;
    QString in() const { return root.path() + "/in"; }
    QString work() const { return root.path() + "/out/work"; }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(in()));
        ASSERT_TRUE(QDir().mkpath(work()));
    }
    // Every file below root except the archive itself.
    QStringList FilesBelowRoot(const QString& archive) const
    {
        QStringList out;
        std::function<void(const QString&)> walk = [&](const QString& folder) {
            for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                  QDir::System | QDir::Hidden)) {
                if (fi.isDir() && !fi.isSymLink()) walk(fi.filePath());
                else if (fi.filePath() != archive) out << fi.filePath();
            }
        };
        walk(root.path());
        return out;
    }
};

TEST_F(ZipArchiveTest, UnpacksMembersAndFindsThemIgnoringCase)
{
    const QString a = in() + "/prog1.tav";
    ASSERT_TRUE(WriteZip(a, {{"PROG1.CON", "3\r\n"}, {"prog1.sqf", "TEST\r\n", false, true}}));
    const auto r = archive::ExtractAll(a, work());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.written, (QStringList{"PROG1.CON", "prog1.sqf"}));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(archive::FindNoCase(work(), "prog1.con"), work() + "/PROG1.CON");
    EXPECT_EQ(testsupport::ReadAll(archive::FindNoCase(work(), "PROG1.SQF")), QByteArray("TEST\r\n"));
    EXPECT_TRUE(archive::FindNoCase(work(), "prog1.mes").isEmpty());
    EXPECT_TRUE(archive::FindNoCase(work(), "../in/prog1.tav").isEmpty());
}

TEST_F(ZipArchiveTest, NamesDifferingInCaseShareOneFileTheLaterWinning)
{
    const QString a = in() + "/p.tav";
    ASSERT_TRUE(WriteZip(a, {{"P.CON", "old"}, {"p.con", "new"}}));
    const auto r = archive::ExtractAll(a, work());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(QDir(work()).entryList(QDir::Files), QStringList{"P.CON"});
    EXPECT_EQ(testsupport::ReadAll(work() + "/P.CON"), QByteArray("new"));
}

// A name given to two members: the later is unpacked and the name is
// returned as repeated; a repeated name is held to every rule a name is.
TEST_F(ZipArchiveTest, ANameGivenTwiceUnpacksTheLaterAndIsNamed)
{
    const QString a = in() + "/d.tav";
    ASSERT_TRUE(testsupport::WriteZipRepeatingNames(
        a, {{"a.cir", "old wires"}, {"a.end", "old end"}, {"b.mes", "1 x"}, {"a.cir", "new wires"}, {"a.end", "new end"}}));
    const auto r = archive::ExtractAll(a, work());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.written, (QStringList{"a.cir", "a.end", "b.mes"}));
    EXPECT_EQ(r.repeated, (QStringList{"a.cir", "a.end"}));
    EXPECT_TRUE(r.replaced.isEmpty());
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(testsupport::ReadAll(work() + "/a.cir"), QByteArray("new wires"));
    EXPECT_EQ(testsupport::ReadAll(work() + "/a.end"), QByteArray("new end"));
    EXPECT_TRUE(archive::CheckArchive(a).ok());
    QByteArray data;
    EXPECT_TRUE(archive::ReadMemberNoCase(a, "A.CIR", data));
    EXPECT_EQ(data, QByteArray("new wires"));

    // The later of a name as a link, or a hostile name given twice, still
    // refuses the whole archive before anything is written.
    for (const QList<ZipEntry>& entries : {QList<ZipEntry>{{"h.con", "3"}, {"x", "plain"}, {"x", "/etc/passwd", true}},
                                           QList<ZipEntry>{{"h.con", "3"}, {"..", "evil"}, {"..", "evil"}}}) {
        const QString h = in() + "/h.tav";
        ASSERT_TRUE(testsupport::WriteZipRepeatingNames(h, entries));
        QDir(work()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(work()));
        const auto refused = archive::ExtractAll(h, work());
        EXPECT_EQ(refused.status, archive::ExtractResult::Status::Refused) << refused.error.toStdString();
        EXPECT_TRUE(QDir(work()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(ZipArchiveTest, HostileEntriesRefuseTheWholeArchiveBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        ZipEntry entry;
    } cases[] = {
        {"parent", {"../x", "evil"}},
        {"parent twice", {"../../x", "evil"}},
        {"absolute", {"/tmp/tavo-absolute-entry-test", "evil"}},
        {"folder", {"sub/x", "evil"}},
        {"backslash", {"..\\x", "evil"}},
        {"dot dot", {"..", "evil"}},
        {"drive", {"C:x", "evil"}},
        {"link", {"x", "/etc/passwd", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = in() + "/h.tav";
        // The good member comes first: it must not be written either.
        ASSERT_TRUE(WriteZip(a, {{"h.con", "3"}, c.entry}));
        const auto r = archive::ExtractAll(a, work());
        EXPECT_EQ(r.status, archive::ExtractResult::Status::Refused);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(FilesBelowRoot(a), QStringList());
        EXPECT_FALSE(QFileInfo::exists("/tmp/tavo-absolute-entry-test"));
    }
}

TEST_F(ZipArchiveTest, PlainMemberNames)
{
    for (const char* good : {"a.con", "NEW PROG.sqf", "a..b"}) EXPECT_TRUE(archive::IsPlainMemberName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/a", "a\\b", "c:a", "a\tb"})
        EXPECT_FALSE(archive::IsPlainMemberName(bad)) << bad;
}

TEST_F(ZipArchiveTest, UnreadableArchivesWriteNothing)
{
    const QString good = in() + "/g.tav";
    ASSERT_TRUE(WriteZip(good, {{"g.con", QByteArray(4000, 'x')}, {"g.sqf", "TEST"}}));
    const QByteArray bytes = testsupport::ReadAll(good);
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"text", QByteArray("not an archive at all")},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"no end record", bytes.left(bytes.size() - 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = in() + "/bad.tav";
        QFile::remove(a);
        if (QByteArray(c.what) != "missing") {
            ASSERT_TRUE(testsupport::WriteAll(a, c.data));
        }
        const auto r = archive::ExtractAll(a, work());
        EXPECT_EQ(r.status, archive::ExtractResult::Status::Unreadable);
        EXPECT_TRUE(QDir(work()).entryList(QDir::Files).isEmpty());
    }
}

// Sizes announced beyond the limits, one member's or all members' together,
// refuse the archive before anything is written, and the refusal names the
// limit. The archives are small: their headers announce the sizes.
TEST_F(ZipArchiveTest, SizesBeyondTheLimitsRefuseTheArchive)
{
    constexpr qint64 mb = qint64(1024) * 1024;
    // Sets the unpacked size of every member named in both of its headers.
    auto announce = [](QByteArray& bytes, const QByteArray& name, quint32 size) {
        qsizetype at = 0;
        int patched = 0;
        while ((at = bytes.indexOf(name, at)) >= 0) {
            const qsizetype l = at - 30, c = at - 46;
            if (l >= 0 && bytes.mid(l, 4) == QByteArray("PK\x03\x04", 4)) {
                qToLittleEndian<quint32>(size, bytes.data() + l + 22);
                ++patched;
            } else if (c >= 0 && bytes.mid(c, 4) == QByteArray("PK\x01\x02", 4)) {
                qToLittleEndian<quint32>(size, bytes.data() + c + 24);
                ++patched;
            }
            at += name.size();
        }
        return patched;
    };
    const struct {
        const char* what;
        int members;
        qint64 each;
        bool refused;
        const char* limit;
    } cases[] = {
        {"one member beyond 256 MB", 1, 257 * mb, true, "256 MB"},
        {"eight members of 250 MB", 8, 250 * mb, true, "1024 MB"},
        {"two members of 100 MB", 2, 100 * mb, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<ZipEntry> entries{{"z.con", "3"}};
        for (int i = 0; i < c.members; ++i) entries.push_back({"z" + QByteArray::number(i) + ".cir", QByteArray(64, 'x')});
        const QString a = in() + "/z.tav";
        ASSERT_TRUE(WriteZip(a, entries));
        QByteArray bytes = testsupport::ReadAll(a);
        for (int i = 0; i < c.members; ++i)
            ASSERT_EQ(announce(bytes, "z" + QByteArray::number(i) + ".cir", quint32(c.each)), 2);
        ASSERT_TRUE(testsupport::WriteAll(a, bytes));
        const auto r = archive::ExtractAll(a, work());
        if (c.refused) {
            EXPECT_EQ(r.status, archive::ExtractResult::Status::TooLarge);
            EXPECT_TRUE(r.error.contains(c.limit)) << r.error.toStdString();
            EXPECT_EQ(FilesBelowRoot(a), QStringList());
        } else {
            // Within the limits: unpacked, the members whose data does not
            // give the announced size named as unreadable.
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.written, QStringList{"z.con"});
            EXPECT_EQ(r.failed.size(), c.members);
        }
        for (const QString& f : QDir(work()).entryList(QDir::Files)) QFile::remove(work() + "/" + f);
    }
}

// A member whose data is damaged, or compressed by a method that cannot be
// read, is named; the other members are written.
TEST_F(ZipArchiveTest, DamagedAndUnreadableMembersAreNamed)
{
    const QString a = in() + "/d.tav";
    ASSERT_TRUE(WriteZip(a, {{"d.con", "3\r\n"}, {"d.cir", "W1 1 RED BLU\r\n", false, true}, {"d.spl", "1 W1\r\n", false, true}}));
    QByteArray bytes = testsupport::ReadAll(a);
    // d.cir's stored data: flip a byte of it (its checksum no longer fits).
    const qsizetype cir = bytes.indexOf("W1 1 RED");
    ASSERT_GT(cir, 0);
    bytes[cir] = 'X';
    // d.spl: an unknown compression method in both headers.
    const qsizetype local = bytes.indexOf("d.spl") - 30;
    const qsizetype central = bytes.lastIndexOf("d.spl") - 46;
    ASSERT_EQ(bytes.mid(local, 4), QByteArray("PK\x03\x04", 4));
    ASSERT_EQ(bytes.mid(central, 4), QByteArray("PK\x01\x02", 4));
    bytes[local + 8] = char(18);
    bytes[central + 10] = char(18);
    ASSERT_TRUE(testsupport::WriteAll(a, bytes));
    const auto r = archive::ExtractAll(a, work());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.written, QStringList{"d.con"});
    EXPECT_EQ(r.failed, (QStringList{"d.cir", "d.spl"}));
    EXPECT_EQ(QDir(work()).entryList(QDir::Files), QStringList{"d.con"});
}

// A name given to two members, one copy damaged (its checksum no longer
// fits), in either order, or both: the copy that could be read is unpacked
// and reading the member alone gives the same; the result says which copy
// was unpacked and which could not be read, and lists the name nowhere else.
TEST_F(ZipArchiveTest, ANameGivenTwiceWithACopyDamagedSaysWhichCopyWasUnpacked)
{
    using Copies = archive::ExtractResult::Copies;
    const struct {
        const char* what;
        QByteArray first, second;  // the member's names
        QList<QByteArray> damaged;  // the data of the copies damaged
        QByteArray unpacked;        // empty: none
        int used;
        QList<int> unreadable;
    } cases[] = {
        {"the later damaged", "GOLDT.mes", "GOLDT.mes", {"1 later"}, "1 early", 1, {2}},
        {"the earlier damaged", "GOLDT.mes", "GOLDT.mes", {"1 early"}, "1 later", 2, {1}},
        {"both damaged", "GOLDT.mes", "GOLDT.mes", {"1 early", "1 later"}, "", 0, {1, 2}},
        {"names in two cases, the later damaged", "GOLDT.MES", "goldt.mes", {"1 later"}, "1 early", 1, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = in() + "/GOLDT.tav";
        ASSERT_TRUE(testsupport::WriteZipRepeatingNames(
            a, {{"GOLDT.con", "3\r\n"}, {c.first, "1 early"}, {"GOLDT.sqf", "END\r\n"}, {c.second, "1 later"}}));
        QByteArray bytes = testsupport::ReadAll(a);
        for (const QByteArray& data : c.damaged) {
            const qsizetype at = bytes.indexOf(data);
            ASSERT_GT(at, 0);
            bytes[at + 2] = 'X';
        }
        ASSERT_TRUE(testsupport::WriteAll(a, bytes));
        for (const QString& f : QDir(work()).entryList(QDir::Files)) QFile::remove(work() + "/" + f);

        const auto r = archive::ExtractAll(a, work());
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ASSERT_EQ(r.copiesUnread.size(), 1);
        const Copies& copies = r.copiesUnread.first();
        EXPECT_EQ(copies.names, (QStringList{c.first, c.second}));
        EXPECT_EQ(copies.used, c.used);
        EXPECT_EQ(copies.unreadable, c.unreadable);
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(", ").toStdString();
        EXPECT_TRUE(r.repeated.isEmpty());
        EXPECT_TRUE(r.replaced.isEmpty());
        const QString file = archive::FindNoCase(work(), "goldt.mes");
        QByteArray alone;
        EXPECT_EQ(archive::ReadMemberNoCase(a, "GOLDT.MES", alone), !c.unpacked.isEmpty());
        EXPECT_EQ(alone, c.unpacked);
        if (c.unpacked.isEmpty()) {
            EXPECT_TRUE(file.isEmpty());
        } else {
            EXPECT_EQ(testsupport::ReadAll(file), c.unpacked);
        }
    }
}

// One member read without unpacking: found ignoring case, the later of two
// names differing only in case (as unpacking leaves it); nothing for a
// missing, damaged or linked member or for no archive at all.
TEST_F(ZipArchiveTest, OneMemberIsReadIntoMemory)
{
    const QString a = in() + "/r.tav";
    ASSERT_TRUE(WriteZip(a, {{"R.CON", "old"},
                             {"r.con", "3\r\n0\r\n0\r\nR\r\n"},
                             {"r.sqf", "/etc/passwd", true},
                             {"r.cir", "W1 1 RED BLU\r\n", false, true}}));
    QByteArray bytes = testsupport::ReadAll(a);
    bytes[bytes.indexOf("W1 1 RED")] = 'X';
    ASSERT_TRUE(testsupport::WriteAll(a, bytes));
    const QString notAZip = in() + "/t.tav";
    ASSERT_TRUE(testsupport::WriteAll(notAZip, "not a zip"));
    const struct {
        QString archive;
        const char* member;
        bool read;
        QByteArray data;
    } cases[] = {
        {a, "r.con", true, "3\r\n0\r\n0\r\nR\r\n"},
        {a, "R.Con", true, "3\r\n0\r\n0\r\nR\r\n"},
        {a, "r.mes", false, ""},
        {a, "r.sqf", false, ""},
        {a, "r.cir", false, ""},
        {notAZip, "t.con", false, ""},
        {in() + "/missing.tav", "m.con", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        QByteArray data = "left over";
        EXPECT_EQ(archive::ReadMemberNoCase(c.archive, c.member, data), c.read);
        EXPECT_EQ(data, c.data);
    }
    // Nothing is unpacked.
    EXPECT_TRUE(QDir(work()).isEmpty());
}

// Archives with random bytes changed: never a crash, never a file outside
// the folder.
TEST_F(ZipArchiveTest, MutatedArchivesStayInsideTheirFolder)
{
    const QString a = in() + "/m.tav";
    ASSERT_TRUE(WriteZip(a, {{"m.con", "3\r\n0\r\n0\r\nM\r\n"}, {"m.sqf", QByteArray(3000, 'T')}, {"m.cir", "W1 1 RED\r\n"}}));
    const QByteArray bytes = testsupport::ReadAll(a);
    QRandomGenerator rng(26);
    for (int round = 0; round < 300; ++round) {
        QByteArray mutated = bytes;
        const int changes = 1 + int(rng.bounded(8));
        for (int i = 0; i < changes; ++i) mutated[qsizetype(rng.bounded(quint32(mutated.size())))] = char(rng.bounded(256));
        ASSERT_TRUE(testsupport::WriteAll(a, mutated));
        const auto r = archive::ExtractAll(a, work());
        for (const QString& f : FilesBelowRoot(a)) ASSERT_TRUE(f.startsWith(work() + "/")) << f.toStdString();
        for (const QString& w : r.written) EXPECT_TRUE(archive::IsPlainMemberName(w));
        for (const QString& f : QDir(work()).entryList(QDir::Files)) QFile::remove(work() + "/" + f);
    }
}

}  // namespace
