#include "import/modOldTavoSupport.h"

#include "core/MainWindowCore.h"
#include "core/ProgressSink.h"
#include "import/modOldTavo.h"
#include "platform/archive/ZipArchive.h"
#include "platform/textcodec.h"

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
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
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
    return true;
}

QString MemberName(const QString& path) { return QFileInfo(path).fileName(); }

void NoteBadNumber(const QString& path, qint32 lineNumber)
{
    state().BadNumberLines << MemberName(path) + QStringLiteral(" line ") + QString::number(lineNumber);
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
