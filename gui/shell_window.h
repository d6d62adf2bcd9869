#pragma once
// The frame window and the control font, which the status bar, the boxes
// and the pumps use once they exist.
#include "platform/handles.h"

// The main frame; none until it is created.
extern plat::Window gFrameWindow;
// The control font ("Helv", 8 points) and its measures.
extern plat::Font gDialogFont;
extern int gCharWidth;       // average character width, pixels
extern int gLineHeight;      // height plus external leading plus 1
extern int gStatusBarHeight; // gLineHeight + 11

// Creates the control font and reads its measures, once.
void KagCreateDialogFont();
// Whether windows can be shown: a screen is open and the frame exists.
bool KagFrameExists();
