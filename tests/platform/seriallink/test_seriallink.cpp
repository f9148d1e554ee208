// The serial line: settings texts, port names, the refusal of anything that
// is not a character device, and the QSerialPort backend on a pseudo-terminal.
#include "platform/seriallink/FakeLink.h"
#include "platform/seriallink/PtyPair.h"
#include "platform/seriallink/SerialLink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace seriallink;

namespace {

// One settings text and its outcome; expected is compared only when ok is true, so refused cases
// leave it empty.
struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    LineSettings expected;
};

class ParseSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingsTest, ReadsOrRefuses)
{
    const ParseCase& c = GetParam();
    const auto s = ParseSettings(QString::fromLatin1(c.text));
    // Being fatal, this check ends the test on a mismatch, so the dereference below never meets an
    // empty optional.
    ASSERT_EQ(s.has_value(), c.ok);
    if (c.ok) {
        EXPECT_EQ(*s, c.expected);
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// In the expected settings a stop value of 3 stands for one and a half stop bits, as in
// QSerialPort: "1.5" gives 3, while the text "3" is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSettingsTest,
    ::testing::Values(ParseCase{"Default", "9600,N,8,1", true, {9600, 'N', 8, 1}},
                      ParseCase{"EvenSevenTwo", "38400,E,7,2", true, {38400, 'E', 7, 2}},
                      ParseCase{"LowerParityAndBlanks", " 2400 , o ,8, 1 ", true, {2400, 'O', 8, 1}},
                      ParseCase{"OneAndHalfStop", "4800,N,8,1.5", true, {4800, 'N', 8, 3}},
                      ParseCase{"Empty", "", false, {}},
                      ParseCase{"ThreeFields", "9600,N,8", false, {}},
                      ParseCase{"BaudNotANumber", "fast,N,8,1", false, {}},
                      ParseCase{"BaudZero", "0,N,8,1", false, {}},
                      ParseCase{"UnknownParity", "9600,X,8,1", false, {}},
                      ParseCase{"ParityWord", "9600,NONE,8,1", false, {}},
                      ParseCase{"NineDataBits", "9600,N,9,1", false, {}},
                      ParseCase{"ThreeStopBits", "9600,N,8,3", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsText, BuildsFromStoredParameters)
{
    EXPECT_EQ(SettingsText("9600", "NONE", "8", "1"), "9600,N,8,1");
    // Numbers of different integer widths must give the same kind of text as strings do.
    EXPECT_EQ(SettingsText(qint32(38400), "EVEN", qint16(7), qint16(2)), "38400,E,7,2");
    // The parity word gives only its first character; a stored letter stays.
    EXPECT_EQ(SettingsText("2400", "n", "8", "1"), "2400,n,8,1");
    // The lower-case letter is kept in the text but still parses, since ParseSettings takes parity
    // in either case.
    EXPECT_TRUE(ParseSettings(SettingsText("2400", "n", "8", "1")).has_value());
}

TEST(PortNames, FromTheCommPortSetting)
{
    // The setting counts ports from 1 and the device names from 0, so 1 gives ttyS0 and 3 gives
    // ttyS2. Text that is not a number is taken as the name itself, trimmed; zero, negative and
    // null settings give an empty name.
    EXPECT_EQ(PortNameFromSetting(qint16(1)), "ttyS0");
    EXPECT_EQ(PortNameFromSetting("3"), "ttyS2");
    EXPECT_EQ(PortNameFromSetting(" ttyUSB0 "), "ttyUSB0");
    EXPECT_EQ(PortNameFromSetting(qint16(0)), "");
    EXPECT_EQ(PortNameFromSetting("-2"), "");
    EXPECT_EQ(PortNameFromSetting(QVariant()), "");
}

TEST(PortNames, DevicePathsStayPlain)
{
    EXPECT_EQ(DevicePath("ttyS0"), "/dev/ttyS0");
    EXPECT_EQ(DevicePath("pts/3"), "/dev/pts/3");
    EXPECT_EQ(DevicePath("/dev/ttyUSB1"), "/dev/ttyUSB1");
    // Put after /dev/, these would resolve to /home/x and /etc/passwd, outside the device folder,
    // so the path comes back empty.
    EXPECT_EQ(DevicePath("../home/x"), "");
    EXPECT_EQ(DevicePath("pts/../../etc/passwd"), "");
    EXPECT_EQ(DevicePath("  "), "");
}

TEST(PortNames, OnlyCharacterDevicesCount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("ttyFAKE");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    EXPECT_FALSE(IsCharacterDevice(file));
    EXPECT_FALSE(IsCharacterDevice(dir.path()));
    EXPECT_FALSE(IsCharacterDevice(dir.filePath("missing")));
    // The kind of file decides, not its name: /dev/null passes without being a serial port, while
    // the regular file called ttyFAKE does not.
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

TEST(QtSerialLink, RefusesARegularFileAndLeavesItWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("notaport");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Known content, so that a refused open that truncated or wrote to the file would show in the
    // last check.
    f.write("keep");
    f.close();

    auto link = MakeSerialLink();
    EXPECT_FALSE(link->open(file, LineSettings{}));
    EXPECT_FALSE(link->isOpen());
    EXPECT_FALSE(link->errorString().isEmpty());
    EXPECT_FALSE(link->write("x"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

TEST(QtSerialLink, RefusesAMissingPort)
{
    auto link = MakeSerialLink();
    EXPECT_FALSE(link->open("ttyNOSUCHPORT9", LineSettings{}));
    EXPECT_FALSE(link->isOpen());
}

TEST(QtSerialLink, SetsTheLineAndDeliversTheBytes)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    auto link = MakeSerialLink();
    ASSERT_TRUE(link->open(pty.slaveName(), LineSettings{9600, 'N', 8, 1})) << link->errorString().toStdString();

    termios t{};
    // Line settings belong to the terminal, not to a descriptor, so the pair's own slave
    // descriptor sees what the link has set.
    ASSERT_TRUE(pty.slaveTermios(t));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));

    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    // The explicit length counts these five bytes, making 261 with the 256 values above.
    bytes.append("\r\n\n\x11\x13", 5);  // no translation, no flow-control characters eaten
    // One write for each byte also checks that order holds across many small writes.
    for (char b : bytes) ASSERT_TRUE(link->write(QByteArray(1, b)));
    // The wait runs the event loop, which the port needs to send what it has buffered; it ends at
    // 261 bytes or after three seconds.
    EXPECT_EQ(pty.readFor(3000, bytes.size()), bytes);
    link->close(false);
    EXPECT_FALSE(link->isOpen());
}

// A pseudo-terminal always carries 8 data bits without parity, so only the
// speed and the stop bits of other settings can be seen on it.
TEST(QtSerialLink, OtherSpeedAndTwoStopBitsReachTheLine)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    auto link = MakeSerialLink();
    // Opens by the full /dev/pts path, where the test above gave the name without /dev/.
    ASSERT_TRUE(link->open(pty.slavePath(), LineSettings{38400, 'N', 8, 2}));
    termios t{};
    ASSERT_TRUE(pty.slaveTermios(t));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B38400));
    EXPECT_NE(t.c_cflag & CSTOPB, tcflag_t(0));
}

TEST(QtSerialLink, AStalledReaderKeepsBytesPendingAndDiscardDropsThem)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    auto link = MakeSerialLink();
    ASSERT_TRUE(link->open(pty.slaveName(), LineSettings{}));
    // Far more than the pseudo-terminal holds while nobody reads.
    const QByteArray block(1 << 20, 'A');
    // The link accepts the whole 1048576 bytes at once, although nobody is reading the other end.
    ASSERT_TRUE(link->write(block));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents();
    EXPECT_GT(link->pendingBytes(), 0);
    link->close(true);
    // Collects what the terminal had already taken before the close. The second read must then
    // find nothing, which shows that the dropped bytes do not trickle out later.
    const QByteArray arrived = pty.readFor(200);
    EXPECT_LT(arrived.size(), block.size());
    EXPECT_TRUE(pty.readFor(200).isEmpty());
}

TEST(FakeLink, RecordsAndHoldsBackWhenStalled)
{
    // The line is shared with the link, so the test can steer it and inspect it even after the
    // link is closed.
    auto line = std::make_shared<FakeLine>();
    line->stalled = true;
    FakeLink link(line);
    ASSERT_TRUE(link.open("ttyS0", LineSettings{}));
    ASSERT_TRUE(link.write("ab"));
    EXPECT_EQ(link.pendingBytes(), 2);
    EXPECT_TRUE(line->sent.isEmpty());
    // Draining sends the held bytes although the line is still marked stalled, so the "c" written
    // next is held back again.
    link.drain();
    EXPECT_EQ(line->sent, QByteArray("ab"));
    ASSERT_TRUE(link.write("c"));
    link.close(true);
    EXPECT_EQ(line->discarded, QByteArray("c"));
    EXPECT_FALSE(link.write("d"));
    // Only the write after the close is counted; the two made while open are not.
    EXPECT_EQ(line->writesWhileClosed, 1);
}

}  // namespace
