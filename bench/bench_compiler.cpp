// Compiling the large program (40 netlists, or TAVO_BENCH_NETLISTS, each
// with 2,000 pins, 2,000 wires, 2,046 fixture rows, 500 connectors, 1,000
// groups and 300 splices):
// options, feeding, resolution, checks and the written analyzer program;
// reading that analyzer program back; and the compile time as a ratio to the
// time of reading the same program from its program file (the goal: compile
// at most the read time). The program compiles with 0 errors through every
// stage; a benchmark that sees an error says so.
#include "bench_support.h"
#include "compilefeed/modCompile.h"
#include "compilefeed/modCompileFeed.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

QString testPoint(int tp)
{
    return QStringLiteral("%1-%2").arg(tp / 128).arg(tp % 128, 3, 10, QLatin1Char('0'));
}

// The rows go in as the program-file reader puts them, so that the program
// written to a file reads back the same.
void fillNetlist(CNetList& n, qint16 index)
{
    n.ConnectorTable->ReDimGrid(500, n.ConnectorTable->gridColumns);
    for (int i = 1; i <= 500; ++i)
        n.ConnectorTable->AddRecord_v1(qint16(i), QStringLiteral("C%1").arg(i), 5, 0, 0, 0, QString(), i, index);
    // Pins 1-4 of every connector, then pin 5 of the first 46.
    n.FixtureTable->ReDimGrid(2046, n.FixtureTable->gridColumns);
    for (int k = 0; k < 2046; ++k) {
        const int conn = k < 2000 ? k / 4 + 1 : k - 2000 + 1;
        const int pin = k < 2000 ? k % 4 + 1 : 5;
        n.FixtureTable->AddRecord_v1(qint16(k + 1), testPoint(k), QStringLiteral("C%1").arg(conn),
                                     QString::number(pin), k + 1, index);
    }
    n.WireTable->ReDimGrid(2000, n.WireTable->gridColumns);
    n.PinTable->ReDimGrid(2000, n.PinTable->gridColumns);
    for (int k = 0; k < 2000; ++k) {
        const QString wire = QStringLiteral("W%1").arg(k + 1);
        QString base = QStringLiteral("RED"), stripe = k % 2 ? QStringLiteral("BLK") : QStringLiteral("(none)");
        n.WireTable->AddRecord_v1(qint16(k + 1), wire, base, k + 1, index, stripe);
        n.PinTable->AddRecord_v1(qint16(k + 1), QStringLiteral("C%1").arg(k / 4 + 1), QString::number(k % 4 + 1), wire,
                                 k + 1, index);
    }
    n.GroupTable->ReDimGrid(1000, n.GroupTable->gridColumns);
    for (int r = 0; r < 1000; ++r) {
        QString base = QStringLiteral("(none)"), stripe;
        n.GroupTable->AddRecord_v1(qint16(r + 1), QStringLiteral("G%1").arg(r / 2 + 1), QStringLiteral("C%1").arg(r % 500 + 1),
                                   QString::number(r < 46 ? 5 : r / 500 + 1), base, r + 1, index, stripe);
    }
    n.SpliceTable->ReDimGrid(300, n.SpliceTable->gridColumns);
    for (int r = 0; r < 300; ++r)
        n.SpliceTable->AddRecord_v1(qint16(r + 1), qint16(r / 3 + 1), QStringLiteral("W%1").arg(1000 + r), r + 1, index);
}

// The number of netlists, "MAIN" among them: 40, or TAVO_BENCH_NETLISTS
// (at least 1) to measure a larger or smaller program.
int netlistCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TAVO_BENCH_NETLISTS", &ok);
    return ok && n >= 1 ? n : 40;
}

struct LargeProgram {
    QTemporaryDir dir;

