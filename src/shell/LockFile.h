// The lock file beside an open program: the program's path without its
// extension, followed by ".lck"; two quoted lines, the computer name and the
// time of writing ("mm/dd/yy h:mm:ss AMPM"), each ended by CR LF.
//
// This instance deletes only the lock it wrote: the one of LockedFilePath,
// and only while the file still holds what was written (another instance that
// opened the program anyway has replaced it), and puts it back while it holds
// the program when the file went (KeepLockFile). A template and a program of
// the same name share one lock name.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <stdexcept>

namespace modGlobals {

class LockFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString LockFileName(const QString& programPath);
// The computer name as the lock file carries it: "" when longer than 15 characters.
QString ComputerName();
// "mm/dd/yy h:mm:ss AMPM" with the locale's separators and AM/PM designators.
QString LockTimeText(const QDateTime& when, const QLocale& locale);
// The file's bytes (Windows-1252).
QByteArray LockFileContent(const QString& computerName, const QDateTime& when, const QLocale& locale);

// Writes the lock file of the program at path, replacing any file of that
// name. Throws LockFileError when it cannot be written. Does not set
// LockedFilePath (the caller does).
void CreateLockFile(const QString& path);
// Deletes the lock file of the program at path when it is the one this
// instance wrote (LockedFilePath names a program with the same lock name) and
// then empties LockedFilePath; a missing file counts as deleted. A lock that
// is not ours is left alone. A file that cannot be deleted stays, silently,
// and LockedFilePath keeps its value.
void DeleteLockFile(const QString& path);
// Whether the lock file of path exists and is the one this instance wrote.
bool OwnsLockFile(const QString& path);
// Puts this instance's lock of LockedFilePath back, as it was written, when
// the file has gone: another instance that opened the program anyway wrote
// its own lock over it and took that along when it closed the program, or
// it was deleted by hand. While this instance holds the program, the next
// opener is warned. A lock another instance wrote in its place is left (that
// instance holds the program now); one that cannot be written stays missing,
// silently, until the next try.
void KeepLockFile();

// The two fields of a lock file. readable is false when the file cannot be
// opened or holds fewer than two fields.
struct LockInfo {
    bool readable = false;
    QString user;
    QString date;
};
LockInfo ReadLockFile(const QString& programPath);

}  // namespace modGlobals
