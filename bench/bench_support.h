// What several benchmark programs share: a fresh program of "MAIN" alone, the
// start of a program file that lists many netlists, a file written and read
// again and again, and the benchmark main.
#pragma once

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "programfile/RecordStream.h"
#include "programfile/modFileManagement.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

namespace benchsupport {

// Forgets the program and makes an empty "MAIN", current.
inline CNetList* FreshMain()
{
    modGlobals::ResetState();
    auto n = std::make_unique<CNetList>();
    n->setNetlistName(QStringLiteral("MAIN"));
    n->setNetlistIndex(0);
    n->InitMainTables();
    CNetList* net = modGlobals::g().NetlistCollection.Add(std::move(n), QStringLiteral("MAIN"));
    modGlobals::g().MainNetlist = net;
    modGlobals::g().CurrentNetlist = net;
    return net;
}

// The file header, then the netlist record listing "NL1" .. "NL<count>"
// (each name's index its place in the record).
inline void WriteHeaderAndNetlists(programfile::RecordWriter& w, int count)
{
    w.String("TAVO 6.0");
    w.String("2");
    w.Integer(0);
    w.Double(0);
    w.Integer(0);
    w.String("");
    w.Header(150, 1, count, 0);
    for (int i = 1; i <= count; ++i) {
        w.Integer(qint16(i));
        w.Integer(0);
        w.String(QStringLiteral("NL%1").arg(i));
    }
}

// Writes bytes as the file at path; false when it cannot.
inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Reads the program file at path once per iteration into a program just
// forgotten (the forgetting untimed), then forgets the program.
inline void ReadEveryIteration(benchmark::State& state, QString path)
{
    for (auto _ : state) {
        state.PauseTiming();
        modGlobals::ResetState();
        modGlobals::g().ProgramOpen = true;
        state.ResumeTiming();
        if (modFileManagement::ReadProgramFile(path) != 6) state.SkipWithError("read failed");
    }
    modGlobals::ResetState();
}

// The benchmark program's main under the Qt application type App.
template <class App>
int RunBenchmarks(int argc, char** argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