    LargeProgram()
    {
        modGlobals::ResetState();
        auto& g = modGlobals::g();
        auto mainNetlist = std::make_unique<CNetList>();
        mainNetlist->setNetlistName(QStringLiteral("MAIN"));
        mainNetlist->setNetlistIndex(0);
        mainNetlist->InitMainTables();
        g.MainNetlist = g.CurrentNetlist = g.NetlistCollection.Add(std::move(mainNetlist), QStringLiteral("MAIN"));
        g.ProgramOpen = true;
        g.ProgramFilePath = dir.filePath("LARGE.tvf");
        modFileManagement::LoadSystemSequenceList(g.ProgramFilePath);
        const int netlists = netlistCount();
        for (int i = 1; i < netlists; ++i) {
            QString name = QStringLiteral("N%1").arg(i);
            modNetlists::AddNetlist(name);
        }
        for (CNetList* n : g.NetlistCollection.Items())
            fillNetlist(*n, qint16(g.NetlistCollection.PositionOf(n) - 1));
        CNetList& main = *g.MainNetlist;
        main.SequenceTable->ReDimGrid(netlists + 1, main.SequenceTable->gridColumns);
        for (int i = 1; i < netlists; ++i)
            main.SequenceTable->AddRecord_v1(i, qint16(i), QStringLiteral("TEST"), QStringLiteral("N%1").arg(i),
                                             QString(), QString(), i, 0);
        main.SequenceTable->AddRecord_v1(netlists, qint16(netlists), QStringLiteral("MESSAGE"), QStringLiteral("1"),
                                         QString(), QString(), netlists, 0);
        main.SequenceTable->AddRecord_v1(netlists + 1, qint16(netlists + 1), QStringLiteral("END"), QString(), QString(),
                                         QString(), netlists + 1, 0);
        main.MessageTable->ReDimGrid(1, main.MessageTable->gridColumns);
        main.MessageTable->AddRecord_v1(1, 1, QStringLiteral("PASS"), 1, 0);
        g.ParamList->SetVal("CompWarnings", qint16(1));
        g.ParamList->SetVal("SeqBuild", qint16(0));
    }
};

LargeProgram& program()
{
    static LargeProgram p;
    return p;
}

void compileOnce(WPComp& comp)
{
    qint16 warningsOn = 0;
    modCompile::SetCompilerOptions(comp, warningsOn);
    CompileFeed feed(comp);
    feed.SendMessages();
    feed.LoadMainDataTables();
    for (int i = modGlobals::g().NetlistCollection.Count(); i >= 1; --i)
        if (feed.CompileNetlist(qint16(i)) != 0) break;
    feed.FinishRun();
}

void BM_CompileLargeProgram(benchmark::State& state)
{
    program();
    WPComp comp;
    for (auto _ : state) {
        compileOnce(comp);
        benchmark::DoNotOptimize(comp.ErrorCount());
    }
    if (comp.ErrorCount() != 0) state.SkipWithError("the large program did not compile cleanly");
    state.counters["errors"] = comp.ErrorCount();
    state.counters["warnings"] = comp.WarningCount();
    QFile out(comp.OutputPath());
    const QByteArray bytes = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    state.counters["bytes"] = double(bytes.size());
    // The checksum the analyzer program ends with (of every byte before it),
    // to compare the bytes across versions.
    const quint32 crc = bytes.size() > 4 ? analyzerimage::Crc32(bytes.constData(), bytes.size() - 4) : 0;
    state.SetLabel(QStringLiteral("crc32 %1").arg(crc, 8, 16, QLatin1Char('0')).toStdString());
}
BENCHMARK(BM_CompileLargeProgram)->Unit(benchmark::kMillisecond);

// A compile after one row of one netlist was changed (a wire's colour
// written again, untimed): the netlist changed is judged again, the others
// are not.
void BM_CompileAfterOneRowChanged(benchmark::State& state)
{
    program();
    WPComp comp;
    compileOnce(comp);
    CNetList* changed = modGlobals::g().NetlistCollection.Item(5);
    RowStore& wires = changed->WireTable->gridarray;
    for (auto _ : state) {
        state.PauseTiming();
        wires.SetValue(7, 1, wires.Value(7, 1));
        state.ResumeTiming();
        compileOnce(comp);
        benchmark::DoNotOptimize(comp.ErrorCount());
    }
    if (comp.ErrorCount() != 0) state.SkipWithError("the large program did not compile cleanly");
}
BENCHMARK(BM_CompileAfterOneRowChanged)->Unit(benchmark::kMillisecond);

