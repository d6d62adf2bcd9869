#pragma once
#include "platform/handles.h"

// The program's icon ("AAsorvex") and its maker's mark ("dravicor") as the
// About and web-page windows draw them: 32 pixels at 96 dots per inch, and at
// a larger scale the icon theme's picture of that size where the build drew
// one (else the 32-pixel picture).
int KagProgramIconSize();
void KagDrawProgramIcon(plat::Window w, const char* name, int x, int y);
