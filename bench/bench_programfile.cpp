// Writing and reading a large program: 40 netlists, each with 2,000 pins,
// 2,000 wires, 2,046 fixture rows, 500 connectors, 1,000 groups and 300
// splices (about 315,000 rows). When TAVO_BENCH_PROGRAM names a program file,
// that program (a copy of it) is read and written instead, so the same file
// can be measured with any other reader. A third benchmark reads a netlist
// record of 4,000 names.
#include "bench_support.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "programfile/modFileManagement.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/RecordStream.h"
#include "programfile/modNetlists.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

// ---------------------------------------------------------------------------
// The heap in use, counted by the allocator's own functions wrapped here
// (every allocation of the process, Qt's included). TAVO_BENCH_HEAP=0 leaves
// them unwrapped in effect, for timings without the counting.
namespace heapcount {

// -1 not yet decided, 0 off, 1 on; decided at the first allocation.
int mode = -1;
// Single-threaded counting: plain loads and stores, no locked instructions.
std::atomic<long> inUse{0};
std::atomic<long> peak{0};
long base = 0;

inline bool On()
{
    if (mode < 0) {
        const char* v = ::getenv("TAVO_BENCH_HEAP");
        mode = (v && v[0] == '0') ? 0 : 1;
    }
    return mode == 1;
}

inline void Add(long n)
{
    const long now = inUse.load(std::memory_order_relaxed) + n;
    inUse.store(now, std::memory_order_relaxed);
    if (now > peak.load(std::memory_order_relaxed)) peak.store(now, std::memory_order_relaxed);
}

bool Counting() { return On(); }
// From now on Peak() is the highest heap in use above what is in use now.
void StartPeak()
{
    base = inUse.load(std::memory_order_relaxed);
    peak.store(base, std::memory_order_relaxed);
}
long Peak() { return peak.load(std::memory_order_relaxed) - base; }

}  // namespace heapcount

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    if (p && heapcount::On()) heapcount::Add(long(malloc_usable_size(p)));
    return p;
}
void free(void* p)
{
    if (p && heapcount::On()) heapcount::Add(-long(malloc_usable_size(p)));
    __libc_free(p);
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    if (p && heapcount::On()) heapcount::Add(long(malloc_usable_size(p)));
    return p;
}
void* realloc(void* old, size_t n)
{
    const long before = old && heapcount::On() ? long(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (heapcount::On() && (p || n == 0)) heapcount::Add((p ? long(malloc_usable_size(p)) : 0) - before);
    return p;
}
void* memalign(size_t align, size_t n)
{
    void* p = __libc_memalign(align, n);
    if (p && heapcount::On()) heapcount::Add(long(malloc_usable_size(p)));
    return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n)
{
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) { return memalign(size_t(::sysconf(_SC_PAGESIZE)), n); }
void* pvalloc(size_t n)
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    return memalign(page, (n + page - 1) / page * page);
}
}

