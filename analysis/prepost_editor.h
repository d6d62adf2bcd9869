#pragma once
// The pre/post-processing editor: the conversion, missing-value policy and
// range parameters of every variable, over the new-network design
// ("newnet_prepost_matrix") and over the current network
// ("norm_factors_matrix", with the shift and scale beside them), and the
// current network's variable counts and time-series settings.
#include <string>
#include <vector>

#include "views/matrix_model.h"

struct KaParameter;

// Storage of "norm_inputs", "norm_outputs", "norm_steps" and "norm_lookahead".
extern int gNormInputs;
extern int gNormOutputs;
extern int gNormSteps;
extern int gNormLookahead;

// Shared by both matrices.
void PrepostMatrixFormatCell(MatrixModel* model, int index, std::string& text);
double PrepostMatrixParseCell(MatrixModel* model, int index, const char* text);
const char* NewnetPrepostMatrixLabelList(int column, int k, double* value);

// Over the design.
double* NewnetPrepostMatrixCell(MatrixModel* model, int index);
const char* NewnetPrepostMatrixRowName(MatrixModel* model, int row);
std::string* NewnetPrepostMatrixRowNameSlot(MatrixModel* model, int row);
int NewnetPrepostMatrixMarkTest(MatrixModel* model, int row);
int NewnetPrepostMatrixColour(int row, int column, int unused);
const std::vector<std::string>* NewnetPrepostMatrixCellLabels(MatrixModel* model, int index);
void NewnetPrepostMatrixAfterEdit(KagParameter* control);
// Inserts count new variables before `at` (outputs when at lies after the
// first output row), or deletes -count from `at`; never every input or every
// output (messages 167, 168). Resizes and refreshes the matrix; returns 0.
int NewnetPrepostMatrixInsertRows(KagParameter* control, int at, int count);
// The row-header command: the value-name editor on the design's variable.
int NewnetEditVariableType(const MatrixMenu& items);
// After the editor changed the variable's value names: its conversion follows.
void NewnetApplyVariableType();
void NewnetVariableTypeDone();

// Over the current network.
double* NormFactorsMatrixCell(MatrixModel* model, int index);
const char* NetVariableName(MatrixModel* model, int row);
std::string* NormFactorsMatrixRowNameSlot(MatrixModel* model, int row);
int NormFactorsMatrixMarkTest(MatrixModel* model, int row);
int NormFactorsMatrixColour(int row, int column, int unused);
const std::vector<std::string>* NormFactorsMatrixCellLabels(MatrixModel* model, int index);
int NormFactorsMatrixInsertRows(KagParameter* control, int at, int count);
void NormFactorsMatrixAfterEdit(KagParameter* control);
void NormFactorsMatrixModified(KagParameter* control);
// The row-header command: the value-name editor on the selected row's variable.
int NormEditVariableType(const MatrixMenu& items);
// After the editor changed the variable's value names: its conversion follows.
// Puts the value-name editor on variable `attributeNo` (from 1) of the
// current network, with the network's callbacks; the caller opens it.
void NormLoadVariableEditor(int attributeNo);
void NormApplyVariableType();
void NormVariableTypeDone();

// The editor's fields from the current network (zeros without one).
void NormFieldsFromNetwork();
// The fields and the network matrix follow a network that became current.
void NormEditorFollowNetwork();
// Binds the row-header command of the network matrix (at start-up).
void PrepostMenusInstall();

// Handlers of the four fields; each takes its binding row and returns 0.
int OnNormInputs(KaParameter* row);
int OnNormOutputs(KaParameter* row);
int OnNormSteps(KaParameter* row);
int OnNormLookahead(KaParameter* row);

MatrixModel NewnetPrepostModel();
MatrixModel NormFactorsModel();
