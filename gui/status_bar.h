#pragma once
// The status bar along the bottom of the frame: the status line, the time
// readout of the current long operation and the progress bar of ten blocks.
// Every drawing function does nothing while the bar does not exist.
#include <string>

#include "platform/handles.h"
#include "platform/message.h"

extern plat::Window gStatusBar;
extern plat::Window gStatusText;
// Width of "000:00:00" in the control font.
extern int gTimeReadoutWidth;

// Creates the bar (class "SORVEXMESSAGE") and its text field in the frame; 1 when made.
int KagCreateStatusBar(plat::Window frame);
// Places the bar along the bottom of the frame's client area, full width.
void KagLayoutStatusBar();
// Places the status line's window in a bar of width W.
void KagPlaceStatusText(int W);
// Shows the text in the status line now (no message pump needed).
void StatusBarSetText(const std::string& text);
bool StatusBarExists();

// Progress drawing: the whole bar empty; the bar moved from the percentage
// drawn (gProgressShown) to a new one; the readout text in navy (running) or black.
void StatusBarPaintEmpty();
void DrawProgressBlocks(int percent);
void StatusBarDrawReadout(const std::string& text, bool running);

plat::Result SorMessageWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
