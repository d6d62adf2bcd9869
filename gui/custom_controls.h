#pragma once
// The workbench's own small controls: label, check box, radio group and
// buttons, micro-scroll (spin) and tool button. They report to their parent
// with a command message (id from the "code" property, code 0).
#include "gui/window_classes.h"
#include "platform/handles.h"
#include "platform/message.h"

// Registers the custom controls' classes (window_classes.h); 1 when all are there.
int KagRegisterCustomControls();
// Sends the parent the control's click (command id from "code", code 0).
void KagNotifyParent(plat::Window control);

plat::Result SorStaticWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorCheckBoxWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorRadioButtonWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
// The group around a choice's radio buttons: a click on one sets the choice.
plat::Result SorRadioGroupWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorMicroScrollWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorToolButtonWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
// The context-help button: pressed and released, it turns the next click
// into a help request for the window clicked.
plat::Result SorWhatifButtonWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
