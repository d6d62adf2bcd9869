#pragma once
// What the analysis front end offers its own windows and the layers above
// it (the designers and the program's binding table): the run-all
// statistics, network views and selections, the new-network design and the
// response surface (the run results it computes are kept by the engine,
// engine/cases/run_results.h).
// The operations are defined with the analysis front end; the globals here
// hold their state from start-up on.
#include <string>
#include <vector>

#include "analysis/change_marks.h"
#include "documents/network_commands.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/run_results.h"
#include "views/surface_grid.h"

struct KaParameter;

int RunAllStatistics();
// (ResetRunResults, the announcement that the run results no longer hold,
// is with the network's changed mark in change_marks.h.)
// The analysis layer's answer: the results, statistics, confusions and the
// matrices that show them emptied (the sensitivity matrix answers on its own,
// right after).
void DropRunResults();
// The weight histogram "weight_bar"; also the handler of "weight_bar_update".
int UpdateWeightHistogram(KaParameter* row = nullptr);

// Network views and selections.
// (gNetLayer, the layer the network views show, is with the network
// commands; gAttUnitMatch, the switch "att_unit_match", with the matching
// of the network and the pattern set in the engine.)
extern int gRunonePattern;  // 1-based run-one case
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
// with the editor (nominal_editor.h).

// The response surface's sampled grid is with the views (views/surface_grid.h).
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
