// The download of the compiled analyzer program: the open program's image
// (or a ".bin" file) is written to the serial line one byte at a time, with
// progress and one overall time-out. The work has no widgets: the download dialog
// (frmDownload) fills the options, shows what the sink reports, and hands
// the user's Cancel and window close to the run.
#pragma once

#include "platform/seriallink/SerialLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace modDownload {

inline const QString kInProcess = QStringLiteral("Download in Process");
inline const QString kComplete = QStringLiteral("DOWNLOAD COMPLETE");
inline const QString kTimeout = QStringLiteral("Communications Download Timeout Failure!");
inline const QString kPortFailure = QStringLiteral("Communications Port Failure!");
// "'" + the full path of the ".bin" + "' Has Not Been Successfully Compiled!"
QString NotCompiledText(const QString& binPath);

// The question of "ID_Download" while the program changed since its compile.
inline const QString kChangedText =
    QStringLiteral("Data has been changed since last compile. Previous Compiled Data will be Downloaded.");
inline const QString kChangedTitle = QStringLiteral("Compiling Warning");

struct Options {
    QString binPath;       // the compiled program
    QString portName;      // a system name ("ttyUSB0") or a device path
    QString settingsText;  // "9600,N,8,1"
    int timeoutMs = 60000;  // bounds the whole transfer
    // Bytes written but not yet sent on the line before the next byte waits.
    int window = 64;
    int pollMs = 5;  // how often a waiting transfer looks at the line again
    // The open program's own image is sent (compiledimage), whatever lies at
    // binPath, which the messages name; the program without one counts as
    // not compiled. False: the file at binPath is sent.
    bool programImage = false;
};

// The compiled program of a program file: its path without the extension of
// its file name, followed by ".bin" ("/jobs/Loom7.tvf" gives "/jobs/Loom7.bin").
// Empty for an empty path.
QString BinPathFor(const QString& programFilePath);

// The options of the open program: its ".bin", the port named by the
// "CommPort" setting and the settings text of the "Comm Settings" group.
Options OptionsFromProgram();

// Asks the "Compiling Warning" question when ChangedSinceCompile is set.
// False when the user cancels the download.
bool ConfirmDownload();

// The built-in image check: bytes that carry the compiler's header but fail
// to read back (checksum, truncation) are a damaged image. Images without
// the header (older program files, another compiler) pass as they are.
bool IsDamagedImage(const QByteArray& bytes);

enum class Outcome { NotStarted, Running, NotCompiled, Complete, Timeout, PortFailure, Cancelled, Abandoned };

// What the run reports; the dialog shows it, tests record it.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void SetStatus(const QString& text) = 0;
    virtual void SetProgress(double minimum, double maximum, double value) = 0;
    // Which of OK and Cancel can be used.
    virtual void SetButtons(bool ok, bool cancel) = 0;
    // The run has ended (not called for NotStarted). Complete: the dialog
    // closes itself.
    virtual void Finished(Outcome outcome) = 0;
};

class DownloadRun : public QObject {
    Q_OBJECT
public:
    DownloadRun(Options options, Sink& sink, QObject* parent = nullptr);
    ~DownloadRun() override;

    // The transfer step; runs once.
    void Start();
    // Cancel, before the transfer step has begun.
    void Cancel();
    // The window was closed: a running transfer stops before its next byte
    // and releases the file and the port.
    void Abandon();

    Outcome outcome() const { return outcome_; }
    bool running() const { return outcome_ == Outcome::Running; }
    // Bytes handed to the line so far.
    qint64 bytesWritten() const { return next_; }
    const Options& options() const { return options_; }

private:
    void Arm();
    void SendNext();
    void WaitForLine();
    void TimedOut();
    void PortFailure();
    void End(Outcome outcome, bool discard, const QString& status);

    Options options_;
    Sink& sink_;
    Outcome outcome_ = Outcome::NotStarted;
    QByteArray bytes_;
    qint64 next_ = 0;
    std::unique_ptr<seriallink::Link> link_;
    QTimer timeout_;
    bool armed_ = false;  // the time-out is armed: the stop signal of the loop
    bool busy_ = false;
};

}  // namespace modDownload
