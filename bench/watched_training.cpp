// What watching costs a training run: the same back-propagation run, with the
// training graph open, on the SDL screen under Xvfb and on the headless
// screen, each in a process of its own started from this program. Prints the
// best processor time of each over a few alternating runs (on a shared
// machine wall time measures the neighbours), the wall times, the pictures
// the SDL run showed, and "ratio watched_training_sdl_vs_headless" of the
// processor times (the goal: at most 1.05) with the ratio of the wall times
// beside it. Without xvfb-run only the headless run is timed and no ratio
// printed.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/analysis_services.h"
#include "app/application.h"
#include "bench/product_path.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "files/pattern_file_path.h"
#include "gui/binding_table.h"
#include "gui/event_road.h"
#include "gui/kag_parameter.h"
#include "gui/menu_tree.h"
#include "gui/registry_settings.h"
#include "gui/startup.h"
#include "platform/message.h"
#include "platform/screen.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEpochs = 10000;
// A smoke run trains this many epochs, once, on the headless screen.
constexpr int kSmokeEpochs = 20;
constexpr int kRounds = 3;

void Idle()
{
    for (int i = 0; i < 5; ++i) {
        KagRunUntilIdle();
        plat::present_screen();
    }
}

bool Choose(const char* path)
{
    KagMenuNode* node = KagMenuFind(path);
    if (!node) return false;
    plat::post_message(gMainWindow, plat::msg::command, plat::make_param(unsigned(node->id), 0), 0);
    Idle();
    return true;
}

double ProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One timed run in this process, on the screen SORVEX_SCREEN names: prints
// "cpu <processor time>", "seconds <wall time>" and "pictures <shown during the run>".
int TimeOneRun()
{
    const fs::path folder = fs::temp_directory_path() / ("sorvex-watched-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* f : {"qnn.msg", "qnn.lay", "QNNDEF.POS", "qnn.hlp", "ctemplate.bin"})
        fs::copy_file(fs::path(SORVEX_PROGRAM_DIR) / f, folder / f);
    fs::copy(fs::path(SORVEX_PROGRAM_DIR) / "icons", folder / "icons", fs::copy_options::recursive);
    setenv("SORVEX_REGISTRY", (folder / "registry").c_str(), 1);
    RegWriteString("Software\\Sorvex\\IniDir4", folder.c_str(), plat::RegistryRoot::ClassesRoot);
    RegWriteString("Software\\Sorvex\\StartupOpen", "off", plat::RegistryRoot::ClassesRoot);
    RegWriteString("Software\\Sorvex\\OpenLaunchWizard", "off", plat::RegistryRoot::ClassesRoot);
    // The application's tables and start-up steps, as the program installs them.
    SorvexInstallApplication();
    if (KagStartUp("") != 0) return 1;
    Idle();
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/diabetes.pat";
    if (OpenPatternFileCommand() != 1) return 1;
    NewnetSpecInit();
    gNewnetType = kDesignMlp;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 4;
    if (NewNetworkBuild() != 1) return 1;
    if (!Choose("&Train/&Back Propagation...") || !Choose("&Statistics/&Training Graph...")) return 1;
    Idle();
    gEpochs = std::getenv("SORVEX_BENCH_SMOKE") ? kSmokeEpochs : kEpochs;
    KaParameter* train = KagBindingByName("backprop_train");
    if (!train || !train->handler) return 1;
    const int before = plat::testing::desktop_window().presents;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorSeconds();
    const int ran = train->handler(train);
    const double cpu = ProcessorSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int pictures = plat::testing::desktop_window().presents - before;
    gCurrentNetwork.reset();
    gCurrentPatternSet.reset();
    gPatternsModified = 0;
    gNetworkModified = 0;
    ShutdownApplication();
    fs::remove_all(folder);
    if (ran != 1) return 1;
    std::printf("cpu %.4f\nseconds %.4f\npictures %d\n", cpu, seconds, pictures);
    return 0;
}

struct Figures {
    double cpu = 0.0, seconds = 0.0;
    int pictures = 0;
};

// Runs this program once more as the timed child; false when it failed.
bool RunChild(bool sdl, Figures& out)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        sdl ? "env -u SDL_VIDEODRIVER SORVEX_SCREEN=sdl timeout 300 xvfb-run -a -s '-screen 0 1024x768x24' '" + self +
                  "' --child"
            : "SORVEX_SCREEN=headless timeout 300 '" + self + "' --child";
    std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    char line[128];
    bool timed = false;
    while (std::fgets(line, sizeof line, p)) {
        double v = 0.0;
        if (std::sscanf(line, "cpu %lf", &v) == 1) out.cpu = v, timed = true;
        if (std::sscanf(line, "seconds %lf", &v) == 1) out.seconds = v;
        int n = 0;
        if (std::sscanf(line, "pictures %d", &n) == 1) out.pictures = n;
    }
    return pclose(p) == 0 && timed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child") return TimeOneRun();
    bench::PrintProductPath();
    if (std::getenv("SORVEX_BENCH_SMOKE")) {
        Figures f;
        if (RunChild(false, f)) return 0;
        std::fprintf(stderr, "the headless run failed\n");
        return 1;
    }
    const bool desktop = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    double best[2] = {1e30, 1e30}, wall[2] = {1e30, 1e30};
    int pictures = 0;
    for (int round = 0; round < kRounds; ++round)
        for (int sdl = 0; sdl < (desktop ? 2 : 1); ++sdl) {
            Figures f;
            if (!RunChild(sdl == 1, f)) {
                std::fprintf(stderr, "the %s run failed\n", sdl ? "SDL" : "headless");
                return 1;
            }
            best[sdl] = std::min(best[sdl], f.cpu);
            wall[sdl] = std::min(wall[sdl], f.seconds);
            if (sdl) pictures = f.pictures;
        }
    std::printf("watched training, %d epochs: headless %.3f s processor, %.3f s wall\n", kEpochs, best[0], wall[0]);
    if (!desktop) {
        std::printf("xvfb-run is not installed: no SDL run, no ratio\n");
        return 0;
    }
    std::printf("watched training, %d epochs: SDL under Xvfb %.3f s processor, %.3f s wall, %d pictures shown\n",
                kEpochs, best[1], wall[1], pictures);
    // The processor times measure the code; the wall times what a user
    // watching the clock sees.
    std::printf("ratio watched_training_sdl_vs_headless %.3f (wall times: %.3f)\n", best[1] / best[0],
                wall[1] / wall[0]);
    return 0;
}
