#include "platform/savefile.h"

#include <cerrno>
#include <unistd.h>

namespace savefile {

namespace {
int failAt = 0;
int operations = 0;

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

namespace testing {
void FailOperation(int n)
{
    failAt = n;
    operations = 0;
}
int OperationCount() { return operations; }
}  // namespace testing

}  // namespace savefile
