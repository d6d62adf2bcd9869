#pragma once
// What the analysis front end offers the engine and the file commands: run
// results, network views, the new-network design and the response surface.
// The operations are defined with the analysis front end; the globals here
// hold their state from start-up on.
#include <string>
#include <vector>

struct KaParameter;

// Run results of the last pass over all cases.
extern double gTrainingError;
extern double gVerificationError;
extern double gTestError;
extern std::vector<double> gTrainSdRatio;   // per output: error S.D. / data S.D.
extern std::vector<double> gVerifySdRatio;
extern std::vector<double> gTestSdRatio;
// Square root of each case's last error; empty when released.
extern std::vector<double> gRunAllCaseErrors;
// Class priors of a current probabilistic network, one per class.
extern std::vector<double> gClassPriors;

int RunAllStatistics();
void ClassificationRates(double* training, double* verification, double* test);
int ResetRunResults();
// The weight histogram "weight_bar"; also the handler of "weight_bar_update".
int UpdateWeightHistogram(KaParameter* row = nullptr);

// Network views and selections.
extern int gNetLayer;      // 1-based layer shown by the network views
extern int gAttUnitMatch;  // storage of the switch "att_unit_match"
extern int gRunonePattern; // 1-based run-one case
void RefreshNetworkControls();
int SelectNetworkLayer(KaParameter* row);
void RefreshRunMatrices();
int ClampRunOnePattern();
void BindPatternsToNet();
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

// Response surface: one array of response_ysteps values per x step; empty
// when nothing has been computed.
extern std::vector<std::vector<double>> gResponseSurface;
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
