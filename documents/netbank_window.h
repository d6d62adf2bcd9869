#pragma once
// The network set's window: the "netbank_matrix" view of the set's index,
// one row per network, in a brief layout of 5 columns or a verbose one of
// 13, with its header menus and the options command.
#include <string>

#include "views/matrix_model.h"

struct KaParameter;

// Columns of the two layouts.
inline constexpr int kNetbankBriefColumnCount = 5;
inline constexpr int kNetbankVerboseColumnCount = 13;

// Model callbacks of "netbank_matrix".
double* NetbankMatrixCell(MatrixModel* model, int index);
void NetbankMatrixFormat(MatrixModel* model, int index, std::string& text);
// Numbers cannot be edited: every numeric cell parses to its present value.
// The verbose description and note take the text.
double NetbankMatrixParse(MatrixModel* model, int index, const char* text);
const char* NetbankMatrixRowName(MatrixModel* model, int row);
int NetbankMatrixRowColour(int row, int column, int unused);
int NetbankColumnKind(MatrixModel* model, int column);
void NetbankMatrixAfterEdit(KagParameter* control);

// Header-menu entries: on the whole rows selected (or the column at the end
// of the whole-column selection).
int NetbankMenuSelect(const MatrixMenu& items);
int NetbankMenuDelete(const MatrixMenu& items);
int NetbankMenuLoad(const MatrixMenu& items);
int NetbankMenuLock(const MatrixMenu& items);
int NetbankMenuUnlock(const MatrixMenu& items);
int NetbankMenuSortUp(const MatrixMenu& items);
int NetbankMenuSortDown(const MatrixMenu& items);

// "netbank_verbosity": switches the layout and scrolls back to the first column.
int OnNetbankVerbosity(KaParameter* row);
// "netbank_options": opens the set's options window.
int NetbankOptionsCommand(KaParameter* row);

// The model record with its callbacks and menus bound.
MatrixModel NetbankMatrixModel();
