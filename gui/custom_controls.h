#pragma once
// The workbench's own small controls: label, check box, radio group and
// buttons, micro-scroll (spin) and tool button. They report to their parent
// with a command message (id from the "code" property, code 0).
#include "platform/handles.h"
#include "platform/message.h"

inline constexpr const char* kStaticClass = "SORVEXSTATIC";
inline constexpr const char* kCheckBoxClass = "SORVEXCHECKBOX";
inline constexpr const char* kRadioGroupClass = "SORVEXRADIOGROUP";
inline constexpr const char* kRadioButtonClass = "SORVEXRADIOBUTTON";
inline constexpr const char* kMicroScrollClass = "SORVEXMICROSCROLL";
inline constexpr const char* kToolButtonClass = "SORVEXTOOLBUTTON";
inline constexpr const char* kWhatifClass = "SORVEXWHATIF";

// Registers the classes above; 1 when all are there.
int KagRegisterCustomControls();
// Sends the parent the control's click (command id from "code", code 0).
void KagNotifyParent(plat::Window control);

plat::Result SorStaticWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorCheckBoxWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorRadioButtonWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorMicroScrollWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result SorToolButtonWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
