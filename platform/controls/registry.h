// The standard classes' procedures and the resets of their records (internal).
#pragma once

#include "platform/message.h"

namespace plat::controls_detail {

WindowProc edit_procedure();
WindowProc button_procedure();
WindowProc static_procedure();
WindowProc list_procedure();
WindowProc combo_procedure();
WindowProc drop_list_procedure();
const char* drop_list_class_name();
WindowProc scroll_bar_procedure();
WindowProc tooltip_procedure();

void reset_edits();
void reset_buttons();
void reset_lists();
void reset_combos();
void reset_scroll_bars();
void reset_tooltips();

}  // namespace plat::controls_detail
