#pragma once
// The control factory: the controls of one parameter record, by its binding
// type and style, placed from its layout units; putting a stored value into
// its control and reading back what a control shows.
#include <string>

#include "gui/kag_parameter.h"
#include "platform/message.h"
#include "views/shell_window.h"

// 1 on success or when nothing is made; 0 when a window cannot be made.
int KagCreateControl(KagParameter* record, plat::Window parent);
// At the frame's creation: control font, tooltip window and the frame's own
// controls; 0 when one cannot be made.
int KagCreateFrameControls(plat::Window frame);
void KagShowValue(KagParameter* record);
// A binding type whose field takes typed text: integer, real or string.
bool KagIsValueType(int type);
// What the control shows, as text.
std::string KagOnScreenValue(KagParameter* record);
KagParameter* KagRecordById(int id);
// Sets the stored option index of a list or choice without calling its handler.
void KagSetOptionIndex(KaParameter* row, int index);
