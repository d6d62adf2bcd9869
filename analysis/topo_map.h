#pragma once
// How the cases fall onto the radial units of the network's second layer:
// the topological map ("topo_map") draws the units as a grid, each filled by
// its closeness to the last case run and labelled with its class name; the
// win-frequency matrix counts, per subset, the cases each unit wins.
#include <string>
#include <vector>

#include "views/canvas_view.h"

struct KaParameter;
struct MatrixModel;

extern int gTopoUnitNo;               // "topo_unit_no": selected unit, 1-based
extern std::string gTopoUnitName;     // "topo_unit_name": its class name
extern int gTopoPatternNo;            // "topo_pattern_no": case to run, 1-based
extern std::string gTopoPatternName;  // "topo_pattern_name"
extern double gTopoActivation;        // "topo_activation": the unit's distance after the last run
extern CanvasView gTopoMapCanvas;     // "topo_map"'s click, naming menu and its command

// One value per grid cell and block (one block per non-empty subset, in the
// order training, verification, test): block b, row r, column c at
// b x (w x R) + r x w + c.
extern std::vector<double> gWinFrequencyData;
// Empties the win-frequency view.
void WinFreqClearMatrix();

int OnTopoUnitNo(KaParameter* row);
int OnTopoUnitName(KaParameter* row);
int OnTopoPatternName(KaParameter* row);
int OnTopoPatternNo(KaParameter* row);
int OnTopoRun(KaParameter* row);
int OnRunWinFrequency(KaParameter* row);
int PaintTopoMap(KaParameter* row);

void TopoMapClick(KagParameter* control, int x, int y);
void TopoMapNameUnits(KagParameter* control, int index);
const char* const* TopoMapBuildNameList(KagParameter* control);

// The model callbacks of "win_frequency_matrix".
double* WinFrequencyMatrixCell(MatrixModel* model, int index);
const char* WinFrequencyMatrixLabel(MatrixModel* model, int row);
int WinFrequencyMatrixMarkTest(MatrixModel* model, int row);
int WinFrequencyMatrixColour(int row, int column, int unused);
void WinFrequencyMatrixFormatCell(MatrixModel* model, int index, std::string& text);
// Binds the callbacks to the model (start-up; again does no harm).
void WinFrequencyMatrixBind();
