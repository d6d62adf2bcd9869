/*
 * Defines the shared chart models and the bounds-checked reader that two of the bar models use.
 */
#include "views/chart_models.h"

#include "views/control_records.h"

ScatterModel gPatternScatter;
BarChartModel gNetActivationsBar{0, -1, 1.0, {}, 0.25, 1.0, 1.0, nullptr, {}, {}, {}, nullptr};
BarChartModel gPatternBar{0, -1, 1.0, {}, 0.25, 1.0, 1.0, BarModelValue, {}, {}, {}, nullptr};
// With 40 bars, the last stands at -5 + 39 * 0.25 = 4.75.
BarChartModel gWeightBar{40, -1, 1.0,    std::vector<double>(40, 0.0), 0.0, -5.0, 0.25, BarModelValue, {},
                         {}, {}, nullptr};
ScatterModel* gExportScatterModel = nullptr;
BarChartModel* gExportBarModel = nullptr;

double BarModelValue(BarChartModel* m, int i)
{
    // Bars beyond the table read as 0.0, so count may exceed its size.
    if (!m || i < 0 || std::size_t(i) >= m->values.size()) return 0.0;
    return m->values[std::size_t(i)];
}
