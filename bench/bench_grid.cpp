// Binding a full row store (32,767 rows, the most a table holds) to a grid
// window and scrolling it end to end. The model reads only the cells the view
// shows, so both stay flat as the store grows.
#include "platform/grid/TableGridView.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

std::vector<GridColumn> columns()
{
    std::vector<GridColumn> cols(4);
    for (int c = 0; c < 4; ++c) {
        cols[size_t(c)].storeColumn = c;
        cols[size_t(c)].caption = QStringLiteral("Column %1").arg(c);
    }
    return cols;
}

void fill(RowStore& store, int rows)
{
    store.ReDim(1, rows, 0, 3);
    for (int r = 1; r <= rows; ++r) {
        store.SetValue(r, 0, r);
        store.SetValue(r, 1, QStringLiteral("CONNECTOR %1").arg(r));
        store.SetValue(r, 2, r % 7);
        store.SetValue(r, 3, QStringLiteral("P%1").arg(r % 40));
    }
}

void BM_BindAndShow(benchmark::State& state)
{
    RowStore store;
    fill(store, int(state.range(0)));
    for (auto _ : state) {
        TableGridModel model;
        model.setColumns(columns());
        GridController grid(&model);
        TableGridView view;
        view.resize(800, 500);
        model.setStore(&store);
        view.setController(&grid);
        view.show();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        benchmark::DoNotOptimize(view.currentIndex());
    }
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}
BENCHMARK(BM_BindAndShow)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_ScrollEndToEnd(benchmark::State& state)
{
    RowStore store;
    fill(store, int(state.range(0)));
    TableGridModel model;
    model.setColumns(columns());
    model.setStore(&store);
    GridController grid(&model);
    TableGridView view;
    view.resize(800, 500);
    view.setController(&grid);
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    const int page = std::max(1, bar->pageStep());
    int pages = 0;
    for (auto _ : state) {
        for (int v = 0; v <= bar->maximum(); v += page) {
            bar->setValue(v);
            view.viewport()->repaint();
            ++pages;
        }
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}
BENCHMARK(BM_ScrollEndToEnd)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Moving the cursor from the first row to the last through the controller's
// one path (what Ctrl+End and the Down key do).
void BM_MoveFirstToLast(benchmark::State& state)
{
    RowStore store;
    fill(store, int(state.range(0)));
    TableGridModel model;
    model.setColumns(columns());
    model.setStore(&store);
    GridController grid(&model);
    for (auto _ : state) {
        grid.moveTo(1, 0);
        grid.moveTo(store.RowCount(), 0);
    }
}
BENCHMARK(BM_MoveFirstToLast)->Arg(32767);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
