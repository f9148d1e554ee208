/*
 * Imitates a port link in memory, recording everything in a FakeLine. Accepted bytes wait in
 * pending until drain or close moves them on. The line is shared, so its record can outlive the
 * link, and the scope's factory puts each new link on the same line.
 */
#include "platform/seriallink/FakeLink.h"

#include <QMetaObject>

namespace seriallink {

FakeLink::FakeLink(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}
FakeLink::~FakeLink()
{
    close(true);
}

bool FakeLink::open(const QString& portName, const LineSettings& settings)
{
    ++line_->opens;
    line_->portName = portName;
    line_->settings = settings;
    if (line_->refuseOpen) return false;
    line_->open = true;
    return true;
}

bool FakeLink::isOpen() const
{
    return line_->open;
}

bool FakeLink::write(const QByteArray& bytes)
{
    ++line_->writeCalls;
    if (!line_->open) {
        ++line_->writesWhileClosed;
        return false;
    }
    const qint64 written = line_->sent.size() + line_->pending.size();
    // The limit counts bytes sent and still pending, and a write crossing it is refused whole:
    // with failAfter 10 and 8 taken, 2 more pass but 3 fail.
    if (line_->failAfter >= 0 && written + bytes.size() > line_->failAfter) return false;
    line_->pending += bytes;
    // Queued, so bytes stay pending until the event loop runs; the first drain takes all, later
    // ones find nothing.
    if (!line_->stalled)
        QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
    return true;
}

qint64 FakeLink::pendingBytes() const
{
    return line_->open ? line_->pending.size() : 0;
}

void FakeLink::close(bool discard)
{
    if (!line_->open) return;
    if (line_->failOnClose) {
        ++line_->closeFailures;
        emit failed();
        // A slot on failed() may have closed the line already; going on would overwrite
        // closedWithDiscard.
        if (!line_->open) return;
    }
    line_->open = false;
    line_->closedWithDiscard = discard;
    if (discard) {
        line_->discarded += line_->pending;
    } else {
        line_->sent += line_->pending;
    }
    line_->pending.clear();
}

QString FakeLink::errorString() const
{
    return line_->refuseOpen ? QStringLiteral("refused") : QStringLiteral("write failed");
}

void FakeLink::drain()
{
    if (!line_->open || line_->pending.isEmpty()) return;
    line_->sent += line_->pending;
    line_->pending.clear();
    emit bytesSent();
}

void FakeLink::fail()
{
    emit failed();
}

FakeLinkScope::FakeLinkScope(std::shared_ptr<FakeLine> l) : line(std::move(l))
{
    setLinkFactory([this] {
        auto link = std::make_unique<FakeLink>(line);
        last = link.get();
        QObject::connect(link.get(), &QObject::destroyed, [this, p = link.get()] {
            // A newer link may have replaced this one in last.
            if (last == p) last = nullptr;
        });
        return link;
    });
}

FakeLinkScope::~FakeLinkScope()
{
    setLinkFactory({});
}

}  // namespace seriallink
