#pragma once
// The help calls: contents, one topic by its context number, help on help and
// quit. Topics come from the program's help file (help_file.h); the window
// that shows one belongs to the GUI, which connects it here as the viewer.
#include "platform/services/help_file.h"

#include <functional>
#include <string>

namespace plat {

enum class HelpCommand { Contents, Context, HelpOnHelp, Quit };

struct HelpViewer {
    std::function<void(const HelpTopic& topic)> show;
    std::function<void()> close;
};

struct HelpState {
    bool open = false;  // a topic is being shown
    std::string file;   // the help file it came from
    long topic = -1;    // its number
};

void help_connect_viewer(HelpViewer viewer);
void help_disconnect_viewer();

// Carries out a help call on a help file (a relative name is taken from the
// current folder). Contents, Context (data: the topic number) and HelpOnHelp
// read the file and show the topic; a number the file does not hold shows
// the contents. Quit closes the viewer when it shows a topic of this file and
// otherwise does nothing. False when there is no viewer or the file cannot
// be read: help cannot be started.
bool help_call(const std::string& file, HelpCommand command, long data = 0);

const HelpState& help_state();

}  // namespace plat
