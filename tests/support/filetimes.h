// A file's modification time to the nanosecond: set to a moment long past
// (so that a copy made now cannot have it by chance) and read back.
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace testsupport {

// Seconds and nanoseconds since the epoch; {-1, -1} when the file cannot be read.
using FileTime = std::pair<long long, long>;

inline FileTime ModifiedAt(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {-1, -1};
    return {static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

// Gives path the modification time when; false when it cannot.
inline bool SetModifiedAt(const QString& path, FileTime when)
{
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(when.first);
    times[1].tv_nsec = when.second;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace testsupport
