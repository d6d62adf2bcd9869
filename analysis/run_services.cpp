// The analysis front end's services that training calls: the class priors
// of a probabilistic network.
#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "analysis/prepost_editor.h"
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
    NormEditorFollowNetwork();
}
