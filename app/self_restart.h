#pragma once

#include <string>

// The engine's passes have threads of their own, so the optimised BLAS runs
// on one. Its threaded build starts a thread per processor, each mapping
// large buffers, as it is loaded, before any call could hold it to one:
// under a tight address-space limit the program could then neither start
// nor be ended by SIGTERM. The library reads its thread count from the
// environment as it loads, so the program starts itself once more with the
// count set. It starts its own file by its real path, so that the process
// keeps the program's name (what ps, pgrep and pidof show) and its command
// line. Returns only when the count was set already or the restart could not
// be made; the program then goes on as it is.
void RestartWithTheLibraryOnOneThread(char** argv);

// The real path of the running program's file; empty when it cannot be told
// (the file was removed or replaced since it started).
std::string RunningProgramPath();
