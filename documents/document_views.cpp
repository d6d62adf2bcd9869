/*
 * Defines the models and header menus of the document windows' matrices, tying each to callbacks
 * implemented in other files. Menu entries are found by position, so their order has to match the
 * item texts.
 */
#include "documents/document_views.h"

#include "documents/netbank_window.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_matrix_model.h"

MatrixModel gNetbankMatrixModel = NetbankMatrixModel();
// In the order of the item texts of the header menus.
MatrixMenu gNetbankRowMenu{{"", NetbankMenuSelect},
                           {"", NetbankMenuDelete},
                           {"", NetbankMenuLoad},
                           {"", NetbankMenuLock},
                           {"", NetbankMenuUnlock}};
MatrixMenu gNetbankColumnMenu{{"", NetbankMenuSortUp}, {"", NetbankMenuSortDown}};

MatrixModel gPatternMatrixModel = PatternMatrixModel();
// Only sized here, with one slot for each action the header names.
MatrixMenu gPatternColumnMenu(7);
MatrixMenu gPatternRowMenu(5);

// Fixed at 2 columns by 3 rows, with editable cells.
MatrixModel gNoLayersMatrix{.columns = 2,
                            .rows = 3,
                            .cell = LayerTableCell,
                            .columnName = MatrixColumnLabel,
                            .rowName = LayerTableRowName,
                            .editable = 1};
