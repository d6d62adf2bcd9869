#pragma once
// Puts the GUI's functions into the engine's hooks (engine/core/hooks.h): boxes
// and the status line, the status bar's progress and readout, the hourglass,
// the training graph.
// Any program that links the GUI has them from its start, before the first
// window, so every test of a window sees what the program shows; calling it
// again changes nothing.
void KagInstallEngineHooks();
