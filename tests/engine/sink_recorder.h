#pragma once
// One recorder serves every test program.
#include "tests/support/sink_recorder.h"
