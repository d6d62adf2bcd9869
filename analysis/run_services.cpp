// The analysis front end's services that training calls: the class priors
// of a probabilistic network and the weight histogram.
#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "engine/net_pattern_match.h"
#include "engine/network.h"
#include "engine/pattern_set.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"

void RefreshNetworkControls()
{
    if (gCurrentNetwork && gCurrentNetwork->type == kNetProbabilistic) {
        const int classes = gCurrentNetwork->OutputLayer().units;
        gClassPriors.assign(static_cast<std::size_t>(std::max(classes, 0)), 0.0);
    } else {
        std::vector<double>().swap(gClassPriors);
    }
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
