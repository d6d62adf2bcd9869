#pragma once
// The analysis front end's answers to the engine's change notices
// (engine/core/hooks.h): the run results recomputed or dropped, the network
// controls, the run-one matrices and case, the weight histogram, the
// components view, and the cluster scatter's and response surface's
// choices. The program's top subscribes them after the documents' answers.
void AnalysisSubscribeChanges();
