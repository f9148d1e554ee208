// ZIP archives from outside (the DOS-era program archives): their members are
// unpacked into a folder the caller owns, normally a private QTemporaryDir.
// An archive is outside input: an entry whose name could reach outside the
// folder (a folder separator, ".", "..", a drive or absolute path), a link,
// a member larger than MaxMemberSize unpacked, or members larger than
// MaxTotalSize together refuse the whole archive before anything is written.
// Member files are matched ignoring case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace archive {

// The largest member unpacked (256 MB).
constexpr qint64 MaxMemberSize = qint64(256) * 1024 * 1024;
// The most all members of one archive unpack to (1,024 MB; an older program
// archive holds text members of a few megabytes at most).
constexpr qint64 MaxTotalSize = qint64(1024) * 1024 * 1024;

struct ExtractResult {
    enum class Status {
        Ok,          // every member that could be read was written (see failed)
        Unreadable,  // no ZIP archive, or it cannot be opened; nothing written
        Refused,     // a hostile entry (see error); nothing written
        TooLarge,    // a member or all of them unpack beyond their limit
                     // (error says which); nothing written
    };
    Status status = Status::Unreadable;
    // What was wrong with an unreadable, refused or too large archive, for
    // the user.
    QString error;
    // The file names written in the folder, in archive order (a member whose
    // name differs only in letter case from an earlier one, or is the same,
    // replaces it).
    QStringList written;
    // Members that could not be read: damaged, encrypted, or compressed by a
    // method that cannot be read. Nothing is written for them.
    QStringList failed;
    // Members left out for a later member whose name differs only in letter
    // case: (the one left out, the one unpacked in its place), in archive order.
    QList<std::pair<QString, QString>> replaced;
    // Names the archive gives to more than one member: the last of each is
    // unpacked, the earlier left out (each name once, in archive order).
    QStringList repeated;
    // A name (letter case aside) given to more than one member of which a
    // copy could not be read: its copies in archive order, the one unpacked
    // and those that could not be read. Such a name is in none of failed,
    // replaced and repeated.
    struct Copies {
        // The copies' names as the archive gives them, in archive order.
        QStringList names;
        // The copy unpacked, counting from 1 (the last that could be read);
        // 0 when none could be.
        int used = 0;
        // The copies that could not be read, counting from 1.
        QList<int> unreadable;
    };
    QList<Copies> copiesUnread;
    bool ok() const { return status == Status::Ok; }
};

// Whether name can be a member file of the folder: not empty, no "/" or "\",
// no ":", no control character, and not "." or "..".
bool IsPlainMemberName(const QString& name);

// Runs every check ExtractAll makes before it writes anything (the archive
// can be opened, every entry has a plain name, is no link and has a size
// within the limits) and writes nothing: Ok, or the status and error
// ExtractAll would give.
ExtractResult CheckArchive(const QString& archivePath);

// Called after each member with the members done and the members in all.
using MemberProgress = std::function<void(int done, int total)>;

// Unpacks every member of the archive at archivePath into folder (which must
// exist), replacing files of the same name. Each member file is written
// whole or not at all. The folder is scratch space: its files are not
// synced to the disk.
ExtractResult ExtractAll(const QString& archivePath, const QString& folder, const MemberProgress& progress = {});

// Reads the member whose name equals fileName ignoring letter case whole into
// data (of several such members the one ExtractAll leaves: the last that can
// be read). False when the archive cannot be opened, holds no such member,
// none of them can be read, or one it comes to is a link or unpacks beyond
// MaxMemberSize; data is then empty.
bool ReadMemberNoCase(const QString& archivePath, const QString& fileName, QByteArray& data);

// The path of the file in folder whose name equals fileName ignoring letter
// case (the first in name order when several do); empty when there is none.
QString FindNoCase(const QString& folder, const QString& fileName);

// The paths of the files in folder whose names end with suffix ignoring
// letter case, in name order.
QStringList ListNoCase(const QString& folder, const QString& suffix);

}  // namespace archive
