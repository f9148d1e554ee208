// The compile run and its dialog on small programs typed into the tables:
// the status text and summary, the Download tool, the abort text, the label
// files of "PLABEL"/"PLABEL2", and the ways a run ends.
#include "compile/frmCompiler.h"
#include "compile/modDownload.h"
#include "compile/modCompileRun.h"
#include "compilefeed/modCompileFeed.h"
#include "core/MainWindowCore.h"
#include "model/CNetList.h"
#include "model/CPinTable.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "platform/seriallink/PtyPair.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <system_error>
#include <thread>

using modCompileRun::Outcome;

namespace {

using testsupport::SetRows;

using testsupport::AddNetlist;

// Shorthand for the tests; names are plain Latin-1 text. SetUp loads the parameter sets first and
// calls this after, so the value set here is the one the run reads.
void SetParam(const char* name, const QVariant& value)
{
    modGlobals::g().ParamList->SetVal(QString::fromLatin1(name), value);
}

// Stands in for the dialog: it builds the status text from the calls the run makes, so a test can
// compare it with the text the run holds itself. The outcomes go into a list, not a single value,
// so that an end reported twice, or not at all, shows up in its size.
struct RecordingSink : modCompileRun::Sink {
    QString text;
    QList<Outcome> finished;
    void StatusAppended(const QString& added) override { text += added; }
    void StatusReplaced(const QString& t) override { text = t; }
    void Finished(Outcome o) override { finished.append(o); }
};

// A compiler whose behaviour a test can bend.
class ScriptedComp : public WPComp {
public:
    // Each of these is optional. While one is empty the member it belongs to behaves as WPComp
    // does, so a test sets just the one it needs.
    std::function<qint32(const QString&)> onSelect;
    std::function<void()> onMessage;
    std::function<qint32(qint32, QString&)> onLabelFile;
    qint32 SelectNetlist(const QString& n) override
    {
        // The real member is called first even when its answer is thrown away, so the compiler's
        // own state moves on as usual. What onSelect returns then replaces the result: nonzero
        // ends the run at that netlist, and 0 hides whatever the real member said.
        const qint32 r = WPComp::SelectNetlist(n);
        return onSelect ? onSelect(n) : r;
    }
    qint32 AddMessage(const QString& n, const QString& t) override
    {
        // Called before the message is handed on, so a callback that throws leaves the message
        // unadded, and lines it emits come ahead of anything the real AddMessage does.
        if (onMessage) onMessage();
        return WPComp::AddMessage(n, t);
    }
    qint32 LoadLabelFile(qint32 kind, QString& path) override
    {
        // Unlike the two members above, the real loader is not called at all when a callback is
        // set: the test alone decides which labels are emitted and what result the run sees.
        return onLabelFile ? onLabelFile(kind, path) : WPComp::LoadLabelFile(kind, path);
    }
};

// Gives each test a program of two netlists in global state and a temporary folder, and records
// what a run does to the outside: the status text, the Download tool's switches and the restores
// of the netlist collection. Tests change the tables and then call Run, or build a CompileRun or a
// dialog themselves.
class CompileRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program lives in globals shared by the whole test executable, so what an earlier
        // test left is dropped before anything is built.
        modGlobals::ResetState();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("Labels"));
        auto& g = modGlobals::g();
        g.ParamList->LoadFilePropertyParameters();
        g.ParamList->LoadCommParameters();
        g.ParamList->LoadDirectoryParameters(0);
        SetParam("EJFDirectory", dir.filePath("Labels"));
        SetParam("CompWarnings", 1);
        // The image is expected beside this file under the same base name: "Loom7.tvf" gives
        // "Loom7.bin", which is what binPath returns. The program file itself is not written here.
        g.ProgramFilePath = dir.filePath("Loom7.tvf");
        g.ProgramOpen = true;
        // Starts as true so that a test can tell a clean run, which clears it, from one that ends
        // in another way and must leave it set.
        g.ChangedSinceCompile = true;
        // Each switch of the Download tool is kept in order, so tests can check the whole history:
        // a clean run gives false then true, and the other outcomes give a single false.
        modGlobals::hooks().SetToolEnabled = [this](const QString& id, bool on) {
            if (id == "ID_Download") download.append(on);
        };
        modCompileRun::hooks().RestoreNetlistCollection = [this] { ++restores; };
        BuildCleanProgram();
    }
    void TearDown() override
    {
        // The hooks are global and their lambdas hold this fixture's address. They are cleared
        // here because a call after the fixture is gone would reach freed memory.
        modGlobals::hooks().SetToolEnabled = nullptr;
        modCompileRun::hooks().RestoreNetlistCollection = nullptr;
        modGlobals::ResetState();
    }

    // MAIN with one two-pin connector wired through, a second netlist "HARNESS"
    // like it, and a sequence that tests both.
    void BuildCleanProgram()
    {
        // The second argument is the netlist's index. The runs below compile from the highest
        // index down, so HARNESS (1) comes before MAIN (0), and a netlist added with a higher
        // index comes before both.
        main = AddNetlist("MAIN", 0);
        // The commands the sequence rows may use, the two label commands among them; the label
        // tests rely on these rows and replace only the sequence itself.
        SetRows(*main->SequenceListTable, {
                                              {"TEST", "0", "2", "", "", "Full Test", "1"},
                                              {"MESSAGE", "0", "4", "0", "1023", "Message", "1"},
                                              {"PLABEL", "0", "7", "", "", "Print label", "1"},
                                              {"PLABEL2", "0", "7", "", "", "Print label 2", "1"},
                                              {"END", "0", "0", "", "", "End", "1"},
                                          });
        // Message 1 is what the sequence's MESSAGE row names. It also means the compiler's
        // AddMessage is called during a run, which is the point where the scripted compiler's
        // onMessage can act.
        SetRows(*main->MessageTable, {{1, "PASS"}});
        SetSequence({{1, "MESSAGE", "1"}, {2, "TEST", "MAIN"}, {3, "TEST", "HARNESS"}, {4, "END", ""}});
        FillNetlist(*main);
        harness = AddNetlist("HARNESS", 1);
        FillNetlist(*harness);
    }

    void SetSequence(std::initializer_list<QVariantList> rows) { SetRows(*main->SequenceTable, rows); }

    // The smallest netlist that compiles without a warning or an error: both pins of the two-pin
    // connector are listed, both sit on the one wire, and each has a fixture test point. Taking
    // away any of these is how the tests below provoke a problem. Called again, it puts a netlist
    // back to this size.
    static void FillNetlist(CNetList& n)
    {
        SetRows(*n.ConnectorTable, {{"C1", 2, 0, "", "", ""}});
        SetRows(*n.WireTable, {{"W1", "(none)", "(none)"}});
        SetRows(*n.PinTable, {{"C1", "1", "W1"}, {"C1", "2", "W1"}});
        SetRows(*n.FixtureTable, {{"1-001", "C1", "1"}, {"1-002", "C1", "2"}});
    }

    // The assertion sits in a helper, so a failed open marks the test as failed and leaves the
    // helper, but the test goes on. The file is closed, and so written out, when f goes out of
    // scope.
    void WriteLabelFile(const QString& fileName, const QByteArray& text)
    {
        QFile f(QDir(dir.filePath("Labels")).filePath(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Fills a label store as an earlier session would have left it. The row follows from the id:
    // the first kind runs from 80, so 80 goes to row 1 and 85 to row 6; the second runs from 100,
    // so 100 goes to row 1 and 119 to row 20. The integer widths are deliberate, since the tests
    // compare stored values as typed QVariants.
    static void StoreLabelRows(RowStore& store, std::initializer_list<std::pair<int, const char*>> rows)
    {
        store.ReDim(1, 20, 0, 3);
        for (auto [id, text] : rows) {
            const int row = id >= 100 ? id - 99 : id - 79;
            store.SetValue(row, 0, qint16(id));
            store.SetValue(row, 1, QString::fromLatin1(text));
            store.SetValue(row, 2, qint32(0));
            store.SetValue(row, 3, qint16(0));
        }
    }

    // Runs one compile to its end and checks what must hold for every outcome. The run works
    // through the event loop, so events are pumped until it reports finished, for ten seconds at
    // most. The sink and the restore count must be fresh: a test that runs twice has to reset both
    // first, or the checks for exactly one end and one restore fail.
    Outcome Run(WPComp& comp)
    {
        modCompileRun::CompileRun run(comp, sink);
        run.Prepare();
        run.Start();
        QElapsedTimer t;
        t.start();
        while (!run.finished() && t.elapsed() < 10000) QCoreApplication::processEvents();
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(sink.finished.size(), 1);
        EXPECT_EQ(run.statusText(), sink.text);
        // Each wait cursor the run puts up has to be taken down again, whichever way the run ends.
        EXPECT_EQ(fakePorts.cursor->depth, 0);
        EXPECT_EQ(restores, 1) << "every way out restores the netlist collection";
        return run.outcome();
    }
    // Uses a new compiler, so nothing from an earlier run in the same test can carry over inside
    // it.
    Outcome Run()
    {
        WPComp comp;
        return Run(comp);
    }

    QString binPath() const { return dir.filePath("Loom7.bin"); }
    // Only the last switch counts; a tool that was never switched is taken as disabled.
    bool downloadEnabled() const { return !download.isEmpty() && download.last(); }

    testsupport::FakePorts fakePorts;
    QTemporaryDir dir;
    RecordingSink sink;
    CNetList* main = nullptr;
    CNetList* harness = nullptr;
    QList<bool> download;
    int restores = 0;
};

const QString kCrLf = QStringLiteral("\r\n");

// ---- the run ----

TEST_F(CompileRunTest, ACleanProgramCompilesAndEnablesDownload)
{
    EXPECT_EQ(Run(), Outcome::Clean);
    // The whole text is compared, so the order of the netlists, the blank line before the summary
    // and the missing line end after it are all part of what is fixed here.
    EXPECT_EQ(sink.text, "Compiling: HARNESS\r\nCompiling: MAIN\r\n\r\nWarnings: 0\r\nErrors: 0");
    // Download goes off when the run begins and on again only once it has ended clean, so an image
    // from an earlier compile cannot be sent while a new one is being made.
    EXPECT_EQ(download, (QList<bool>{false, true}));
    EXPECT_TRUE(QFileInfo(binPath()).isFile());
    const auto& g = modGlobals::g();
    EXPECT_FALSE(g.ChangedSinceCompile);
    // A compile counts as a change to the program even though no row was edited, so the program
    // still has to be saved afterwards.
    EXPECT_TRUE(g.DataChanged);
    EXPECT_TRUE(g.LastCompileDate.isValid());
    EXPECT_TRUE(fakePorts.prompts->shown.isEmpty());
}

TEST_F(CompileRunTest, WarningsAreCountedOrTurnedOff)
{
    // One program is compiled under both settings: with warnings on, the unused wire is counted
    // and listed; with them off, no warning line appears and the summary says so in place of a
    // number.
    const struct {
        int compWarnings;
        const char* summary;
    } cases[] = {{1, "\r\nWarnings: 1\r\nErrors: 0"}, {0, "\r\nWarnings: Turned Off\r\nErrors: 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compWarnings);
        // Run checks for exactly one restore and one end, so what the previous pass recorded is
        // cleared here.
        restores = 0;
        sink = RecordingSink();
        download.clear();
        SetParam("CompWarnings", c.compWarnings);
        // A wire that no pin uses.
        SetRows(*harness->WireTable, {{"W1", "", ""}, {"W9", "", ""}});
        // A warning does not stand in the way of an image: the outcome is still Clean and Download
        // comes on.
        EXPECT_EQ(Run(), Outcome::Clean);
        EXPECT_TRUE(sink.text.endsWith(QString::fromLatin1(c.summary))) << sink.text.toStdString();
        EXPECT_EQ(sink.text.contains("Warning: "), c.compWarnings != 0);
        EXPECT_TRUE(downloadEnabled());
    }
}

TEST_F(CompileRunTest, ErrorsKeepDownloadDisabledAndTheProgramUncompiled)
{
    // The second pin names connector C9, which the connector table does not hold. One bad row in
    // one netlist is enough to withhold the image of the whole program.
    SetRows(*harness->PinTable, {{"C1", "1", "W1"}, {"C9", "2", "W1"}});
    EXPECT_EQ(Run(), Outcome::Errors);
    EXPECT_TRUE(sink.text.contains("Error: "));
    EXPECT_FALSE(sink.text.endsWith("Errors: 0"));
    EXPECT_TRUE(sink.text.contains("\r\nErrors: "));
    EXPECT_EQ(download, QList<bool>{false});
    // The temporary folder began without an image, so none here means the failed run wrote none.
    EXPECT_FALSE(QFileInfo(binPath()).exists());
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
    EXPECT_FALSE(modGlobals::g().LastCompileDate.isValid());
}

// Every error the results count is a line naming its place and value, the
// settings the compile reads before its first netlist (the dwell time, when
// the options are handed over) as much as the rows: an older program file
// can hold a setting its box refuses. The count is the number of error lines.
TEST_F(CompileRunTest, EveryErrorCountedIsALineNamingItsValue)
{
    // One combination of refused settings: the values to set, the text each must produce in
    // exactly one error line, and an error limit, where 0 leaves the compiler's own in place.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        QStringList named;
        qint16 limit = 0;  // an error limit set once the options are handed over
    };
    // Most values are refused for a decimal comma; "9" and "0" are plain numbers that are refused
    // as well. The last case sets the limit to 2 with two bad settings, so the second error is
    // also the one that stops the run.
    const Case cases[] = {
        {"the dwell time alone", {{"DwellTime", "0,1"}}, {"the dwell time \"0,1\" is refused"}},
        {"the dwell time and the test voltage",
         {{"DwellTime", "0,1"}, {"TestVoltage", "5,5"}},
         {"the dwell time \"0,1\" is refused", "the test voltage \"5,5\" is refused"}},
        {"the dwell time and the test current",
         {{"DwellTime", "0,1"}, {"TestCurrent", "9"}},
         {"the dwell time \"0,1\" is refused", "the test current \"9\" is refused"}},
        {"the dwell time and the threshold",
         {{"DwellTime", "0,1"}, {"Threshold", "1,5"}},
         {"the dwell time \"0,1\" is refused", "the threshold \"1,5\" is refused"}},
        {"the dwell time out of its box's range", {{"DwellTime", "0"}}, {"the dwell time \"0\" is refused"}},
        {"an error limit reached after the dwell time",
         {{"DwellTime", "0,1"}, {"TestVoltage", "5,5"}},
         {"the dwell time \"0,1\" is refused", "the test voltage \"5,5\" is refused"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings differ from case to case: the second sets the test voltage to "5,5" and the
        // third does not touch it. The parameters are therefore loaded again before a case puts
        // its own values in.
        modGlobals::g().ParamList->LoadFilePropertyParameters();
        for (const auto& [name, value] : c.settings) SetParam(name, QString::fromLatin1(value));
        restores = 0;
        sink = RecordingSink();
        // Clears the way for the check at the end of the loop, which must speak about this case's
        // run alone.
        QFile::remove(binPath());
        WPComp comp;
        modCompileRun::CompileRun run(comp, sink);
        run.Prepare();
        // The limit has to go in between Prepare, which hands the options over, and Start, which
        // begins to compile. That is why this test drives the run itself instead of calling Run,
        // which does both in one go.
        if (c.limit) comp.setInitValue(c.limit);
        run.Start();
        QElapsedTimer t;
        t.start();
        while (!run.finished() && t.elapsed() < 10000) QCoreApplication::processEvents();
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.outcome(), c.limit ? Outcome::Stopped : Outcome::Errors);
        EXPECT_EQ(run.statusText(), sink.text);
        const QStringList lines = sink.text.split(kCrLf);
        // The pattern is tied to the start of the line and wants a colon after "Error", so the
        // summary line "Errors: 2" is not counted as an error itself.
        const QStringList errors = lines.filter(QRegularExpression("^Error: "));
        for (const QString& value : c.named)
            EXPECT_EQ(errors.filter(value).size(), 1) << value.toStdString() << "\n" << sink.text.toStdString();
        // The dwell time is checked before the first netlist, yet its line names a place, MAIN's
        // settings, and it appears once although two netlists are compiled.
        EXPECT_EQ(sink.text.count("Error: Netlist MAIN, Settings: the dwell time"), 1) << sink.text.toStdString();
        ASSERT_FALSE(lines.isEmpty());
        // Four counts have to agree: the lines shown, the number in the summary, the compiler's
        // count and the run's. With the limit of 2 each of them is 2.
        EXPECT_EQ(lines.last(), QStringLiteral("Errors: %1").arg(errors.size())) << sink.text.toStdString();
        EXPECT_EQ(comp.ErrorCount(), errors.size());
        EXPECT_EQ(run.errorCount(), errors.size());
        if (c.limit) {
            EXPECT_EQ(errors.size(), c.limit);
        }
        EXPECT_FALSE(QFileInfo::exists(binPath()));
    }
}

// The abort text names the first line whose netlist is missing and its
// parameter; the placeholders the sequence window takes for the ZEV test
// compile are named as such.
TEST_F(CompileRunTest, AMissingNetlistAbortsNamingTheFirstLineAndItsParameter)
{
    // Compared letter for letter with what the run shows, spelling included, so this text and the
    // program's have to change together.
    const QString abort =
        "Compilation aborted. All netlists referrenced \r\nin the Sequence Table are not present.\r\n";
    const QString placeholder =
        ", which only the ZEV test compile replaces with a netlist, inside a PBEGIN .. PEND pattern block; "
        "Compile cannot resolve it.";
    const struct {
        const char* name;
        std::initializer_list<QVariantList> sequence;
        QString text;
    } cases[] = {
        {"unknown name, later lines also missing",
         {{1, "TEST", "MAIN"}, {2, "TEST", " nosuch "}, {3, "TEST", "GONE"}, {4, "END", ""}},
         abort + "Sequence line 2: TEST names \"nosuch\", which is not a netlist of this program."},
        {"empty parameter", {{1, "MESSAGE", "1"}, {2, "TEST", "HARNESS"}, {3, " test ", ""}},
         abort + "Sequence line 3: TEST names no netlist."},
        {"pattern placeholder", {{1, "TEST", "PATTERN1"}, {2, "TEST", "NOPE"}},
         abort + "Sequence line 1: TEST names \"PATTERN1\"" + placeholder},
        {"placeholder in small letters", {{1, "TEST", "MAIN"}, {2, "TEST", " this "}},
         abort + "Sequence line 2: TEST names \"this\"" + placeholder},
        {"a pattern number the window refuses is no placeholder", {{1, "TEST", "PATTERN2"}},
         abort + "Sequence line 1: TEST names \"PATTERN2\", which is not a netlist of this program."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restores = 0;
        sink = RecordingSink();
        download.clear();
        SetSequence(c.sequence);
        EXPECT_EQ(Run(), Outcome::Aborted);
        // The abort text stands alone: no "Compiling: " line and no summary, because the check
        // comes before any netlist is compiled.
        EXPECT_EQ(sink.text, c.text);
        EXPECT_EQ(download, QList<bool>{false});
        EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
        EXPECT_TRUE(fakePorts.prompts->shown.isEmpty());
    }
}

TEST_F(CompileRunTest, ANetlistThatStopsTheRunCountsAsFailed)
{
    ScriptedComp comp;
    // HARNESS is compiled first, so stopping there leaves MAIN as the one netlist the text must
    // list as not compiled.
    comp.onSelect = [](const QString& n) { return n == "HARNESS" ? 1 : 0; };
    EXPECT_EQ(Run(comp), Outcome::Stopped);
    // The summary shows no errors although the run failed. The outcome, not the error count, has
    // to decide about the image and the Download tool.
    EXPECT_EQ(sink.text, "Compiling: HARNESS\r\n"
                         "Compilation stopped in netlist HARNESS. Netlists not compiled: MAIN. "
                         "No analyzer program written.\r\n"
                         "\r\nWarnings: 0\r\nErrors: 0");
    EXPECT_EQ(download, QList<bool>{false});
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
    EXPECT_FALSE(modGlobals::g().LastCompileDate.isValid());
}

// However a run ends, no netlist is still being judged when it puts the
// netlist collection back (the tables may change from then on): a run
// stopped in its first netlist of many, and one whose errors end it.
TEST_F(CompileRunTest, NoJudgingOutlivesTheRun)
{
    // The indexes start at 2 because MAIN and HARNESS hold 0 and 1. N12 gets the highest and is
    // therefore compiled first. A thousand pins in each netlist make judging long enough that
    // threads could still be at work when the run stops.
    for (int i = 1; i <= 12; ++i) {
        CNetList& n = *AddNetlist(QStringLiteral("N%1").arg(i), qint16(i + 1));
        FillNetlist(n);
        n.PinTable->ReDimGrid(1000, n.PinTable->gridColumns);
        for (int r = 1; r <= 1000; ++r)
            n.PinTable->AddRecord_v1(qint16(r), "C1", QString::number(r), "W1", r, n.netlistIndex());
    }
    QList<int> judging;
    // Takes the place of the fixture's hook, so it has to go on counting restores for the check in
    // Run. The number of judging threads is read inside the hook because that moment matters: a
    // count taken after the run could miss a thread that ended just too late.
    modCompileRun::hooks().RestoreNetlistCollection = [&] {
        ++restores;
        judging << CompileFeed::JudgingThreads();
    };
    ScriptedComp stops;
    stops.onSelect = [](const QString& n) { return n == "N12" ? 1 : 0; };
    EXPECT_EQ(Run(stops), Outcome::Stopped);
    // The second run of this test needs a fresh count and sink; judging is kept, so that it ends
    // up with one entry for each run.
    restores = 0;
    sink = RecordingSink();
    // Pins beyond the connector's two and with no test point: errors.
    EXPECT_NE(Run(), Outcome::Clean);
    // FillNetlist declares two pins and gives both a test point, so row 3 is the first pin that
    // can be wrong.
    EXPECT_TRUE(sink.text.contains("Error: Netlist N12, Pin row 3")) << sink.text.left(400).toStdString();
    EXPECT_EQ(judging, (QList<int>{0, 0}));
    EXPECT_EQ(CompileFeed::JudgingThreads(), 0);
}

// A run that stops in the first netlist it feeds (at its error limit, or
// as its closing member says) judges the rows of that netlist and of no
// netlist it never reaches.
class StoppedRunTest : public CompileRunTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the way to stop: true lets the compiler reach its own error limit, false
// makes SelectNetlist return nonzero for N12. Both have to end in N12, the first netlist fed.
TEST_P(StoppedRunTest, JudgesNoNetlistItNeverReaches)
{
    const bool atErrorLimit = GetParam();
    for (int i = 1; i <= 12; ++i) {
        CNetList& n = *AddNetlist(QStringLiteral("N%1").arg(i), qint16(i + 1));
        FillNetlist(n);
        if (!atErrorLimit) continue;
        // Pins beyond the connector's two and with no test point: more
        // errors than the limit.
        n.PinTable->ReDimGrid(1200, n.PinTable->gridColumns);
        // Of the 1200 pins the first two are in order, which leaves 1198 bad ones, above the
        // default limit of 1000.
        for (int r = 1; r <= 1200; ++r)
            n.PinTable->AddRecord_v1(qint16(r), "C1", QString::number(r), "W1", r, n.netlistIndex());
    }
    ScriptedComp comp;
    if (!atErrorLimit) comp.onSelect = [](const QString& n) { return n == "N12" ? 1 : 0; };
    // The counter runs on across the tests of the process, so only its growth during this run says
    // anything.
    const int before = CompileFeed::NetlistsJudged();
    EXPECT_EQ(Run(comp), Outcome::Stopped);
    // Both ways give the outcome Stopped; the compiler's own flag is what tells an error limit
    // from a netlist that ended the run.
    EXPECT_EQ(comp.Stopped(), atErrorLimit);
    EXPECT_TRUE(sink.text.contains("Compilation stopped in netlist N12.")) << sink.text.right(300).toStdString();
    EXPECT_EQ(CompileFeed::NetlistsJudged() - before, 1);
    EXPECT_EQ(CompileFeed::JudgingThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P(ErrorLimitOrClosingMember, StoppedRunTest, ::testing::Bool());

// A judging thread the system does not give (a process or memory limit)
// is done without: the run judges on the threads it has, the feed's
// included, and ends as it ends with every thread given. Cases: the thread
// refused (from 0) of four asked for, none refused.
class JudgingThreadRefused : public CompileRunTest, public ::testing::WithParamInterface<int> {
protected:
    // These settings are global, and the start function refers to variables of the test body. They
    // go back to their defaults before the fixture is taken down, so that no later run calls it.
    void TearDown() override
    {
        CompileFeed::ThreadStarts() = {};
        CompileRunTest::TearDown();
    }
};

TEST_P(JudgingThreadRefused, TheRunEndsAsWithEveryThread)
{
    for (int i = 1; i <= 8; ++i) {
        CNetList& n = *AddNetlist(QStringLiteral("N%1").arg(i), qint16(i + 1));
        FillNetlist(n);
        // Pins beyond the connector's two and with no test point: errors
        // in two netlists, the first fed and one fed late.
        if (i == 2 || i == 7) {
            n.PinTable->ReDimGrid(40, n.PinTable->gridColumns);
            for (int r = 3; r <= 40; ++r)
                n.PinTable->AddRecord_v1(qint16(r), "C1", QString::number(r), "W1", r, n.netlistIndex());
        }
    }
    // With a single core reported no extra thread is wanted, so this run's text serves as the
    // reference. N7 has to have errors in it, or the comparison below would prove little.
    CompileFeed::ThreadStarts().cores = [] { return 1; };
    // Drops results kept from earlier judging, so that the run really judges each row. The same is
    // done before the second run, which could otherwise take over the answers of the first and
    // never test its threads.
    CompileFeed::ForgetJudgedRows();
    EXPECT_EQ(Run(), Outcome::Errors);
    const QString alone = sink.text;
    ASSERT_TRUE(alone.contains("Error: Netlist N7, Pin row 3")) << alone.left(400).toStdString();

    const int refused = GetParam();
    int asked = 0;
    // Five cores lead to four threads being asked for, one less than the cores, since the feed's
    // own thread judges too.
    CompileFeed::ThreadStarts().cores = [] { return 5; };
    // Counts the requests and fails the chosen one with the error a system short of resources
    // gives. The count goes up before the throw, so a refusal of request 0 leaves asked at 1, and
    // of request 3 at 4. The value -1 matches no request, and all four threads start.
    CompileFeed::ThreadStarts().start = [&](std::function<void()> work) {
        if (asked++ == refused) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
    CompileFeed::ForgetJudgedRows();
    restores = 0;
    sink = RecordingSink();
    EXPECT_EQ(Run(), Outcome::Errors);
    // The text must not depend on how many threads judged: the lines stay in the order of the
    // netlists, whichever thread finishes first.
    EXPECT_EQ(sink.text, alone);
    EXPECT_EQ(asked, refused < 0 ? 4 : refused + 1) << "no thread is asked for after one is refused";
    EXPECT_EQ(CompileFeed::JudgingThreads(), 0);
}

// Requests are counted from 0, so 3 is the last of the four.
INSTANTIATE_TEST_SUITE_P(TheFirstTheSecondTheLastOrNone, JudgingThreadRefused, ::testing::Values(0, 1, 3, -1));

TEST_F(CompileRunTest, ARunTimeErrorEndsTheRunWithCompilationFailed)
{
    ScriptedComp comp;
    // The exception leaves the compiler in the middle of the run. The run has to catch it, show
    // its text once and still restore the netlist collection, which Run checks.
    comp.onMessage = [] { throw std::runtime_error("Disk gone"); };
    EXPECT_EQ(Run(comp), Outcome::Failed);
    ASSERT_EQ(fakePorts.prompts->shown.size(), 1);
    const ports::Message& m = fakePorts.prompts->shown.first();
    EXPECT_EQ(m.text, "Disk gone\r\nCompilation Failed!");
    EXPECT_EQ(m.icon, ports::Icon::Exclamation);
    EXPECT_EQ(m.title, ports::applicationTitle());
    EXPECT_EQ(download, QList<bool>{false});
    EXPECT_TRUE(modGlobals::g().ChangedSinceCompile);
}

TEST_F(CompileRunTest, OutputBeyondTheLimitIsDroppedButTheSummaryFollows)
{
    ScriptedComp comp;
    // With its line end each line takes 1001 characters. After 49 lines the text holds 49049,
    // still below 50000, so the 50th is taken and brings it to 50050.
    const QString line(999, QLatin1Char('x'));
    comp.onMessage = [&] {
        for (int i = 0; i < 80; ++i) emit comp.StatusText(0, 0, line);
    };
    int emitted = 0;
    // Counts the lines the compiler sends through its signal, whatever the run does with them, so
    // the expected number of cut lines needs no fixed total.
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString&) { ++emitted; });
    EXPECT_EQ(Run(comp), Outcome::Clean);
    // Lines are taken while the text is shorter than 50000: it ends at the
    // first line that reaches the limit (the 50th), and a line says where the
    // list was cut and how many lines it leaves out: the rest of the 80, the
    // compiler's later lines and the "Compiling: " lines of the two netlists.
    const QString shown = QString(line + kCrLf).repeated(50);
    // The "Compiling: " lines of the two netlists are written by the run and not sent by the
    // signal, hence the 2; the 50 are the lines shown. If the 80 were all that was sent, this
    // would give 80 + 2 - 50 = 32, the number spelled out below.
    const QString end = modCompileRun::CutText(emitted + 2 - 50) + kCrLf + "\r\nWarnings: 0\r\nErrors: 0";
    EXPECT_EQ(modCompileRun::CutText(32),
              "The list is cut here: 32 more lines are not shown (the results hold 50000 characters at most).");
    EXPECT_EQ(sink.text, shown + end);
    EXPECT_GE(shown.size(), modCompileRun::kStatusLimit);
    // The text may pass the limit by less than one line, since a line is taken whole or not at
    // all.
    EXPECT_LT(shown.size(), modCompileRun::kStatusLimit + line.size() + 2);
}

// A run that reaches the compiler's error limit (1000) shows the end of the
// run after the list, whatever the status limit cut from it: where the list
// was cut and how many lines it leaves out, the limit reached, the netlist the
// run stopped in and those it did not compile, then the summary. Here the
// 2000 pins of a netlist without fixture are 2000 errors, far more than the
// 50000 characters show.
TEST_F(CompileRunTest, ARunStoppedAtItsErrorLimitEndsWithWhereItStoppedAndWhatItLeft)
{
    // Index 2 puts BIG ahead of HARNESS and MAIN, so both are still waiting when the limit is
    // reached.
    CNetList* big = AddNetlist("BIG", 2);
    big->ConnectorTable->ReDimGrid(20, big->ConnectorTable->gridColumns);
    big->PinTable->ReDimGrid(2000, big->PinTable->gridColumns);
    for (int c = 1; c <= 20; ++c) {
        const QVariantList row{QStringLiteral("C%1").arg(c), 100, 0, "", "", ""};
        for (int k = 0; k < row.size(); ++k) big->ConnectorTable->gridarray.SetValue(c, k, row[k]);
        for (int p = 1; p <= 100; ++p) {
            // Numbers the pins through all connectors: pin 1 of C1 is row 1, pin 1 of C2 is row
            // 101, and pin 100 of C20 is row 2000. Rows count from 1 and columns from 0.
            const int r = (c - 1) * 100 + p;
            big->PinTable->gridarray.SetValue(r, 0, QStringLiteral("C%1").arg(c));
            big->PinTable->gridarray.SetValue(r, 1, QString::number(p));
            big->PinTable->gridarray.SetValue(r, 2, QStringLiteral("(none)"));
        }
    }
    WPComp comp;
    int emitted = 0;
    QObject::connect(&comp, &WPComp::StatusText, [&](qint32, qint32, const QString&) { ++emitted; });
    EXPECT_EQ(Run(comp), Outcome::Stopped);
    EXPECT_EQ(comp.ErrorCount(), 1000);
    EXPECT_EQ(download, QList<bool>{false});

    const QString& text = sink.text;
    // Splits the text at the note about the cut: the list stands before it, the end of the run
    // after it.
    const qsizetype cut = text.indexOf("The list is cut here: ");
    ASSERT_GT(cut, 0) << text.right(400).toStdString();
    const QString shown = text.left(cut);
    EXPECT_TRUE(shown.startsWith("Compiling: BIG\r\nError: Netlist BIG, Pin row 1: connector \"C1\" pin \"1\" has no "
                                 "fixture test point\r\n"));
    EXPECT_GE(shown.size(), modCompileRun::kStatusLimit);
    EXPECT_LT(shown.size(), modCompileRun::kStatusLimit + 100);
    // Every line the run took ("Compiling: BIG" and the compiler's) is shown
    // in the list, counted as cut, or is the limit line shown below the note.
    const int shownLines = int(shown.count(kCrLf));
    // The added 1 is "Compiling: BIG", which the run writes without the signal. The 1 taken away
    // is the limit line: the compiler did send it, but it is shown below the note and so is not
    // among those left out.
    const int cutLines = emitted + 1 - shownLines - 1;
    ASSERT_GT(cutLines, 0);
    EXPECT_EQ(text.mid(cut), modCompileRun::CutText(cutLines) + kCrLf +
                                 "Error limit of 1000 reached: compilation stopped.\r\n"
                                 "Compilation stopped in netlist BIG. Netlists not compiled: HARNESS, MAIN. "
                                 "No analyzer program written.\r\n"
                                 "\r\nWarnings: " + QString::number(comp.WarningCount()) + "\r\nErrors: 1000");
    EXPECT_FALSE(QFileInfo::exists(binPath()));
}

// The limit reached within the shown list is not said twice; the end still
// says what was not compiled.
TEST_F(CompileRunTest, ALimitLineInTheListIsNotRepeatedAtTheEnd)
{
    CNetList* big = AddNetlist("BIG", 2);
    SetRows(*big->ConnectorTable, {{"C1", 5, 0, "", "", ""}});
    // Three pins without a test point make three possible errors. With the limit at 2 the run
    // stops before the third, and the list stays far too short to be cut.
    SetRows(*big->PinTable, {{"C1", "1", "(none)"}, {"C1", "2", "(none)"}, {"C1", "3", "(none)"}});
    WPComp comp;
    modCompileRun::CompileRun run(comp, sink);
    run.Prepare();
    // Set after Prepare and before Start, since Prepare hands over the options and Start begins
    // the compile.
    comp.setInitValue(2);
    run.Start();
    QElapsedTimer t;
    t.start();
    while (!run.finished() && t.elapsed() < 10000) QCoreApplication::processEvents();
    ASSERT_EQ(run.outcome(), Outcome::Stopped);
    EXPECT_FALSE(sink.text.contains("The list is cut here"));
    EXPECT_EQ(sink.text.count("Error limit of 2 reached: compilation stopped."), 1);
    EXPECT_TRUE(sink.text.endsWith("Error limit of 2 reached: compilation stopped.\r\n"
                                   "Compilation stopped in netlist BIG. Netlists not compiled: HARNESS, MAIN. "
                                   "No analyzer program written.\r\n\r\nWarnings: " +
                                   QString::number(comp.WarningCount()) + "\r\nErrors: 2"))
        << sink.text.toStdString();
}

// ---- label files ----

TEST_F(CompileRunTest, ALabelFileReplacesTheStoredLabels)
{
    // Id 85 lands in row 6, which the file does not fill. Finding that row empty afterwards shows
    // that the file replaces the stored labels as a whole and is not merged into them.
    StoreLabelRows(main->MessageTable->plabelarray, {{85, "OLD"}});
    // The second line carries extra blanks on both sides of its text, which must come out as "Part
    // B". The sequence below names the same file twice, which is allowed; only different files are
    // refused.
    WriteLabelFile("LBL.ejf", "80 Part A\n81   Part B  \n");
    SetSequence({{1, "PLABEL", "LBL"}, {2, "TEST", "MAIN"}, {3, "PLABEL", "LBL"}, {4, "END", ""}});
    EXPECT_EQ(Run(), Outcome::Clean) << sink.text.toStdString();
    const RowStore& labels = main->MessageTable->plabelarray;
    ASSERT_EQ(labels.UpperBound(1), 20);
    EXPECT_EQ(labels.Value(1, 0), QVariant(qint16(80)));
    EXPECT_EQ(labels.Value(1, 1).toString(), "Part A");
    EXPECT_EQ(labels.Value(2, 1).toString(), "Part B");
    EXPECT_EQ(labels.Value(2, 2), QVariant(qint32(0)));
    EXPECT_EQ(labels.Value(2, 3), QVariant(qint16(0)));
    EXPECT_TRUE(legacy::IsEmpty(labels.Value(6, 1)));
    EXPECT_TRUE(fakePorts.prompts->shown.isEmpty());
}

TEST_F(CompileRunTest, AMissingLabelFileWithStoredLabelsAsksOnceAndUsesThem)
{
    StoreLabelRows(main->MessageTable->plabelarray, {{80, "STORED"}});
    // The name is in mixed case: the message shows it as typed, while its title has it in
    // capitals. No answer is queued for the question, and the run goes on with the stored labels.
    SetSequence({{1, "PLABEL", "Lbl"}, {2, "TEST", "MAIN"}, {3, "PLABEL", "Lbl"}, {4, "END", ""}});
    WPComp comp;
    EXPECT_EQ(Run(comp), Outcome::Clean) << sink.text.toStdString();
    ASSERT_EQ(fakePorts.prompts->shown.size(), 1);
    const ports::Message& m = fakePorts.prompts->shown.first();
    EXPECT_EQ(m.text, "A PLABEL command in the Sequence Table \r\n referenced the Lbl.ejf file.\r\n"
                      "Label data from previous session will be used!");
    EXPECT_EQ(m.title, "LBL.ejf File Not Found!");
    EXPECT_EQ(m.buttons, ports::Buttons::OKCancel);
    // The stored labels go to the compiler as messages, and into the image
    // as the labels of their kind.
    EXPECT_EQ(comp.LastImage().labels, (std::vector<analyzerimage::Label>{{1, 80, "STORED"}}));
    EXPECT_EQ(main->MessageTable->plabelarray.Value(1, 1).toString(), "STORED");
}

TEST_F(CompileRunTest, CancellingTheStoredLabelQuestionStopsTheRun)
{
    // Labels of the second kind have their own store, where id 100 is row 1. The question must
    // look there and name PLABEL2.
    StoreLabelRows(main->MessageTable->plabel2array, {{100, "STORED"}});
    SetSequence({{1, "PLABEL2", "LBL"}, {2, "TEST", "MAIN"}, {3, "END", ""}});
    fakePorts.prompts->answers.enqueue(ports::Answer::Cancel);
    EXPECT_EQ(Run(), Outcome::LabelStop);
    EXPECT_EQ(fakePorts.prompts->shown.size(), 1);
    EXPECT_TRUE(fakePorts.prompts->lastText().startsWith("A PLABEL2 command in the Sequence Table "));
    // A run stopped over its labels ends without a summary, so no line may suggest that the
    // program was compiled and counted.
    EXPECT_FALSE(sink.text.contains("Errors: "));
    EXPECT_EQ(download, QList<bool>{false});
}

TEST_F(CompileRunTest, LabelProblemsStopTheRunWithTheirMessage)
{
    // A file outside the labels folder that a path-like name would reach.
    QFile outside(dir.filePath("outside.EJF"));
    // The file exists exactly where "../outside" would lead from the Labels folder. The "not
    // found" expected below therefore shows that the name was refused, not that there was nothing
    // to find.
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("80 Sneaky\n");
    outside.close();
    WriteLabelFile("A.EJF", "80 A\n");
    WriteLabelFile("B.EJF", "80 B\n");

    // Files A and B both exist, so in the last three cases the message can only come from the rule
    // under test and not from a missing file. Id 119 is the last of the second kind's range, and
    // 80 the first of the other.
    const struct {
        const char* name;
        QVariantList seq1, seq2;
        QVariantList message;
        QString text;
        QString title;
        ports::Icon icon;
    } cases[] = {
        {"file missing, nothing stored", {1, "PLABEL", "LBL"}, {2, "END", ""}, {1, "PASS"},
         "A PLABEL command in the Sequence Table \r\n referenced the LBL.ejf file.", "LBL.ejf File Not Found!",
         ports::Icon::Critical},
        {"name with a folder part", {1, "PLABEL", "../outside"}, {2, "END", ""}, {1, "PASS"},
         "A PLABEL command in the Sequence Table \r\n referenced the ../outside.ejf file.",
         "../OUTSIDE.ejf File Not Found!", ports::Icon::Critical},
        {"two label files", {1, "PLABEL", "A"}, {2, "PLABEL", "B"}, {1, "PASS"},
         "Multiple PLABEL commands in sequence table. \r\nEach PLABEL must refer to same '.ejf' file!",
         "Compile Aborted", ports::Icon::Critical},
        {"message id among the labels", {1, "PLABEL", "A"}, {2, "END", ""}, {80, "CLASH"},
         "When using PLABEL commands, no message ID's can have a value between 80 and 100", "Compile Aborted",
         ports::Icon::Critical},
        {"message id among the second labels", {1, "PLABEL2", "A"}, {2, "END", ""}, {119, "CLASH"},
         "When using PLABEL2 commands, no message ID's can have a value between 100 and 119", "Compile Aborted",
         ports::Icon::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so prompts, restores and sink are cleared for the checks
        // that expect exactly one of each.
        fakePorts.prompts->shown.clear();
        restores = 0;
        sink = RecordingSink();
        SetRows(*main->SequenceTable, {c.seq1, c.seq2});
        SetRows(*main->MessageTable, {c.message});
        EXPECT_EQ(Run(), Outcome::LabelStop);
        ASSERT_EQ(fakePorts.prompts->shown.size(), 1);
        const ports::Message& m = fakePorts.prompts->shown.first();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_FALSE(sink.text.contains("Errors: "));
    }
}

TEST_F(CompileRunTest, LabelIdsOfTheOtherKindDoNotClash)
{
    WriteLabelFile("A.EJF", "80 A\n");
    // Id 100 belongs to the second kind of label, and this sequence uses PLABEL alone, so the
    // message may keep it. It marks the upper edge: the first kind's ids end at 99.
    SetRows(*main->MessageTable, {{1, "PASS"}, {100, "ONE HUNDRED"}});
    SetSequence({{1, "PLABEL", "A"}, {2, "MESSAGE", "100"}, {3, "MESSAGE", "1"}, {4, "TEST", "MAIN"},
                 {5, "TEST", "HARNESS"}, {6, "END", ""}});
    EXPECT_EQ(Run(), Outcome::Clean) << sink.text.toStdString();
    EXPECT_TRUE(fakePorts.prompts->shown.isEmpty());
}

TEST_F(CompileRunTest, ALabelFileThatFailsToLoadKeepsTheStoredLabels)
{
    StoreLabelRows(main->MessageTable->plabelarray, {{80, "STORED"}});
    WriteLabelFile("LBL.EJF", "80 New\n");
    SetSequence({{1, "PLABEL", "LBL"}, {2, "TEST", "MAIN"}, {3, "END", ""}});
    ScriptedComp comp;
    // The file above is found, so the loader is reached; it then delivers one label and reports
    // failure. The run must not let that label overwrite the stored one, and asks about the stored
    // labels just as it does when the file is missing.
    comp.onLabelFile = [&comp](qint32, QString&) {
        emit comp.LabelMessage(80, "Half read");
        return -1;
    };
    Run(comp);
    EXPECT_EQ(main->MessageTable->plabelarray.Value(1, 1).toString(), "STORED");
    ASSERT_EQ(fakePorts.prompts->shown.size(), 1);
    EXPECT_TRUE(fakePorts.prompts->lastText().endsWith("Label data from previous session will be used!"));
}

TEST_F(CompileRunTest, LabelMessagesOutsideTheirIdsAreDropped)
{
    WriteLabelFile("LBL.EJF", "80 Good\n");
    SetSequence({{1, "PLABEL", "LBL"}, {2, "TEST", "MAIN"}, {3, "END", ""}});
    ScriptedComp comp;
    comp.onLabelFile = [&comp](qint32, QString&) {
        // Of these ids only 80 lies within the first kind's 80 to 99. The others fall just below
        // it, in or past the second kind's range, or far outside, where an unchecked id would give
        // a row beyond the 20 of the store.
        for (qint32 id : {79, 80, 100, 120, -5, 1000}) emit comp.LabelMessage(id, "L" + QString::number(id));
        return 1;
    };
    Run(comp);
    const RowStore& labels = main->MessageTable->plabelarray;
    ASSERT_EQ(labels.UpperBound(1), 20);
    EXPECT_EQ(labels.Value(1, 1).toString(), "L80");
    for (int r = 2; r <= 20; ++r) EXPECT_TRUE(legacy::IsEmpty(labels.Value(r, 1))) << r;
    // Id 100 would fit the second kind, but this is a PLABEL file, so the other store must stay
    // without a row.
    EXPECT_EQ(main->MessageTable->plabel2array.UpperBound(1), 0);
}

TEST(LabelNames, OnlyPlainNamesInsideTheFolder)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    for (const char* f : {"Lower.ejf", "Mixed.EjF", "Upper.EJF"}) {
        QFile file(d.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The extension matches in whatever case it is written, the name itself only as it stands:
    // "Upper" finds "Upper.EJF" and "upper" finds nothing. Names with a slash, a backslash or dots
    // that lead elsewhere find nothing either.
    const struct {
        const char* name;
        const char* found;  // "" for none
    } cases[] = {
        {"Lower", "Lower.ejf"}, {"Mixed", "Mixed.EjF"}, {"Upper", "Upper.EJF"}, {"upper", ""},
        {"../x", ""},           {"/etc/passwd", ""},   {"a\\b", ""},          {"..", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString found = modCompileRun::FindLabelFile(d.path(), QString::fromLatin1(c.name));
        // The first character of found tells the two kinds of case apart: an empty text expects an
        // empty result, anything else the full path in the folder.
        EXPECT_EQ(found, *c.found ? d.filePath(c.found) : QString()) << c.name;
    }
    EXPECT_TRUE(modCompileRun::FindLabelFile(QString(), "Upper").isEmpty());
}

// ---- the dialog ----

void spinUntil(const std::function<bool()>& done, int ms = 10000)
{
    // Running out of time is not reported, so each caller has to check afterwards that what it
    // waited for has happened.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(CompileRunTest, TheDialogCannotBeClosedUntilTheRunEnds)
{
    frmCompiler d;
    EXPECT_EQ(d.windowTitle(), "Compiler Results...");
    EXPECT_EQ(d.cmdOK->text(), "&Close");
    d.show();
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Disabling the button is not enough, since the window can also be closed by its frame;
    // close() takes that way and must be refused while the run is going.
    d.close();
    EXPECT_TRUE(d.isVisible());
    spinUntil([&] { return d.run().finished(); });
    EXPECT_EQ(d.run().outcome(), Outcome::Clean);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.isVisible());
    // The text box gives its lines back with "\n" alone, so the "\r\n" of the status text is not
    // looked for here.
    EXPECT_TRUE(d.txtCompilerStatus->toPlainText().endsWith("Warnings: 0\nErrors: 0"));
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CompileRunTest, TheCompileCommandReturnsWhileTheResultsStayOnScreen)
{
    frmCompiler::CompileCommand(nullptr);
    // The command hands nothing back, so the window is looked up among the visible top-level
    // widgets. The QPointer turns null when the window is deleted, which is how the end of the
    // test sees that closing it also frees it.
    QPointer<frmCompiler> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmCompiler*>(w); f && f->isVisible()) shown = f;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isModal());
    // Checked without pumping any events: by the time the command returns, the run has already
    // ended and the window can be closed.
    EXPECT_TRUE(shown->cmdOK->isEnabled());
    EXPECT_TRUE(downloadEnabled());
    shown->cmdOK->click();
    spinUntil([&] { return shown.isNull(); }, 1000);
    EXPECT_TRUE(shown.isNull());
}

// The compile command again hands the compiler of the window it replaces to
// the new one: what that compiler gives is what a compiler of its own gives,
// though its last program had more rows.
TEST_F(CompileRunTest, TheCompileCommandAgainGivesWhatAFreshCompilerGives)
{
    auto shownWindow = [] {
        QPointer<frmCompiler> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCompiler*>(w); f && f->isVisible()) shown = f;
        return shown;
    };
    auto binBytes = [this] {
        QFile f(binPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The first program has a second connector, wire, pin and test point. If the reused compiler
    // kept any of them, they would show in the second program's text or image.
    SetRows(*harness->ConnectorTable, {{"C1", 2, 0, "", "", ""}, {"C2", 1, 0, "", "", ""}});
    SetRows(*harness->WireTable, {{"W1", "(none)", "(none)"}, {"W2", "RED", "(none)"}});
    SetRows(*harness->PinTable, {{"C1", "1", "W1"}, {"C1", "2", "W1"}, {"C2", "1", "W2"}});
    SetRows(*harness->FixtureTable, {{"1-001", "C1", "1"}, {"1-002", "C1", "2"}, {"1-003", "C2", "1"}});
    frmCompiler::CompileCommand(nullptr);
    ASSERT_TRUE(shownWindow());

    FillNetlist(*harness);
    frmCompiler::CompileCommand(nullptr);
    QPointer<frmCompiler> again = shownWindow();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->cmdOK->isEnabled());
    const QString text = again->txtCompilerStatus->toPlainText();
    // Read now because the comparison run below writes its image to the same path.
    const QByteArray bytes = binBytes();
    again->cmdOK->click();
    spinUntil([&] { return again.isNull(); }, 1000);

    // The two compile commands have already called the restore hook, so the count starts again for
    // Run's check. The sink needs no reset, as the dialogs report to themselves.
    restores = 0;
    EXPECT_EQ(Run(), Outcome::Clean);
    EXPECT_EQ(text, QString(sink.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(binBytes(), bytes);
}

TEST_F(CompileRunTest, ALabelStopClosesTheDialog)
{
    // No file of that name exists and no labels are stored, so the run cannot go on and does not
    // ask.
    SetSequence({{1, "PLABEL", "LBL"}, {2, "END", ""}});
    frmCompiler d;
    d.show();
    spinUntil([&] { return d.run().finished(); });
    EXPECT_EQ(d.run().outcome(), Outcome::LabelStop);
    // Here the dialog closes by itself, the prompt having said all there is; after errors or an
    // exception it stays open.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(fakePorts.prompts->lastTitle(), "LBL.ejf File Not Found!");
}

TEST_F(CompileRunTest, AfterARunTimeErrorTheDialogCanBeClosed)
{
    auto comp = std::make_unique<ScriptedComp>();
    comp->onMessage = [] { throw std::runtime_error("Disk gone"); };
    // The dialog takes over the compiler, so the test keeps no pointer to it and sets the callback
    // beforehand.
    frmCompiler d(nullptr, std::move(comp));
    d.show();
    spinUntil([&] { return d.run().finished(); });
    EXPECT_EQ(d.run().outcome(), Outcome::Failed);
    EXPECT_EQ(fakePorts.prompts->lastText(), "Disk gone\r\nCompilation Failed!");
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_EQ(restores, 1);
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CompileRunTest, TheTutorialMovesOnOnlyAfterACleanCompile)
{
    core::state().TutorialActive = true;
    QList<bool> told;
    // The hook is told when the results window closes and whether the compile was clean. It refers
    // to a local list, so it is cleared again before the test ends.
    modGlobals::hooks().TutorialCompileClosed = [&](bool clean) { told.append(clean); };
    for (bool clean : {true, false}) {
        // The second pass names a connector that does not exist, so that compile ends with errors;
        // the close is still reported, with false.
        if (!clean) SetRows(*harness->PinTable, {{"C9", "1", "W1"}});
        frmCompiler d;
        d.show();
        spinUntil([&] { return d.run().finished(); });
        d.cmdOK->click();
    }
    EXPECT_EQ(told, (QList<bool>{true, false}));
    modGlobals::hooks().TutorialCompileClosed = nullptr;
}

// ---- the whole road ----

struct NullDownloadSink : modDownload::Sink {
    QString status;
    void SetStatus(const QString& t) override { status = t; }
    void SetProgress(double, double, double) override {}
    void SetButtons(bool, bool) override {}
    void Finished(modDownload::Outcome) override {}
};

TEST_F(CompileRunTest, TheCompiledProgramReachesTheOtherEndOfTheLine)
{
    ASSERT_EQ(Run(), Outcome::Clean);
    QFile bin(binPath());
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray image = bin.readAll();
    ASSERT_FALSE(image.isEmpty());

    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.valid());
    // The far end of a pseudo-terminal pair plays the analyzer: the download opens the slave side
    // as its serial port and the test reads from the other.
    SetParam("CommPort", pty.slaveName());
    const modDownload::Options o = modDownload::OptionsFromProgram();
    EXPECT_EQ(o.binPath, binPath());
    NullDownloadSink s;
    modDownload::DownloadRun download(o, s);
    download.Start();
    QByteArray received;
    spinUntil([&] {
        // The line has to be emptied while the download runs; its buffer is limited, and a writer
        // that nobody reads from would come to a halt.
        received += pty.readAvailable();
        return !download.running();
    });
    // Bytes may still be on their way when the run reports its end. Up to half a second is allowed
    // for just those missing from the image, so a complete transfer does not have to wait.
    received += pty.readFor(500, image.size() - received.size());
    EXPECT_EQ(download.outcome(), modDownload::Outcome::Complete);
    EXPECT_EQ(s.status, "DOWNLOAD COMPLETE");
    EXPECT_EQ(received, image);
}

}  // namespace
