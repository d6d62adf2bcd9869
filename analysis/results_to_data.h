#pragma once
// The command that appends the last run-all results to the pattern set.
struct KaParameter;

// Handler of "results_to_data". Returns 0.
int ResultsToData(KaParameter* row);
