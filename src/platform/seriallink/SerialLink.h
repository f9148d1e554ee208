// The serial line the download writes to: a small interface with a
// QSerialPort backend and a scripted fake for tests. A port is named by its
// system name ("ttyUSB0", "ttyS0") as the system lists it, or by a device
// path; whatever the name, only a character device is ever opened.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace seriallink {

// The line settings of a settings text such as "9600,N,8,1".
struct LineSettings {
    qint32 baud = 9600;
    char parity = 'N';  // N none, E even, O odd, M mark, S space
    int dataBits = 8;   // 5..8
    int stopBits = 1;   // 1, 2, or 3 for one and a half ("1.5")
    bool operator==(const LineSettings&) const = default;
};

// Reads "baud,parity,databits,stopbits" (no blanks needed; blanks around the
// fields are allowed; the parity letter in any case). Nothing for a text the
// line cannot take.
std::optional<LineSettings> ParseSettings(const QString& text);

// The settings text built from the stored serial parameters: the baud, the
// first character of the parity word, the data bits and the stop bits,
// separated by commas ("9600", "NONE", "8", "1" give "9600,N,8,1").
QString SettingsText(const QVariant& baud, const QVariant& parity, const QVariant& dataBits,
                     const QVariant& stopBits);

// A serial port of this computer.
struct PortInfo {
    QString systemName;      // "ttyUSB0"
    QString systemLocation;  // "/dev/ttyUSB0"
    QString description;
};

// The serial ports the system lists, in its order.
QList<PortInfo> AvailablePorts();

// The port named by the "CommPort" setting: a stored whole number n of 1 or
// more is the n-th serial port, "ttyS" followed by n - 1 (1 gives "ttyS0");
// any other value is taken as a system name, trimmed. Empty for an empty or
// unusable setting (0, negative numbers).
QString PortNameFromSetting(const QVariant& commPort);

// The device path of a port name: a listed port's system location, else
// "/dev/" followed by a plain name, or an absolute path as it is. Empty when
// the name is empty or holds a ".." part.
QString DevicePath(const QString& portName);

// Whether path names a character device (links followed). A regular file, a
// folder or a missing path gives false.
bool IsCharacterDevice(const QString& path);

// One open serial line. Writing queues bytes; the backend sends them while
// the event loop runs.
class Link : public QObject {
    Q_OBJECT
public:
    ~Link() override;

    // Opens the port (see DevicePath; a path that is no character device is
    // refused) and sets the line. False with errorString() on failure.
    virtual bool open(const QString& portName, const LineSettings& settings) = 0;
    virtual bool isOpen() const = 0;
    // Queues bytes for sending. False when the port refuses them.
    virtual bool write(const QByteArray& bytes) = 0;
    // Bytes written but not yet sent on the line: those still queued here
    // and those still in the driver's output queue.
    virtual qint64 pendingBytes() const = 0;
    // Closes the port. With discard, the bytes not yet sent are dropped
    // first, so that nothing leaves the port after the call. The port's
    // backend reports no failure while it closes (a line that went away
    // fails its last flush as well); a user of a link stops listening to
    // failed() before it closes the link all the same.
    virtual void close(bool discard) = 0;
    virtual QString errorString() const = 0;

signals:
    // Some queued bytes have left the queue.
    void bytesSent();
    // The port reported an error while open (device removed, write failed).
    void failed();

protected:
    explicit Link(QObject* parent = nullptr);
};

// The QSerialPort backend.
std::unique_ptr<Link> MakeSerialLink();

// What the download opens its line with; tests replace it with a fake.
using LinkFactory = std::function<std::unique_ptr<Link>()>;
void setLinkFactory(LinkFactory factory);  // an empty function restores the backend
std::unique_ptr<Link> CreateLink();

}  // namespace seriallink
