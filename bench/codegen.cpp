// Writing the C source of a trained 100-200-10 multilayer perceptron: the
// template loaded, every piece merged and about 22,000 weights written with
// every digit. The goal is well under 50 ms per file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/network/network.h"
#include "files/codegen.h"
#include "gui/shell_globals.h"

namespace {

// Fills the global network with seeded random values in place of training, linking each layer only
// to the one before it. The list must not be empty, since its first element is read for the
// inputs.
void BuildMlp(std::initializer_list<int> units)
{
    gCurrentNetwork = std::make_unique<Network>();
    Network& net = *gCurrentNetwork;
    const int count = static_cast<int>(units.size());
    net.layers.resize(count);
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int l = 0, previous = 0;
    for (int n : units) {
        Layer& layer = net.layers[l];
        LayerSetUnits(layer, n, 1, count);
        // The input layer has no incoming block. For 100-200-10, layer 1 draws 100 x 200 = 20,000
        // weights and layer 2 draws 200 x 10 = 2,000.
        if (l > 0) {
            layer.activation = &gActivationTable[l == count - 1 ? kActLinear : kActLogistic];
            ConnSetBlock(layer.connections[l - 1], previous, n);
            for (double& w : layer.connections[l - 1].weights) w = u(gen);
            for (double& t : layer.thresholds) t = u(gen);
        }
        previous = n;
        ++l;
    }
    IoRecord& io = net.io;
    io.inputs = io.inputUnits = *units.begin();
    // After the loop `previous` holds the last layer's size, 10 here.
    io.outputs = io.outputUnits = previous;
    NetIoAllocArrays(io);
    for (int v = 0; v < io.Variables(); ++v) {
        io.scale[v] = u(gen);
        io.shift[v] = u(gen);
    }
    for (double& s : io.substitutes) s = u(gen);
}

void BM_GenerateCode100_200_10(benchmark::State& state)
{
    gProgramDir = SORVEX_PROGRAM_DIR;
    BuildMlp({100, 200, 10});
    char folder[] = "/tmp/sorvex-bench-XXXXXX";
    // mkdtemp writes the real name over the X's, so `folder` must be a writable array.
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    CodegenSetFileName(std::string(folder) + "/net");
    // Building the network and folder stays outside the timed loop.
    for (auto _ : state) {
        if (!GenerateNetworkCode()) {
            state.SkipWithError("the code generator failed");
            break;
        }
    }
    // rmdir removes only an empty folder, so the file goes first; a failed generation also reaches
    // this cleanup.
    std::remove(gCodegenFileName.c_str());
    rmdir(folder);
    gCurrentNetwork.reset();
}
BENCHMARK(BM_GenerateCode100_200_10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
