// A really small file system for full-disk tests: a tmpfs of a given size
// mounted on a temporary folder. Mounting needs root and the right to mount;
// where that is refused, Reason() says why and the test skips.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace testsupport {

class SmallFilesystem {
public:
    explicit SmallFilesystem(int kilobytes)
    {
        if (!dir_.isValid()) {
            reason_ = "no temporary folder to mount on";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            reason_ = std::string("a small tmpfs cannot be mounted here (needs root and the right to mount): ") +
                      std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFilesystem()
    {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    qint64 FreeBytes() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &s) != 0) return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }
    // Fills the file system with a file of its own until at most free bytes are left.
    void LeaveFree(qint64 free)
    {
        QFile filler(Path(QStringLiteral("filler.bin")));
        if (!filler.open(QIODevice::Append)) return;
        const QByteArray block(4096, '\0');
        while (FreeBytes() > free) {
            if (filler.write(block) != block.size() || !filler.flush()) break;
        }
    }
    // The names in the folder other than the filler.
    QStringList Files() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler.bin"));
        return names;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace testsupport
