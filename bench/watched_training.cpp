// What watching costs a training run, each figure from a process of its own
// started from this program, best of a few alternating runs (on a shared
// machine wall time measures the neighbours):
// - 300,000 epochs of back propagation on the iris flowers on the headless
//   screen, once with the training graph open and once with it closed:
//   "ratio watched_training_graph_open_vs_closed" of the processor times
//   (the goal: at most 1.15);
// - one repaint of the open training graph holding 10^3, 10^5 and 10^6
//   points: "ratio graph_repaint_1e6_vs_1e3" (the goal: at most 3);
// - the same diabetes run with the graph open on the SDL screen under Xvfb
//   and on the headless screen: "ratio watched_training_sdl_vs_headless" of
//   the processor times (the goal: at most 1.05) with the ratio of the wall
//   times beside it, and the pictures the SDL run showed. Without xvfb-run
//   that comparison is left out.
// The smoke run (SORVEX_BENCH_SMOKE) trains a few epochs with the graph open
// and closed and repaints the smallest graph, once each, on the headless screen.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "engine/core/hooks.h"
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
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/training_graph.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGraphEpochs = 300000;
constexpr int kScreenEpochs = 10000;
// A smoke run trains this many epochs.
constexpr int kSmokeEpochs = 20;
constexpr int kRounds = 3;
constexpr int kRepaintSizes[] = {1000, 100000, 1000000};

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

// The workbench started in a program folder of this process's own.
struct Workbench {
    fs::path folder = fs::temp_directory_path() / ("sorvex-watched-" + std::to_string(getpid()));
    bool up = false;

    Workbench()
    {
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
        up = KagStartUp("") == 0;
        Idle();
    }
    ~Workbench()
    {
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        gPatternsModified = 0;
        gNetworkModified = 0;
        if (up) ShutdownApplication();
        fs::remove_all(folder);
    }
};

// One timed run in this process, on the screen SORVEX_SCREEN names: a
// perceptron with four hidden units trained on the example file, with the
// training graph open or not. Prints "cpu <processor time>", "seconds <wall
// time>" and "pictures <shown during the run>".
int TimeOneRun(const char* example, int epochs, bool graphOpen)
{
    Workbench bench;
    if (!bench.up) return 1;
    gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/" + example;
    if (OpenPatternFileCommand() != 1) return 1;
    NewnetSpecInit();
    gNewnetType = kDesignMlp;
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 4;
    if (NewNetworkBuild() != 1) return 1;
    if (!Choose("&Train/&Back Propagation...")) return 1;
    if (graphOpen && !Choose("&Statistics/&Training Graph...")) return 1;
    Idle();
    gEpochs = epochs;
    KaParameter* train = KagBindingByName("backprop_train");
    if (!train || !train->handler) return 1;
    const int before = plat::testing::desktop_window().presents;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorSeconds();
    const int ran = train->handler(train);
    const double cpu = ProcessorSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int pictures = plat::testing::desktop_window().presents - before;
    if (ran != 1) return 1;
    std::printf("cpu %.4f\nseconds %.4f\npictures %d\n", cpu, seconds, pictures);
    return 0;
}

// The processor time of one repaint of the open training graph holding that
// many points of a training curve and of a verification curve: an epoch's
// points added as a run adds them, then the whole graph laid out anew for
// them and painted, best of several. Prints "cpu <seconds>".
int TimeOneRepaint(int points)
{
    Workbench bench;
    if (!bench.up || !Choose("&Statistics/&Training Graph...")) return 1;
    KagParameter* graph = KagFindParameter("training_graph");
    if (!graph) return 1;
    EpochReport start;
    start.event = EpochEvent::Start;
    start.hasVerify = true;
    TrainingGraphReport(start);
    // The curves a long run draws: a fall towards a floor, with the noise of
    // the shuffled epochs.
    int epoch = 0;
    const auto addEpoch = [&epoch] {
        const double fall = 0.1 + 0.4 / (1.0 + epoch * 1e-3);
        EpochReport report;
        report.epoch = epoch;
        report.hasTrain = report.hasVerify = true;
        report.trainError = fall + 0.01 * std::sin(epoch * 0.7);
        report.verifyError = fall + 0.02 + 0.01 * std::cos(epoch * 0.3);
        TrainingGraphReport(report);
        ++epoch;
    };
    // The timed repaints end at that many points (a series of the training
    // graph merges its points beyond a million).
    const int repeats = std::getenv("SORVEX_BENCH_SMOKE") ? 1 : 20;
    while (epoch < points - repeats) addEpoch();
    if (!gTrainSeries || gTrainSeries->count != epoch) return 1;
    GraphRefresh(graph);
    Idle();
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        addEpoch();
        const double started = ProcessorSeconds();
        GraphRefresh(graph);
        best = std::min(best, ProcessorSeconds() - started);
    }
    if (gTrainSeries->count != points) return 1;
    // The same graph repainted as it stands (its window uncovered, say).
    double still = 1e30;
    for (int r = 0; r < repeats; ++r) {
        const double started = ProcessorSeconds();
        GraphRefresh(graph);
        still = std::min(still, ProcessorSeconds() - started);
    }
    std::printf("cpu %.6f\nseconds %.6f\n", best, still);
    return 0;
}

