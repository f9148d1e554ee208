// What the readers of the older program members share: reading a member's
// lines and noting problems for the end report.
#pragma once

#include "platform/rowstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CTable;

namespace modOldTavo {

// The lines of a text member, read as every file from outside is
// (textcodec::DecodeOutsideText: UTF-8 after the UTF-8 mark, else
// Windows-1252): split at CR LF, CR or LF; a DOS end-of-file mark (Ctrl-Z)
// ends the text; a last line without a line end counts. False when the file
// cannot be opened or read, or is no UTF-8 text after its mark (then noted
// as a member that could not be read).
bool ReadMemberLines(const QString& path, QStringList& lines);
// The same for a member's bytes already read; nothing when they are no UTF-8
// text after the UTF-8 mark.
std::optional<QStringList> MemberLines(QByteArray bytes);

// Notes a member that is there but could not be read (once), with why when
// why is given.
void NoteUnread(const QString& path, const QString& why = QString());

// The member's file name for the end report.
QString MemberName(const QString& path);

// Notes a line whose number field did not read as a number.
void NoteBadNumber(const QString& path, qint32 lineNumber);

// Whether a program file can hold the text: no longer than it holds and no
// character it cannot hold (the writer's own rule).
bool FitsProgramFile(const QString& text);
// The same; a text it cannot hold is noted by member and line for the end
// report.
bool KeepText(const QString& text, const QString& path, qint32 lineNumber);

// Whether row of the store holds only texts a program file can hold; a row
// that does not is emptied and its line noted (as KeepText notes it). False
// then.
bool KeepRowWithinFileLimits(RowStore& store, int row, const QString& path, qint32 lineNumber);

// "<member> line <n>": how the end report names a line of a member.
QString LineName(const QString& path, qint32 lineNumber);
// Row row of the store was read from the line named origin: the admission
// at the import's end holds it to its rules and names it so. A row without
// a name is the program's own (the test-parameter sets after the file's).
void NoteRow(const RowStore& store, int row, const QString& origin);
// A number field of a member line, as the line writes it (the admission
// reads it by the rule of its column); none, and the line named, when no
// reading takes it for a 16-bit number at all ("x", "1e309", nothing).
std::optional<QString> NumberField(const QString& field, const QString& path, qint32 lineNumber);

// The path of the file named stem's name plus extension in stem's folder,
// matched ignoring letter case; empty when there is none.
QString FindMember(const QString& stem, const QString& extension);

}  // namespace modOldTavo
