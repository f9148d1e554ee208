// The guard that keeps a second instance of the program from running: a lock
// file in the per-user runtime folder, held while the program runs. A lock
// left behind by an instance that ended abnormally is taken over.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    // folder: where the lock lives (the per-user runtime folder by default).
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only instance (the lock is now held).
    bool tryAcquire();
    QString lockPath() const { return path_; }

    static QString AlreadyOpenText();
    static QString AlreadyOpenTitle();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
