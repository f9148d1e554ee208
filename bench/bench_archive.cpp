// Older program archives of many small members: unpacking alone, and the
// whole import through its driver, over the member count. Each should grow
// with the members, not with their square (the complexity report shows the
// fit). The archives are made once per size with libzip; every timed import
// works on a fresh copy, as the import moves its archive to the backup folder.
// Everything lies below the temporary folder (TMPDIR chooses it).
#include "bench_support.h"
#include "import/modOldTavo.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/archive/ZipArchive.h"
#include "programfile/modFileManagement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <zip.h>

namespace {

QTemporaryDir& Root()
{
    static QTemporaryDir root;
    return root;
}

// An archive "p.tav" of a control, a connector and a wire member and members
// more small text members nobody reads ("x<i>.txt"), made once per count.
QString ArchiveOf(int members)
{
    static std::map<int, QString> made;
    auto it = made.find(members);
    if (it != made.end()) return it->second;
    const QString folder = Root().path() + QStringLiteral("/source%1").arg(members);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/p.tav");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::vector<QByteArray> keep;
    keep.reserve(size_t(members) + 3);
    auto add = [&](const QByteArray& name, const QByteArray& data) {
        keep.push_back(data);
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        zip_file_add(z, name.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    };
    add("p.con", "3\r\n0\r\n0\r\nP\r\n");
    add("p.bft", "J1 2 0 0 0 - 0 0\r\n");  // a missing one would pause a second
    add("p.cir", "W1 1 RED BLU\r\nW2 1 GRN YEL\r\n");
    for (int i = 0; i < members; ++i)
        add("x" + QByteArray::number(i) + ".txt", "line of a member nobody reads " + QByteArray::number(i) + "\r\n");
    zip_close(z);
    made[members] = path;
    return path;
}

void BM_UnpackMembers(benchmark::State& state)
{
    const int members = int(state.range(0));
    const QString archive = ArchiveOf(members);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work(Root().path() + QStringLiteral("/work-XXXXXX"));
        state.ResumeTiming();
        const archive::ExtractResult r = archive::ExtractAll(archive, work.path());
        if (!r.ok() || r.written.size() != members + 3) state.SkipWithError("not unpacked");
        state.PauseTiming();
        work.remove();
        state.ResumeTiming();
    }
    state.SetComplexityN(members);
    state.counters["us_per_member"] =
        benchmark::Counter(double(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_UnpackMembers)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ImportArchive(benchmark::State& state)
{
    const int members = int(state.range(0));
    const QString source = ArchiveOf(members);
    const QString folder = Root().path() + QStringLiteral("/import%1").arg(members);
    QDir().mkpath(folder);
    for (auto _ : state) {
        state.PauseTiming();
        modGlobals::ResetState();
        auto& g = modGlobals::g();
        g.ParamList->SetVal(QStringLiteral("BACKUPFILESDIRECTORY"), Root().path() + QStringLiteral("/backup"));
        QString archive = folder + QStringLiteral("/p.tav");
        QFile::remove(archive);
        QFile::copy(source, archive);
        QFile::remove(folder + QStringLiteral("/P.tvf"));
        state.ResumeTiming();
        if (modOldTavo::ImportOldProgram(archive) != 6) state.SkipWithError("not imported");
        state.PauseTiming();
        modFileManagement::CloseProgram();
        state.ResumeTiming();
    }
    state.SetComplexityN(members);
}
BENCHMARK(BM_ImportArchive)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks<QCoreApplication>(argc, argv); }
