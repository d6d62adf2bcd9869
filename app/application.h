#pragma once
// The program's top: hands the GUI the tables that name every subsystem's
// storages and handlers (binding table, window-opening actions) and the
// start-up steps of the layers above it. Called once before start-up; tests
// that drive the workbench call it the same way.
void SorvexInstallApplication();
