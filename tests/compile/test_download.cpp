// The download of the compiled program: against a pseudo-terminal for what
// reaches the line, against the scripted line for the timing of success and
// failure, and the dialog and the "ID_Download" question.
#include "compile/frmDownload.h"
#include "programfile/CompiledImage.h"
#include "compile/modDownload.h"
#include "core/MainWindowCore.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/compiler/AnalyzerImage.h"
#include "platform/seriallink/FakeLink.h"
#include "platform/seriallink/PtyPair.h"
#include "support/fakeports.h"

#include <QElapsedTimer>
#include <QTest>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using modDownload::Outcome;

namespace {

// Collects what a run reports so a test can check it after the event loop has turned. Statuses and
// outcomes are kept as lists, because their order and number matter; progress and buttons keep
// just the latest values.
struct RecordingSink : modDownload::Sink {
    QStringList statuses;
    double min = 0, max = 0, value = 0;
    int progressCalls = 0;
    // Both start as true, so a test that finds one of them false knows that SetButtons was called.
    bool ok = true, cancel = true;
    // A list rather than one value: comparing it with a one-element list also catches a run that
    // reports its end twice.
    QList<Outcome> finished;
    // Called from SetProgress after the new values are stored, so the hook can read `value` and
    // act in the middle of a transfer. It may stay empty.
    std::function<void()> onProgress;

    void SetStatus(const QString& t) override { statuses.append(t); }
    void SetProgress(double a, double b, double v) override
    {
        min = a;
        max = b;
        value = v;
        ++progressCalls;
        if (onProgress) onProgress();
    }
    void SetButtons(bool o, bool c) override
    {
        ok = o;
        cancel = c;
    }
    void Finished(Outcome o) override { finished.append(o); }
    // The empty check is needed because last() must not be called on an empty list.
    QString status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

// Test bytes in which a lost, doubled or moved byte shows up. As 7 is odd, each block of 256 holds
// every byte value once, and the i / 256 term shifts each block by one: byte 0 is 0, byte 256 is
// (1792 + 1) & 0xFF = 1. A transfer that skips a whole block therefore still differs. The sequence
// repeats after 65536 bytes.
QByteArray pattern(int size)
{
    QByteArray b;
    b.reserve(size);
    for (int i = 0; i < size; ++i) b.append(char((i * 7 + i / 256) & 0xFF));
    return b;
}

// Runs the event loop until the run has ended (or ms have passed); each turn
// also calls `each` (the test reading the line).
void runUntilEnded(modDownload::DownloadRun& run, int ms, const std::function<void()>& each = {})
{
    QElapsedTimer t;
    t.start();
    // NotStarted counts as not ended, so a run that never begins uses up the whole time. Running
    // out of time is not reported here; the caller has to check the outcome afterwards.
    while (t.elapsed() < ms && (run.outcome() == Outcome::NotStarted || run.running())) {
        // The 5 ms are an upper limit: the call returns sooner when no events are waiting, so
        // `each` gets its turn often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (each) each();
    }
}

// Lets the given time pass with events still handled, whatever the run does. The tests use it to
// show that nothing more happens; a plain sleep would hold back the timers and prove nothing.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Gives each test fresh global state, a temporary directory and a sink. A run is a local of the
// test body, so it is destroyed before the sink it reports to.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some tests change the global program path, parameters or changed flag; without the reset
        // they would affect the tests after them.
        modGlobals::ResetState();
        ASSERT_TRUE(dir.isValid());
    }

