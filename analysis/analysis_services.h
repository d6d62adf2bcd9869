#pragma once
// What the analysis front end offers the file commands: network views, the
// new-network design and the response surface (the run results it computes
// are kept by the engine, engine/run_results.h).
// The operations are defined with the analysis front end; the globals here
// hold their state from start-up on.
#include <string>
#include <vector>

#include "engine/bind_patterns.h"
#include "engine/run_results.h"
#include "files/network_commands.h"
#include "files/pattern_matrix_model.h"

struct KaParameter;


int RunAllStatistics();
int ResetRunResults();
// The weight histogram "weight_bar"; also the handler of "weight_bar_update".
int UpdateWeightHistogram(KaParameter* row = nullptr);

// Network views and selections.
// (gNetLayer, the layer the network views show, is with the network
// commands; gAttUnitMatch, the switch "att_unit_match", with the pattern
// matrix.)
extern int gRunonePattern; // 1-based run-one case
void RefreshNetworkControls();
int SelectNetworkLayer(KaParameter* row);
void RefreshRunMatrices();
int ClampRunOnePattern();
int OnUnitToAtt(KaParameter* row);
void SelectClusterDefaultGroup();
int RespUpdateOutputChoice(KaParameter* row);
int SelectClusterGroupVariable(KaParameter* row);
int SelectClusterAxes(KaParameter* row);
void RespUpdateAxisInputs();

// New-network design.
void NewnetSpecInit();
void NewnetSpecFree();

// The nominal-value editor's data, filled by whoever opens it, is declared
// with the editor (files/nominal_editor.h).

// Response surface: gResponseSurfaceRows arrays (one per x step sampled) of
// gResponseSurfaceColumns values (one per y step); empty when nothing has
// been computed. The grid keeps the size and the ranges it was sampled with,
// so that later changes of the step and range fields never reach its readers.
extern std::vector<std::vector<double>> gResponseSurface;
extern int gResponseSurfaceRows;
extern int gResponseSurfaceColumns;
extern double gResponseSurfaceXmin;
extern double gResponseSurfaceXmax;
extern double gResponseSurfaceYmin;
extern double gResponseSurfaceYmax;
extern int gResponseSurfaceX;  // the positions the grid varied along x and y
extern int gResponseSurfaceY;
extern double gResponseZmin;  // smallest response sampled
extern double gResponseZmax;  // largest, at least gResponseZmin + 0.0001
// 1 when a sampled grid of at least 2 x 2 is held and its table has the
// recorded size.
int ResponseSurfaceHeld();
// The x value of grid row i and the y value of grid column j.
double ResponseSurfaceX(int i);
double ResponseSurfaceY(int j);
// Releases the grid (also at shutdown).
void RespFreeSurface();
extern int gResponseOutput;
extern int gResponseLayer;
extern int gResponseX;
extern int gResponseY;
extern double gResponseXmin;
extern double gResponseXmax;
extern double gResponseYmin;
extern double gResponseYmax;
extern int gResponseXsteps;
extern int gResponseYsteps;