namespace {

constexpr int Netlists = 40;

template <typename T, typename F>
void Fill(T& table, int rows, F add)
{
    table.ReDimGrid(qint16(rows), table.gridColumns);
    for (int r = 1; r <= rows; ++r) add(r);
}

// The large program; scale multiplies the rows of every table, netlists is
// the number of netlists ("MAIN" included).
void BuildProgram(const QString& path, int netlists, int scale)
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
    for (int i = 1; i < netlists; ++i) {
        QString name = QString("HARNESS%1").arg(i);
        modNetlists::AddNetlist(name);
    }
    for (CNetList* n : g.NetlistCollection.Items()) {
        const qint16 nl = qint16(g.NetlistCollection.PositionOf(n) - 1);
        Fill(*n->PinTable, 2000 * scale, [&](int r) {
            n->PinTable->AddRecord_v1(qint16(r), QString("J%1").arg(r / 40), QString::number(r % 40),
                                      QString("W%1").arg(r), r, nl);
        });
        Fill(*n->WireTable, 2000 * scale, [&](int r) {
            QString base = "RED", stripe = "BLU";
            n->WireTable->AddRecord_v1(qint16(r), QString("W%1").arg(r), base, r, nl, stripe);
        });
        Fill(*n->FixtureTable, 2046 * scale, [&](int r) {
            n->FixtureTable->AddRecord_v1(qint16(r), QString("%1-%2").arg(r % 2048 / 128).arg(r % 128, 3, 10, QChar('0')),
                                          QString("J%1").arg(r / 40), QString::number(r % 40), r, nl);
        });
        Fill(*n->ConnectorTable, 500 * scale, [&](int r) {
            n->ConnectorTable->AddRecord_v1(qint16(r), QString("J%1").arg(r), 40, 0, 0, 0, "", r, nl);
        });
        Fill(*n->GroupTable, 1000 * scale, [&](int r) {
            QString base = "GRN", stripe = "";
            n->GroupTable->AddRecord_v1(qint16(r), QString("G%1").arg(r / 10), QString("J%1").arg(r / 40),
                                        QString::number(r % 40), base, r, nl, stripe);
        });
        Fill(*n->SpliceTable, 300 * scale, [&](int r) { n->SpliceTable->AddRecord_v1(qint16(r), qint16(r), QString("W%1").arg(r), r, nl); });
    }
}

void BuildLargeProgram(const QString& path) { BuildProgram(path, Netlists, 1); }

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
        benchsupport::WriteHeaderAndNetlists(w, Count);
        w.Header(999, 1, 0, 0);
        if (!benchsupport::WriteFile(path, bytes)) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    benchsupport::ReadEveryIteration(state, path);
    state.counters["netlists"] = Count;
}
BENCHMARK(BM_ReadManyNetlists)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// The floor: the least a reader of the record stream must do. It decodes
// every record of the file and turns every cell into a value (a 32-bit or
// 16-bit integer, a double or a byte string), kept row by row; nothing is
// checked, converted or looked up.

using FloorValue = std::variant<qint32, qint16, double, std::string>;

struct FloorRecord {
    qint16 type = 0;
    qint16 netlist = 0;
    int fields = 0;                 // values per row
    std::vector<FloorValue> cells;  // row after row
};

struct FloorProgram {
    std::vector<FloorRecord> records;
    std::string compiled;  // the bytes after the end record
};

class FloorDecoder {
public:
    FloorDecoder(const char* p, qsizetype n) : p_(p), end_(p + n) {}