struct Figures {
    double cpu = 0.0, seconds = 0.0;
    int pictures = 0;
};

// Runs this program once more as a timed child with these arguments; false
// when it failed.
bool RunChild(bool sdl, const std::string& arguments, Figures& out)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        sdl ? "env -u SDL_VIDEODRIVER SORVEX_SCREEN=sdl timeout 600 xvfb-run -a -s '-screen 0 1024x768x24' '" + self +
                  "' " + arguments
            : "SORVEX_SCREEN=headless timeout 600 '" + self + "' " + arguments;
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

std::string RunArguments(const char* example, int epochs, bool graphOpen)
{
    return std::string("--child ") + example + " " + std::to_string(epochs) + (graphOpen ? " open" : " closed");
}

// The best of kRounds runs of each of the two argument lists, taken in turn.
bool BestOfTwo(bool sdl[2], const std::string arguments[2], Figures best[2], int rounds)
{
    best[0] = best[1] = {1e30, 1e30, 0};
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            Figures f;
            if (!RunChild(sdl[k], arguments[k], f)) {
                std::fprintf(stderr, "the run %s failed\n", arguments[k].c_str());
                return false;
            }
            best[k].cpu = std::min(best[k].cpu, f.cpu);
            best[k].seconds = std::min(best[k].seconds, f.seconds);
            best[k].pictures = f.pictures;
        }
    return true;
}

int Smoke()
{
    Figures f;
    for (bool open : {true, false})
        if (!RunChild(false, RunArguments("iris.pat", kSmokeEpochs, open), f)) {
            std::fprintf(stderr, "the headless run failed\n");
            return 1;
        }
    if (!RunChild(false, "--repaint " + std::to_string(kRepaintSizes[0]), f)) {
        std::fprintf(stderr, "the repaint failed\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--child" && argc == 5) return TimeOneRun(argv[2], std::atoi(argv[3]), std::string(argv[4]) == "open");
    if (mode == "--repaint" && argc == 3) return TimeOneRepaint(std::atoi(argv[2]));
    bench::PrintProductPath();
    if (std::getenv("SORVEX_BENCH_SMOKE")) return Smoke();

    bool headless[2] = {false, false};
    const std::string watched[2] = {RunArguments("iris.pat", kGraphEpochs, true),
                                    RunArguments("iris.pat", kGraphEpochs, false)};
    Figures graph[2];
    if (!BestOfTwo(headless, watched, graph, kRounds)) return 1;
    std::printf("watched training, %d iris epochs, headless: graph open %.3f s processor (%.3f s wall), "
                "closed %.3f s processor (%.3f s wall)\n",
                kGraphEpochs, graph[0].cpu, graph[0].seconds, graph[1].cpu, graph[1].seconds);
    std::printf("ratio watched_training_graph_open_vs_closed %.3f\n", graph[0].cpu / graph[1].cpu);

    double repaint[3] = {}, still[3] = {};
    for (int k = 0; k < 3; ++k) {
        Figures f;
        if (!RunChild(false, "--repaint " + std::to_string(kRepaintSizes[k]), f)) {
            std::fprintf(stderr, "the repaint of %d points failed\n", kRepaintSizes[k]);
            return 1;
        }
        repaint[k] = f.cpu;
        still[k] = f.seconds;
        std::printf("one repaint of the training graph, 2 series of %d points: %.3f ms processor after an epoch's "
                    "points, %.3f ms as it stands\n",
                    kRepaintSizes[k], f.cpu * 1e3, f.seconds * 1e3);
    }
    std::printf("ratio graph_repaint_1e6_vs_1e3 %.3f (as it stands: %.3f)\n", repaint[2] / repaint[0],
                still[2] / still[0]);

    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        std::printf("xvfb-run is not installed: no SDL run, no ratio\n");
        return 0;
    }
    bool screens[2] = {false, true};
    const std::string run = RunArguments("diabetes.pat", kScreenEpochs, true);
    const std::string both[2] = {run, run};
    Figures shown[2];
    if (!BestOfTwo(screens, both, shown, kRounds)) return 1;
    std::printf("watched training, %d diabetes epochs: headless %.3f s processor, %.3f s wall\n", kScreenEpochs,
                shown[0].cpu, shown[0].seconds);
    std::printf("watched training, %d diabetes epochs: SDL under Xvfb %.3f s processor, %.3f s wall, %d pictures shown\n",
                kScreenEpochs, shown[1].cpu, shown[1].seconds, shown[1].pictures);
    // The processor times measure the code; the wall times what a user
    // watching the clock sees.
    std::printf("ratio watched_training_sdl_vs_headless %.3f (wall times: %.3f)\n", shown[1].cpu / shown[0].cpu,
                shown[1].seconds / shown[0].seconds);
    return 0;
}
