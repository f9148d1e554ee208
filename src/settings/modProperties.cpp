/*
 * Reads a file's facts from the file system and turns them into label texts. ReadFileFacts
 * collects size, times and flags into a FileFacts, ShowFileInfo turns that into texts, and
 * FormatFileTime builds each date text with the two name lookups. No state is kept between calls.
 */
#include "settings/modProperties.h"

#include <QFile>
#include <QFileInfo>

namespace modProperties {

QString GetDayName(int dayOfWeek)
{
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // The check must precede the lookup, since an index outside 0 to 6 would read past the array.
    if (dayOfWeek < 0 || dayOfWeek > 6) return QStringLiteral("Noday");
    return QString::fromLatin1(names[dayOfWeek]);
}

QString GetMonthName(int month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12) return QStringLiteral("NoMonth");
    return QString::fromLatin1(names[month - 1]);
}

QString FormatFileTime(const QDateTime& time)
{
    if (!time.isValid()) return QString();
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Qt numbers the days Monday 1 to Sunday 7, while GetDayName starts at Sunday 0. The remainder
    // by 7 turns Sunday's 7 into 0 and leaves Wednesday's 3 as 3.
    return GetDayName(d.dayOfWeek() % 7) + QStringLiteral(",  ") + GetMonthName(d.month()) + QLatin1Char(' ')
           + QString::number(d.day()) + QStringLiteral(", ") + QString::number(d.year()) + QStringLiteral(" at ")
           + QString::number(t.hour()) + QLatin1Char(':') + QString::number(t.minute()) + QLatin1Char('.')
           + QString::number(t.second());
}

FileFacts ReadFileFacts(const QString& path)
{
    FileFacts f;
    if (path.isEmpty()) return f;
    const QFileInfo info(path);
    // A folder is rejected too, so it comes back with found false like a missing path.
    if (!info.exists() || !info.isFile()) return f;
    f.found = true;
    f.size = info.size();
    f.created = info.fileTime(QFileDevice::FileBirthTime).toUTC();
    f.modified = info.fileTime(QFileDevice::FileModificationTime).toUTC();
    f.accessed = info.fileTime(QFileDevice::FileAccessTime).toUTC();
    // Not writable by this user, or (for a user who may write anything)
    // without the owner's write permission.
    f.readOnly = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
    f.hidden = info.fileName().startsWith(QLatin1Char('.'));
    return f;
}

FileFactTexts ShowFileInfo(const FileFacts& facts)
{
    FileFactTexts t;
    if (!facts.found) return t;
    t.size = QString::number(facts.size) + QStringLiteral(" bytes");
    // FormatFileTime gives an empty text for an invalid time, so without these checks a missing
    // time would blank the label's design text.
    if (facts.created.isValid()) t.created = FormatFileTime(facts.created);
    if (facts.modified.isValid()) t.modified = FormatFileTime(facts.modified);
    if (facts.accessed.isValid()) t.accessed = FormatFileTime(facts.accessed);
    t.type = QStringLiteral("File");
    return t;
}

}  // namespace modProperties
