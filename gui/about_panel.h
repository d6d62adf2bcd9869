#pragma once
// The About window's panel: the program's icons, name, version and credits.
#include "gui/binding_table.h"

// Painter of the canvas "zzz_about".
int OnZzzAbout(KaParameter* row);
// The About window's "close" button: closes the window it lies in.
int OnCloseButton(KaParameter* row);
