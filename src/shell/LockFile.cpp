/*
 * Writes, checks and removes the file that tells other instances a program is open. Ownership is
 * shown in two ways: g().LockedFilePath must give the same lock name, and the file's bytes must
 * equal those kept in written(), a table that lives as long as the process. CreateLockFile fills
 * the table, KeepLockFile writes the same bytes again and DeleteLockFile drops the entry. Until
 * the caller has set LockedFilePath, OwnsLockFile answers false even for a lock just written.
 */
#include "shell/LockFile.h"

#include "model/modGlobals.h"
#include "platform/savefile.h"
#include "platform/textcodec.h"
#include "programfile/modFileManagement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSysInfo>

namespace modGlobals {

namespace {

// What this instance wrote, by lock-file name.
QHash<QString, QByteArray>& written()
{
    static QHash<QString, QByteArray> w;
    return w;
}

// Takes the first character that is no letter, digit, space or apostrophe: "M/d/yy" gives "/" and
// "dd.MM.yyyy" gives ".".
QChar separatorIn(const QString& format, QChar fallback)
{
    for (const QChar c : format)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('\'')) return c;
    return fallback;
}

bool writeLock(const QString& lockName, const QByteArray& bytes)
{
    QSaveFile f(lockName);
    // QSaveFile normally writes a temporary file and renames it; the fallback writes in place
    // where the folder does not allow a new file.
    f.setDirectWriteFallback(true);
    return f.open(QIODevice::WriteOnly) && savefile::Write(f, bytes) && savefile::Commit(f);
}

bool holdsWhatWeWrote(const QString& lockName)
{
    const auto it = written().constFind(lockName);
    if (it == written().constEnd()) return false;
    QFile f(lockName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A longer file compares unequal as well, since up to 4096 bytes are read, far more than a
    // lock holds.
    return f.read(4096) == it.value();
}

// Reads one field of the platform's quoted-input rules: a quoted text loses
// its quotes; an unquoted one ends at a comma or the line end.
bool readField(const QString& text, int& pos, QString& out)
{
    while (pos < text.size() && (text.at(pos) == QLatin1Char(' ') || text.at(pos) == QLatin1Char('\t'))) ++pos;
    // Fails only when nothing is left. An empty pair of quotes still counts as a field, which a
    // lock with an empty computer name needs.
    if (pos >= text.size()) return false;
    out.clear();
    if (text.at(pos) == QLatin1Char('"')) {
        const int end = int(text.indexOf(QLatin1Char('"'), pos + 1));
        // Without a closing quote the rest of the text becomes the field.
        if (end < 0) {
            out = text.mid(pos + 1);
            pos = int(text.size());
        } else {
            out = text.mid(pos + 1, end - pos - 1);
            pos = end + 1;
        }
    } else {
        while (pos < text.size() && text.at(pos) != QLatin1Char(',') && text.at(pos) != QLatin1Char('\r') &&
               text.at(pos) != QLatin1Char('\n'))
            out += text.at(pos++);
        out = out.trimmed();
    }
    // Skip to the next field: a comma or the line end.
    while (pos < text.size() && text.at(pos) != QLatin1Char(',') && text.at(pos) != QLatin1Char('\n')) ++pos;
    // Steps over the comma or line feed so that the next call starts on the following field.
    if (pos < text.size()) ++pos;
    return true;
}

}  // namespace

QString LockFileName(const QString& programPath)
{
    return modFileManagement::StripExtension(programPath) + QLatin1String(".lck");
}

QString ComputerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.size() > 15 ? QString() : name;
}

QString LockTimeText(const QDateTime& when, const QLocale& locale)
{
    const QChar ds = separatorIn(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar ts = separatorIn(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QDate d = when.date();
    const QTime t = when.time();
    // Hour 0 becomes 12 and hour 13 becomes 1; unlike the other parts, the hour is not padded to
    // two digits.
    int h = t.hour() % 12;
    if (h == 0) h = 12;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString designator = t.hour() < 12 ? locale.amText() : locale.pmText();
    return two(d.month()) + ds + two(d.day()) + ds + two(d.year() % 100) + QLatin1Char(' ') + QString::number(h) +
           ts + two(t.minute()) + ts + two(t.second()) + QLatin1Char(' ') + designator;
}

QByteArray LockFileContent(const QString& computerName, const QDateTime& when, const QLocale& locale)
{
    const QString text = QLatin1Char('"') + computerName + QLatin1String("\"\r\n\"") + LockTimeText(when, locale) +
                         QLatin1String("\"\r\n");
    return textcodec::EncodeWindows1252(text);
}

void CreateLockFile(const QString& path)
{
    const QString name = LockFileName(path);
    const QByteArray bytes = LockFileContent(ComputerName(), QDateTime::currentDateTime(), QLocale::system());
    if (!writeLock(name, bytes))
        throw LockFileError(QStringLiteral("Unable to create the lock file %1.").arg(name).toStdString());
    // Recorded only after a successful write, so a failure adds no claim to the file.
    written().insert(name, bytes);
}

void KeepLockFile()
{
    const QString locked = g().LockedFilePath;
    if (locked.isEmpty()) return;
    const QString name = LockFileName(locked);
    const auto it = written().constFind(name);
    if (it == written().constEnd() || QFileInfo::exists(name)) return;
    // Uses the original bytes, old time included, so the ownership comparison still holds
    // afterwards.
    writeLock(name, it.value());
}

bool OwnsLockFile(const QString& path)
{
    const QString locked = g().LockedFilePath;
    if (locked.isEmpty() || LockFileName(locked) != LockFileName(path)) return false;
    return holdsWhatWeWrote(LockFileName(path));
}

void DeleteLockFile(const QString& path)
{
    auto& s = g();
    if (s.LockedFilePath.isEmpty() || LockFileName(s.LockedFilePath) != LockFileName(path)) return;
    // Worked out before the clear below, because path may refer to LockedFilePath itself, as it
    // does when the lock service moves a lock.
    const QString name = LockFileName(path);
    if (QFileInfo::exists(name) && holdsWhatWeWrote(name)) {
        if (!QFile::remove(name)) return;  // read-only or in use: it stays, silently
    }
    // Also reached when the file is missing or holds another instance's text: the claim is given
    // up and that file stays untouched.
    written().remove(name);
    s.LockedFilePath.clear();
}

LockInfo ReadLockFile(const QString& programPath)
{
    LockInfo info;
    QFile f(LockFileName(programPath));
    if (!f.open(QIODevice::ReadOnly)) return info;
    const QString text = textcodec::DecodeWindows1252(f.read(4096));
    int pos = 0;
    // Returns a fresh LockInfo so that a user name read without a date is not passed on.
    if (!readField(text, pos, info.user) || !readField(text, pos, info.date)) return LockInfo{};
    info.readable = true;
    return info;
}

}  // namespace modGlobals
