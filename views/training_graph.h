#pragma once
// The training graph: the error of every graph interval's epoch over the
// training and the verification cases, drawn from the training driver's
// epoch reports (engine/core/hooks.h).
#include "engine/core/hooks.h"

struct GraphSeries;
struct KagParameter;
struct KaParameter;

// The series of the current training history; null until a fresh network
// starts training (and without a window to draw on, gInteractive clear).
extern GraphSeries* gTrainSeries;
extern GraphSeries* gVerifySeries;

// Draws one report of the training driver: names the series of a fresh
// start, adds the points of a graph interval's epoch, extends the x range
// when a run starts and rescales when it ends.
void TrainingGraphReport(const EpochReport& report);
// Extends the training graph's x range to the run's end and repaints it.
void TrnGraphUpdate(KagParameter* control);
// Handler of "clear_training_graph": forgets the graph and the training
// history it shows. Returns 0.
int OnClearTrainingGraph(KaParameter* row);
