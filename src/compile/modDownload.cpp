#include "compile/modDownload.h"

#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/compiler/AnalyzerImage.h"
#include "platform/ports.h"
#include "programfile/CompiledImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace modDownload {

QString NotCompiledText(const QString& binPath)
{
    return QLatin1Char('\'') + binPath + QStringLiteral("' Has Not Been Successfully Compiled!");
}

QString BinPathFor(const QString& programFilePath)
{
    if (programFilePath.isEmpty()) return QString();
    const QFileInfo fi(programFilePath);
    QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return QDir(fi.path()).filePath(name + QStringLiteral(".bin"));
}

Options OptionsFromProgram()
{
    Options o;
    GlobalState& g = modGlobals::g();
    o.binPath = BinPathFor(g.ProgramFilePath);
    o.programImage = true;
    if (g.ParamList) {
        const CParamList& p = *g.ParamList;
        // Find: a setting that is missing gives an unusable text (a port
        // failure) rather than a message box per name.
        auto val = [&p](const char* name) {
            const CParameter* q = p.Find(QString::fromLatin1(name));
            return q ? q->Value : QVariant();
        };
        o.portName = seriallink::PortNameFromSetting(val("CommPort"));
        o.settingsText = seriallink::SettingsText(val("Baud"), val("Parity"), val("DataBits"), val("StopBits"));
    }
    return o;
}

bool ConfirmDownload()
{
    if (!modGlobals::g().ChangedSinceCompile) return true;
    ports::Message m;
    m.text = kChangedText;
    m.title = kChangedTitle;
    m.buttons = ports::Buttons::OKCancel;
    m.defaultButton = 2;
    return ports::prompts().MsgBox(m) == ports::Answer::OK;
}

bool IsDamagedImage(const QByteArray& bytes)
{
    const qsizetype n = qsizetype(sizeof analyzerimage::kMagic);
    if (bytes.size() < n || std::memcmp(bytes.constData(), analyzerimage::kMagic, size_t(n)) != 0) return false;
    analyzerimage::Image image;
    return !analyzerimage::Decode(bytes, image);
}

DownloadRun::DownloadRun(Options options, Sink& sink, QObject* parent)
    : QObject(parent), options_(std::move(options)), sink_(sink)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &DownloadRun::TimedOut);
}

DownloadRun::~DownloadRun()
{
    // The sink may be gone already: release quietly.
    armed_ = false;
    timeout_.stop();
    if (link_) {
        link_->disconnect(this);
        link_->close(true);
    }
    if (busy_) ports::cursor().PopBusy();
}

void DownloadRun::Start()
{
    if (outcome_ != Outcome::NotStarted) return;
    outcome_ = Outcome::Running;
    sink_.SetButtons(false, false);

    const QString& path = options_.binPath;
    const auto notCompiled = [&] {
        bytes_.clear();
        sink_.SetStatus(NotCompiledText(path.isEmpty() ? QStringLiteral(".bin") : path));
        sink_.SetButtons(true, false);
        outcome_ = Outcome::NotCompiled;
        sink_.Finished(outcome_);
    };
    if (options_.programImage) {
        // The open program's own image, kept with it: a ".bin" beside the
        // program that is not (another program's, another instance's) is
        // never sent for it, and one that went away takes nothing along.
        const std::optional<QByteArray> image = compiledimage::Bytes();
        if (!image) {
            notCompiled();
            return;
        }
        bytes_ = *image;
    } else {
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            notCompiled();
            return;
        }
        // The image is read whole before the port is touched: a file that
        // cannot be read never opens it.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            PortFailure();
            return;
        }
        bytes_ = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            PortFailure();
            return;
        }
    }
    // A damaged image is refused as not compiled.
    if (IsDamagedImage(bytes_)) {
        notCompiled();
        return;
    }

    const auto settings = seriallink::ParseSettings(options_.settingsText);
    if (options_.portName.isEmpty() || !settings) {
        PortFailure();
        return;
    }
    link_ = seriallink::CreateLink();
    connect(link_.get(), &seriallink::Link::failed, this, [this] {
        if (running()) PortFailure();
    });
    if (!link_->open(options_.portName, *settings)) {
        PortFailure();
        return;
    }

    sink_.SetStatus(kInProcess);
    sink_.SetProgress(1, double(bytes_.size()) + 10, 1);
    // One turn of the event loop before the time-out is armed and the first
    // byte goes out, so the dialog shows its state.
    QTimer::singleShot(0, this, &DownloadRun::Arm);
}

void DownloadRun::Arm()
{
    if (!running()) return;
    armed_ = true;
    timeout_.start(options_.timeoutMs);
    ports::cursor().PushBusy();
    busy_ = true;
    SendNext();
}

void DownloadRun::SendNext()
{
    if (!armed_ || !running()) return;
    if (next_ >= bytes_.size()) {
        WaitForLine();
        return;
    }
    // The line takes the bytes at its own pace: while enough of them are
    // still on their way, look again a little later.
    if (link_->pendingBytes() >= options_.window) {
        QTimer::singleShot(options_.pollMs, this, &DownloadRun::SendNext);
        return;
    }
    const char byte = bytes_.at(next_);
    if (!link_->write(QByteArray(1, byte))) {
        PortFailure();
        return;
    }
    ++next_;
    sink_.SetProgress(1, double(bytes_.size()) + 10, double(next_) + 1);
    QTimer::singleShot(0, this, &DownloadRun::SendNext);
}

void DownloadRun::WaitForLine()
{
    // Success only once every byte has left the port; the time-out still
    // bounds the wait.
    if (link_->pendingBytes() > 0) {
        QTimer::singleShot(options_.pollMs, this, &DownloadRun::SendNext);
        return;
    }
    End(Outcome::Complete, false, kComplete);
}

void DownloadRun::TimedOut()
{
    if (!running() || !armed_) return;
    End(Outcome::Timeout, true, kTimeout);
}

void DownloadRun::PortFailure()
{
    if (!running()) return;
    End(Outcome::PortFailure, true, kPortFailure);
}

void DownloadRun::Cancel()
{
    if (outcome_ != Outcome::NotStarted) return;
    outcome_ = Outcome::Cancelled;
    sink_.Finished(outcome_);
}

void DownloadRun::Abandon()
{
    if (outcome_ == Outcome::NotStarted) {
        Cancel();
        return;
    }
    if (!running()) return;
    End(Outcome::Abandoned, true, QString());
}

void DownloadRun::End(Outcome outcome, bool discard, const QString& status)
{
    // A run ends once. Its outcome is set before the line is closed: a line
    // that went away fails its close too, and that failure belongs to the
    // run that is ending, not to a new end of it.
    if (!running()) return;
    outcome_ = outcome;
    armed_ = false;
    timeout_.stop();
    if (link_) {
        link_->disconnect(this);
        // After a failure nothing may leave the port any more.
        link_->close(discard);
        // The link may be the sender of the signal that ended the run.
        link_.release()->deleteLater();
    }
    bytes_.clear();
    if (busy_) {
        ports::cursor().PopBusy();
        busy_ = false;
    }
    if (!status.isEmpty()) sink_.SetStatus(status);
    if (outcome != Outcome::Complete) sink_.SetButtons(false, false);
    sink_.Finished(outcome);
}

}  // namespace modDownload
