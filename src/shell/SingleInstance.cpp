/*
 * Guards against a second running instance with a lock file whose path the constructor settles and
 * tryAcquire locks.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& folder)
{
    QString dir = folder;
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    path_ = dir + QLatin1String("/tavo-6.0.lock");
}

// Defined here because the header only declares QLockFile; destroying that object releases the
// lock.
SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    // Replacing lock_ would release a lock already held, so a repeated call stops here.
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    return lock_->tryLock(0);
}

QString SingleInstance::AlreadyOpenText()
{
    return QStringLiteral(
        "A version of TAVO 6.0 is already open. Multiple sessions of TAVO cannot be open at the same time.");
}

QString SingleInstance::AlreadyOpenTitle() { return QStringLiteral("Error - TAVO 6.0 Already Open"); }
