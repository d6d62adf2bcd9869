// Start-up of the workbench on the headless screen: from nothing to the
// frame with its menus, tool strip and status bar painted and the queue idle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "gui/event_road.h"
#include "gui/startup.h"
#include "platform/testing.h"

namespace {

void BM_WorkbenchStartUp(benchmark::State& state)
{
    setenv("SORVEX_REGISTRY", (std::filesystem::temp_directory_path() / "sorvex-bench-registry").c_str(), 1);
    SorvexInstallApplication();
    for (auto _ : state) {
        plat::testing::reset({1024, 768});
        if (KagStartUp("") != 0) {
            state.SkipWithError("the workbench did not start (data files beside the program?)");
            return;
        }
        KagRunUntilIdle();
        plat::testing::run_until_idle();
        state.PauseTiming();
        ShutdownApplication();
        plat::testing::run_until_idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorkbenchStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
