#pragma once
// The frame window, its tooltip control and the control font: the views
// measure their titles in the font, own their dialogs and pictures by the
// frame and give their tool buttons tips, as the status bar, the boxes, the
// pumps and the controls of the GUI do once they exist.
#include "platform/handles.h"

// The main frame window; none until it is created.
extern plat::Window gMainWindow;
// The frame's one tooltip control (the control factory makes it with the
// frame's controls); none until then.
extern plat::Window gTooltipWindow;
// Gives the control a tip from the tooltip control, its parent answering;
// nothing while there is no tooltip control.
void KagAddTooltip(plat::Window control, plat::Window parent);

// The control font ("Helv", 8 points) and its measures.
extern plat::Font gDialogFont;
extern int gCharWidth;        // average character width, pixels
extern int gLineHeight;       // height plus external leading plus 1
extern int gStatusBarHeight;  // gLineHeight + 11 at 96 dots per inch, the 11 at the scale

// Creates the control font and reads its measures, once.
void KagCreateDialogFont();
// Whether windows can be shown: a screen is open and the frame exists.
bool KagFrameExists();
