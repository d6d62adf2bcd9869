#pragma once
// How the cases fall onto the radial units of the network's second layer:
// the topological map ("topo_map") draws the units as a grid, each filled by
// its closeness to the last case run and labelled with its class name. The
// win-frequency matrix, which counts per subset the cases each unit wins,
// is in win_frequency.h.
#include <string>
#include <vector>

#include "analysis/win_frequency.h"
#include "views/canvas_view.h"

struct KaParameter;
struct MatrixModel;

extern int gTopoUnitNo;               // "topo_unit_no": selected unit, 1-based
extern std::string gTopoUnitName;     // "topo_unit_name": its class name
extern int gTopoPatternNo;            // "topo_pattern_no": case to run, 1-based
extern std::string gTopoPatternName;  // "topo_pattern_name"
extern double gTopoActivation;        // "topo_activation": the unit's distance after the last run
extern CanvasView gTopoMapCanvas;     // "topo_map"'s click, naming menu and its command

int OnTopoUnitNo(KaParameter* row);
int OnTopoUnitName(KaParameter* row);
int OnTopoPatternName(KaParameter* row);
int OnTopoPatternNo(KaParameter* row);
int OnTopoRun(KaParameter* row);
int PaintTopoMap(KaParameter* row);

void TopoMapClick(KagParameter* control, int x, int y);
void TopoMapNameUnits(KagParameter* control, int index);
const char* const* TopoMapBuildNameList(KagParameter* control);
