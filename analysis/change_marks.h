#pragma once
// The marks the analysis front end's edits leave: the run results no longer
// hold, and the network changed since it was saved. Both only announce or
// mark, so every file may call them without leaning on the ones that answer.

// Announces that the run results no longer hold (ResultsStale): every layer
// drops what it derived from them; 0.
int ResetRunResults();

// What every change of the current network ends with: no view keeps
// results of the network as it was, and the change is marked for saving.
void MarkNetworkChanged();
