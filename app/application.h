#pragma once
// The program's top: puts the GUI's functions into the engine's and the
// views' hooks, and hands the GUI the tables that name every subsystem's
// storages and handlers (binding table, window-opening actions) and the
// start-up steps of the layers above it. Called once before start-up; tests
// that drive the workbench call it the same way.
void SorvexInstallApplication();
// Every layer's settings back to their start-up values, lowest layer first:
// for the tests, which link every layer.
void SorvexResetSettings();