    FloorProgram Run()
    {
        FloorProgram out;
        Text();
        const std::string version = Text();
        Take<qint16>();
        Take<double>();
        Take<qint16>();
        Text();
        for (;;) {
            const qint16 type = Take<qint16>();
            const qint16 recordVersion = Take<qint16>();
            Take<qint16>();
            const qint16 count = Take<qint16>();
            const qint16 netlist = Take<qint16>();
            Text();
            if (type == programfile::recEnd) {
                if (count > 0) out.compiled.assign(p_, size_t(end_ - p_));
                return out;
            }
            const std::vector<programfile::FieldType> layout = Layout(type, recordVersion, version);
            FloorRecord rec{type, netlist, int(layout.size()), {}};
            rec.cells.reserve(size_t(std::max<qint16>(count, 0)) * layout.size());
            for (int r = 0; r < count; ++r)
                for (programfile::FieldType f : layout) rec.cells.push_back(Field(f));
            out.records.push_back(std::move(rec));
        }
    }

private:
    template <typename T>
    T Take()
    {
        if (end_ - p_ < qsizetype(sizeof(T))) throw std::runtime_error("short file");
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    std::string Text()
    {
        const quint16 n = Take<quint16>();
        if (end_ - p_ < n) throw std::runtime_error("short file");
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    FloorValue Field(programfile::FieldType f)
    {
        switch (f) {
        case programfile::FieldType::Integer: return Take<qint16>();
        case programfile::FieldType::Long: return Take<qint32>();
        case programfile::FieldType::Double: return Take<double>();
        case programfile::FieldType::String: return Text();
        }
        return qint16(0);
    }
    static std::vector<programfile::FieldType> Layout(qint16 type, qint16 version, const std::string& fileVersion)
    {
        using programfile::FieldType;
        constexpr FieldType I = FieldType::Integer, S = FieldType::String;
        switch (type) {
        case programfile::recNetlist: return {I, I, S};
        case programfile::recSystemParams: return {S, I, S, I};
        case programfile::recFeatureCodes: return {S};
        case programfile::recNetlistInfo:
            if (fileVersion < "2") return {S, S, S, I, I};
            return {S, S, S, I, I, I};
        case programfile::recAssemblyOrder: return {I, S};
        default: break;
        }
        const programfile::TableRecord* rec = programfile::FindTableRecord(type);
        if (!rec) throw std::runtime_error("unknown record");
        if (version != rec->version) return programfile::OldLayout(type, version);
        std::vector<FieldType> layout;
        for (const programfile::FieldSpec& f : rec->fields) layout.push_back(f.type);
        return layout;
    }

    const char* p_;
    const char* end_;
};

// Reads the file as the project's reader does (mapped) and decodes it.
[[gnu::noinline]] FloorProgram FloorRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open");
    const qsizetype size = qsizetype(file.size());
    const char* data = reinterpret_cast<const char*>(file.map(0, size));
    if (!data) throw std::runtime_error("cannot map");
    return FloorDecoder(data, size).Run();
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The CPU time of this thread, page faults included (not waits for the CPU
// on a loaded machine).
double ThreadCpu()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The project's reader and the floor read the same file in turns, each
// after the previous result of its own side has been freed, and each once
// before the timed runs (discarded). The benchmark's time is the reader's;
// the counters give the medians of both sides and their ratio, and the
// highest heap in use during a read (less the heap in use before it) per
// byte of file, for both sides.
void BM_ReadAgainstFloor(benchmark::State& state)
{
    QString path = ProgramPath();
    if (!PrepareProgram(path)) {
        state.SkipWithError("the program cannot be made or read");
        return;
    }
    const double fileBytes = double(QFileInfo(path).size());
    // The same heap condition on both sides: memory freed stays with the
    // process (no block is mapped and unmapped on its own, none is given
    // back), so after the discarded first run neither side pays page faults
    // that the other does not.
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    std::vector<double> readTimes, floorTimes, readCpu, floorCpu;
    double readPeak = 0, floorPeak = 0;
    auto readOnce = [&](bool keep) {
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        heapcount::StartPeak();
        const double cpu = ThreadCpu();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = modFileManagement::ReadProgramFile(path) == 6;
        const double t = Seconds(start);
        if (keep) {
            readCpu.push_back(ThreadCpu() - cpu);
            readTimes.push_back(t);
            readPeak = std::max(readPeak, double(heapcount::Peak()));
        }
        return ok ? t : -1.0;
    };
    auto floorOnce = [&](bool keep) {
        heapcount::StartPeak();
        const double cpu = ThreadCpu();
        const auto start = std::chrono::steady_clock::now();
        FloorProgram program = FloorRead(path);
        const double t = Seconds(start);
        benchmark::DoNotOptimize(program.records.data());
        if (keep) {
            floorCpu.push_back(ThreadCpu() - cpu);
            floorTimes.push_back(t);
            floorPeak = std::max(floorPeak, double(heapcount::Peak()));
        }
        return t;
    };
    modGlobals::ResetState();
    floorOnce(false);
    if (readOnce(false) < 0) {
        state.SkipWithError("read failed");
        return;
    }
    bool readFirst = false;
    for (auto _ : state) {
        double t = 0;
        if (readFirst) {
            t = readOnce(true);
            floorOnce(true);
        } else {
            floorOnce(true);
            t = readOnce(true);
        }
        readFirst = !readFirst;
        if (t < 0) state.SkipWithError("read failed");
        state.SetIterationTime(std::max(t, 0.0));
    }
    modGlobals::ResetState();
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    state.counters["file_bytes"] = fileBytes;
    state.counters["read_ms"] = Median(readTimes) * 1e3;
    state.counters["floor_ms"] = Median(floorTimes) * 1e3;
    state.counters["read_per_floor"] = Median(readTimes) / Median(floorTimes);
    state.counters["read_per_floor_cpu"] = Median(readCpu) / Median(floorCpu);
    if (heapcount::Counting()) {
        state.counters["read_peak_heap_per_file_byte"] = readPeak / fileBytes;
        state.counters["floor_peak_heap_per_file_byte"] = floorPeak / fileBytes;
    }
}
BENCHMARK(BM_ReadAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The floor of a write: the same bytes into a temporary file beside the
// program, synced, then renamed over it.
bool FloorWrite(const QString& path, const QByteArray& bytes)
{
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".floor"));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n <= 0) break;
        p += n;
        left -= n;
    }
    const bool ok = left == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
}