// The large program, and a compile of it set up as the compile dialog sets
// it up, ready to feed.
struct JudgingBench {
    static bool SetUp(WPComp& comp)
    {
        program();
        qint16 warningsOn = 0;
        modCompile::SetCompilerOptions(comp, warningsOn);
        return true;
    }
    WPComp comp;
    bool setUp = SetUp(comp);  // before the feed, as the dialog does
    CompileFeed feed{comp};
};

// The part of that compile that judges every stored row of the tables by
// the rules their windows hold typed rows to (the compile's last gate): the
// same netlists, judged as the compile judges them, each time anew (as the
// first compile of a program read does; a compile after it judges only the
// netlists changed since).
void BM_JudgeRowsOfLargeProgram(benchmark::State& state)
{
    JudgingBench b;
    WPComp& comp = b.comp;
    CompileFeed& feed = b.feed;
    for (auto _ : state) {
        state.PauseTiming();
        CompileFeed::ForgetJudgedRows();
        comp.Reset();
        state.ResumeTiming();
        for (CNetList* n : modGlobals::g().NetlistCollection.Items()) feed.JudgeRows(*n);
        benchmark::DoNotOptimize(comp.ErrorCount());
    }
}
BENCHMARK(BM_JudgeRowsOfLargeProgram)->Unit(benchmark::kMillisecond);

