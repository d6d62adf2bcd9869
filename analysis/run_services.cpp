// The analysis front end's services that training and the pattern
// operations call, in their form without windows: they keep the results and
// the selections right and repaint nothing until the views exist.
#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "engine/net_pattern_match.h"
#include "engine/network.h"
#include "engine/pattern_set.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"

int ResetRunResults()
{
    std::vector<double>().swap(gRunAllCaseErrors);
    gTrainSdRatio.clear();
    gVerifySdRatio.clear();
    gTestSdRatio.clear();
    return 0;
}

void RefreshNetworkControls()
{
    if (gCurrentNetwork && gCurrentNetwork->type == kNetProbabilistic) {
        const int classes = gCurrentNetwork->OutputLayer().units;
        gClassPriors.assign(static_cast<std::size_t>(std::max(classes, 0)), 0.0);
    } else {
        std::vector<double>().swap(gClassPriors);
    }
}

void RefreshRunMatrices() {}

int ClampRunOnePattern()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) {
        gRunonePattern = 1;
        return 0;
    }
    const PatternSet& set = *gCurrentPatternSet;
    const int lead = gCurrentNetwork->io.Lead();
    if (!NetInputsMatchPatterns() || lead >= set.cases) {
        gRunonePattern = 1;
        return 0;
    }
    gRunonePattern = std::clamp(gRunonePattern, lead + 1, set.cases);
    return 1;
}

void UpdateWeightHistogram()
{
    if (!gCurrentNetwork) return;
    std::fill(gWeightBar.values.begin(), gWeightBar.values.end(), 0.0);
    const int bins = static_cast<int>(gWeightBar.values.size());
    if (bins == 0) return;
    for (const Layer& layer : gCurrentNetwork->layers)
        for (const LayerConnection& conn : layer.connections)
            for (double w : conn.weights) {
                const int bin = std::clamp(static_cast<int>(std::floor((w + 5.0) / 0.25)), 0, bins - 1);
                gWeightBar.values[bin] += 1.0;
            }
    BarChartRefresh(KagFindParameter("weight_bar"));
}
