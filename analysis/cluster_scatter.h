#pragma once
// The cluster diagram: every case of the current pattern set as a point of
// the scatter plot "pattern_scatter", one series per group (the labels of a
// nominal variable, or the subsets), each axis a variable of the set or a
// quantity of the current network run on the case.
#include <string>

struct KaParameter;

// Axis kinds, in the order of the axis-type choice.
enum ClusterAxisKind : int { kClusterVariable = 0, kClusterOutput = 1, kClusterUnit = 2, kClusterError = 3 };

struct ScatterModel;

extern int gClusterX;             // "cluster_x", 1-based number of the quantity on the x axis
extern int gClusterY;             // "cluster_y"
extern int gClusterGroupby;       // "cluster_groupby", 1-based pattern-set variable whose labels group
extern std::string gClusterXvar;  // names shown beside the settings
extern std::string gClusterYvar;
extern std::string gClusterGroupvar;

// Handler of "cluster_update": plots the cases; 0.
int OnClusterUpdate(KaParameter* row);
// The title of the cluster scatter: the group variable (or "VAR%d"), the
// pattern set, the network set's entry, the network type and the layer shown.
void FormatPatternScatterTitle(ScatterModel* model, std::string& text);
// The axis-name slots of the scatter record.
const char* PatternScatterXVariable();
const char* PatternScatterYVariable();
// SelectClusterAxes, SelectClusterGroupVariable and SelectClusterDefaultGroup
// are declared with the analysis services.
