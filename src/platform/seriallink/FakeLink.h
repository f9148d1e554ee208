// A scripted serial line for tests: it records what is opened and written,
// and can refuse to open, fail a write, fail its close or hold bytes back
// like a stalled reader. The test keeps the shared FakeLine to look at after the download
// has dropped its link.
#pragma once

#include "platform/seriallink/SerialLink.h"

#include <memory>

namespace seriallink {

struct FakeLine {
    // Script.
    bool refuseOpen = false;
    // Writes fail once this many bytes have been written (-1: never).
    qint64 failAfter = -1;
    // Written bytes stay pending until drain() (a reader that does not read).
    bool stalled = false;
    // Each close of the open line first reports failed(), the port still
    // open, as a port whose line went away does when its close flushes.
    bool failOnClose = false;

    // Record.
    int opens = 0;
    QString portName;
    LineSettings settings;
    bool open = false;
    QByteArray sent;     // bytes that left the line
    QByteArray pending;  // bytes written, not yet sent
    int writeCalls = 0;
    int writesWhileClosed = 0;
    int closeFailures = 0;  // failures reported by closes
    bool closedWithDiscard = false;
    QByteArray discarded;
};

class FakeLink final : public Link {
public:
    explicit FakeLink(std::shared_ptr<FakeLine> line);
    ~FakeLink() override;

    bool open(const QString& portName, const LineSettings& settings) override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    qint64 pendingBytes() const override;
    void close(bool discard) override;
    QString errorString() const override;

    // Sends the pending bytes (the stalled reader starts reading).
    void drain();
    // Reports a port error, as a removed device would.
    void fail();

private:
    std::shared_ptr<FakeLine> line_;
};

// Installs a link factory that hands out FakeLinks on the given line, for
// the lifetime of the object; the last link made is kept in `last`.
struct FakeLinkScope {
    explicit FakeLinkScope(std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>());
    ~FakeLinkScope();
    std::shared_ptr<FakeLine> line;
    FakeLink* last = nullptr;  // valid while the download holds it
};

}  // namespace seriallink
