#include "import/modOldTavoSupport.h"

#include "core/MainWindowCore.h"
#include "core/ProgressSink.h"
#include "import/modOldTavo.h"
#include "platform/archive/ZipArchive.h"
#include "platform/textcodec.h"
#include "programfile/FileLimits.h"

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
    if (f.error() != QFileDevice::NoError) return false;
    lines = MemberLines(bytes);
    return true;
}

QStringList MemberLines(QByteArray bytes)
{
    QStringList lines;
    const qsizetype eof = bytes.indexOf('\x1a');
    if (eof >= 0) bytes.truncate(eof);
    const QString text = textcodec::DecodeWindows1252(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) ++i;
        lines << text.mid(start, i - start);
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    return lines;
}

QString MemberName(const QString& path) { return QFileInfo(path).fileName(); }

void NoteBadNumber(const QString& path, qint32 lineNumber)
{
    state().BadNumberLines << MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
}

void NoteOverlong(const QString& path, qint32 lineNumber)
{
    state().OverlongLines << MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
}

bool KeepRowWithinFileLimits(RowStore& store, int row, const QString& path, qint32 lineNumber)
{
    bool fits = true;
    for (int c = store.LowerBound(2); c <= store.UpperBound(2) && fits; ++c) {
        const QVariant& v = store.Value(row, c);
        fits = v.typeId() != QMetaType::QString || programfile::TextFits(v.toString());
    }
    if (fits) return true;
    for (int c = store.LowerBound(2); c <= store.UpperBound(2); ++c) store.SetValue(row, c, QVariant());
    NoteOverlong(path, lineNumber);
    return false;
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
