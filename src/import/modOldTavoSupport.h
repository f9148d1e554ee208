// What the readers of the older program members share: reading a member's
// lines and noting problems for the end report.
#pragma once

#include "platform/rowstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CFieldDef;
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

// Notes line lineNumber of the member at path for the end report: value
// is refused by the rule of its column (a character named, else the rule's
// message).
void NoteRefusedValue(const QString& path, qint32 lineNumber, const CFieldDef& rule, const QVariant& value);
// Whether the rule of column col of table takes value as a line gives it
// (typed, it could be stored there); a value it refuses is noted by member
// and line.
bool ColumnTakes(const CTable& table, int col, const QVariant& value, const QString& path, qint32 lineNumber);

// The path of the file named stem's name plus extension in stem's folder,
// matched ignoring letter case; empty when there is none.
QString FindMember(const QString& stem, const QString& extension);

}  // namespace modOldTavo
