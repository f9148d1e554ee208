/*
 * Turns stored serial parameters into a port name and line settings, and sends bytes to that port
 * through QSerialPort. CreateLink hands out a link from the installed factory or, without one, a
 * QtSerialLink. Its open() resolves the name with DevicePath and lets only a character device
 * through before it touches the port. After that write() queues, bytesSent() tells of progress,
 * and pendingBytes() tells when the line has drained.
 */
#include "platform/seriallink/SerialLink.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

namespace seriallink {

namespace {

// An unset value gives an empty field, so SettingsText still puts out its three commas and
// ParseSettings refuses the text at that field.
QString fieldText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    return v.toString().trimmed();
}

}  // namespace

std::optional<LineSettings> ParseSettings(const QString& text)
{
    const QStringList f = text.split(QLatin1Char(','));
    // Empty parts are kept by the split, so "9600,,8,1" passes here and fails at the parity;
    // "9600,N,8,1,5" has five parts and fails here.
    if (f.size() != 4) return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baud = f[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) return std::nullopt;
    const QString parity = f[1].trimmed().toUpper();
    // The length is tested first, so parity[0] is not read from an empty field.
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity[0])) return std::nullopt;
    s.parity = parity[0].toLatin1();
    s.dataBits = f[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8) return std::nullopt;
    // Compared as text because "1.5" is no whole number. The 3 stored for it is an internal code:
    // a field reading "3" is refused.
    const QString stop = f[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = 3;
    else
        return std::nullopt;
    return s;
}

QString SettingsText(const QVariant& baud, const QVariant& parity, const QVariant& dataBits,
                     const QVariant& stopBits)
{
    // Nothing is checked here: 2400, "even", 7 and 2 give "2400,e,7,2", and ParseSettings raises
    // the letter's case and judges the values.
    return fieldText(baud) + QLatin1Char(',') + fieldText(parity).left(1) + QLatin1Char(',') + fieldText(dataBits) +
           QLatin1Char(',') + fieldText(stopBits);
}

QList<PortInfo> AvailablePorts()
{
    QList<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.systemLocation(), info.description()});
    return ports;
}

QString PortNameFromSetting(const QVariant& commPort)
{
    const QString text = fieldText(commPort);
    if (text.isEmpty()) return QString();
    bool isNumber = false;
    const qlonglong n = text.toLongLong(&isNumber);
    // A stored 3 gives "ttyS2". The empty name given for 0 or -1 stays empty in DevicePath, so
    // open() fails with its message.
    if (isNumber) return n >= 1 ? QStringLiteral("ttyS%1").arg(n - 1) : QString();
    return text;
}

QString DevicePath(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty()) return QString();
    const QStringList parts = name.split(QLatin1Char('/'));
    // Only a whole ".." part is refused, so "a..b" passes. The test precedes both the port list
    // and the absolute path branch, so it covers them too.
    if (parts.contains(QStringLiteral(".."))) return QString();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName() == name || info.systemLocation() == name) return info.systemLocation();
    if (name.startsWith(QLatin1Char('/'))) return name;
    return QStringLiteral("/dev/") + name;
}

bool IsCharacterDevice(const QString& path)
{
    if (path.isEmpty()) return false;
    struct stat st {};
    // A failed stat, whatever its cause, counts as no device.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISCHR(st.st_mode);
}

Link::Link(QObject* parent) : QObject(parent) {}
Link::~Link() = default;

namespace {

// Failures of open() and write() come back as false, later port errors as failed(); both leave
// their text in error_. Success does not clear error_, so read it only after a failure.
class QtSerialLink final : public Link {
public:
    QtSerialLink()
    {
        QObject::connect(&port_, &QSerialPort::bytesWritten, this, [this](qint64) { emit bytesSent(); });
        QObject::connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // Closing flushes the line; a line that went away fails that flush
            // too, which is no new failure of the link.
            if (e == QSerialPort::NoError || !port_.isOpen() || closing_) return;
            error_ = port_.errorString();
            emit failed();
        });
    }
    ~QtSerialLink() override { close(true); }

    bool open(const QString& portName, const LineSettings& s) override
    {
        // An open link ignores the new name and settings; close it first to change them.
        if (port_.isOpen()) return true;
        const QString path = DevicePath(portName);
        if (path.isEmpty() || !IsCharacterDevice(path)) {
            error_ = QStringLiteral("No serial port named '%1'.").arg(portName);
            return false;
        }
        // QSerialPort keeps settings made before opening and applies them in open(), so one the
        // device refuses shows up as a failed open.
        port_.setPortName(path);
        port_.setBaudRate(s.baud);
        port_.setDataBits(QSerialPort::DataBits(s.dataBits));
        switch (s.parity) {
        case 'E': port_.setParity(QSerialPort::EvenParity); break;
        case 'O': port_.setParity(QSerialPort::OddParity); break;
        case 'M': port_.setParity(QSerialPort::MarkParity); break;
        case 'S': port_.setParity(QSerialPort::SpaceParity); break;
        default: port_.setParity(QSerialPort::NoParity); break;
        }
        port_.setStopBits(s.stopBits == 2   ? QSerialPort::TwoStop
                          : s.stopBits == 3 ? QSerialPort::OneAndHalfStop
                                            : QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!port_.open(QIODevice::WriteOnly)) {
            error_ = port_.errorString();
            return false;
        }
        return true;
    }

    bool isOpen() const override { return port_.isOpen(); }

    bool write(const QByteArray& bytes) override
    {
        if (!port_.isOpen()) return false;
        if (port_.write(bytes) != bytes.size()) {
            error_ = port_.errorString();
            return false;
        }
        return true;
    }

    qint64 pendingBytes() const override
    {
        if (!port_.isOpen()) return 0;
        qint64 pending = port_.bytesToWrite();
        int queued = 0;
        // With 100 bytes in QSerialPort's buffer and 16 in the driver the result is 116. If the
        // ioctl fails, only the first count is given.
        if (::ioctl(int(port_.handle()), TIOCOUTQ, &queued) == 0 && queued > 0) pending += queued;
        return pending;
    }

    void close(bool discard) override
    {
        if (!port_.isOpen() || closing_) return;
        // Set before the clear and the close, so errors from either stay silent and a close()
        // called from within them returns at once.
        closing_ = true;
        // Must come before port_.close(), which would otherwise try to flush the queued bytes onto
        // the line.
        if (discard) port_.clear(QSerialPort::Output);
        port_.close();
        closing_ = false;
    }

    QString errorString() const override { return error_; }

private:
    QSerialPort port_;
    QString error_;
    bool closing_ = false;
};

LinkFactory& factory()
{
    // Built on first use, so a factory can be installed even during static initialisation.
    static LinkFactory f;
    return f;
}

}  // namespace

std::unique_ptr<Link> MakeSerialLink()
{
    return std::make_unique<QtSerialLink>();
}

void setLinkFactory(LinkFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<Link> CreateLink()
{
    if (factory()) return factory()();
    return MakeSerialLink();
}

}  // namespace seriallink