// The same judging as a compile runs it ahead of its feed, on its own: the
// netlists side by side on the machine's cores.
void BM_JudgeNetlistsSideBySide(benchmark::State& state)
{
    JudgingBench b;
    for (auto _ : state) {
        state.PauseTiming();
        CompileFeed::ForgetJudgedRows();
        state.ResumeTiming();
        b.feed.JudgeChangedNetlists();
    }
}
BENCHMARK(BM_JudgeNetlistsSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLargeImage(benchmark::State& state)
{
    program();
    WPComp comp;
    compileOnce(comp);
    QFile f(comp.OutputPath());
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        analyzerimage::Image image;
        benchmark::DoNotOptimize(analyzerimage::Decode(bytes, image));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadLargeImage)->Unit(benchmark::kMillisecond);

// Reading the program file and compiling what was read, alternately, in one
// process: one discarded round first, then `rounds` rounds of one read and
// one compile each. Both sides start from the same heap condition: the
// memory of their own previous round is freed just before they start, and
// the freeing is not timed (the program of the previous read; the run and
// the image of the previous compile, whose lists the compiler keeps, emptied,
// for the next run, as it does when the compile command hands it on). The counters are the medians of the
// rounds, in wall time (the compile includes writing and syncing the
// analyzer program) and in the thread's processor time, and the ratios of
// the medians. Runs last: it replaces the program that the benchmarks above
// share.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The processor time of the whole process, every thread's: the compile's
// judging ahead runs on threads of its own.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_CompileOverReadTime(benchmark::State& state)
{
    QString path = program().dir.filePath(QStringLiteral("LARGE.tvf"));
    if (modFileManagement::WriteProgramFile(path) != 6) {
        state.SkipWithError("the large program cannot be written");
        return;
    }
    const int rounds = int(state.range(0));
    std::vector<double> readWall, readCpu, readProcess, compileWall, compileCpu, compileProcess;
    WPComp comp;
    for (auto _ : state) {
        for (int round = 0; round <= rounds; ++round) {
            modGlobals::ResetState();
            modGlobals::g().ProgramOpen = true;
            const double w0 = wallSeconds(), c0 = threadSeconds(), p0 = processSeconds();
            const bool read = modFileManagement::ReadProgramFile(path) == 6;
            const double w1 = wallSeconds(), c1 = threadSeconds(), p1 = processSeconds();
            if (!read) {
                state.SkipWithError("the large program cannot be read back");
                return;
            }
            modGlobals::g().ProgramFilePath = path;  // what opening the program sets
            comp.Reset();
            const double w2 = wallSeconds(), c2 = threadSeconds(), p2 = processSeconds();
            compileOnce(comp);
            const double w3 = wallSeconds(), c3 = threadSeconds(), p3 = processSeconds();
            if (comp.ErrorCount() != 0) {
                state.SkipWithError("the program read back did not compile cleanly");
                return;
            }
            if (round == 0) continue;  // the discarded round
            readWall.push_back(w1 - w0);
            readCpu.push_back(c1 - c0);
            readProcess.push_back(p1 - p0);
            compileWall.push_back(w3 - w2);
            compileCpu.push_back(c3 - c2);
            compileProcess.push_back(p3 - p2);
        }
    }
    state.counters["read_ms"] = median(readWall) * 1000;
    state.counters["compile_ms"] = median(compileWall) * 1000;
    state.counters["compile_over_read"] = median(compileWall) / median(readWall);
    // The feed's thread only ...
    state.counters["read_cpu_ms"] = median(readCpu) * 1000;
    state.counters["compile_cpu_ms"] = median(compileCpu) * 1000;
    state.counters["compile_over_read_cpu"] = median(compileCpu) / median(readCpu);
    // ... and every thread of the process (the judging ahead of the feed).
    state.counters["read_process_cpu_ms"] = median(readProcess) * 1000;
    state.counters["compile_process_cpu_ms"] = median(compileProcess) * 1000;
    state.counters["compile_over_read_process_cpu"] = median(compileProcess) / median(readProcess);
    state.counters["errors"] = comp.ErrorCount();
}
BENCHMARK(BM_CompileOverReadTime)->Arg(7)->ArgName("rounds")->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the program file and judging every row of what was read on one
// thread (as BM_JudgeRowsOfLargeProgram judges them), alternately, in one
// process, rounds as BM_CompileOverReadTime's: the judging's processor time
// as a ratio to the read's. Runs last, as that one does.
void BM_JudgeOverReadTime(benchmark::State& state)
{
    QString path = program().dir.filePath(QStringLiteral("LARGE.tvf"));
    if (modFileManagement::WriteProgramFile(path) != 6) {
        state.SkipWithError("the large program cannot be written");
        return;
    }
    const int rounds = int(state.range(0));
    std::vector<double> readCpu, judgeCpu;
    WPComp comp;
    qint16 warningsOn = 0;
    for (auto _ : state) {
        for (int round = 0; round <= rounds; ++round) {
            modGlobals::ResetState();
            modGlobals::g().ProgramOpen = true;
            const double c0 = threadSeconds();
            const bool read = modFileManagement::ReadProgramFile(path) == 6;
            const double c1 = threadSeconds();
            if (!read) {
                state.SkipWithError("the large program cannot be read back");
                return;
            }
            modGlobals::g().ProgramFilePath = path;
            comp.Reset();
            modCompile::SetCompilerOptions(comp, warningsOn);
            CompileFeed::ForgetJudgedRows();
            double judged = 0;
            {
                CompileFeed feed(comp);
                const double c2 = threadSeconds();
                for (CNetList* n : modGlobals::g().NetlistCollection.Items()) feed.JudgeRows(*n);
                judged = threadSeconds() - c2;
            }
            if (comp.ErrorCount() != 0) {
                state.SkipWithError("the program read back broke a rule");
                return;
            }
            if (round == 0) continue;  // the discarded round
            readCpu.push_back(c1 - c0);
            judgeCpu.push_back(judged);
        }
    }
    state.counters["read_cpu_ms"] = median(readCpu) * 1000;
    state.counters["judge_cpu_ms"] = median(judgeCpu) * 1000;
    state.counters["judge_over_read_cpu"] = median(judgeCpu) / median(readCpu);
}
BENCHMARK(BM_JudgeOverReadTime)->Arg(7)->ArgName("rounds")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks<QCoreApplication>(argc, argv); }
