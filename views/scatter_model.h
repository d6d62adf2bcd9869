#pragma once
// The data of a scatter plot: named groups of points, each group with its
// own marker shape and colour. Equal names share a group.
#include <memory>

#include "platform/geometry.h"
#include "views/chart_models.h"

// Points a series may hold at most (2^29), and the room it grows by.
inline constexpr int kScatterMaxPoints = 536870912;
inline constexpr int kScatterGrowth = 64;
// The marker colours: the ten line colours, then black, grey, light grey and
// red. White is left out on purpose: the plot is white, and a group drawn in
// it would be invisible.
inline constexpr int kScatterColours = 14;

// Any colour number as a colour of the marker table (taken modulo its size).
plat::Colour ScatterMarkerColour(int colour);

// A series of `count` points copied from x and y (when both are given) with
// room for at least 20, appended to the model: its group is that of the last
// earlier series of the same name, else one past the highest group. Shape -1
// is the group mod 10, colour -1 (group div 10) mod the marker table. Null
// after message 20 in the status line.
ScatterSeries* ScatterNewSeries(ScatterModel* model, const double* x, const double* y, int count, const char* name,
                                int capacity, int shape, int colour);
// The same series belonging to no model (group -1), owned by the caller.
std::unique_ptr<ScatterSeries> ScatterMakeSeries(const double* x, const double* y, int count, const char* name,
                                                 int capacity, int shape, int colour);
// Appends a point, growing the series by 64 points when full; at the limit or
// out of memory the point is dropped after message 20 and the series stays valid.
void ScatterAddPoint(void* control, ScatterSeries* series, double x, double y);
// Removes one series of the model and frees it.
void ScatterFreeSeries(ScatterModel* model, ScatterSeries* series);
// Frees every series of the model.
void ScatterFreeModelSeries(ScatterModel* model);
// The range of all x (or y) values of all series; 0 and 0 when there are none.
void ScatterXRange(const ScatterModel* model, double* min, double* max);
void ScatterYRange(const ScatterModel* model, double* min, double* max);
