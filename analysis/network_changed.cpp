/*
 * Clears the run results and flags the network as modified.
 */
#include "analysis/network_changed.h"

#include "analysis/analysis_services.h"
#include "engine/training/training_driver.h"

void MarkNetworkChanged()
{
    ResetRunResults();
    gNetworkModified = 1;
}
