#pragma once
// The titles the charts are sent to the statistics package with: the
// chart's subject, the pattern set, the network set's current entry and the
// network type; and the names of the response surface's axes. The model
// argument is not used. The subjects are the analysis's choices, so the
// titles live here and are put into the views' models at start-up.
#include <string>

struct GraphModel;
struct BarChartModel;

void FormatTrainingGraphTitle(GraphModel* model, std::string& text);
void FormatRocGraphTitle(GraphModel* model, std::string& text);
void FormatTimeSeriesGraphTitle(GraphModel* model, std::string& text);
void FormatResponseGraphTitle(GraphModel* model, std::string& text);
void FormatPatternBarTitle(BarChartModel* model, std::string& text);
void FormatActivationsBarTitle(BarChartModel* model, std::string& text);
void FormatWeightBarTitle(BarChartModel* model, std::string& text);

// The parts every title shares: the pattern set's name (or the untitled
// text) and the current network's type.
std::string TitlePatternName();
std::string TitleNetworkType();

// The response surface's title, for the package's surface.
void FormatResponseSurfaceTitle(std::string& text);
// Its axis names (x, y and the response), cut to 40 characters.
std::string ResponseSurfaceAxisName(int axis);

// Gives the line graphs and bar charts of the views their title functions.
void InstallChartTitles();
