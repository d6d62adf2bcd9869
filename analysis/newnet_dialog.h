#pragma once
// The new-network dialog: the design type, the layer count and table, the
// variable counts, the time window and the proposal of unit counts.
// Every handler takes its binding row and returns 0.
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"
#include "gui/binding_table.h"

// "newnet_type": the design type index offered by the dialog; its handler
// copies the selection into the design.
extern ChoiceStorage gNewnetTypeChoice;
extern const std::vector<std::string> gNewnetTypeNames;

int OnNewnetType(KaParameter* row);
int OnNewnetNoLayers(KaParameter* row);
int OnNewnetInputs(KaParameter* row);
int OnNewnetOutputs(KaParameter* row);
int OnNewnetSteps(KaParameter* row);
int OnNewnetLookahead(KaParameter* row);
int OnNewnetAdvise(KaParameter* row);
// A freshly opened dialog takes its variables from the current pattern set.
int NewnetDialogOpened();

// Colour of a layer-table cell's text: light grey (3) for the unit counts
// the design rules set, black (0) elsewhere.
int NetDesignLayerCellState(int row, int column, int unused);
