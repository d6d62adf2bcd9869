#pragma once
// The help calls of the workbench: a topic of the program's help file by its
// context number, the contents, help on help, and closing the viewer; and
// the context help that F1 or the context-help button ask of a window.
#include <string>

#include "platform/message.h"
#include "platform/services/help.h"

// The help file "qnn.hlp" in the program folder (its bare name when the
// folder is unknown); set at start-up.
extern std::string gHelpFile;
// Names the help file after the program folder.
void KagSetHelpFileName(const std::string& programDir);

// Makes the program folder current for the call and the old folder current
// again after it; when help cannot be started, message 160 in a plain box.
void ShowHelp(plat::HelpCommand command, long data = 0);
// The frame's and the windows' answer to a help request about a window: the
// help topic of the control asked about (or of the window's first control);
// the contents for the frame and the MDI client. 1 when help was shown.
int KagContextHelp(plat::Window window, const plat::HelpInfo& info, bool frameProcedure);
