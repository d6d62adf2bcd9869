// The pass over all cases in its form without windows: the per-case errors
// and the RMS errors of the three subsets, which the one-pass trainers show
// after they changed a network. The per-output ratios, the confusion
// matrices and the result matrices come with the run-all views.
#include <cmath>
#include <new>
#include <vector>

#include "analysis/analysis_services.h"
#include "engine/case_pipeline.h"
#include "engine/net_pattern_match.h"
#include "engine/network.h"
#include "engine/pattern_set.h"
#include "engine/report.h"
#include "engine/training_driver.h"
#include "engine/training_stop.h"

void RunAllStatistics()
{
    if (!gCurrentNetwork || !gCurrentPatternSet || !NetMatchesPatterns()) return;
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    const IoRecord& io = net.io;
    std::vector<double> caseVector, values;
    try {
        caseVector.resize(static_cast<std::size_t>(io.inputs) * io.steps + io.outputs);
        values.resize(io.outputs > 0 ? io.outputs : 1);
        if (static_cast<int>(gRunAllCaseErrors.size()) != set.cases) gRunAllCaseErrors.assign(set.cases, 0.0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return;
    }
    double sums[3] = {0.0, 0.0, 0.0};
    int counts[3] = {0, 0, 0};
    for (int c = io.Lead(); c < set.cases; ++c) {
        const int subset = set.subsetCodes[c];
        if (subset > kSubsetTest) continue;
        if (!CaseGatherLagged(set, c, caseVector.data(), io)) continue;
        double e = 0.0;
        if (!NetRunCaseError(net, caseVector.data(), values.data(), &e)) return;
        gRunAllCaseErrors[c] = std::sqrt(e);
        sums[subset] += e;
        ++counts[subset];
    }
    double* rms[3] = {&gTrainRmsError, &gVerifyRmsError, &gTestRmsError};
    double* shown[3] = {&gTrainingError, &gVerificationError, &gTestError};
    for (int s = 0; s < 3; ++s) {
        *rms[s] = counts[s] > 0 ? std::sqrt(sums[s] / counts[s]) : 0.0;
        *shown[s] = TrnErrorRatio(*rms[s], &net);
    }
}
