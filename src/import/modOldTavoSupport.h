// What the readers of the older program members share: reading a member's
// lines and noting problems for the end report.
#pragma once

#include "platform/rowstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modOldTavo {

// The lines of a text member, read as Windows-1252: split at CR LF, CR or LF;
// a DOS end-of-file mark (Ctrl-Z) ends the text; a last line without a line
// end counts. False when the file cannot be opened or read.
bool ReadMemberLines(const QString& path, QStringList& lines);
// The same for a member's bytes already read.
QStringList MemberLines(QByteArray bytes);

// The member's file name for the end report.
QString MemberName(const QString& path);

// Notes a line whose number field did not read as a number.
void NoteBadNumber(const QString& path, qint32 lineNumber);

// Notes a line with a text longer than a program file holds.
void NoteOverlong(const QString& path, qint32 lineNumber);

// Whether row of the store holds only texts a program file can hold; a row
// that does not is emptied and its line noted (NoteOverlong). False then.
bool KeepRowWithinFileLimits(RowStore& store, int row, const QString& path, qint32 lineNumber);

// The path of the file named stem's name plus extension in stem's folder,
// matched ignoring letter case; empty when there is none.
QString FindMember(const QString& stem, const QString& extension);

}  // namespace modOldTavo
