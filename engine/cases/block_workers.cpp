/*
 * Keeps one scratch set per worker, so that several blocks can run at once against a network that
 * is only read. BlockWorkersFit has to return 1 for the current network before BlockWorkerAt or
 * BlockCaseError is used. The pool grows with the thread count and does not shrink.
 */
#include "engine/cases/block_workers.h"

#include <memory>
#include <new>

#include "engine/cases/block_threads.h"

namespace {

// One allocation per worker, so that no two workers' scratch share a line.
std::vector<std::unique_ptr<BlockWorker>> gWorkers;

void FitView(const Network& net, Network& view)
{
    // CaseBlockToNetwork looks at the type and the error function to decide whether the map layer
    // is copied too, so the view needs both.
    view.type = net.type;
    view.errorFunction = net.errorFunction;
    view.layers.resize(net.layers.size());
    for (std::size_t l = 0; l < net.layers.size(); ++l) {
        Layer& layer = view.layers[l];
        layer.units = net.layers[l].units;
        layer.outputs.resize(static_cast<std::size_t>(layer.units));
    }
}

}  // namespace

int BlockWorkersFit(const Network& net, bool withDeltas)
{
    try {
        const std::size_t threads = static_cast<std::size_t>(BlockThreadCount());
        while (gWorkers.size() < threads) gWorkers.push_back(std::make_unique<BlockWorker>());
        for (std::size_t w = 0; w < threads; ++w) {
            if (!CaseBlockFit(gWorkers[w]->block, net, withDeltas)) return 0;
            FitView(net, gWorkers[w]->view);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

BlockWorker& BlockWorkerAt(int worker) { return *gWorkers[static_cast<std::size_t>(worker)]; }

double BlockCaseError(const Network& net, BlockWorker& worker, int b, const double* targets)
{
    CaseBlockToNetwork(worker.block, b, worker.view);
    return net.errorFunction->function(worker.view, targets);
}
