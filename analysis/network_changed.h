#pragma once
// What every change of the current network ends with: no view keeps
// results of the network as it was, and the change is marked for saving.
void MarkNetworkChanged();
