// Quasi-Newton training of the multilayer perceptron the new-network design
// gives (one hidden layer) on the wine, breast cancer and diabetes data, ten
// seeded starts each, beside scipy's BFGS from the same start weights on the
// same scaled cases and the same sum-squared error. Per set: the starts that
// end on a plateau, and the median final error and per cent right, ours and
// the peer's. The data, the scaled cases and the start weights go to a
// scratch folder under /tmp, removed at the end. The peer runs at most as
// many iterations as we run epochs, and stops sooner when its line search
// finds no lower error.
//
// Usage: bench_quasi_newton [epochs (200)] [seeds (10)] [one set: wine, cancer
// or diabetes]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/product_path.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"

namespace {

struct DataSet {
    std::string name;
    int cases = 0, inputs = 0, classes = 0;  // classes 0: regression
};

// A run's end: the error (mean over cases and output units of the squared
// difference) and the per cent of cases right.
struct Result {
    double start = 0.0, mse = 0.0, correct = 0.0;
    int epochs = 0;
};

std::unique_ptr<PatternSet> ReadSet(const std::string& folder, const DataSet& d)
{
    const int columns = d.inputs + 1;
    std::vector<double> raw(static_cast<std::size_t>(d.cases) * columns);
    std::ifstream in(folder + "/" + d.name + ".raw", std::ios::binary);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * sizeof(double)));
    if (!in) return nullptr;
    auto set = std::make_unique<PatternSet>();
    set->variables = columns;
    set->cases = d.cases;
    if (!PatAllocArrays(*set)) return nullptr;
    set->inputs = d.inputs;
    set->outputs = 1;
    set->training = d.cases;
    for (int v = 0; v < columns; ++v) {
        set->inputFlags[v] = v < d.inputs;
        set->outputFlags[v] = v == d.inputs;
    }
    for (int k = 1; k <= d.classes; ++k) set->nominalLists[d.inputs].push_back("class" + std::to_string(k));
    for (int c = 0; c < d.cases; ++c) {
        for (int v = 0; v < columns; ++v) set->rows[c][v] = raw[static_cast<std::size_t>(c) * columns + v];
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

// The design's network for the set with the hidden units asked for.
bool CreateNetwork(int hidden)
{
    gNewnetType = kDesignMlp;
    NetDesignSetupVars(gCurrentPatternSet.get());
    NetDesignAllocLayerTables();
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = hidden;
    NetDesignUnitCounts();
    gCreateLayerCount = 3;
    return NetCreateMlp() == 1;
}

// The weights in the peer's order: per unit of layer 1, then of layer 2, its
// weights and then its threshold.
std::vector<double> FlatWeights(const Network& net)
{
    std::vector<double> w;
    for (int l = 1; l < net.LayerCount(); ++l) {
        const Layer& layer = net.layers[l];
        const LayerConnection& conn = layer.connections[l - 1];
        for (int j = 0; j < layer.units; ++j) {
            const double* row = conn.Row(j);
            w.insert(w.end(), row, row + net.layers[l - 1].units);
            w.push_back(layer.thresholds[j]);
        }
    }
    return w;
}

// The scaled training cases, input units then target units, as the training
// sees them.
std::vector<double> ScaledRows(Network& net, PatternSet& set)
{
    std::vector<double> rows;
    const int width = net.io.inputUnits + net.io.outputUnits;
    ShowScalingFactors(&net.io, &set);
    if (!PatCacheBuild(&net.io, &set)) return rows;
    for (int c = 0; c < set.cases; ++c) {
        const double* r = gCaseRowAccessor(&net.io, &set, c);
        rows.insert(rows.end(), r, r + width);
    }
    PatCacheFree();
    return rows;
}

Result Measure(Network& net, const std::vector<double>& rows)
{
    const int in = net.layers.front().units, out = net.layers.back().units, width = in + out;
    const int cases = static_cast<int>(rows.size()) / width;
    double sum = 0.0;
    int right = 0;
    for (int c = 0; c < cases; ++c) {
        const double* r = &rows[static_cast<std::size_t>(c) * width];
        std::copy(r, r + in, net.layers[0].outputs.begin());
        NetForward(net);
        const auto& y = net.layers.back().outputs;
        const double* t = r + in;
        for (int k = 0; k < out; ++k) sum += (t[k] - y[k]) * (t[k] - y[k]);
        if (out == 1) {
            right += (y[0] > 0.5) == (t[0] > 0.5);
        } else {
            const int best = static_cast<int>(std::max_element(y.begin(), y.begin() + out) - y.begin());
            right += t[best] == 1.0;
        }
    }
    return {0.0, sum / (static_cast<double>(cases) * out), 100.0 * right / cases};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A plateau: a classifier right on fewer than 70 % of the cases or ending
// more than 0.05 above the other run's error from the same start (a
// saturated output unit costs far more); a regression ending above twice
// the other run's error.
bool Plateau(const DataSet& d, const Result& r, const Result& other)
{
    if (d.classes > 0) return r.correct < 70.0 || r.mse > other.mse + 0.05;
    return r.mse > 2.0 * other.mse;
}

void RunSet(const std::string& folder, const DataSet& d, int epochs, int seeds)
{
    gCurrentPatternSet = ReadSet(folder, d);
    if (!gCurrentPatternSet) {
        std::printf("%s: the data could not be read\n", d.name.c_str());
        return;
    }
    const int outputs = d.classes > 2 ? d.classes : 1;
    const int hidden = std::max(2, (d.inputs + outputs) / 2);
    std::vector<Result> ours, peers;
    std::vector<std::string> seedArgs;
    std::vector<double> rows;
    int logisticOut = 0;
    for (int s = 1; s <= seeds; ++s) {
        if (!CreateNetwork(hidden)) {
            std::printf("%s: the network could not be built\n", d.name.c_str());
            return;
        }
        Network& net = *gCurrentNetwork;
        logisticOut = net.OutputLayer().activation == &gActivationTable[kActLogistic];
        rows = ScaledRows(net, *gCurrentPatternSet);
        SeedRandomFrom(static_cast<std::uint32_t>(1000 + s));
        NetRandomiseDefaults(&net);
        gRandomiseSelector(net, 0);
        const std::vector<double> w = FlatWeights(net);
        bench::WriteDoubles(folder + "/" + d.name + "_" + std::to_string(s) + ".w", w.data(), w.size());
        const double start = Measure(net, rows).mse;
        gEpochCount = 0;
        gEpochs = epochs;
        gConvergedFlag = 0;
        gTrainingAborted = 0;
        OnNewtonTrain(nullptr);
        Result r = Measure(*gCurrentNetwork, rows);
        r.start = start;
        r.epochs = gEpochCount;
        ours.push_back(r);
        seedArgs.push_back(std::to_string(s));
    }
    bench::WriteDoubles(folder + "/" + d.name + ".rows", rows.data(), rows.size());
    const int units = gCurrentNetwork->io.inputUnits;
    std::vector<std::string> args = {"bfgs",
                                     folder,
                                     d.name,
                                     std::to_string(d.cases),
                                     std::to_string(units),
                                     std::to_string(hidden),
                                     std::to_string(outputs),
                                     std::to_string(logisticOut),
                                     std::to_string(epochs)};
    args.insert(args.end(), seedArgs.begin(), seedArgs.end());
    const auto peer = bench::RunPythonPeer("quasi_newton_peer.py", args);
    for (const std::string& s : seedArgs) {
        const auto f = [&](const char* what) {
            const auto it = peer.find("bfgs_" + s + "_" + what);
            return it == peer.end() ? -1.0 : it->second;
        };
        peers.push_back({f("start"), f("mse"), f("correct"), static_cast<int>(f("iterations"))});
    }

    std::printf("\n%s: %d cases, %d-%d-%d network, %s outputs, %d epochs / iterations\n", d.name.c_str(), d.cases,
                units, hidden, outputs, logisticOut ? "logistic" : "linear", epochs);
    std::printf("seed  start error (ours/peer)   epochs ours/BFGS  final error ours    BFGS%s\n",
                d.classes > 0 ? "        right % ours   BFGS" : "");
    int ourPlateaus = 0, peerPlateaus = 0;
    std::vector<double> ourMse, peerMse, ourRight, peerRight;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Result &a = ours[i], &b = peers[i];
        const bool pa = Plateau(d, a, b), pb = Plateau(d, b, a);
        ourPlateaus += pa;
        peerPlateaus += pb;
        ourMse.push_back(a.mse);
        peerMse.push_back(b.mse);
        ourRight.push_back(a.correct);
        peerRight.push_back(b.correct);
        std::printf("%4zu  %.6f / %.6f      %4d / %4d       %10.6f%s  %10.6f%s", i + 1, a.start, b.start, a.epochs,
                    b.epochs, a.mse, pa ? "*" : " ", b.mse, pb ? "*" : " ");
        if (d.classes > 0) std::printf("  %6.1f      %6.1f", a.correct, b.correct);
        std::printf("\n");
    }
    std::printf("%s summary: plateaus (*) ours %d of %zu, BFGS %d of %zu; median error ours %.6f, BFGS %.6f",
                d.name.c_str(), ourPlateaus, ours.size(), peerPlateaus, peers.size(), Median(ourMse), Median(peerMse));
    if (d.classes > 0) std::printf("; median right ours %.1f %%, BFGS %.1f %%", Median(ourRight), Median(peerRight));
    std::printf("\n");
    if (Median(peerMse) > 0.0)
        std::printf("ratio qn_median_error_vs_bfgs_%s %.3f\n", d.name.c_str(), Median(ourMse) / Median(peerMse));
    std::printf("ratio qn_plateaus_minus_bfgs_%s %d\n", d.name.c_str(), ourPlateaus - peerPlateaus);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::PrintProductPath();
    gInteractive = 0;
    gSuppressErrorBoxes = 1;
    // The comparisons of this program are on one core.
    SetBlockThreadCount(1);
    gShuffle = 0;
    gCrossVerification = 0;
    const int epochs = argc > 1 ? std::atoi(argv[1]) : 200;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 10;
    char folderName[] = "/tmp/sorvex-qn-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::string folder = folderName;
    const auto shape = bench::RunPythonPeer("quasi_newton_peer.py", {"export", folder});
    if (shape.empty()) std::printf("python3 with numpy, scipy and scikit-learn did not run: no comparison\n");
    const std::string only = argc > 3 ? argv[3] : "";
    for (const char* name : {"wine", "cancer", "diabetes"}) {
        if (!only.empty() && only != name) continue;
        const auto get = [&](const char* what) {
            const auto it = shape.find(std::string(name) + "_" + what);
            return it == shape.end() ? 0 : static_cast<int>(it->second);
        };
        DataSet d{name, get("cases"), get("inputs"), get("classes")};
        if (d.cases > 0) RunSet(folder, d, epochs, seeds);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
