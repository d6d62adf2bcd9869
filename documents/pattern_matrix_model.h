#pragma once
// The model behind "pattern_matrix", the spreadsheet of the current pattern
// set: its cells, names, separators, colours, nominal texts and the
// insertion of cases and variables through the matrix control, with the
// change notices that keep the dependent views consistent after an edit.
#include <string>
#include <vector>

#include "documents/case_var_editors.h"
#include "engine/network/net_pattern_match.h"
#include "views/matrix_model.h"

struct KagParameter;
struct PatternSet;

// The cell text of a case and variable: the nominal value the number
// stands for, "?" for a missing value, else the short number form.
void PatFormatCell(int c, int v, std::string& text);
// A typed text as a value of a variable with the nominal list (null for a
// numeric variable): a value of the list, compared without case, or its
// number; an unknown text is missing after message 348.
double ParseNominalValue(const std::vector<std::string>* list, const char* text);

// Refreshes the matrix bound to "pattern_matrix", first giving its model
// `columns` columns unless that is negative.
void PatRefreshPatternMatrix(int columns);

// Model callbacks.
double* PatMatrixCell(MatrixModel* model, int index);
const char* PatMatrixColumnName(MatrixModel* model, int column);
std::string* PatMatrixColumnNameSlot(MatrixModel* model, int column);
const char* PatMatrixRowName(MatrixModel* model, int row);
std::string* PatMatrixRowNameSlot(MatrixModel* model, int row);
int PatMatrixRowMark(MatrixModel* model, int row);
int PatMatrixColumnSeparator(MatrixModel* model, int column);
int PatMatrixCellStyle(int row, int column, int unused);
void PatMatrixFormatCell(MatrixModel* model, int index, std::string& text);
double PatMatrixParseCell(MatrixModel* model, int index, const char* text);
const std::vector<std::string>* PatMatrixNominalList(MatrixModel* model, int index);
const char* PatMatrixLabelEnum(int column, int k, double* value);
int PatMatrixInsertRows(KagParameter* control, int at, int n);
int PatMatrixInsertColumns(KagParameter* control, int at, int n);
// Registers the words of a block about to be pasted into new variables
// first .. first + n - 1 as their nominal values, in the order they appear.
void PatMatrixPasteNominals(int first, int n);

// Change notice after a cell edit. Those after cases or variables were
// inserted, deleted or renamed (NotifyPatternsEdited, NotifyPatternSetChanged)
// are with the editors' fields they bring back in range (case_var_editors.h).
void PatMatrixAfterEdit(KagParameter* control);

// The switch "att_unit_match" (gAttUnitMatch) is with the matching of the
// network and the set (engine/network/net_pattern_match.h).
// The position among the network's variables (inputs first) of the one pair
// of matched variables whose names differ; -1 when names are not compared,
// network and set do not match, or not exactly one pair differs.
int PatCountNameMismatches();

// The model record with its callbacks bound.
MatrixModel PatternMatrixModel();

// Puts the header menu items (pattern_edit_commands.h, and the nominal-value
// editor's own) into the two header menus, in the order of their texts; the
// role items are followed by the set's change notice.
void PatternEditMenusInstall();
