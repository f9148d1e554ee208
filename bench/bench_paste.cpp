// Pasting n rows into a table of n rows through the table window's paste, for
// n over sizes: the connectors window (each pasted row checked against the
// whole table for its name), its grid on screen. Pasted above the first row
// (every row of the table moves down) and on the add-new row. The complexity
// report shows how the time grows with n.
#include "bench_support.h"
#include "app/Composition.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void fill(CTable& t, int rows)
{
    t.ReDimGrid(qint16(rows), t.gridColumns);
    for (int r = 1; r <= rows; ++r) {
        t.gridarray.SetValue(r, 0, QStringLiteral("C%1").arg(r));
        t.gridarray.SetValue(r, 1, 8);
    }
}

// n rows as the clipboard's row text brings them: names P1..Pn.
QStringList copyData(const CTable& t, int rows)
{
    QStringList data{QStringLiteral("$CopyData"), QString::number(t.TableIndex), QString::number(rows * 6)};
    for (int r = 1; r <= rows; ++r)
        data << QStringLiteral("P%1").arg(r) << QStringLiteral("8") << QString() << QString() << QString() << QString();
    return data << QString() << QString();
}

void paste(benchmark::State& state, bool above)
{
    const int n = int(state.range(0));
    CNetList* main = benchsupport::FreshMain();
    CTable& t = *main->ConnectorTable;
    auto* w = dynamic_cast<TableEditorTemplate*>(t.TableForm.get());
    if (!w) {
        state.SkipWithError("no connectors window");
        return;
    }
    w->Show();
    QCoreApplication::processEvents();
    const QStringList data = copyData(t, n);
    for (auto _ : state) {
        state.PauseTiming();
        fill(t, n);
        w->grid().reopen(above ? 1 : n + 1);
        modGlobals::g().CopyData = data;
        state.ResumeTiming();
        w->PasteLines();
        state.PauseTiming();
        if (t.gridarray.RowCount() != 2 * n) state.SkipWithError("a pasted row was refused");
        state.ResumeTiming();
    }
    w->Unload();
    state.SetComplexityN(n);
}

void BM_PasteAboveFirstRow(benchmark::State& state) { paste(state, true); }
void BM_PasteOnAddNewRow(benchmark::State& state) { paste(state, false); }

BENCHMARK(BM_PasteAboveFirstRow)->RangeMultiplier(2)->Range(512, 8192)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOnAddNewRow)->RangeMultiplier(2)->Range(512, 8192)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::InstallServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The tables and their windows go while the application is still there.
    modGlobals::ResetState();
    return 0;
}
