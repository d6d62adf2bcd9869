// The procedures, class names and resets of the layer's own classes (MDI
// client, message box, file dialog, help window) and of the modal scripts:
// what the class table and testing::reset reach, kept out of the public headers.
#pragma once

#include "platform/handles.h"
#include "platform/message.h"

namespace plat::mdi_detail {
WindowProc client_procedure();
void reset_mdi();
}  // namespace plat::mdi_detail

namespace plat::modal_detail {
void reset_modal();
}  // namespace plat::modal_detail

namespace plat::dialogs_detail {
WindowProc message_box_procedure();
const char* message_box_class_name();
WindowProc file_dialog_procedure();
const char* file_dialog_class_name();
WindowProc help_window_procedure();
const char* help_window_class_name();
void reset_help_window();
// A child of the window with that control id, or none.
Window child_by_id(Window parent, int id);
}  // namespace plat::dialogs_detail
