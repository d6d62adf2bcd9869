#pragma once
// The models of the document windows' matrices: the network set view, the
// pattern matrix and the layer table of a new network, with their header
// menus. Each is defined beside its model's callbacks (netbank_window.cpp,
// pattern_matrix_model.cpp, new_network_commit.cpp), so this header leans on
// none of them.
#include "views/matrix_model.h"

// The network set view and its header menus (row: select, delete, load,
// lock, unlock; column: sort up, sort down).
extern MatrixModel gNetbankMatrixModel;
extern MatrixMenu gNetbankRowMenu;
extern MatrixMenu gNetbankColumnMenu;

// The pattern matrix and its header menus (column: set input, set output,
// set both, set unused, sort ascending, sort descending, edit nominal
// values; row: to training, verification, test, ignored, show or hide names).
extern MatrixModel gPatternMatrixModel;
extern MatrixMenu gPatternColumnMenu;
extern MatrixMenu gPatternRowMenu;

// The layer table of a new network (columns: units, width).
extern MatrixModel gNoLayersMatrix;
