#include "platform/savefile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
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

// The ranges of the file to start putting on the disk, taken one by one by
// a thread of its own.
struct StreamWriter::Writeback {
    explicit Writeback(int fd) : fd(fd) {}
    ~Writeback()
    {
        {
            std::lock_guard lock(mutex);
            finishing = true;
        }
        asked.notify_all();
        if (thread.joinable()) thread.join();
    }
    void ask(qint64 from, qint64 n)
    {
        {
            std::lock_guard lock(mutex);
            ranges.push_back({from, n});
        }
        asked.notify_all();
    }
    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            asked.wait(lock, [this] { return !ranges.empty() || finishing; });
            // The commit's sync puts what is left on the disk.
            if (finishing) return;
            const auto [from, n] = ranges.front();
            ranges.pop_front();
            lock.unlock();
#ifdef __linux__
            // Only a start: an error shows at the sync of the commit.
            ::sync_file_range(fd, from, n, SYNC_FILE_RANGE_WRITE);
#endif
            lock.lock();
        }
    }

    const int fd;
    std::mutex mutex;
    std::condition_variable asked;
    std::deque<std::pair<qint64, qint64>> ranges;
    bool finishing = false;
    std::thread thread;
};

StreamWriter::StreamWriter(QSaveFile& file) : file_(file)
{
#ifdef __linux__
    if (file.handle() < 0) return;
    try {
        if (refuseThreads) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        auto w = std::make_unique<Writeback>(file.handle());
        w->thread = std::thread([w = w.get()] { w->run(); });
        writeback_ = std::move(w);
    } catch (const std::exception&) {
        // The commit's sync puts every byte on the disk.
    }
#endif
}

StreamWriter::~StreamWriter()
{
    Finish();
}

bool StreamWriter::Write(const char* data, qint64 n)
{
    if (failed_) return false;
    if (!savefile::Write(file_, data, n)) {
        failed_ = true;
        return false;
    }
    written_ += std::max<qint64>(n, 0);
    // Whole pages only: the page being filled is written to again.
    const qint64 upto = written_ & ~qint64(4095);
    if (writeback_ && upto - asked_ >= kBatch) {
        writeback_->ask(asked_, upto - asked_);
        asked_ = upto;
    }
    return true;
}

void StreamWriter::Finish()
{
    writeback_.reset();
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
