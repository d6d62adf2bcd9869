#pragma once
// The analysis front end's answers to the engine's change notices
// (engine/hooks.h): the run results recomputed or dropped, the network
// controls, the run-one case, the weight histogram and the components view.
// Any program with the analysis front end has them from its start.
void AnalysisSubscribeChanges();
