// Fixture table: a full auto-generation of 2046 points, and the cell checks
// over a 2046-row fixture table.
#include "bench_support.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"

#include <benchmark/benchmark.h>

namespace {

qint16 grow(CTable& t)
{
    const qint16 row = qint16(t.RowCount() + 1);
    t.ReDimGrid(row, t.gridColumns);
    return row;
}

CNetList* freshMain()
{
    CNetList* net = benchsupport::FreshMain();
    modGlobals::g().ParamList->SetVal(QStringLiteral("AutoStartTestPoint"), QStringLiteral("0-000"));
    return net;
}

// 62 connectors (the first 20 named by numbers) of 11 pins and 11 switches,
// each with pin rows 1 to 7 and A to D, one common per switch: 62 x (11 + 22)
// = 2046 points.
CNetList* switchedNetlist()
{
    CNetList* net = freshMain();
    for (int c = 0; c < 62; ++c) {
        const QString name = c < 20 ? QString::number(120 - c) : QStringLiteral("J%1").arg(c);
        net->ConnectorTable->AddRecord_v1(grow(*net->ConnectorTable), name, 11, 11, 0, 0, "", 0, 0);
        for (int p = 1; p <= 7; ++p)
            net->PinTable->AddRecord_v1(grow(*net->PinTable), name, QString::number(p), "", 0, 0);
        for (const char* p : {"A", "B", "C", "D"})
            net->PinTable->AddRecord_v1(grow(*net->PinTable), name, QString::fromLatin1(p), "", 0, 0);
        for (int s = 1; s <= 11; ++s)
            net->SwitchesTable->AddRecord_v1(grow(*net->SwitchesTable), name, QStringLiteral("DS%1").arg(s),
                                             QStringLiteral("DS%1-").arg(s), s, 0);
    }
    modGlobals::g().ParamList->SetVal(QStringLiteral("Switches"), qint16(1));
    modGlobals::g().ParamList->SetVal(QStringLiteral("SwitchType"), qint16(3));
    return net;
}

// 93 connectors of 22 pins, no pin rows: 2046 points.
CNetList* plainNetlist()
{
    CNetList* net = freshMain();
    for (int c = 1; c <= 93; ++c)
        net->ConnectorTable->AddRecord_v1(grow(*net->ConnectorTable), QStringLiteral("P%1").arg(c), 22, 0, 0, 0, "", 0,
                                          0);
    return net;
}

void runAutoGen(benchmark::State& state, CNetList* net)
{
    for (auto _ : state) {
        net->FixtureTable->AutoGen();
        benchmark::DoNotOptimize(net->FixtureTable->gridarray.RowCount());
    }
    if (net->FixtureTable->gridarray.RowCount() != CFixtureTable::MaxAutoGenPoints)
        state.SkipWithError("the generation did not give 2046 rows");
}

void BM_AutoGenSwitched2046(benchmark::State& state) { runAutoGen(state, switchedNetlist()); }
void BM_AutoGenPlain2046(benchmark::State& state) { runAutoGen(state, plainNetlist()); }

// Every cell check of every row of a generated 2046-row table, as a row check
// of each row would make them (no message boxes).
void BM_CheckFieldOver2046Rows(benchmark::State& state)
{
    CNetList* net = plainNetlist();
    CFixtureTable& t = *net->FixtureTable;
    t.AutoGen();
    const int rows = t.gridarray.UpperBound(1);
    for (auto _ : state) {
        qint32 failures = 0;
        for (int r = 1; r <= rows; ++r) {
            const QVariant point = t.gridarray.Value(r, 0);
            const QVariant connector = t.gridarray.Value(r, 1);
            failures += t.CheckField(0, point, 1, r, point) != 0;
            failures += t.CheckField(1, connector, 1, r, point) != 0;
            failures += t.CheckField(2, t.gridarray.Value(r, 2), 1, r, connector) != 0;
        }
        benchmark::DoNotOptimize(failures);
    }
    state.SetItemsProcessed(state.iterations() * rows * 3);
}

// The cell checks of every row of a table of n rows (1,000 to 16,000), as a
// row check of each row makes them: each row's test point, connector and pin
// against the rest of the table and the connector table. Every test point
// is a text of its own (the separator is not tested, so "0A005" is a point
// as "0-005" is), so no check stops early at a repeated one. The time per
// row is the counter "ns_per_row" (and the complexity report's fit).
void BM_CheckEveryRow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CNetList* net = freshMain();
    const int connectors = rows / 22 + 1;
    net->ConnectorTable->ReDimGrid(qint16(connectors), net->ConnectorTable->gridColumns);
    for (int c = 1; c <= connectors; ++c)
        net->ConnectorTable->AddRecord_v1(qint16(c), QStringLiteral("P%1").arg(c), 22, 0, 0, 0, "", 0, 0);
    CFixtureTable& t = *net->FixtureTable;
    t.ReDimGrid(qint16(rows), t.gridColumns);
    const QString separators = QStringLiteral("-ABCDEFGHJ");
    for (int r = 1; r <= rows; ++r) {
        const int k = r - 1;
        t.AddRecord_v1(qint16(r), QString(), QStringLiteral("P%1").arg(k / 22 + 1), QString::number(k % 22 + 1), r, 0);
        const QString point = QString::number(k % 2048 / 128) + separators[k / 2048] +
                              QString::number(k % 128).rightJustified(3, QLatin1Char('0'));
        t.gridarray.SetValue(r, CFixtureTable::colTestPoint, point);
    }
    qint32 failures = 0;
    for (auto _ : state) {
        failures = 0;
        for (int r = 1; r <= rows; ++r) {
            const QVariant point = t.gridarray.Value(r, 0);
            const QVariant connector = t.gridarray.Value(r, 1);
            failures += t.CheckField(0, point, 1, r, point) != 0;
            failures += t.CheckField(1, connector, 1, r, point) != 0;
            failures += t.CheckField(2, t.gridarray.Value(r, 2), 1, r, connector) != 0;
        }
        benchmark::DoNotOptimize(failures);
    }
    // Only the pin check fails: every row's own connector and pin are in the table.
    if (failures != rows) state.SkipWithError("the checks did not answer as the table holds");
    state.SetComplexityN(rows);
    state.counters["ns_per_row"] = benchmark::Counter(
        double(rows) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CheckEveryRow)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_AutoGenSwitched2046)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoGenPlain2046)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFieldOver2046Rows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