    // Writes the bytes under the given name and returns the full path. An existing file of that
    // name is replaced, which the tests with several cases rely on. The file is closed when `f`
    // goes out of scope, so its content is complete before a run reads it.
    QString writeBin(const QByteArray& bytes, const QString& name = QStringLiteral("Loom7.bin"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Sets just the file, the port and the line settings. Time-out, window and programImage keep
    // their defaults unless a test changes them.
    modDownload::Options options(const QString& bin, const QString& port)
    {
        modDownload::Options o;
        o.binPath = bin;
        o.portName = port;
        o.settingsText = QStringLiteral("9600,N,8,1");
        return o;
    }

    testsupport::FakePorts fakePorts;
    QTemporaryDir dir;
    RecordingSink sink;
};

// ---- against a pseudo-terminal ----

TEST_F(DownloadTest, TheOtherSideReadsTheImageOnA9600Baud8N1Line)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    const QByteArray image = pattern(5000);
    modDownload::DownloadRun run(options(writeBin(image), pty.slaveName()), sink);

    // The line settings have to be read while the transfer is going on, as the port is closed once
    // the run ends. The progress value is one ahead of the byte count, so a value above 1 means
    // that the first byte was written. The optional keeps the first successful reading.
    std::optional<termios> line;
    sink.onProgress = [&] {
        termios t{};
        if (!line && sink.value > 1 && pty.slaveTermios(t)) line = t;
    };
    QByteArray received;
    run.Start();
    // Reading on each turn keeps room in the pseudo-terminal; without it the writer could stall,
    // as in the next test.
    runUntilEnded(run, 20000, [&] { received += pty.readAvailable(); });
    // The run can end while its last bytes still wait in the pseudo-terminal, so the remainder is
    // fetched here, for at most 500 ms.
    received += pty.readFor(500, image.size() - received.size());

    EXPECT_EQ(run.outcome(), Outcome::Complete);
    EXPECT_EQ(sink.statuses.first(), modDownload::kInProcess);
    EXPECT_EQ(sink.status(), modDownload::kComplete);
    EXPECT_EQ(received, image);
    EXPECT_EQ(sink.min, 1);
    // The range goes from 1 to size + 10 and the value ends at size + 1: for 5000 bytes that is
    // 5001 of 5010, so the bar stops just short of its end.
    EXPECT_EQ(sink.max, image.size() + 10);
    EXPECT_EQ(sink.value, image.size() + 1);
    EXPECT_EQ(fakePorts.cursor->depth, 0);

    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(cfgetospeed(&*line), speed_t(B9600));
    // CSIZE is a mask over several bits, so the masked value is compared with CS8. A clear PARENB
    // means no parity, and a clear CSTOPB means one stop bit.
    EXPECT_EQ(line->c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line->c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(line->c_cflag & CSTOPB, tcflag_t(0));
}

TEST_F(DownloadTest, AStalledReaderGivesTheTimeoutAndNoByteAfterIt)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    // Far more than the pseudo-terminal holds while nobody reads.
    const QByteArray image = pattern(512 * 1024);
    auto o = options(writeBin(image), pty.slaveName());
    // Short against the 20 seconds allowed below, so it is the run's own time-out that ends the
    // wait.
    o.timeoutMs = 400;
    modDownload::DownloadRun run(o, sink);
    run.Start();
    runUntilEnded(run, 20000);

    EXPECT_EQ(run.outcome(), Outcome::Timeout);
    EXPECT_EQ(sink.status(), modDownload::kTimeout);
    EXPECT_FALSE(sink.ok);
    EXPECT_FALSE(sink.cancel);
    EXPECT_EQ(fakePorts.cursor->depth, 0);
    // Taken before anything is read, so that the later comparison shows whether the run wrote more
    // once there was room again.
    const qint64 written = run.bytesWritten();
    EXPECT_LT(written, image.size());

    const QByteArray before = pty.readFor(200);
    // The reader may get fewer bytes than were written, because closing can drop what was still
    // queued. What does arrive must be an unbroken beginning of the image.
    EXPECT_LE(before.size(), written);
    EXPECT_EQ(before, image.left(before.size()));
    // The read above has made room in the pseudo-terminal. A run that was still alive would now go
    // on writing, and this wait gives it the time to do so.
    spin(300);
    EXPECT_TRUE(pty.readAvailable().isEmpty());
    EXPECT_EQ(run.bytesWritten(), written);
    EXPECT_EQ(sink.status(), modDownload::kTimeout);
}

// The other side goes away after 4,095 bytes (an analyzer switched off, an
// adapter pulled), or reads a little at a time: the run ends once, with the
// port failure or the whole image.
TEST_F(DownloadTest, TheOtherSideGoingAwayOrReadingSlowly)
{
    const struct {
        const char* name;
        qsizetype closeAfter;  // -1: stays
        qsizetype perTurn;     // bytes read per turn of the event loop
        Outcome outcome;
        QString status;
    } cases[] = {
        {"goes away", 4095, 4095, Outcome::PortFailure, modDownload::kPortFailure},
        {"reads slowly", -1, 100, Outcome::Complete, modDownload::kComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PtyPair pty;
        ASSERT_TRUE(pty.valid());
        // A sink for each case, so that `finished` holds the outcomes of this run alone.
        RecordingSink s;
        // Larger than one read of the other side.
        const QByteArray image = pattern(20000);
        auto o = options(writeBin(image), pty.slaveName());
        o.settingsText = QStringLiteral("38400,N,8,1");
        modDownload::DownloadRun run(o, s);
        QByteArray received;
        run.Start();
        runUntilEnded(run, 30000, [&] {
            // The loop can still turn after the master was closed below, and then there is nothing
            // left to read from.
            if (!pty.masterOpen()) return;
            // Limits the read so that the total never goes past closeAfter: with 4095 wanted and
            // 1000 received, at most 3095 more are taken. The close then comes after exactly 4095
            // bytes, which the comparison with image.left(4095) needs.
            const qsizetype room = c.closeAfter >= 0 ? c.closeAfter - received.size() : c.perTurn;
            received += pty.readAvailable(std::min(c.perTurn, room));
            if (c.closeAfter >= 0 && received.size() >= c.closeAfter) pty.closeMaster();
        });
        if (pty.masterOpen()) received += pty.readFor(500, image.size() - received.size());

        EXPECT_EQ(run.outcome(), c.outcome);
        EXPECT_EQ(s.finished, QList<Outcome>{c.outcome});
        EXPECT_EQ(s.status(), c.status);
        EXPECT_EQ(received, image.left(c.closeAfter >= 0 ? c.closeAfter : image.size()));
        EXPECT_EQ(fakePorts.cursor->depth, 0);
    }
}

// A line that went away fails its close as well (the close flushes): however
// the run ends, it ends once, with its own outcome and status.
TEST_F(DownloadTest, ALineFailingItsCloseEndsTheRunOnce)
{
    const struct {
        const char* name;
        // Prepares the line and the options before the run is built, so both are in place when it
        // starts.
        std::function<void(seriallink::FakeLine&, modDownload::Options&)> script;
        bool closeWindow;  // the window is closed after the first bytes
        Outcome outcome;
        QString status;
    } cases[] = {
        {"write fails", [](seriallink::FakeLine& l, modDownload::Options&) { l.failAfter = 10; }, false,
         Outcome::PortFailure, modDownload::kPortFailure},
        {"time-out",
         [](seriallink::FakeLine& l, modDownload::Options& o) {
             l.stalled = true;
             o.timeoutMs = 100;
         },
         false, Outcome::Timeout, modDownload::kTimeout},
        {"window closed",
         [](seriallink::FakeLine& l, modDownload::Options& o) {
             // A stalled line lets no byte leave, and the huge window keeps the run from waiting
             // for that. It goes on writing, so the five bytes awaited below are reached while the
             // run is still active.
             l.stalled = true;
             o.window = 1000000;
         },
         true, Outcome::Abandoned, modDownload::kInProcess},
        {"complete", [](seriallink::FakeLine&, modDownload::Options&) {}, false, Outcome::Complete,
         modDownload::kComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seriallink::FakeLinkScope fake;
        fake.line->failOnClose = true;
        auto o = options(writeBin(pattern(100)), QStringLiteral("ttyS0"));
        c.script(*fake.line, o);
        RecordingSink s;
        modDownload::DownloadRun run(o, s);
        run.Start();
        if (c.closeWindow) {
            while (run.bytesWritten() < 5) QCoreApplication::processEvents();
            // Abandoning sets no new status, which is why this case expects the in-process text to
            // remain.
            run.Abandon();
        }
        runUntilEnded(run, 5000);
        EXPECT_EQ(run.outcome(), c.outcome);
        EXPECT_EQ(s.finished, QList<Outcome>{c.outcome});
        EXPECT_EQ(s.status(), c.status);
        // One failure means that the close was tried once; the failed close is neither repeated
        // nor turned into another outcome.
        EXPECT_EQ(fake.line->closeFailures, 1);
        EXPECT_FALSE(fake.line->open);
        EXPECT_EQ(fakePorts.cursor->depth, 0);
    }
}

// ---- refusals ----

TEST_F(DownloadTest, PortsThatCannotBeUsedGiveThePortFailure)
{
    const QString bin = writeBin(pattern(10));
    // A regular file given as the port. Its content is compared at the end to show that the
    // attempt neither emptied it nor wrote to it.
    const QString plainFile = writeBin("keep this", QStringLiteral("ttyPLAIN"));
    const struct {
        const char* name;
        QString port;
        QString settings;
    } cases[] = {
        {"missing port", QStringLiteral("ttyNOSUCHPORT77"), QStringLiteral("9600,N,8,1")},
        {"regular file", plainFile, QStringLiteral("9600,N,8,1")},
        {"no port set", QString(), QStringLiteral("9600,N,8,1")},
        {"settings refused", QStringLiteral("/dev/null"), QStringLiteral("9600,X,8,1")},
        {"not a serial device", QStringLiteral("/dev/null"), QStringLiteral("9600,N,8,1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink s;
        auto o = options(bin, c.port);
        o.settingsText = c.settings;
        modDownload::DownloadRun run(o, s);
        run.Start();
        runUntilEnded(run, 2000);
        EXPECT_EQ(run.outcome(), Outcome::PortFailure);
        EXPECT_EQ(s.status(), modDownload::kPortFailure);
        // After a port failure both buttons are off, unlike a missing or damaged image, which
        // leaves OK enabled.
        EXPECT_FALSE(s.ok);
        EXPECT_FALSE(s.cancel);
        EXPECT_EQ(run.bytesWritten(), 0);
    }
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep this"));
    EXPECT_EQ(fakePorts.cursor->depth, 0);
}

TEST_F(DownloadTest, AMissingOrDamagedImageIsNotCompiledAndThePortIsNotTouched)
{
    analyzerimage::Image image;
    image.title = QStringLiteral("LOOM7");
    image.messages.push_back({1, QStringLiteral("PASS")});
    QByteArray damaged = analyzerimage::Encode(image);
    ASSERT_GT(damaged.size(), 20);
    // XOR with a value other than zero always changes the byte, so the image keeps its length but
    // no longer matches its checksum.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    QByteArray truncated = analyzerimage::Encode(image);
    truncated.chop(5);

    const struct {
        const char* name;
        // Without a value no file is written, and the path names one that does not exist.
        std::optional<QByteArray> bytes;
    } cases[] = {{"missing", std::nullopt}, {"checksum fails", damaged}, {"truncated", truncated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seriallink::FakeLinkScope fake;
        const QString path = c.bytes ? writeBin(*c.bytes, QStringLiteral("Bad.bin")) : dir.filePath("None.bin");
        RecordingSink s;
        modDownload::DownloadRun run(options(path, QStringLiteral("ttyS0")), s);
        run.Start();
        runUntilEnded(run, 1000);
        EXPECT_EQ(run.outcome(), Outcome::NotCompiled);
        EXPECT_EQ(s.status(), "'" + path + "' Has Not Been Successfully Compiled!");
        EXPECT_TRUE(s.ok);
        EXPECT_FALSE(s.cancel);
        // The image is checked before the port: a refused image leads to no open at all.
        EXPECT_EQ(fake.line->opens, 0);
    }
}

// The download of the open program sends only that program's own compiled
// image, kept with it: a ".bin" that merely lies beside its file (another
// program's of the same name, another instance's compile) is not sent for
// it, and the image is sent when its file was changed or went away since.
TEST_F(DownloadTest, OnlyTheOpenProgramsOwnImageIsSentForIt)
{
    const QString path = writeBin(pattern(300));
    // The order of the cases matters, as each `before` works on what the earlier ones left. The
    // image recorded in the second case is still the one sent in the third, where the file holds
    // 200 other bytes, and in the fourth, where the file is gone. The last case forgets it again,
    // so the file now present is not enough.
    const struct {
        const char* name;
        std::function<void()> before;
        std::optional<QByteArray> sent;
    } cases[] = {{"not recorded", [] { compiledimage::Forget(); }, std::nullopt},
                 {"recorded", [&path] { compiledimage::Record(path); }, pattern(300)},
                 {"written over since", [this] { writeBin(pattern(200)); }, pattern(300)},
                 {"gone since", [&path] { QFile::remove(path); }, pattern(300)},
                 {"another compile's file, none of the program's",
                  [this] {
                      compiledimage::Forget();
                      writeBin(pattern(200));
                  },
                  std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        seriallink::FakeLinkScope fake;
        RecordingSink s;
        modDownload::Options o = options(path, QStringLiteral("ttyUSB0"));
        // Makes the run use the recorded image instead of the file at binPath; the path still
        // appears in the refusal text.
        o.programImage = true;
        modDownload::DownloadRun run(o, s);
        run.Start();
        runUntilEnded(run, 5000);
        // Both sides are booleans: the run must get past the image check exactly when the case
        // names bytes to send.
        EXPECT_EQ(run.outcome() != Outcome::NotCompiled, c.sent.has_value());
        EXPECT_EQ(fake.line->opens, c.sent ? 1 : 0);
        if (c.sent) EXPECT_EQ(fake.line->sent, *c.sent);
        else EXPECT_EQ(s.status(), modDownload::NotCompiledText(path));
    }
}

// ---- timing, on the scripted line ----

TEST_F(DownloadTest, ImagesOfOurCompilerAndOfOthersAreSentAsTheyAre)
{
    analyzerimage::Image image;
    image.title = QStringLiteral("LOOM7");
    image.netlists.push_back({});
    image.netlists.back().name = QStringLiteral("MAIN");
    image.netlists.back().kind = analyzerimage::kindMain;
    const QByteArray ours = analyzerimage::Encode(image);
    const QByteArray older = pattern(300);  // no header of ours
    // The encoded image passes its check and goes out unchanged. Bytes without the header are not
    // refused either, which is what lets the other tests send plain pattern data.
    for (const QByteArray& bytes : {ours, older}) {
        seriallink::FakeLinkScope fake;
        RecordingSink s;
        modDownload::DownloadRun run(options(writeBin(bytes), QStringLiteral("ttyUSB0")), s);
        run.Start();
        runUntilEnded(run, 5000);
        EXPECT_EQ(run.outcome(), Outcome::Complete);
        EXPECT_EQ(fake.line->sent, bytes);
        EXPECT_EQ(fake.line->portName, "ttyUSB0");
        EXPECT_EQ(fake.line->settings, (seriallink::LineSettings{9600, 'N', 8, 1}));
        EXPECT_EQ(fake.line->writeCalls, bytes.size());  // one byte per write
    }
}

TEST_F(DownloadTest, CompleteOnlyOnceEveryByteHasLeftThePort)
{
    seriallink::FakeLinkScope fake;
    // The line accepts writes but lets nothing leave until drain() is called, which separates
    // "written" from "sent".
    fake.line->stalled = true;
    const QByteArray image = pattern(40);
    // The default window is wide enough for these 40 bytes: they are all written although none has
    // left.
    auto o = options(writeBin(image), QStringLiteral("ttyS0"));
    modDownload::DownloadRun run(o, sink);
    run.Start();
    spin(200);
    // Every byte is written, none has left: still running, not complete.
    EXPECT_EQ(run.bytesWritten(), image.size());
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(sink.statuses.contains(modDownload::kComplete));
    ASSERT_NE(fake.last, nullptr);
    fake.last->drain();
    runUntilEnded(run, 1000);
    EXPECT_EQ(run.outcome(), Outcome::Complete);
    EXPECT_EQ(sink.status(), modDownload::kComplete);
    EXPECT_EQ(fake.line->sent, image);
    // The close after a complete run must not throw away bytes, unlike the close after a time-out.
    EXPECT_TRUE(fake.line->discarded.isEmpty());
    EXPECT_FALSE(fake.line->open);
}

// Writing the 40 bytes succeeds at once, so the time-out here covers the wait for the line to
// empty, not a blocked write.
TEST_F(DownloadTest, ALineThatNeverDrainsTimesOutAndDropsWhatIsLeft)
{
    seriallink::FakeLinkScope fake;
    fake.line->stalled = true;
    auto o = options(writeBin(pattern(40)), QStringLiteral("ttyS0"));
    o.timeoutMs = 150;
    modDownload::DownloadRun run(o, sink);
    run.Start();
    runUntilEnded(run, 3000);
    EXPECT_EQ(run.outcome(), Outcome::Timeout);
    EXPECT_EQ(sink.status(), modDownload::kTimeout);
    // The close drops the queued bytes instead of waiting for them; on a line that never empties,
    // such a wait would have no end.
    EXPECT_TRUE(fake.line->closedWithDiscard);
    EXPECT_TRUE(fake.line->sent.isEmpty());
}

TEST_F(DownloadTest, AWriteFailureStopsTheTransfer)
{
    seriallink::FakeLinkScope fake;
    // Ten bytes are accepted and the eleventh write fails: 10 bytes written in 11 calls, so the
    // failed byte is not tried again and no later one follows.
    fake.line->failAfter = 10;
    modDownload::DownloadRun run(options(writeBin(pattern(100)), QStringLiteral("ttyS0")), sink);
    run.Start();
    runUntilEnded(run, 3000);
    EXPECT_EQ(run.outcome(), Outcome::PortFailure);
    EXPECT_EQ(sink.status(), modDownload::kPortFailure);
    EXPECT_EQ(run.bytesWritten(), 10);
    EXPECT_EQ(fake.line->writeCalls, 11);
    EXPECT_FALSE(fake.line->open);
    EXPECT_EQ(fakePorts.cursor->depth, 0);
}

// An empty file is a valid image, unlike a missing one. With size 0 the formulas for the bar give
// a maximum of 0 + 10 and a final value of 0 + 1.
TEST_F(DownloadTest, AnEmptyImageCompletesWithoutAByte)
{
    seriallink::FakeLinkScope fake;
    modDownload::DownloadRun run(options(writeBin(QByteArray()), QStringLiteral("ttyS0")), sink);
    run.Start();
    runUntilEnded(run, 1000);
    EXPECT_EQ(run.outcome(), Outcome::Complete);
    EXPECT_EQ(sink.max, 10);
    EXPECT_EQ(sink.value, 1);
    EXPECT_EQ(fake.line->writeCalls, 0);
}

TEST_F(DownloadTest, ClosingTheWindowMidwayStopsBeforeTheNextByte)
{
    seriallink::FakeLinkScope fake;
    fake.line->stalled = true;
    auto o = options(writeBin(pattern(1000)), QStringLiteral("ttyS0"));
    o.window = 1000000;  // nothing waits for the line
    modDownload::DownloadRun run(o, sink);
    run.Start();
    while (run.bytesWritten() < 5) QCoreApplication::processEvents();
    // Comes after a few of the 1000 bytes, so plenty remain that a run still alive would write
    // during the wait below.
    run.Abandon();
    // Read after Abandon, so any write that follows, for example from a timer already set, would
    // raise the count.
    const int calls = fake.line->writeCalls;
    spin(100);
    EXPECT_EQ(run.outcome(), Outcome::Abandoned);
    EXPECT_EQ(fake.line->writeCalls, calls);
    EXPECT_FALSE(fake.line->open);
    EXPECT_TRUE(fake.line->closedWithDiscard);
    EXPECT_EQ(fakePorts.cursor->depth, 0);
}

// ---- options and the question ----

TEST_F(DownloadTest, BinPathBesideTheProgram)
{
    // Just the extension of the file name is replaced: "a.b.tvf" keeps its first dot, and the dot
    // in the directory "/jobs.v2" is not taken for an extension, so ".bin" is appended there. An
    // empty program path stays empty and does not become ".bin".
    const struct {
        const char* program;
        const char* bin;
    } cases[] = {
        {"/jobs/Loom7.tvf", "/jobs/Loom7.bin"},
        {"/jobs/a.b.tvf", "/jobs/a.b.bin"},
        {"/jobs.v2/Loom7", "/jobs.v2/Loom7.bin"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modDownload::BinPathFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.bin)) << c.program;
}

TEST_F(DownloadTest, OptionsComeFromTheProgramAndTheCommSettings)
{
    modGlobals::g().ProgramFilePath = dir.filePath("Loom7.tvf");
    // Fills in the communication parameters, so the values checked next are the ones a fresh state
    // gives.
    modGlobals::g().ParamList->LoadCommParameters();
    auto o = modDownload::OptionsFromProgram();
    EXPECT_EQ(o.binPath, dir.filePath("Loom7.bin"));
    EXPECT_EQ(o.settingsText, "9600,N,8,1");
    EXPECT_EQ(o.portName, "ttyS0");
    EXPECT_EQ(o.timeoutMs, 60000);

    modGlobals::g().ParamList->SetVal("CommPort", "ttyUSB0");
    modGlobals::g().ParamList->SetVal("Baud", "38400");
    // The settings text carries the parity as a single letter, so "EVEN" becomes "E". Data and
    // stop bits were not set and stay 8 and 1.
    modGlobals::g().ParamList->SetVal("Parity", "EVEN");
    o = modDownload::OptionsFromProgram();
    EXPECT_EQ(o.portName, "ttyUSB0");
    EXPECT_EQ(o.settingsText, "38400,E,8,1");
}

// With no change since the last compile the answer is yes and no message appears. After a change
// the user's answer decides, and the question comes again on each call: an earlier OK or Cancel is
// not remembered.
TEST_F(DownloadTest, TheCompilingWarningIsAskedOnlyAfterAChange)
{
    EXPECT_TRUE(modDownload::ConfirmDownload());
    EXPECT_TRUE(fakePorts.prompts->shown.isEmpty());

    modGlobals::g().ChangedSinceCompile = true;
    // The answers are used in the order they were queued, so the first call gets Cancel and the
    // second gets OK.
    fakePorts.prompts->answers.enqueue(ports::Answer::Cancel);
    fakePorts.prompts->answers.enqueue(ports::Answer::OK);
    EXPECT_FALSE(modDownload::ConfirmDownload());
    EXPECT_TRUE(modDownload::ConfirmDownload());
    // ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(fakePorts.prompts->shown.size(), 2);
    const ports::Message& m = fakePorts.prompts->shown.first();
    EXPECT_EQ(m.text, "Data has been changed since last compile. Previous Compiled Data will be Downloaded.");
    EXPECT_EQ(m.title, "Compiling Warning");
    EXPECT_EQ(m.buttons, ports::Buttons::OKCancel);
    // The second button of the pair is Cancel, so pressing Enter without reading does not start a
    // download of old data.
    EXPECT_EQ(m.defaultButton, 2);
}

// ---- the dialog ----

TEST_F(DownloadTest, TheDialogClosesItselfAfterACompleteDownload)
{
    seriallink::FakeLinkScope fake;
    core::state().TutorialActive = true;
    QList<bool> told;
    // The hook is global but captures the local `told` by reference. It has to be cleared at the
    // end of the test, or a later download would call into a list that no longer exists.
    modGlobals::hooks().TutorialDownloadDone = [&](bool ok) { told.append(ok); };
    frmDownload d(nullptr, options(writeBin(pattern(20)), QStringLiteral("ttyS0")));
    EXPECT_EQ(d.windowTitle(), "Download results...");
    EXPECT_EQ(d.lblStatus->text(), "Download in Process");
    d.show();
    QElapsedTimer t;
    t.start();
    while (d.isVisible() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.lblStatus->text(), "DOWNLOAD COMPLETE");
    EXPECT_EQ(fake.line->sent, pattern(20));
    // One entry, true: the tutorial is told of the success once.
    EXPECT_EQ(told, QList<bool>{true});
    modGlobals::hooks().TutorialDownloadDone = nullptr;
}

TEST_F(DownloadTest, TheDialogLeavesOnlyOkAfterANotCompiledImage)
{
    seriallink::FakeLinkScope fake;
    const QString missing = dir.filePath("Gone.bin");
    frmDownload d(nullptr, options(missing, QStringLiteral("ttyS0")));
    d.show();
    // Long enough for the run to end and for the dialog to close if it were going to. Unlike after
    // a complete download, it must stay open so that the text can be read.
    spin(300);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lblStatus->text(), "'" + missing + "' Has Not Been Successfully Compiled!");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_FALSE(d.cmdCancel->isEnabled());
    // The two lines of the status are shown whole.
    EXPECT_GE(d.lblStatus->height(), d.lblStatus->heightForWidth(d.lblStatus->width()));
    // Enter presses OK.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fake.line->opens, 0);
}

// The line goes away during the transfer: the dialog shows the port failure
// and its window closes as after any failure.
TEST_F(DownloadTest, TheDialogShowsThePortFailureOfALineThatWentAwayAndCloses)
{
    seriallink::FakeLinkScope fake;
    fake.line->failAfter = 10;
    // The close fails too, and the dialog must still show the failure of the transfer and let its
    // window be closed.
    fake.line->failOnClose = true;
    frmDownload d(nullptr, options(writeBin(pattern(100)), QStringLiteral("ttyS0")));
    d.show();
    QElapsedTimer t;
    t.start();
    while (d.run().outcome() == Outcome::NotStarted || d.run().running()) {
        // Ends the test if the run hangs, where the loop alone would go on without limit.
        ASSERT_LT(t.elapsed(), 5000);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lblStatus->text(), "Communications Port Failure!");
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(d.cmdCancel->isEnabled());
    EXPECT_FALSE(fake.line->open);
    // Both buttons are disabled in this state, so closing the window is the way out. The dialog
    // must accept the close, and its result is then Rejected.
    EXPECT_TRUE(d.close());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(fakePorts.cursor->depth, 0);
}

TEST_F(DownloadTest, TheTransferWaitsUntilTheWindowIsShown)
{
    seriallink::FakeLinkScope fake;
    frmDownload d(nullptr, options(writeBin(pattern(20)), QStringLiteral("ttyS0")));
    // Events are handled here with the dialog built but not shown; a start tied to construction
    // would open the port during this time.
    spin(300);
    EXPECT_EQ(fake.line->opens, 0);
    EXPECT_EQ(d.run().outcome(), Outcome::NotStarted);
    d.show();
    QElapsedTimer t;
    t.start();
    while (d.isVisible() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(fake.line->sent, pattern(20));
}

TEST_F(DownloadTest, CancelBeforeTheTransferSendsNothing)
{
    seriallink::FakeLinkScope fake;
    frmDownload d(nullptr, options(writeBin(pattern(20)), QStringLiteral("ttyS0")));
    d.show();
    // Clicked right after show(), before the test turns the event loop again, so the transfer has
    // not begun.
    d.cmdCancel->click();
    // Gives a start that may still be waiting in the event queue the chance to run; the port must
    // stay unopened all the same.
    spin(300);
    EXPECT_FALSE(d.isVisible());
    // Cancelled is the outcome when nothing was started; a run stopped midway ends as Abandoned
    // instead.
    EXPECT_EQ(d.run().outcome(), Outcome::Cancelled);
    EXPECT_EQ(fake.line->opens, 0);
}

}  // namespace
