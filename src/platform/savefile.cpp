#include "platform/savefile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace savefile {

namespace {
int failAt = 0;
int operations = 0;
bool refuseThreads = false;

// Counts one checked operation; true when it is the one to fail.
bool injectedFailure()
{
    ++operations;
    return failAt > 0 && operations == failAt;
}
}  // namespace

bool Write(QSaveFile& f, const char* data, qint64 n)
{
    if (injectedFailure()) return false;
    if (n <= 0) return f.error() == QFileDevice::NoError;
    return f.write(data, n) == n && f.error() == QFileDevice::NoError;
}

bool Commit(QSaveFile& f)
{
    bool ok = !injectedFailure() && f.isOpen() && f.flush() && f.error() == QFileDevice::NoError;
    // Some file systems report a full disk only when the data is synced.
    if (ok && f.handle() >= 0 && ::fsync(f.handle()) != 0 && errno != EINVAL && errno != EROFS) ok = false;
    if (!ok) {
        f.cancelWriting();
        if (f.isOpen()) f.commit();  // with writing cancelled, only discards the temporary file
        return false;
    }
    return f.commit();
}

bool Remove(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The system frees a file's storage when its name is gone and the last
    // descriptor of it is closed: the name goes here, the descriptor on
    // another thread. Only a regular file is held open so (never a link
    // followed, nor a pipe waited on).
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    }
    if (::unlink(name.constData()) != 0) {
        ::close(fd);
        return false;
    }
    try {
        if (refuseThreads) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::exception&) {
        ::close(fd);
    }
    return true;
}

namespace testing {
void RefuseThreads(bool refuse) { refuseThreads = refuse; }

void FailOperation(int n)
{
    failAt = n;
    operations = 0;
}
int OperationCount() { return operations; }
}  // namespace testing

}  // namespace savefile
