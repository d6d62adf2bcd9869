#include "views/training_graph.h"

#include <algorithm>
#include <string>

#include "engine/core/display_names.h"
#include "engine/core/report.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "views/control_records.h"
#include "views/graph_model.h"
#include "views/graph_view.h"

GraphSeries* gTrainSeries = nullptr;
GraphSeries* gVerifySeries = nullptr;

namespace {

KagParameter* TrainingGraphControl() { return KagFindParameter("training_graph"); }

void AddGraphPoint(GraphSeries* series, double x, double y)
{
    if (gInteractive && series) GraphAddPoint(TrainingGraphControl(), series, x, y);
}

bool OnGraphInterval(int epoch) { return epoch % gTrainingGraphInterval == 0; }

// Names the series of a fresh start: by the subset labels, or by the
// user's label (prefixed with the subsets' initials when both exist).
void AddTrainingSeries(bool verify)
{
    const std::string trainLabel = gTrainingGraphLabels.size() > 0 ? gTrainingGraphLabels[0] : std::string();
    const std::string verifyLabel = gTrainingGraphLabels.size() > 1 ? gTrainingGraphLabels[1] : std::string();
    std::string trainName = trainLabel, verifyName = verifyLabel;
    if (!gTrainingGraphLabel.empty()) {
        if (verify) {
            trainName = std::string(trainLabel.empty() ? "" : trainLabel.substr(0, 1)) + ". " + gTrainingGraphLabel;
            verifyName = std::string(verifyLabel.empty() ? "" : verifyLabel.substr(0, 1)) + ". " + gTrainingGraphLabel;
        } else {
            trainName = gTrainingGraphLabel;
        }
    }
    gTrainSeries = GraphAddSeries(&gTrainingGraph, 0, trainName.c_str(), 64);
    gVerifySeries = verify ? GraphAddSeries(&gTrainingGraph, 0, verifyName.c_str(), 64) : nullptr;
    // A run of any length keeps its curves within a few megabytes; they take
    // points only as the epochs add them, so a graph takes in only the new.
    for (GraphSeries* s : {gTrainSeries, gVerifySeries}) {
        GraphBoundSeries(s, kTrainingSeriesPointLimit);
        if (s) s->appendOnly = 1;
    }
}

}  // namespace

void TrainingGraphReport(const EpochReport& report)
{
    switch (report.event) {
    case EpochEvent::Start:
        if (gInteractive) AddTrainingSeries(report.hasVerify);
        break;
    case EpochEvent::Epoch:
        // The starting errors (epoch 0) are always drawn.
        if (report.epoch != 0 && !OnGraphInterval(report.epoch)) break;
        if (report.hasTrain) AddGraphPoint(gTrainSeries, report.epoch, report.trainError);
        if (report.hasVerify) AddGraphPoint(gVerifySeries, report.epoch, report.verifyError);
        break;
    case EpochEvent::Extend:
        if (gInteractive) TrnGraphUpdate(TrainingGraphControl());
        break;
    case EpochEvent::End:
        if (gInteractive) GraphAutoRescale(TrainingGraphControl());
        break;
    }
}

void TrnGraphUpdate(KagParameter* control)
{
    // Only an open graph has anything to extend and repaint.
    const GraphView* view = control && control->view ? GraphViewOf(control) : nullptr;
    if (!view) return;
    GraphSetHold(control);
    const double xScale = gTrainingGraph.xScale;
    const int plotWidth = view->plotWidth;
    GraphDrawAll(control, static_cast<int>(std::min<long long>(gTargetEpoch, kGraphMaxPoints)));
    GraphDrawAxes(control);
    // A new key width (the names of a fresh run's series) moves the plot's
    // edge even where the scale stays: then the whole graph is laid out anew.
    if (gTrainingGraph.xScale == xScale && view->plotWidth == plotWidth) GraphDrawGrid(control);
    else GraphRefresh(control);
    GraphClearHold(control);
}

int OnClearTrainingGraph(KaParameter*)
{
    GraphClearSeries(TrainingGraphControl());
    GraphClearModelSeries(&gTrainingGraph);
    gTrainSeries = gVerifySeries = nullptr;
    gEpochCount = 0;
    gTrainRmsError = gVerifyRmsError = 0.0;
    return 0;
}
