#pragma once
// What the desktop shows of a training run while it goes on. The training
// graph draws every epoch report; at the pace of the pictures, the graph's
// axes are fitted to the points it shows, the Training, Verification and
// Test error fields show their figures and the status line names the epoch
// they are of, so that a long run reads while it runs, not only at its end.
#include "engine/core/hooks.h"

// The epoch report hook of the workbench.
void KagEpochReport(const EpochReport& report);
