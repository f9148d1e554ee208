#include "programfile/BackupCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace backupcopy {

namespace {

// The names of the folder's entries, letter case folded.
QSet<QString> TakenNames(const QString& folder)
{
    QSet<QString> taken;
    for (const QString& n : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        taken.insert(n.toCaseFolded());
    return taken;
}

QString NumberedName(const QString& fileName, int n)
{
    if (n < 2) return fileName;
    // "PROG.tav" gives "PROG (2).tav"; a name without a dot (or only a
    // leading one) gets the number at its end.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral(" (%1)").arg(n);
    if (dot <= 0) return fileName + number;
    return fileName.left(dot) + number + fileName.mid(dot);
}

QString FreeNameAmong(const QSet<QString>& taken, const QString& fileName)
{
    for (int n = 1;; ++n) {
        const QString name = NumberedName(fileName, n);
        if (!taken.contains(name.toCaseFolded())) return name;
    }
}

// Copies source whole into the temporary file and syncs it to the disk;
// false with why when any byte did not get there.
bool CopyInto(QFile& source, QTemporaryFile& copy, QString& why)
{
    constexpr qint64 chunk = qint64(1) << 20;
    qint64 copied = 0;
    while (!source.atEnd()) {
        const QByteArray bytes = source.read(chunk);
        if (bytes.isEmpty() && source.error() != QFileDevice::NoError) {
            why = source.errorString();
            return false;
        }
        if (bytes.isEmpty()) break;
        if (copy.write(bytes) != bytes.size()) {
            why = copy.errorString();
            return false;
        }
        copied += bytes.size();
    }
    if (!copy.flush() || copy.error() != QFileDevice::NoError) {
        why = copy.errorString();
        return false;
    }
    // Some file systems report a full disk only when the data is synced.
    if (copy.handle() >= 0 && ::fsync(copy.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (copied != source.size() || copy.size() != copied) {
        why = QStringLiteral("the copy is not as long as the file");
        return false;
    }
    return true;
}

// Gives the copy the access and modification times of the source, to the
// nanosecond; false with why when it cannot.
bool KeepTimes(QFile& source, QTemporaryFile& copy, QString& why)
{
    struct stat st{};
    if (::fstat(source.handle(), &st) != 0) {
        why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(copy.handle(), times) != 0) {
        why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

QString FreeName(const QString& folder, const QString& fileName) { return FreeNameAmong(TakenNames(folder), fileName); }

Placed Place(const QString& source, const QString& folder, bool move)
{
    Placed placed;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        placed.error = QStringLiteral("the folder cannot be made");
        return placed;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        placed.error = in.errorString();
        return placed;
    }
    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!copy.open()) {
        placed.error = copy.errorString();
        return placed;
    }
    if (!CopyInto(in, copy, placed.error)) return placed;
    // The copy keeps the file's times: its modification time may be the only
    // record of when the file was made, and a move leaves no other.
    if (!KeepTimes(in, copy, placed.error)) return placed;
    in.close();
    // The copy is readable as the file was (a temporary file is its
    // owner's alone).
    copy.setPermissions(QFile::permissions(source));
    copy.close();
    const QString fileName = QFileInfo(source).fileName();
    // The name is given without replacing a file: one that takes a name
    // between the choice and the rename moves the copy on to the next.
    QSet<QString> taken = TakenNames(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = FreeNameAmong(taken, fileName);
        const QString target = QDir(folder).filePath(name);
        if (QFile::rename(copy.fileName(), target)) {
            copy.setAutoRemove(false);
            placed.path = target;
            if (move) placed.sourceKept = !QFile::remove(source);
            return placed;
        }
        if (!QFileInfo::exists(target)) {
            placed.error = QStringLiteral("the copy cannot be named %1").arg(name);
            return placed;
        }
        taken.insert(name.toCaseFolded());
    }
    placed.error = QStringLiteral("no free name was found");
    return placed;
}

}  // namespace backupcopy
