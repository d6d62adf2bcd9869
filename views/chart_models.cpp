#include "views/chart_models.h"

#include "gui/kag_parameter.h"

ScatterModel gPatternScatter;
BarChartModel gNetActivationsBar;
BarChartModel gPatternBar;
BarChartModel gWeightBar{40, -1, 1.0, std::vector<double>(40, 0.0), 0.0, -5.0, 0.25, nullptr, {}, {}, {}, nullptr};
ScatterModel* gExportScatterModel = nullptr;
BarChartModel* gExportBarModel = nullptr;

void BarChartRefresh(KagParameter* record)
{
    // Charts are laid out in their windows, which the view layer makes.
    if (!record || !record->view) return;
}

void BarChartRedrawPlot(KagParameter* control)
{
    if (!control || !control->view) return;
}

void CanvasRedraw(KagParameter* control)
{
    if (!control || !control->view) return;
}
