#pragma once
// Figures that windows show of a measurement: the subset errors, the ROC
// curve's area and threshold, the sensitivity baselines. Once what a figure
// measured is gone (another network is current), the figure is forgotten:
// its field shows blank instead of a number that belongs to no current
// network, until the figure is measured again. Forgetting changes no value;
// it only tells the windows what they may show.

// Marks the figure as not measured for the current documents.
void ForgetFigure(const double& figure);
// Marks the figure as measured: its field shows its value again.
void FigureMeasured(const double& figure);
// Whether the storage is a figure that is forgotten now.
bool FigureForgotten(const void* storage);
// Whether the storage was ever forgotten (its field may show blank).
bool FigureTracked(const void* storage);
