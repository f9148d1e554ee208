/*
 * Turns the raw bytes of an older program's member into lines and gathers, in one shared state
 * object, the notes on what could not be read or stored. Reading runs from ReadMemberLines through
 * MemberLines to the text decoder, and checks on single fields and rows then add their notes by
 * member name and line number. The notes pile up until ResetState replaces the state, so one
 * import's notes carry into the next without it. The last functions find a member's path and keep
 * the window responsive during long work.
 */
#include "import/modOldTavoSupport.h"

#include "core/MainWindowCore.h"
#include "core/ProgressSink.h"
#include "import/modOldTavo.h"
#include "model/CTable.h"
#include "platform/legacy.h"
#include "platform/archive/ZipArchive.h"
#include "platform/textcodec.h"
#include "programfile/RecordStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace modOldTavo {

namespace {
OldImportState& holder(bool reset)
{
    static OldImportState s;
    // Assigns over the same object, so references handed out by state() stay valid across a reset
    // and then see the fresh values.
    if (reset) s = OldImportState();
    return s;
}
}  // namespace

OldImportState& state() { return holder(false); }
void ResetState() { holder(true); }

bool ReadMemberLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // readAll can return the part read before an error, so the error is checked afterwards to keep
    // a cut-off member from passing as a whole one.
    if (f.error() != QFileDevice::NoError) return false;
    std::optional<QStringList> read = MemberLines(bytes);
    if (!read) {
        NoteUnread(path, QStringLiteral("no UTF-8 text, as its first bytes say"));
        return false;
    }
    lines = std::move(*read);
    return true;
}

std::optional<QStringList> MemberLines(QByteArray bytes)
{
    QStringList lines;
    const qsizetype eof = bytes.indexOf('\x1a');
    // Cut before decoding, so bytes behind the end mark cannot make the decoding fail.
    if (eof >= 0) bytes.truncate(eof);
    const std::optional<QString> decoded = textcodec::DecodeOutsideText(bytes);
    if (!decoded) return std::nullopt;
    const QString& text = *decoded;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) ++i;
        lines << text.mid(start, i - start);
        // Steps over the CR of a CR LF pair so that it ends one line, not two: "a\r\n\r\nb" gives
        // "a", "" and "b".
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    return lines;
}

void NoteUnread(const QString& path, const QString& why)
{
    const QString name = MemberName(path);
    QStringList& unread = state().UnreadMembers;
    // The first note on a member stands, with or without a reason. Comparing up to " (" keeps a
    // longer name that merely starts the same from counting as a duplicate.
    for (const QString& noted : unread)
        if (noted == name || noted.startsWith(name + QStringLiteral(" ("))) return;
    unread << (why.isEmpty() ? name : name + QStringLiteral(" (") + why + QLatin1Char(')'));
}

QString MemberName(const QString& path) { return QFileInfo(path).fileName(); }

void NoteBadNumber(const QString& path, qint32 lineNumber)
{
    state().BadNumberLines << MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
}

bool FitsProgramFile(const QString& text)
{
    return programfile::FitOf(programfile::FieldType::String, QVariant(text)) == programfile::FieldFit::Fits;
}

bool KeepText(const QString& text, const QString& path, qint32 lineNumber)
{
    const programfile::FieldFit fit = programfile::FitOf(programfile::FieldType::String, QVariant(text));
    if (fit == programfile::FieldFit::Fits) return true;
    (fit == programfile::FieldFit::TooLong ? state().OverlongLines : state().UnstorableLines)
        << MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
    return false;
}

bool KeepRowWithinFileLimits(RowStore& store, int row, const QString& path, qint32 lineNumber)
{
    for (int c = store.LowerBound(2); c <= store.UpperBound(2); ++c) {
        const QVariant& v = store.Value(row, c);
        if (v.typeId() != QMetaType::QString || KeepText(v.toString(), path, lineNumber)) continue;
        // The whole row is emptied at the first text that fails, so a row adds at most one note.
        for (int e = store.LowerBound(2); e <= store.UpperBound(2); ++e) store.SetValue(row, e, QVariant());
        return false;
    }
    return true;
}

QString LineName(const QString& path, qint32 lineNumber)
{
    return MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
}

void NoteRow(const RowStore& store, int row, const QString& origin)
{
    QStringList& origins = state().Origins[&store];
    while (origins.size() < row) origins << QString();
    origins[row - 1] = origin;
}

std::optional<QString> NumberField(const QString& field, const QString& path, qint32 lineNumber)
{
    if (legacy::TryCInt(QVariant(field))) return field;
    NoteBadNumber(path, lineNumber);
    return std::nullopt;
}

QString FindMember(const QString& stem, const QString& extension)
{
    const QFileInfo info(stem + extension);
    return archive::FindNoCase(info.path(), info.fileName());
}

void ShowRecordStatus(const QString& tableName, qint32 row)
{
    modGlobals::SetStatusText(tableName + QStringLiteral(" record ") + QString::number(row));
}

void Pause(float seconds)
{
    QElapsedTimer t;
    t.start();
    const qint64 wait = qint64(double(seconds) * 1000.0);
    while (t.elapsed() < wait) {
        // Handlers can run here and in SetProgress, so callers must expect state to change
        // meanwhile.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void SetProgress(int value)
{
    if (state().Progress) state().Progress->SetValue(value);
    QCoreApplication::processEvents();
}

}  // namespace modOldTavo
