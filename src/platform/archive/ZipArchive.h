// ZIP archives from outside (the DOS-era program archives): their members are
// unpacked into a folder the caller owns, normally a private QTemporaryDir.
// An archive is outside input: an entry whose name could reach outside the
// folder (a folder separator, ".", "..", a drive or absolute path), a link,
// or a member larger than MaxMemberSize unpacked refuses the whole archive
// before anything is written. Member files are matched ignoring case.
#pragma once

#include <QString>
#include <QStringList>

namespace archive {

// The largest member unpacked (256 MB).
constexpr qint64 MaxMemberSize = qint64(256) * 1024 * 1024;

struct ExtractResult {
    enum class Status {
        Ok,          // every member that could be read was written (see failed)
        Unreadable,  // no ZIP archive, or it cannot be opened; nothing written
        Refused,     // a hostile entry (see error); nothing written
    };
    Status status = Status::Unreadable;
    // What was wrong with an unreadable or refused archive.
    QString error;
    // The file names written in the folder, in archive order (a member whose
    // name differs only in letter case from an earlier one replaces it).
    QStringList written;
    // Members that could not be read: damaged, encrypted, or compressed by a
    // method that cannot be read. Nothing is written for them.
    QStringList failed;
    bool ok() const { return status == Status::Ok; }
};

// Whether name can be a member file of the folder: not empty, no "/" or "\",
// no ":", no control character, and not "." or "..".
bool IsPlainMemberName(const QString& name);

// Unpacks every member of the archive at archivePath into folder (which must
// exist), replacing files of the same name. Each member file is written
// whole or not at all.
ExtractResult ExtractAll(const QString& archivePath, const QString& folder);

// The path of the file in folder whose name equals fileName ignoring letter
// case (the first in name order when several do); empty when there is none.
QString FindNoCase(const QString& folder, const QString& fileName);

// The paths of the files in folder whose names end with suffix ignoring
// letter case, in name order.
QStringList ListNoCase(const QString& folder, const QString& suffix);

}  // namespace archive
