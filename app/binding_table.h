#pragma once
// The program's binding table: one row per named parameter of every
// subsystem, ended by a row whose name is null. It names the storages and
// handlers of all the layers, so only the program's top includes them all.
#include "gui/binding_table.h"

extern KaParameter gKaParameterTable[];
