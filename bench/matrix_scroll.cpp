// One page of scrolling, with its repaint, in a matrix of 100,000 cases of
// 20 variables on the headless screen: only the visible cells are drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/view_host.h"
#include "gui/custom_controls.h"
#include "gui/kag_parameter.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"
#include "views/view_classes.h"

namespace {

constexpr int kCases = 100000;
constexpr int kVariables = 20;

std::vector<double> gValues;
MatrixModel gModel;
// Ties the record made in the benchmark to gModel; both are static, so the pointers outlast the
// windows.
KaParameter gRow{"bench_matrix", &gModel, nullptr, kKaMatrix, nullptr};

void BM_MatrixPageScroll(benchmark::State& state)
{
    gValues.assign(std::size_t(kCases) * kVariables, 0.0);
    // Values climb from 0 in steps of 0.001 and start again at index 100003, so the largest is
    // 100.002.
    for (std::size_t i = 0; i < gValues.size(); ++i) gValues[i] = 0.001 * double(i % 100003);
    gModel.columns = kVariables;
    gModel.rows = kCases;
    // The model borrows this buffer: resizing gValues from here on would leave data dangling.
    gModel.data = gValues.data();
    gModel.cell = [](MatrixModel* m, int index) { return m->data + index; };
    gModel.columnName = [](MatrixModel*, int) { return "Variable"; };
    gModel.rowName = [](MatrixModel*, int) { return "Case"; };
    const plat::Window holder = bench::OpenViewHost(1000, 700);
    KagParameter* record = KagiAllocKagParameter();
    record->binding = &gRow;
    MatrixCreateWindowsAt(record, holder, 0, 0, 980, 680);
    // Work queued by creating the windows runs here, outside the timed loop.
    plat::testing::run_until_idle();
    const plat::Window grid = MatrixGridWindow(record);
    unsigned code = plat::scroll::page_down;
    for (auto _ : state) {
        plat::send_message(grid, plat::msg::vscroll, plat::make_param(code, 0), 0);
        const MatrixView* v = MatrixViewOf(record);
        // Turns back once the next page would reach the last case: with 30 visible rows, at
        // firstRow 99940, since 99940 + 60 = 100000.
        if (v->firstRow + 2 * v->visibleRows >= kCases) code = plat::scroll::page_up;
        // Tested last, so at row 0 down wins even if both conditions hold.
        if (v->firstRow == 0) code = plat::scroll::page_down;
    }
    // Read before the records are freed below.
    const MatrixView* v = MatrixViewOf(record);
    state.counters["cells"] = double(v->visibleRows * v->visibleColumns);
    KagFreeAllParameters();
    plat::close_screen();
}
BENCHMARK(BM_MatrixPageScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
