/*
 * Announces stale results through the engine's notice before setting the network's modified flag.
 */
#include "analysis/change_marks.h"

#include "engine/core/hooks.h"
#include "engine/training/training_driver.h"

int ResetRunResults()
{
    NotifyChanged(EngineChange::ResultsStale);
    return 0;
}

void MarkNetworkChanged()
{
    ResetRunResults();
    gNetworkModified = 1;
}
