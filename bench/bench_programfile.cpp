// Writing and reading a large program: 40 netlists, each with 2,000 pins,
// 2,000 wires, 2,046 fixture rows, 500 connectors, 1,000 groups and 300
// splices (about 315,000 rows). When TAVO_BENCH_PROGRAM names a program file,
// that program (a copy of it) is read and written instead, so the same file
// can be measured with any other reader. A third benchmark reads a netlist
// record of 4,000 names.
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "programfile/modFileManagement.h"
#include "programfile/RecordStream.h"
#include "programfile/modNetlists.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int Netlists = 40;

template <typename T, typename F>
void Fill(T& table, int rows, F add)
{
    table.ReDimGrid(qint16(rows), table.gridColumns);
    for (int r = 1; r <= rows; ++r) add(r);
}

void BuildLargeProgram(const QString& path)
{
    modGlobals::ResetState();
    auto& g = modGlobals::g();
    auto main = std::make_unique<CNetList>();
    main->setNetlistName("MAIN");
    main->setNetlistIndex(0);
    main->InitMainTables();
    g.MainNetlist = g.CurrentNetlist = g.NetlistCollection.Add(std::move(main), "MAIN");
    g.ProgramOpen = true;
    g.ProgramFilePath = path;
    modFileManagement::LoadSystemSequenceList(path);
    for (int i = 1; i < Netlists; ++i) {
        QString name = QString("HARNESS%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    for (CNetList* n : g.NetlistCollection.Items()) {
        const qint16 nl = qint16(g.NetlistCollection.PositionOf(n) - 1);
        Fill(*n->PinTable, 2000, [&](int r) {
            n->PinTable->AddRecord_v1(qint16(r), QString("J%1").arg(r / 40), QString::number(r % 40),
                                      QString("W%1").arg(r), r, nl);
        });
        Fill(*n->WireTable, 2000, [&](int r) {
            QString base = "RED", stripe = "BLU";
            n->WireTable->AddRecord_v1(qint16(r), QString("W%1").arg(r), base, r, nl, stripe);
        });
        Fill(*n->FixtureTable, 2046, [&](int r) {
            n->FixtureTable->AddRecord_v1(qint16(r), QString("%1-%2").arg(r / 128).arg(r % 128, 3, 10, QChar('0')),
                                          QString("J%1").arg(r / 40), QString::number(r % 40), r, nl);
        });
        Fill(*n->ConnectorTable, 500, [&](int r) {
            n->ConnectorTable->AddRecord_v1(qint16(r), QString("J%1").arg(r), 40, 0, 0, 0, "", r, nl);
        });
        Fill(*n->GroupTable, 1000, [&](int r) {
            QString base = "GRN", stripe = "";
            n->GroupTable->AddRecord_v1(qint16(r), QString("G%1").arg(r / 10), QString("J%1").arg(r / 40),
                                        QString::number(r % 40), base, r, nl, stripe);
        });
        Fill(*n->SpliceTable, 300, [&](int r) { n->SpliceTable->AddRecord_v1(qint16(r), qint16(r), QString("W%1").arg(r), r, nl); });
    }
}

// Bytes in use on the heap (freed memory that the allocator keeps does not count).
long HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The program named by TAVO_BENCH_PROGRAM, or empty.
QString GivenProgram() { return qEnvironmentVariable("TAVO_BENCH_PROGRAM"); }

// The path of the program to measure, in the benchmark's own folder: a copy
// of the given program (its name and extension kept), or the generated one.
QString ProgramPath()
{
    const QString given = GivenProgram();
    if (given.isEmpty()) return Folder().filePath("LARGE.tvf");
    const QString copy = Folder().filePath(QFileInfo(given).fileName());
    QFile::remove(copy);
    QFile::copy(given, copy);
    return copy;
}

// The program to measure, in memory and on disk at path; false when the given
// one cannot be read.
bool PrepareProgram(QString& path)
{
    if (GivenProgram().isEmpty()) {
        BuildLargeProgram(path);
        return modFileManagement::WriteProgramFile(path) == 6;
    }
    modGlobals::ResetState();
    modGlobals::g().ProgramOpen = true;
    return modFileManagement::ReadProgramFile(path) == 6;
}

void BM_WriteLargeProgram(benchmark::State& state)
{
    QString path = ProgramPath();
    if (!PrepareProgram(path)) {
        state.SkipWithError("the program cannot be read");
        return;
    }
    for (auto _ : state) {
        if (modFileManagement::WriteProgramFile(path) != 6) state.SkipWithError("write failed");
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    if (GivenProgram().isEmpty()) state.counters["rows"] = 40.0 * (2000 + 2000 + 2046 + 500 + 1000 + 300);
    modGlobals::ResetState();
}
BENCHMARK(BM_WriteLargeProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadLargeProgram(benchmark::State& state)
{
    QString path = ProgramPath();
    if (!PrepareProgram(path)) {
        state.SkipWithError("the program cannot be made or read");
        return;
    }
    const double fileBytes = double(QFileInfo(path).size());
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        const long before = HeapInUse();
        state.ResumeTiming();
        if (modFileManagement::ReadProgramFile(path) != 6) state.SkipWithError("read failed");
        state.PauseTiming();
        growth = std::max(growth, double(HeapInUse() - before));
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = fileBytes;
    // What the read leaves on the heap (the program it built), per byte of file.
    state.counters["heap_per_file_byte"] = growth / fileBytes;
    modGlobals::ResetState();
}
BENCHMARK(BM_ReadLargeProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

// A file whose netlist record lists 4,000 netlists: each one gets the
// smallest free index.
void BM_ReadManyNetlists(benchmark::State& state)
{
    constexpr int Count = 4000;
    QString path = Folder().filePath("MANY.tvf");
    {
        QByteArray bytes;
        programfile::RecordWriter w(bytes);
        w.String("TAVO 6.0");
        w.String("2");
        w.Integer(0);
        w.Double(0);
        w.Integer(0);
        w.String("");
        w.Header(150, 1, Count, 0);
        for (int i = 1; i <= Count; ++i) {
            w.Integer(qint16(i));
            w.Integer(0);
            w.String(QString("NL%1").arg(i));
        }
        w.Header(999, 1, 0, 0);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        state.ResumeTiming();
        if (modFileManagement::ReadProgramFile(path) != 6) state.SkipWithError("read failed");
    }
    state.counters["netlists"] = Count;
    modGlobals::ResetState();
}
BENCHMARK(BM_ReadManyNetlists)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
