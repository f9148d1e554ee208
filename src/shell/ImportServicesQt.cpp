/*
 * Gives the core two things to call during an import: a factory whose sinks each drive one
 * progress window, and the lock functions that test a program's lock file and move this instance's
 * lock to another program.
 */
#include "shell/ImportServicesQt.h"

#include "core/MainWindowCore.h"
#include "core/ProgramLocks.h"
#include "core/ProgressSink.h"
#include "model/modGlobals.h"
#include "platform/ports.h"
#include "shell/LockFile.h"
#include "shell/frmProgress.h"

#include <QFileInfo>
#include <QPointer>

namespace shell {

namespace {

class ProgressWindowSink : public core::IProgressSink {
public:
    ProgressWindowSink()
    {
        window_ = new frmProgress(core::MainWidget());
        // The window deletes itself once closed, even by the user in mid-import. The QPointer then
        // turns null, so each method checks it and later calls do nothing.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // The other commands stay out while the window is open.
        window_->setWindowModality(core::MainWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    }
    ~ProgressWindowSink() override { Close(); }
    void Show(const QString& caption) override
    {
        if (!window_) return;
        window_->setWindowTitle(caption);
        window_->show();
        window_->raise();
    }
    void SetRange(int minimum, int maximum) override
    {
        if (window_) window_->SetRange(minimum, maximum);
    }
    void SetValue(int value) override
    {
        if (window_) window_->SetValue(value);
    }
    void Close() override
    {
        if (window_) window_->close();
        // Makes a second Close, such as the one from the destructor, harmless.
        window_ = nullptr;
    }

private:
    QPointer<frmProgress> window_;
};

}  // namespace

void InstallImportServices()
{
    core::installProgressSinkFactory([] { return std::make_unique<ProgressWindowSink>(); });
    core::ProgramLockServices locks;
    locks.HeldByOther = [](const QString& path) {
        return QFileInfo::exists(modGlobals::LockFileName(path)) && !modGlobals::OwnsLockFile(path);
    };
    locks.MoveTo = [](const QString& path) {
        auto& g = modGlobals::g();
        // Without this return, moving to the program already held would delete its lock and write
        // it anew.
        if (modGlobals::OwnsLockFile(path)) return;
        // The old lock goes first, and LockedFilePath takes the new path only after the write
        // succeeded, so a failed write never records a lock that is not there.
        modGlobals::DeleteLockFile(g.LockedFilePath);
        try {
            modGlobals::CreateLockFile(path);
            g.LockedFilePath = path;
        } catch (const modGlobals::LockFileError& e) {
            ports::MsgBox(QString::fromStdString(e.what()), ports::Buttons::OK, ports::Icon::Critical,
                          QStringLiteral("Lock File Not Created"));
        }
    };
    core::installProgramLockServices(std::move(locks));
}

}  // namespace shell