// The project's writer and the floor write the same program in turns (one
// discarded run of each first); the floor writes the bytes the writer wrote.
void BM_WriteAgainstFloor(benchmark::State& state)
{
    QString path = ProgramPath();
    if (!PrepareProgram(path)) {
        state.SkipWithError("the program cannot be made or read");
        return;
    }
    QByteArray bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the program back");
            return;
        }
        bytes = f.readAll();
    }
    const QString floorPath = path + QStringLiteral(".copy");
    std::vector<double> writeTimes, floorTimes;
    auto writeOnce = [&](bool keep) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = modFileManagement::WriteProgramFile(path) == 6;
        const double t = Seconds(start);
        if (keep) writeTimes.push_back(t);
        return ok ? t : -1.0;
    };
    auto floorOnce = [&](bool keep) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = FloorWrite(floorPath, bytes);
        const double t = Seconds(start);
        if (keep) floorTimes.push_back(t);
        return ok ? t : -1.0;
    };
    if (floorOnce(false) < 0 || writeOnce(false) < 0) {
        state.SkipWithError("write failed");
        return;
    }
    bool writeFirst = false;
    for (auto _ : state) {
        double t = 0, f = 0;
        if (writeFirst) {
            t = writeOnce(true);
            f = floorOnce(true);
        } else {
            f = floorOnce(true);
            t = writeOnce(true);
        }
        writeFirst = !writeFirst;
        if (t < 0 || f < 0) state.SkipWithError("write failed");
        state.SetIterationTime(std::max(t, 0.0));
    }
    QFile::remove(floorPath);
    modGlobals::ResetState();
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["write_ms"] = Median(writeTimes) * 1e3;
    state.counters["floor_ms"] = Median(floorTimes) * 1e3;
    state.counters["write_per_floor"] = Median(writeTimes) / Median(floorTimes);
}
BENCHMARK(BM_WriteAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// Reading as the tables grow: five netlists whose tables hold 1, 2, 4 and 8
// times the rows of the large program's. The time per row is the counter
// "ns_per_row" (and the complexity report's fit over the rows).
void BM_ReadRowsPerTable(benchmark::State& state)
{
    const int scale = int(state.range(0));
    QString path = Folder().filePath(QStringLiteral("SCALED%1.tvf").arg(scale));
    BuildProgram(path, 5, scale);
    if (modFileManagement::WriteProgramFile(path) != 6) {
        state.SkipWithError("the program cannot be written");
        return;
    }
    const double rows = 5.0 * scale * (2000 + 2000 + 2046 + 500 + 1000 + 300);
    modGlobals::ResetState();
    modGlobals::g().ProgramOpen = true;
    modFileManagement::ReadProgramFile(path);  // discarded, as every timed read follows a freed program
    benchsupport::ReadEveryIteration(state, path);
    QFile::remove(path);
    state.SetComplexityN(int64_t(rows));
    state.counters["rows"] = rows;
    state.counters["ns_per_row"] =
        benchmark::Counter(rows * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadRowsPerTable)->RangeMultiplier(2)->Range(1, 8)->Unit(benchmark::kMillisecond)->Iterations(5)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks<QCoreApplication>(argc, argv); }
