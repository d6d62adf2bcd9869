#pragma once
// Projection of a time-series network: each prediction is fed back as the
// newest step of the input window and the network runs again, giving a
// forecast of any length; "time_series_graph" shows the projected values of
// one variable and, from a case of the pattern set, the values that followed.

struct KaParameter;

extern int gTimeSeriesVariable;  // "time_series_variable": 1-based among the input (and output) variables
extern int gTimeSeriesLength;    // "time_series_length": projection steps after the first

int TimeSeriesRun(KaParameter* row);
int OnTimeSeriesVariable(KaParameter* row);
int OnTimeSeriesLength(KaParameter* row);
