// The file facts of the file properties dialog and their date texts: the
// directory entry of the program's file read from the file system, and
// "Wednesday,  February 1, 2006 at 9:5.3" from a time in universal time.
#pragma once

#include <QDateTime>
#include <QString>

namespace modProperties {

// "Sunday" (0) to "Saturday" (6); "Noday" for any other value.
QString GetDayName(int dayOfWeek);
// "January" (1) to "December" (12); "NoMonth" for any other value.
QString GetMonthName(int month);
// The date text of a time, taken in universal time: day name, ",  ", month
// name, " ", day, ", ", year, " at ", hour, ":", minute, ".", second, the
// numbers without leading zeros. Empty for an invalid time.
QString FormatFileTime(const QDateTime& time);

// What the file system tells of one file.
struct FileFacts {
    bool found = false;  // false: no such file; nothing else is set
    qint64 size = 0;     // of the whole file
    QDateTime created;   // invalid where the file system keeps no creation time
    QDateTime modified;
    QDateTime accessed;
    bool readOnly = false;  // not writable
    bool hidden = false;    // the name starts with "."
    bool archive = false;   // no such attribute here: always clear
    bool system = false;    // likewise
};
FileFacts ReadFileFacts(const QString& path);

// The texts of the file-fact labels: "Type", "Size", "Created", "Modified"
// and "Accessed" as designed, replaced by what the facts give ("File",
// "<n> bytes", the date texts); a fact the file system does not give keeps
// its design text.
struct FileFactTexts {
    QString type = QStringLiteral("Type");
    QString size = QStringLiteral("Size");
    QString created = QStringLiteral("Created");
    QString modified = QStringLiteral("Modified");
    QString accessed = QStringLiteral("Accessed");
};
FileFactTexts ShowFileInfo(const FileFacts& facts);

}  // namespace modProperties
