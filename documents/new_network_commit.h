#pragma once
// A new network from the new-network dialog's layer table: the table's
// matrix callbacks and the command that checks the table and builds the
// network it describes, with its starting weights, as the current network
// (not yet put into the network set).
#include <string>

struct KaParameter;
struct MatrixModel;

// The layer table as the matrix shows it: column 0 the units, column 1 the
// display width of row (layer) index / 2. Null outside the 128 rows or
// while the table is absent.
double* LayerTableCell(MatrixModel* model, int index);
// "Layer 3" for row 2: the layer word and the 1-based row number; valid
// until the next call.
const char* LayerTableRowName(MatrixModel* model, int row);

// Removes the rows of 0 units among the rows in use (the rows below move up
// and the last row becomes 0 units, width 1) and checks the others from the
// last to the first. The number of layers left (0 when none), or -1 after
// message 133 (negative units), 134 (width below 1), 135 (more per row than
// units) or 20 (no table).
int LayerTableCountLayers();

// Checks the table and the design's variables and builds the network.
// 1, or 0 after a message (136 no layer, 167 no input, 168 no output, or
// the creator's own; a creator that fails leaves no current network).
int NewNetworkBuild();

// Handler of "newnet_commit": after the question about a changed current
// network, NewNetworkBuild. 0.
int OnNewnetCommit(KaParameter* row);
