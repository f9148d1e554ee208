// A pseudo-terminal pair for tests of the serial line: the test holds the
// master side and reads what the code under test writes to the slave. The
// test also keeps a slave descriptor of its own, opened before the code under
// test takes the port, to read the line settings while the port is open.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

class PtyPair {
public:
    PtyPair()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0) return;
        if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        char name[128] = {};
        if (::ptsname_r(master_, name, sizeof name) != 0) return;
        slavePath_ = QString::fromLocal8Bit(name);
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyPair()
    {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool valid() const { return master_ >= 0 && slave_ >= 0 && !slavePath_.isEmpty(); }
    // "/dev/pts/N"
    QString slavePath() const { return slavePath_; }
    // "pts/N": the system name of the slave.
    QString slaveName() const { return slavePath_.mid(5); }

    // What has arrived on the master side so far, at most `most` bytes
    // (-1: all of it).
    QByteArray readAvailable(qsizetype most = -1)
    {
        QByteArray out;
        char buf[4096];
        for (;;) {
            const qsizetype room = most < 0 ? qsizetype(sizeof buf) : std::min(qsizetype(sizeof buf), most - out.size());
            if (room <= 0 || master_ < 0) break;
            const ssize_t n = ::read(master_, buf, size_t(room));
            if (n > 0) {
                out.append(buf, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        return out;
    }

    // Reads while the event loop runs, until `want` bytes have arrived in
    // total or `ms` milliseconds have passed; returns what arrived.
    QByteArray readFor(int ms, qsizetype want = -1)
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && (want < 0 || out.size() < want)) {
            QCoreApplication::processEvents();
            out += readAvailable();
            QThread::msleep(1);
        }
        return out;
    }

    // The other side goes away (an analyzer switched off, an adapter pulled):
    // the master side is closed, and writes to the slave fail from then on.
    void closeMaster()
    {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    bool masterOpen() const { return master_ >= 0; }

    // The line settings of the slave side (the port the code opened).
    bool slaveTermios(termios& t) const { return ::tcgetattr(slave_, &t) == 0; }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

}  // namespace testsupport
