// Saving and loading a network set of 1,000 trained 10-20-1 multilayer
// perceptrons: the set file written from the working file, then read back,
// copied into a working file and every network read from it. One iteration
// is one save and one load.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "analysis/analysis_services.h"
#include "documents/netbank_manage.h"
#include "engine/core/bin_file.h"
#include "engine/core/random.h"
#include "engine/training/training_stop.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"
#include "tests/support/binary_samples.h"

namespace {

constexpr int kNetworks = 1000;

std::string ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvex-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A set of kNetworks networks with weights of their own, as training leaves
// them, with their errors and histories.
void FillSet(const std::string& work)
{
    gCurrentNetbank = NetbankIndexAlloc(kNetworks);
    gCurrentNetbank->appendOffset = NetbankWriteFile(*gCurrentNetbank, work, "");
    gBestNetbank = 0;
    SeedRandomFrom(4242);
    for (int n = 0; n < kNetworks; ++n) {
        gCurrentNetwork =
            binsample::BuildSample(kDesignMlp, designtest::Numeric(10), designtest::Numeric(1, "Y"), {10, 20, 1});
        for (Layer& layer : gCurrentNetwork->layers) {
            for (double& t : layer.thresholds) t = RandomUniformBetween(-1.0, 1.0);
            for (LayerConnection& conn : layer.connections)
                for (double& w : conn.weights) w = RandomUniformBetween(-1.0, 1.0);
        }
        gTrainingError = RandomUniform();
        gVerificationError = RandomUniform();
        gTrainingHistory = "BP " + std::to_string(100 + n) + ", CG 50c";
        if (!NetbankAddNetwork(*gCurrentNetbank, work, nullptr, 1)) std::abort();
    }
}

void BM_NetworkSetSaveLoad(benchmark::State& state)
{
    const std::string folder = ScratchFolder();
    const std::string work = folder + "/work.bnt", saved = folder + "/saved.bnt", work2 = folder + "/work2.bnt";
    FillSet(work);
    for (auto _ : state) {
        if (NetbankWriteFile(*gCurrentNetbank, saved, work) <= 0) std::abort();
        std::unique_ptr<NetbankIndex> read = NetbankLoadIntoWorkFile(saved, work2);
        if (!read || read->count != kNetworks || !BinOpenRead(work2)) std::abort();
        for (int i = 0; i < read->count; ++i) {
            std::unique_ptr<Network> net = NetReadBinary(read->startOffset[i]);
            if (!net) std::abort();
            benchmark::DoNotOptimize(net.get());
        }
        BinClose();
    }
    state.SetItemsProcessed(state.iterations() * kNetworks);
    gCurrentNetbank.reset();
    gCurrentNetwork.reset();
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_NetworkSetSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
