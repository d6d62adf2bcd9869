#include "views/chart_models.h"

#include "gui/kag_parameter.h"
#include "views/bar_chart.h"
#include "views/view_titles.h"

ScatterModel gPatternScatter;
BarChartModel gNetActivationsBar{0, -1, 1.0, {}, 0.25, 1.0, 1.0, nullptr, {}, {}, {}, FormatActivationsBarTitle};
BarChartModel gPatternBar{0, -1, 1.0, {}, 0.25, 1.0, 1.0, BarModelValue, {}, {}, {}, FormatPatternBarTitle};
BarChartModel gWeightBar{40, -1, 1.0, std::vector<double>(40, 0.0), 0.0, -5.0, 0.25, BarModelValue, {}, {}, {}, FormatWeightBarTitle};
ScatterModel* gExportScatterModel = nullptr;
BarChartModel* gExportBarModel = nullptr;
