// Message boxes: a text with an icon and OK, OK and Cancel, or Yes, No and
// Cancel, shown over their owner until answered. The answers are numbered as
// the system's question boxes number them.
#pragma once

#include <string>

#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

enum : unsigned {
    box_ok = 0,
    box_ok_cancel = 1,
    box_yes_no_cancel = 2,
    box_icon_exclamation = 0x10,
    box_icon_stop = 0x20,
    box_icon_question = 0x30,
    box_icon_information = 0x40,
    box_task_modal = 0x100,   // every window of the program waits, not only the owner
    box_system_modal = 0x200  // the same, the box kept above every other window
};
enum : int { answer_cancel = 1, answer_no = 2, answer_yes = 3, answer_ok = 3 };

// Shows the box and waits for the answer. Closing the box (its close button or
// Esc) answers Cancel, or OK when the box has no Cancel. Enter presses the button
// with the focus (the first at the start), Y and N answer Yes and No. Answers 0
// when no answer could come (on the headless screen: testing.h says when).
int message_box(Window owner, const std::string& text, const std::string& caption, unsigned flags);

}  // namespace plat
