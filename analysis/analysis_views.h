#pragma once
// View models, choices and label texts of the analysis front end.
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"
#include "views/matrix_model.h"

// Matrix models, each defined beside its callbacks (prepost_editor.cpp,
// results_matrices.cpp, net_weights_view.cpp, run_one_matrices.cpp,
// class_tables.cpp, sensitivity_matrix.cpp), so none of them leans on this
// file's source.
extern MatrixModel gNewnetPrepostMatrix;  // columns: conversion, missing, two parameters
extern MatrixModel gPcaMatrix;            // rows: eigenvalue, cumulative share
extern MatrixModel gNetActivationsMatrix;
extern MatrixModel gNetWeightsMatrix;
extern MatrixModel gRunoneInputsMatrix;
extern MatrixModel gRunoneOutputsMatrix;  // 3 rows (output, target, error) or 1
extern MatrixModel gOneoffInputsMatrix;
extern MatrixModel gOneoffOutputsMatrix;
extern MatrixModel gRunallResultsMatrix;        // one row per case
extern MatrixModel gClassFactorsMatrix;         // classes + 4 rows, classes x subsets columns
extern MatrixModel gProbabilisticPriorsMatrix;  // one row, one column per class
extern MatrixModel gProbabilisticLossMatrix;    // classes x classes
extern MatrixModel gClassMatrix;                // one row, one column per unit of layer 1
extern MatrixModel gSensitivityMatrix;          // six rows
extern MatrixModel gNormFactorsMatrix;          // six columns
extern MatrixModel gRegFactorsMatrix;           // seven rows
extern MatrixModel gWinFrequencyMatrix;
// Row-header menus of the two variable-type matrices (one entry each).
extern MatrixMenu gNewnetPrepostRowMenu;
extern MatrixMenu gNormFactorsRowMenu;
// The conversions offered in a cell: [0] numeric variable, [1] nominal with
// two values, [2] other nominal, [3] Kohonen outputs, [4] probabilistic outputs.
extern std::vector<std::string> gConversionChoiceLists[5];

// Choices.
extern ChoiceStorage gClassifyBy;            // 0 confidence, 1 error
extern ChoiceStorage gTimeSeriesStart;       // 0 run-one case, 1 one-off inputs
extern ChoiceStorage gResponseType;          // 0 output variable, else a unit
extern ChoiceStorage gNetWeightsShown;       // 0 into the layer, 1 all
extern ChoiceStorage gWinFrequencyContents;  // 0 counts, 1 fraction correct
extern ChoiceStorage gClusterXtype;
extern ChoiceStorage gClusterYtype;
extern ChoiceStorage gClusterGrouptype;  // 0 by labels, 1 by subset
extern ChoiceStorage gOutputsShown;      // result kinds 0-3
extern ChoiceStorage gRunoneOutputsShown;
extern ChoiceStorage gOneoffOutputsShown;
extern ChoiceStorage gNetLayerActFn;  // labels: activation display names
extern ChoiceStorage gNetLayerPspFn;
extern ChoiceStorage gNetErrorFn;
extern ChoiceStorage gNormInput;
extern ChoiceStorage gNormOutput;

// Word lists and single texts.
extern std::vector<std::string> gResultWords;           // two-valued results: [0] for 1, [1] otherwise
extern std::vector<std::string> gTimeSeriesNames;       // projected, actual
extern std::vector<std::string> gResponseWords;         // series, x column, y column
extern std::vector<std::string> gRunOutputRowNames;     // output, target, error
extern std::vector<std::string> gClassFactorsRowNames;  // four row names
extern std::vector<std::string> gRunallColumnPrefixes;  // targets, errors
extern std::vector<std::string> gRegSubsetNames;        // subset words of the statistics columns
extern std::string gThresholdRowText;                   // row 0 of the weights view
extern std::string gWinnerColumnText;                   // winning-unit column of the output views
extern std::string gCaseErrorColumnText;                // last column of the run-all results
extern std::string gPcaColumnText;                      // column titles of the components
